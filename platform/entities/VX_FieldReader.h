#pragma once
// VX_FieldReader: reads the values of one field line of the object file form (see
// VX_FieldWriter). Every read checks what it gets; damage throws VX_FormatError. Counts are
// checked against the values left on the line before anything is allocated.

#include "VX_Archive.h"
#include "VX_Matrix.h"
#include "VX_Point.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

class VX_FieldReader
{
public:
    explicit VX_FieldReader(std::string_view values) : m_rest(values) {}

    /// Splits a line into its key and the values after it. The values keep their leading
    /// separator: Text() strips exactly that one, so a text that begins with a space survives.
    static std::string_view SplitKey(std::string_view line, std::string_view& values)
    {
        std::size_t sp = line.find(' ');
        if (sp == std::string_view::npos) {
            values = {};
            return line;
        }
        values = line.substr(sp);
        return line.substr(0, sp);
    }

    bool AtEnd() const { return m_rest.find_first_not_of(' ') == std::string_view::npos; }
    /// Number of values left on the line.
    std::size_t ValuesLeft() const
    {
        // A value starts at a non-space after a space (or at the start). Eight bytes at a time
        // where the layout allows: a point line runs to hundreds of bytes, and a branch per byte
        // cost as much as parsing its numbers.
        std::size_t n = 0, i = 0;
        bool afterSpace = true;
        const char* const p = m_rest.data();
        if constexpr (std::endian::native == std::endian::little) {
            constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL, kHigh = 0x8080808080808080ULL;
            for (; i + 8 <= m_rest.size(); i += 8) {
                std::uint64_t w;
                std::memcpy(&w, p + i, 8);
                const std::uint64_t x = w ^ 0x2020202020202020ULL; // a zero byte for each space
                // The high bit of exactly the zero bytes.
                const std::uint64_t spaces = ~(((x & kLow7) + kLow7) | x | kLow7);
                const std::uint64_t before = (spaces << 8) | (afterSpace ? 0x80 : 0);
                // One bit per byte at most: their sum, by a multiply (no popcount instruction
                // on the baseline x86-64).
                n += static_cast<std::size_t>((((~spaces & kHigh & before) >> 7) * 0x0101010101010101ULL) >>
                                              56);
                afterSpace = (spaces >> 63) != 0;
            }
        }
        for (; i < m_rest.size(); ++i) {
            const bool space = p[i] == ' ';
            n += !space && afterSpace;
            afterSpace = space;
        }
        return n;
    }

    std::string_view Word()
    {
        std::size_t b = m_rest.find_first_not_of(' ');
        if (b == std::string_view::npos)
            throw VX_FormatError("a value is missing");
        std::size_t e = m_rest.find(' ', b);
        if (e == std::string_view::npos)
            e = m_rest.size();
        std::string_view w = m_rest.substr(b, e - b);
        m_rest.remove_prefix(e);
        return w;
    }
    /// A finite double.
    double Double()
    {
        // As Word() and ParseDouble, in one pass: a job holds millions of these.
        const char* p = m_rest.data();
        const char* const end = p + m_rest.size();
        while (p != end && *p == ' ')
            ++p;
        if (p == end)
            throw VX_FormatError("a value is missing");
        if (*p == '+')
            ++p;
        double v = 0;
        const auto r = std::from_chars(p, end, v);
        // The number must be the whole word.
        if (r.ec != std::errc() || (r.ptr != end && *r.ptr != ' ') || !std::isfinite(v))
            throw VX_FormatError("a number is not valid");
        m_rest = std::string_view(r.ptr, static_cast<std::size_t>(end - r.ptr));
        return v;
    }
    template <typename Int = int> Int Integer()
    {
        Int v{};
        if (!VX_Archive::ParseInt(Word(), v))
            throw VX_FormatError("an integer is not valid");
        return v;
    }
    int Int() { return Integer<int>(); }
    /// An int within lo..hi.
    int IntIn(int lo, int hi)
    {
        int v = Int();
        if (v < lo || v > hi)
            throw VX_FormatError("a value is out of range");
        return v;
    }
    bool Flag() { return IntIn(0, 1) != 0; }
    VX_Point Point()
    {
        VX_Point p;
        p.x = Double();
        p.y = Double();
        p.z = Double();
        return p;
    }
    VX_Matrix Matrix()
    {
        VX_Matrix m;
        for (auto& row : m.m)
            for (double& v : row)
                v = Double();
        return m;
    }
    /// A count of items of `valuesPerItem` values each that must fill the rest of the line.
    std::size_t Count(std::size_t valuesPerItem)
    {
        long long n = Integer<long long>();
        if (n < 0 || static_cast<unsigned long long>(n) * valuesPerItem != ValuesLeft())
            throw VX_FormatError("a count does not match its values");
        return static_cast<std::size_t>(n);
    }
    /// The escaped free text that ends the line, unescaped.
    std::string Text()
    {
        std::string out;
        std::string_view t = m_rest;
        m_rest = {};
        if (!t.empty() && t.front() == ' ')
            t.remove_prefix(1);
        out.reserve(t.size());
        for (std::size_t i = 0; i < t.size(); ++i) {
            if (t[i] != '\\') {
                out.push_back(t[i]);
                continue;
            }
            if (++i >= t.size())
                throw VX_FormatError("a text ends in an escape");
            if (t[i] == '\\')
                out.push_back('\\');
            else if (t[i] == 'n')
                out.push_back('\n');
            else if (t[i] == 'r')
                out.push_back('\r');
            else
                throw VX_FormatError("a text holds an unknown escape");
        }
        return out;
    }
    /// Nothing may follow.
    void ExpectEnd() const
    {
        if (!AtEnd())
            throw VX_FormatError("a line holds more values than expected");
    }

private:
    std::string_view m_rest;
};
