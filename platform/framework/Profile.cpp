/*
 * Keeps profile entries in an ini store that is addressed with UTF-8 names. A lookup tries the
 * plain names first and the QSettings spelling second, and binary text is decoded from either the
 * "@ByteArray(...)" form or hex. Writes use plain names and hex, and they reach the disk only
 * through Save().
 */
#include "Profile.h"

#include <IniProfile.h>
#include <LogFile.h>

#include <QDir>
#include <QFileInfo>

namespace {

std::string Utf8(const QString& text)
{
    return text.toStdString();
}

/// A section or key name as QSettings wrote it in an ini file.
std::string QSettingsName(const QString& name)
{
    std::string out;
    // Works on UTF-16 units: U+00E9 becomes "%E9" and U+0142 becomes "%U0142", while a character
    // outside the basic plane gives two "%U" escapes, one per surrogate. The hex digits must be
    // upper case to match the stored names.
    for (const QChar ch : name) {
        const char16_t c = ch.unicode();
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' ||
            c == u'-' || c == u'.')
            out += static_cast<char>(c);
        else if (c == u'/')
            out += '\\';
        else if (c <= 0xFF)
            out += QStringLiteral("%%1").arg(unsigned(c), 2, 16, QLatin1Char('0')).toUpper().toStdString();
        else
            out += QStringLiteral("%U%1").arg(unsigned(c), 4, 16, QLatin1Char('0')).toUpper().toStdString();
    }
    return out;
}

// Gives -1 for a character that is no hex digit; the callers use that to end an escape or to
// reject the text.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

/// The bytes of QSettings' "@ByteArray(...)" text: C escapes, "\xN..." and octal "\N..." taking
/// every digit that follows (QSettings escapes a digit after such an escape).
QByteArray FromQSettingsBytes(std::string_view text)
{
    QByteArray out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A lone backslash at the very end has nothing to escape and is copied as it is.
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char c = text[++i];
        if (c == 'x') {
            // The cast keeps the low eight bits of a longer value: "\x141" yields the byte 0x41.
            unsigned v = 0;
            while (i + 1 < text.size() && HexDigit(text[i + 1]) >= 0)
                v = v * 16 + unsigned(HexDigit(text[++i]));
            out += static_cast<char>(v);
        } else if (c >= '0' && c <= '7') {
            // The digit already read starts the value: "\101" goes 1, 8, 65 and yields 'A'.
            unsigned v = unsigned(c - '0');
            while (i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '7')
                v = v * 8 + unsigned(text[++i] - '0');
            out += static_cast<char>(v);
        } else {
            // The two strings are matched by position: 'n' is at index 3 in the first and newline
            // at index 3 in the second. Characters not listed, such as a quote or a backslash,
            // stand for themselves.
            static constexpr std::string_view kFrom = "abfnrtv", kTo = "\a\b\f\n\r\t\v";
            const auto k = kFrom.find(c);
            out += k == std::string_view::npos ? c : kTo[k];
        }
    }
    return out;
}

// Two digits make one byte, so "1f" gives 1 * 16 + 15 = 31, and an odd length or a foreign
// character rejects the whole text. Empty text is accepted and gives an empty array, which is not
// the same as nothing.
std::optional<QByteArray> FromHex(std::string_view text)
{
    if (text.size() % 2 != 0)
        return std::nullopt;
    QByteArray out;
    out.reserve(static_cast<qsizetype>(text.size() / 2));
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int high = HexDigit(text[i]), low = HexDigit(text[i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        out += static_cast<char>(high * 16 + low);
    }
    return out;
}

} // namespace

CProfile::CProfile() : CProfile(ApplicationProfilePath()) {}

CProfile::CProfile(const QString& path) : m_ini(Utf8(path)) {}

std::optional<std::string> CProfile::Find(const QString& section, const QString& entry) const
{
    std::string value;
    // The plain names must come first: writes use them, so a newly written value hides an older
    // one still stored under the escaped names.
    if (m_ini.Find(Utf8(section), Utf8(entry), value) ||
        m_ini.Find(QSettingsName(section), QSettingsName(entry), value))
        return value;
    return std::nullopt;
}

QString CProfile::GetString(const QString& section, const QString& entry, const QString& def) const
{
    const auto value = Find(section, entry);
    return value ? QString::fromStdString(*value) : def;
}

std::optional<QByteArray> CProfile::GetBinary(const QString& section, const QString& entry) const
{
    const auto value = Find(section, entry);
    if (!value)
        return std::nullopt;
    constexpr std::string_view kOpen = "@ByteArray(";
    const std::string_view text = *value;
    // The prefix does not end in ')', so a text passing both tests has at least 12 characters and
    // the length below cannot underflow. "@ByteArray(ab)" has 14: 14 - 11 - 1 leaves the 2
    // characters "ab".
    if (text.starts_with(kOpen) && text.ends_with(')'))
        return FromQSettingsBytes(text.substr(kOpen.size(), text.size() - kOpen.size() - 1));
    return FromHex(text);
}

void CProfile::WriteString(const QString& section, const QString& entry, const QString& value)
{
    m_ini.Write(Utf8(section), Utf8(entry), Utf8(value));
}

void CProfile::WriteInt(const QString& section, const QString& entry, int value)
{
    m_ini.WriteInt(Utf8(section), Utf8(entry), value);
}

void CProfile::WriteBinary(const QString& section, const QString& entry, const QByteArray& value)
{
    m_ini.Write(Utf8(section), Utf8(entry), value.toHex().toStdString());
}

bool CProfile::Save()
{
    // The folder has to exist before the store writes its file; on a first start it may not.
    QDir().mkpath(QFileInfo(QString::fromStdString(m_ini.Path())).absolutePath());
    if (m_ini.Save())
        return true;
    g_LogFile.WriteLine(m_ini.Path() + ": " + m_ini.SaveError());
    return false;
}
