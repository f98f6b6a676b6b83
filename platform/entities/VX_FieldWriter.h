#pragma once
// VX_FieldWriter: builds one field line of the object file form, "KEY value value ...",
// numbers in the shortest text that reads back bit-exact (locale-free). A text value goes last
// on its line, with "\\", "\n" and "\r" escaped. Single use: build, then WriteTo.

#include "VX_Archive.h"
#include "VX_Matrix.h"
#include "VX_Point.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

class VX_FieldWriter
{
public:
    explicit VX_FieldWriter(std::string_view key) : m_line(TakeSpare())
    {
        m_line.append(key.data(), key.size());
    }
    // A save builds millions of lines: each thread keeps the memory of its last one.
    ~VX_FieldWriter() { Spare() = std::move(m_line); }
    VX_FieldWriter(const VX_FieldWriter&) = delete;
    VX_FieldWriter& operator=(const VX_FieldWriter&) = delete;

    VX_FieldWriter& Add(double v)
    {
        // Zero is the most common value (flat jobs have z = 0 everywhere): skip the formatter.
        if (v == 0.0 && !std::signbit(v)) {
            m_line.append(" 0", 2);
            return *this;
        }
        m_line.push_back(' ');
        VX_Archive::AppendDouble(m_line, v);
        return *this;
    }
    template <typename Int>
    requires std::is_integral_v<Int> VX_FieldWriter& Add(Int v)
    {
        char buf[24];
        buf[0] = ' ';
        auto r = std::to_chars(buf + 1, buf + sizeof buf, v);
        m_line.append(buf, static_cast<std::size_t>(r.ptr - buf));
        return *this;
    }
    VX_FieldWriter& Add(bool) = delete;
    VX_FieldWriter& AddFlag(bool v) { return Add(v ? 1 : 0); }
    VX_FieldWriter& Add(const VX_Point& p) { return Add(p.x).Add(p.y).Add(p.z); }
    VX_FieldWriter& Add(const VX_Matrix& m)
    {
        for (const auto& row : m.m)
            for (double v : row)
                Add(v);
        return *this;
    }
    /// A word without spaces.
    VX_FieldWriter& AddWord(std::string_view w)
    {
        m_line.push_back(' ');
        m_line.append(w);
        return *this;
    }
    /// Free text (UTF-8), escaped; must be the last value of the line.
    VX_FieldWriter& AddText(std::string_view text)
    {
        m_line.push_back(' ');
        for (char c : text) {
            if (c == '\\')
                m_line.append("\\\\");
            else if (c == '\n')
                m_line.append("\\n");
            else if (c == '\r')
                m_line.append("\\r");
            else
                m_line.push_back(c);
        }
        return *this;
    }
    void WriteTo(VX_Archive& ar) const { ar.WriteString(m_line); }
    const std::string& Line() const { return m_line; }

private:
    static std::string& Spare()
    {
        thread_local std::string spare;
        return spare;
    }
    static std::string TakeSpare()
    {
        std::string line = std::move(Spare());
        line.clear();
        line.reserve(256);
        return line;
    }

    std::string m_line;
};
