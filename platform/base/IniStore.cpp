#include "IniStore.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

CIniStore::CIniStore(std::string path) : m_path(std::move(path))
{
    std::ifstream in(m_path, std::ios::binary);
    if (!in)
        return;
    std::string raw;
    std::string section;
    while (std::getline(in, raw)) {
        if (!raw.empty() && raw.back() == '\r')
            raw.pop_back();
        Line line;
        line.text = raw;
        std::string_view t = Trim(raw);
        if (!t.empty() && t.front() == '[') {
            std::size_t close = t.find(']');
            if (close != std::string_view::npos)
                section = Lower(Trim(t.substr(1, close - 1)));
            line.section = section;
        } else {
            line.section = section;
            std::size_t eq = t.find('=');
            if (eq != std::string_view::npos && !t.empty() && t.front() != ';' && t.front() != '#') {
                line.key = Lower(Trim(t.substr(0, eq)));
                line.value = std::string(Trim(t.substr(eq + 1)));
            }
        }
        m_lines.push_back(std::move(line));
    }
}

std::string CIniStore::Lower(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string_view CIniStore::Trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

bool CIniStore::Find(std::string_view section, std::string_view key, std::string& value) const
{
    const std::string s = Lower(section);
    const std::string k = Lower(key);
    for (const Line& line : m_lines)
        if (!line.key.empty() && line.section == s && line.key == k) {
            value = line.value;
            return true;
        }
    return false;
}

void CIniStore::Write(std::string_view section, std::string_view key, std::string_view value)
{
    const std::string s = Lower(section);
    const std::string k = Lower(key);
    std::string text = std::string(key) + "=" + std::string(value);
    std::size_t lastOfSection = m_lines.size();
    bool sectionFound = false;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        Line& line = m_lines[i];
        if (line.section != s)
            continue;
        sectionFound = true;
        if (!line.key.empty() && line.key == k) {
            if (line.value != value) {
                line.value = std::string(value);
                line.text = text;
                m_dirty = true;
            }
            return;
        }
        // Insert after the last non-blank line of the section, before a following blank.
        if (!Trim(line.text).empty())
            lastOfSection = i;
    }
    Line added;
    added.text = text;
    added.section = s;
    added.key = k;
    added.value = std::string(value);
    if (!sectionFound) {
        Line header;
        header.text = "[" + std::string(section) + "]";
        header.section = s;
        m_lines.push_back(std::move(header));
        m_lines.push_back(std::move(added));
    } else {
        m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(lastOfSection + 1), std::move(added));
    }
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
    auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

bool CIniStore::ParseDoubleText(std::string_view text, double& value)
{
    text = Trim(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    double v = 0.0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size() || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

std::string CIniStore::FormatFixed6(double value)
{
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 6);
    if (r.ec != std::errc())
        return "0.000000";
    return std::string(buf, r.ptr);
}

int CIniStore::ReadInt(std::string_view section, std::string_view key, int def)
{
    std::string text;
    int value = def;
    if (!Find(section, key, text) || !ParseIntText(text, value))
        value = def;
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
    std::ostringstream out;
    for (const Line& line : m_lines)
        out << line.text << "\n";
    const std::string temp = m_path + ".tmp";
    {
        std::ofstream file(temp, std::ios::binary | std::ios::trunc);
        if (!file)
            return false;
        const std::string data = out.str();
        file.write(data.data(), static_cast<std::streamsize>(data.size()));
        if (!file.flush())
            return false;
    }
    if (std::rename(temp.c_str(), m_path.c_str()) != 0) {
        std::remove(temp.c_str());
        return false;
    }
    m_dirty = false;
    return true;
}
