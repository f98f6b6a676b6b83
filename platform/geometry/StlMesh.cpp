/*
 * Turns the bytes of an STL file into triangles. ReadStl empties the list, picks the format from
 * the size and the leading word, and hands over to ReadBinary or ReadText, which append one
 * StlTriangle per facet. Only the corners are kept; facet normals are skipped unchecked. A failure
 * gives false, with a message in error and its kind and values in StlFailure.
 */
#include "StlMesh.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {

// Assembles the bytes from the highest down, so the result does not depend on the machine's byte
// order: 00 00 80 3F becomes 0x3F800000, which is 1.0.
float LittleFloat(const char* p)
{
    std::uint32_t u = 0;
    for (int i = 3; i >= 0; --i)
        u = (u << 8) | static_cast<unsigned char>(p[i]);
    float f;
    std::memcpy(&f, &u, 4);
    return f;
}

// Relies on ReadStl having matched the size to 84 + 50 n, so neither the count at byte 80 nor a
// facet is checked against the end again.
bool ReadBinary(std::string_view b, std::vector<StlTriangle>& out, std::string& error, std::uint64_t max,
                StlFailure& failure)
{
    std::uint32_t n = 0;
    for (int i = 3; i >= 0; --i)
        n = (n << 8) | static_cast<unsigned char>(b[80 + i]);
    // Checked before reserve, so a huge count takes no memory.
    if (n > max) {
        error = "more than " + std::to_string(max) + " facets";
        failure = {StlFailure::TooManyFacets, 0, max, {}};
        return false;
    }
    out.reserve(n);
    for (std::uint32_t k = 0; k < n; ++k) {
        // A record is 50 bytes: a 12-byte normal, 36 bytes of corners and 2 more. The second
        // facet's corners thus start at 84 + 50 + 12 = 146.
        const char* p = b.data() + 84 + 50ull * k + 12;
        StlTriangle t;
        for (int v = 0; v < 3; ++v)
            t.m_v[v] =
                VX_Point(LittleFloat(p + 12 * v), LittleFloat(p + 12 * v + 4), LittleFloat(p + 12 * v + 8));
        for (const VX_Point& q : t.m_v)
            if (!std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z)) {
                error = "facet " + std::to_string(k + 1) + " has a coordinate that is not a number";
                failure = {StlFailure::FacetNotNumber, 0, k + 1u, {}};
                return false;
            }
        out.push_back(t);
    }
    return true;
}

// Hands out words as views into the caller's text, which must outlive them. Newlines are counted
// while skipping ahead to a word, so Line() is the line of the word last returned.
class TextReader
{
public:
    explicit TextReader(std::string_view b) : m_b(b) {}
    /// The next word; empty at the end.
    std::string_view Word()
    {
        while (m_i < m_b.size() && std::strchr(" \t\r\n\f\v", m_b[m_i]) != nullptr) {
            if (m_b[m_i] == '\n')
                ++m_line;
            ++m_i;
        }
        const std::size_t s = m_i;
        while (m_i < m_b.size() && std::strchr(" \t\r\n\f\v", m_b[m_i]) == nullptr)
            ++m_i;
        return m_b.substr(s, m_i - s);
    }
    std::size_t Line() const { return m_line; }
    bool AtEnd() const { return m_i >= m_b.size(); }
    void SkipLine()
    {
        // Stops on the newline, not after it, so that the next Word() counts it.
        while (m_i < m_b.size() && m_b[m_i] != '\n')
            ++m_i;
    }

private:
    std::string_view m_b;
    std::size_t m_i = 0;
    std::size_t m_line = 1;
};

bool Lower(std::string_view w, const char* word)
{
    if (w.size() != std::strlen(word))
        return false;
    for (std::size_t i = 0; i < w.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(w[i])) != word[i])
            return false;
    return true;
}

bool ReadText(std::string_view b, std::vector<StlTriangle>& out, std::string& error, std::uint64_t max,
              StlFailure& failure)
{
    TextReader r(b);
    // The end of the text outranks the reason passed in, since a cut-off file fails at whichever
    // word is due next.
    auto fail = [&](const std::string& why, StlFailure::Kind kind, std::string word = {}) {
        error =
            "line " + std::to_string(r.Line()) + ": " + (r.AtEnd() ? "the file ends inside the solid" : why);
        failure = {r.AtEnd() ? StlFailure::EndsInside : kind, r.Line(),
                   kind == StlFailure::TooManyFacets ? max : 0, std::move(word)};
        out.clear();
        return false;
    };
    r.Word(); // solid, and its name up to the end of the line
    // The name may hold several words, even "facet", which must not be taken for keywords.
    r.SkipLine();
    for (;;) {
        std::string_view w = r.Word();
        if (w.empty())
            return out.empty() ? fail("no facets and no \"endsolid\"", StlFailure::NoFacets)
                               : fail("the file ends inside the solid", StlFailure::EndsInside);
        if (Lower(w, "endsolid"))
            return true;
        if (!Lower(w, "facet"))
            return fail("\"facet\" expected", StlFailure::Expected, "facet");
        // Tested before the next facet is read, so exactly max facets still pass.
        if (out.size() >= max)
            return fail("more than " + std::to_string(max) + " facets", StlFailure::TooManyFacets);
        // normal nx ny nz outer loop (vertex x y z) x3 endloop endfacet
        for (int k = 0; k < 4; ++k)
            r.Word();
        if (!Lower(r.Word(), "outer") || !Lower(r.Word(), "loop"))
            return fail("\"outer loop\" expected", StlFailure::Expected, "outer loop");
        StlTriangle t;
        for (int v = 0; v < 3; ++v) {
            if (!Lower(r.Word(), "vertex"))
                return fail("\"vertex\" expected", StlFailure::Expected, "vertex");
            double c[3];
            for (double& x : c) {
                std::string_view n = r.Word();
                // from_chars takes no leading plus sign.
                if (!n.empty() && n[0] == '+')
                    n.remove_prefix(1);
                auto [p, ec] = std::from_chars(n.data(), n.data() + n.size(), x);
                // The whole word must be used up, so 1.5x is refused; from_chars accepts inf and
                // nan, hence the finite test.
                if (ec != std::errc() || p != n.data() + n.size() || !std::isfinite(x))
                    return fail("a vertex coordinate is not a number", StlFailure::VertexNotNumber);
            }
            t.m_v[v] = VX_Point(c[0], c[1], c[2]);
        }
        if (!Lower(r.Word(), "endloop") || !Lower(r.Word(), "endfacet"))
            return fail("\"endloop endfacet\" expected", StlFailure::Expected, "endloop endfacet");
        out.push_back(t);
    }
}

} // namespace

bool ReadStl(std::string_view bytes, std::vector<StlTriangle>& out, std::string& error,
             std::uint64_t maxTriangles, StlFailure* failure)
{
    StlFailure none;
    StlFailure& why = failure != nullptr ? *failure : none;
    why = StlFailure();
    out.clear();
    // The binary test comes first because a binary header may begin with "solid" too. Twelve
    // facets, for instance, need exactly 684 bytes.
    if (bytes.size() >= 84) {
        std::uint64_t n = 0;
        for (int i = 3; i >= 0; --i)
            n = (n << 8) | static_cast<unsigned char>(bytes[80 + i]);
        if (bytes.size() == 84 + 50 * n)
            return ReadBinary(bytes, out, error, maxTriangles, why);
    }
    std::size_t i = 0;
    while (i < bytes.size() && std::isspace(static_cast<unsigned char>(bytes[i])))
        ++i;
    if (bytes.substr(i, 5) == "solid")
        return ReadText(bytes.substr(i), out, error, maxTriangles, why);
    error = bytes.size() < 84
                ? "too short for an STL file"
                : "neither a binary STL (the facet count does not match the size) nor a text STL";
    why.m_kind = bytes.size() < 84 ? StlFailure::TooShort : StlFailure::Unknown;
    return false;
}
