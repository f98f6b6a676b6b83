/*
 * Keeps a settings file in memory as a list of lines, each with its raw text and the section, key
 * and value parsed from it. The constructor loads and parses the file, lookups and writes then
 * work on the parsed fields of m_lines, and Save joins the raw texts again. After loading, every
 * change passes through Write, which sets m_dirty. The Read functions call Find and then Write, so
 * even a read can change the store, but nothing reaches the disk before Save.
 */
#include "IniStore.h"

#include "FileWrite.h"
#include "LogFile.h"
#include "NumberText.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include <unistd.h>

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Trims as well as lowering, so "[ Main ]" and "main" give the same name. Stored and looked-up
// names both go through here, which lets Find and Write compare them with ==.
std::string Lower(std::string_view text)
{
    std::string out(Trim(text));
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string_view Unquote(std::string_view value)
{
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

std::string_view OneLine(std::string_view text)
{
    return text.substr(0, text.find_first_of("\r\n"));
}

} // namespace

CIniStore::CIniStore(std::string path) : m_path(std::move(path))
{
    std::FILE* file = std::fopen(m_path.c_str(), "rb");
    if (!file) {
        // Only a file that does not exist counts as readable and empty. After any other open
        // error, such as missing permission, Save refuses to write changes over it.
        m_readable = errno == ENOENT;
        return;
    }
    std::string data;
    char buffer[65536];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        data.append(buffer, n);
    m_readable = !std::ferror(file);
    std::fclose(file);
    if (m_readable)
        Parse(data);
}

void CIniStore::Parse(const std::string& data)
{
    std::string section;
    bool newLineKnown = false;
    for (std::size_t start = 0; start < data.size();) {
        std::size_t end = data.find('\n', start);
        Line line;
        if (end == std::string::npos) {
            line.text = data.substr(start);
            start = data.size();
        } else {
            const bool crlf = end > start && data[end - 1] == '\r';
            line.text = data.substr(start, end - start - (crlf ? 1 : 0));
            line.end = crlf ? "\r\n" : "\n";
            start = end + 1;
            if (!newLineKnown) {
                m_newLine = line.end;
                newLineKnown = true;
            }
        }
        std::string_view text = line.text;
        // The mark is hidden from the parser only, as otherwise a first line "[main]" would not
        // start with '['. line.text keeps it, so Save writes it back.
        if (m_lines.empty() && text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
            text.remove_prefix(kByteOrderMark.size());
        ParseLine(line, text, section);
        m_lines.push_back(std::move(line));
    }
}

// Fills the parsed fields and leaves line.text alone. section carries state from line to line: a
// header replaces it, and every line is given the section current at that point.
void CIniStore::ParseLine(Line& line, std::string_view text, std::string& section)
{
    text = Trim(text);
    if (!text.empty() && text.front() == '[') {
        // A header without its ']' is no header: its line is kept and the section goes on.
        const std::size_t close = text.find(']');
        if (close != std::string_view::npos) {
            section = Lower(text.substr(1, close - 1));
            line.header = true;
        }
        line.section = section;
        return;
    }
    line.section = section;
    if (text.empty() || text.front() == ';')
        return;
    const std::size_t eq = text.find('=');
    if (eq == std::string_view::npos)
        return;
    line.key = Lower(text.substr(0, eq));
    line.value = std::string(Unquote(Trim(text.substr(eq + 1))));
}

bool CIniStore::Find(std::string_view section, std::string_view key, std::string& value) const
{
    const std::string s = Lower(section);
    const std::string k = Lower(key);
    // Lines without a key, such as comments and headers, store an empty one, so an empty search
    // key would match them.
    if (k.empty())
        return false;
    for (const Line& line : m_lines)
        if (line.key == k && line.section == s) {
            value = line.value;
            return true;
        }
    return false;
}

void CIniStore::Write(std::string_view section, std::string_view key, std::string_view value)
{
    value = OneLine(value);
    const std::string s = Lower(section);
    const std::string k = Lower(key);
    if (k.empty())
        return;
    Line added;
    added.text = std::string(Trim(key)) + "=" + std::string(value);
    added.end = m_newLine;
    // Parsing the new line like one from the file gives added.value in the form Find would return,
    // so the comparison below is like with like. ParseLine may change the section it is given,
    // hence the copy.
    std::string parsedSection = s;
    ParseLine(added, added.text, parsedSection);

    // The first matching key anywhere, as Find sees it.
    for (Line& line : m_lines)
        if (line.key == k && line.section == s) {
            // The same value, however it is spelled, leaves the line as written.
            if (line.value != added.value) {
                // Replacing the text of the first line would drop the byte-order mark it carries,
                // so the mark is put back in front.
                const bool marked =
                    &line == &m_lines.front() &&
                    std::string_view(line.text).substr(0, kByteOrderMark.size()) == kByteOrderMark;
                line.text = (marked ? std::string(kByteOrderMark) : std::string()) + added.text;
                line.value = added.value;
                m_dirty = true;
            }
            return;
        }

    // Else after the last non-blank line of the section's first occurrence.
    std::size_t insertAt = m_lines.size();
    bool inFirst = false;
    // With the lines "[a]", "x=1", "" and "[b]", a new key for a moves insertAt to 1, then 2; the
    // blank line leaves it there and "[b]" ends the loop. The key lands at index 2, above the
    // blank line.
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        const Line& line = m_lines[i];
        if (line.header) {
            if (inFirst)
                break;
            inFirst = line.section == s;
            if (inFirst)
                insertAt = i + 1;
            continue;
        }
        if (inFirst && !Trim(line.text).empty())
            insertAt = i + 1;
    }
    // A last line without a line end needs one first, or the added text would run on in the same
    // line.
    if (insertAt == m_lines.size() && !m_lines.empty() && m_lines.back().end.empty())
        m_lines.back().end = m_newLine;
    // inFirst stays true once the section is found, because the loop leaves at the next header.
    // False therefore means no header names it, and one is added, spelled as the caller gave it.
    if (!inFirst && insertAt == m_lines.size()) {
        Line header;
        header.text = "[" + std::string(Trim(section)) + "]";
        header.end = m_newLine;
        header.section = s;
        header.header = true;
        m_lines.push_back(std::move(header));
        insertAt = m_lines.size();
    }
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(insertAt), std::move(added));
    m_dirty = true;
}

std::string CIniStore::ReadString(std::string_view section, std::string_view key, std::string_view def)
{
    std::string value;
    if (!Find(section, key, value))
        value = std::string(def);
    Write(section, key, value);
    return value;
}

bool CIniStore::ParseIntText(std::string_view text, int& value)
{
    text = Trim(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    // from_chars stops at the first character that does not fit, so r.ptr must reach the end:
    // "12px" is refused. value may already hold 12 by then, which is why ReadInt sets the default
    // again.
    auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

bool CIniStore::ParseDoubleText(std::string_view text, double& value)
{
    text = Trim(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    // Parsed into a local so that value keeps its old content on failure. Infinity and NaN, which
    // from_chars accepts as words, are refused too.
    double v = 0.0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size() || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

std::string CIniStore::FormatFixed6(double value)
{
    return FormatFixed(value, 6);
}

int CIniStore::ReadInt(std::string_view section, std::string_view key, int def)
{
    std::string text;
    int value = def;
    if (!Find(section, key, text) || !ParseIntText(text, value))
        value = def;
    // Writing back also settles the spelling: a stored "007" becomes "7" and marks the store as
    // changed.
    WriteInt(section, key, value);
    return value;
}

double CIniStore::ReadDouble(std::string_view section, std::string_view key, double def)
{
    std::string text;
    double value = def;
    if (!Find(section, key, text) || !ParseDoubleText(text, value))
        value = def;
    WriteDouble(section, key, value);
    return value;
}

int CIniStore::ReadInt(std::string_view section, std::string_view key, int def, int min, int max)
{
    std::string text;
    // Fetched before ReadInt, which may overwrite the stored text, so the log can show what the
    // file held. With limits 1 to 10, default 5 and a stored 50, the log names 50, and 5 is
    // written back and returned.
    const bool found = Find(section, key, text);
    const int value = ReadInt(section, key, def);
    if (value >= min && value <= max)
        return value;
    LogRefused(section, key, found ? text : std::to_string(value), std::to_string(def));
    WriteInt(section, key, def);
    return def;
}

double CIniStore::ReadDouble(std::string_view section, std::string_view key, double def, double min,
                             double max)
{
    std::string text;
    // When the key is missing, value is the default, so a refusal then means that the default
    // itself lies outside the limits; it is still returned.
    const bool found = Find(section, key, text);
    const double value = ReadDouble(section, key, def);
    if (value >= min && value <= max)
        return value;
    LogRefused(section, key, found ? text : FormatFixed6(value), FormatFixed6(def));
    WriteDouble(section, key, def);
    return def;
}

void CIniStore::LogRefused(std::string_view section, std::string_view key, const std::string& text,
                           const std::string& used) const
{
    g_LogFile.WriteLine(m_path + ": [" + std::string(section) + "] " + std::string(key) + "=" + text +
                        " is out of range; " + used + " is used.");
}

void CIniStore::WriteInt(std::string_view section, std::string_view key, int value)
{
    Write(section, key, std::to_string(value));
}

void CIniStore::WriteDouble(std::string_view section, std::string_view key, double value)
{
    Write(section, key, FormatFixed6(value));
}

bool CIniStore::Save()
{
    if (!m_dirty)
        return true;
    // A file that could not be read is never replaced by what little this store holds.
    if (!m_readable) {
        m_error = "the file could not be read";
        return false;
    }
    std::string data;
    for (const Line& line : m_lines)
        data += line.text + line.end;
    // m_dirty stays set after a failed write, so a later Save tries again.
    if (!WriteFile(data))
        return false;
    m_dirty = false;
    return true;
}

bool CIniStore::WriteFile(const std::string& data)
{
    return WriteFileAtomic(m_path, data, &m_error);
}
