/*
 * Keeps two tables of texts by id, the compiled-in defaults and the overrides of one loaded
 * language file, and answers lookups from the overrides first. The tables are shared state without
 * a lock. InitLanguageText empties both before it fills the defaults, so it has to run before
 * texts are added or a file is loaded. Loading a file replaces all overrides together or, on an
 * error, none of them.
 */
#include "LanguageText.h"

#include <QFile>

#include <charconv>
#include <string_view>
#include <unordered_map>

namespace {

struct Tables
{
    std::unordered_map<unsigned, QString> defaults;
    std::unordered_map<unsigned, QString> language;
    QByteArray languageFile; ///< the loaded file's bytes, for LanguageFingerprint
};

Tables& tables()
{
    static Tables t;
    return t;
}

// Resolves escapes on the raw bytes and decodes afterwards; this works because no byte of a
// multi-byte UTF-8 character equals a backslash.
QString unescape(std::string_view raw)
{
    std::string out;
    out.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        // A backslash at the very end has nothing to escape and stays as it is.
        if (raw[i] == '\\' && i + 1 < raw.size()) {
            const char c = raw[++i];
            // Any other escaped character stands for itself, which covers the double backslash.
            out.push_back(c == 'n' ? '\n' : c == 't' ? '\t' : c);
        } else {
            out.push_back(raw[i]);
        }
    }
    return QString::fromUtf8(out.data(), static_cast<qsizetype>(out.size()));
}

} // namespace

void InitLanguageText(std::span<const LanguageTextEntry> defaultTable)
{
    Tables& t = tables();
    t.defaults.clear();
    t.language.clear();
    t.languageFile.clear();
    for (const LanguageTextEntry& e : defaultTable)
        t.defaults[e.id] = QString::fromUtf8(e.text);
}

void AddDefaultLanguageTexts(std::span<const LanguageTextEntry> table)
{
    for (const LanguageTextEntry& e : table)
        tables().defaults[e.id] = QString::fromUtf8(e.text);
}

bool FindLanguageFileText(unsigned id, QString* text)
{
    const Tables& t = tables();
    const auto it = t.language.find(id);
    if (it == t.language.end())
        return false;
    if (text)
        *text = it->second;
    return true;
}

QString GetLanguageText(unsigned id)
{
    const Tables& t = tables();
    if (auto it = t.language.find(id); it != t.language.end())
        return it->second;
    if (auto it = t.defaults.find(id); it != t.defaults.end())
        return it->second;
    return {};
}

unsigned FindLanguageTextId(const QString& text)
{
    if (text.isEmpty())
        return 0;
    unsigned found = 0;
    // The map has no order, so the smallest id is tracked by hand. An id found only in the
    // language file is not considered.
    for (const auto& [id, defaultText] : tables().defaults)
        if ((found == 0 || id < found) && GetLanguageText(id) == text)
            found = id;
    return found;
}

bool LoadLanguageFile(const QString& path, QString* errorText)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (errorText)
            *errorText = file.errorString();
        return false;
    }
    const QByteArray data = file.readAll();
    // Entries are gathered here first, so that a bad line far down leaves the current language
    // whole.
    std::unordered_map<unsigned, QString> loaded;
    std::string_view rest(data.constData(), static_cast<std::size_t>(data.size()));
    int lineNo = 0;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        // Blank and comment lines count too, so the number in the error matches an editor's.
        ++lineNo;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (lineNo == 1 && line.starts_with("\xEF\xBB\xBF"))
            line.remove_prefix(3);
        if (line.empty() || line.front() == ';' || line.front() == '#')
            continue;
        const std::size_t eq = line.find('=');
        unsigned id = 0;
        // Without '=' the range is empty and the conversion fails.
        const auto r =
            std::from_chars(line.data(), line.data() + (eq == std::string_view::npos ? 0 : eq), id);
        // The digits must reach right up to '=', so "12=Open" is an entry while "12 =Open" and
        // "x=Open" fail the load.
        if (eq == std::string_view::npos || r.ec != std::errc() || r.ptr != line.data() + eq) {
            if (errorText)
                *errorText = QStringLiteral("line %1 is no \"id=text\" entry").arg(lineNo);
            return false;
        }
        // Only the first '=' separates, so "5=a=b" gives "a=b". A repeated id takes its last text.
        loaded[id] = unescape(line.substr(eq + 1));
    }
    tables().language = std::move(loaded);
    // Stored together with the table, so the fingerprint always belongs to the texts in use.
    tables().languageFile = data;
    return true;
}

void ResetLanguage()
{
    tables().language.clear();
    tables().languageFile.clear();
}

QByteArray LanguageFingerprint()
{
    return tables().languageFile;
}
