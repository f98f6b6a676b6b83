/*
 * Reads and changes single keys of ini files by working on the file's text lines. A read goes
 * through lookup, which walks the lines and lets sectionName and keyOf judge each one; a write
 * makes a similar walk, changes or inserts one entry and saves the whole text again. The
 * write-back readers do both in turn, so such a call reads the file twice. Nothing is kept between
 * calls.
 */
#include "IniFile.h"

#include "NumberText.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>

#include <optional>

namespace {

// A file that cannot be opened gives no lines, which the readers treat like a missing key.
QStringList readLines(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(f.readAll());
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& l : lines)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    // The text "a\nb\n" splits into a, b and an empty piece. Without this step the newline that a
    // write appends would add one blank line per write.
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

// Blanks inside the brackets and text after them are dropped: "[ Main ] x" gives Main.
std::optional<QString> sectionName(const QString& line)
{
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('[')))
        return std::nullopt;
    const qsizetype close = t.indexOf(QLatin1Char(']'));
    if (close < 0)
        return std::nullopt;
    return t.mid(1, close - 1).trimmed();
}

bool keyOf(const QString& line, QString& key, QString* value = nullptr)
{
    const QString t = line.trimmed();
    if (t.isEmpty() || t.startsWith(QLatin1Char(';')))
        return false;
    const qsizetype eq = t.indexOf(QLatin1Char('='));
    if (eq < 0)
        return false;
    key = t.left(eq).trimmed();
    if (value) {
        QString v = t.mid(eq + 1).trimmed();
        // The size check keeps a lone quote from counting as both ends of a pair. At most one pair
        // is removed, and only when both ends match.
        if (v.size() >= 2 && (v.front() == QLatin1Char('"') || v.front() == QLatin1Char('\'')) &&
            v.back() == v.front())
            v = v.mid(1, v.size() - 2);
        *value = v;
    }
    return true;
}

bool same(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

std::optional<QString> lookup(const QString& section, const QString& key, const QString& file)
{
    bool inSection = false;
    for (const QString& line : readLines(file)) {
        if (auto s = sectionName(line)) {
            inSection = same(*s, section);
            continue;
        }
        QString k, v;
        if (inSection && keyOf(line, k, &v) && same(k, key))
            return v;
    }
    return std::nullopt;
}

} // namespace

QString GetPrivateProfileString(const QString& section, const QString& key, const QString& def,
                                const QString& file)
{
    // A key that is present with nothing after the '=' gives an empty text, not def.
    return lookup(section, key, file).value_or(def);
}

int GetPrivateProfileInt(const QString& section, const QString& key, int def, const QString& file)
{
    const auto v = lookup(section, key, file);
    return v ? AtoI(v->toStdString()) : def;
}

bool WritePrivateProfileString(const QString& section, const QString& key, const QString& value,
                               const QString& file)
{
    QStringList lines = readLines(file);
    const QString entry = key + QLatin1Char('=') + value;
    qsizetype sectionStart = -1; // line of the section header
    // Blank lines do not move this mark. With the lines [A], x=1, blank, [B], a new key for A
    // finds the mark at 1 and goes in at 2, so the gap before [B] stays.
    qsizetype insertAt = -1;     // after the section's last entry
    bool done = false;
    for (qsizetype i = 0; i < lines.size() && !done; ++i) {
        if (auto s = sectionName(lines[i])) {
            if (sectionStart >= 0)
                break;
            if (same(*s, section))
                sectionStart = insertAt = i;
            continue;
        }
        if (sectionStart < 0)
            continue;
        QString k;
        if (keyOf(lines[i], k) && same(k, key)) {
            lines[i] = entry;
            done = true;
        } else if (!lines[i].trimmed().isEmpty()) {
            insertAt = i;
        }
    }
    if (!done) {
        if (sectionStart < 0) {
            if (!lines.isEmpty() && !lines.back().trimmed().isEmpty())
                lines.append(QString());
            lines.append(QLatin1Char('[') + section + QLatin1Char(']'));
            lines.append(entry);
        } else {
            lines.insert(insertAt + 1, entry);
        }
    }
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    // The result of the write is not needed here: after a failed write, commit returns false and
    // leaves the old file in place.
    out.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    return out.commit();
}

int GetIniIntWriteBack(const QString& section, const QString& key, int def, const QString& file)
{
    const int v = AtoI(GetPrivateProfileString(section, key, QString::number(def), file).toStdString());
    WritePrivateProfileString(section, key, QString::number(v), file);
    return v;
}

double GetIniDoubleWriteBack(const QString& section, const QString& key, double def, const QString& file)
{
    // The default passes through the same text form as a stored value, so the first call and later
    // ones return the same number.
    const double v = AtoF(
        GetPrivateProfileString(section, key, QString::fromStdString(FormatFixed(def)), file).toStdString());
    WritePrivateProfileString(section, key, QString::fromStdString(FormatFixed(v)), file);
    return v;
}

QString GetIniStringWriteBack(const QString& section, const QString& key, const QString& def,
                              const QString& file)
{
    const QString v = GetPrivateProfileString(section, key, def, file);
    WritePrivateProfileString(section, key, v, file);
    return v;
}
