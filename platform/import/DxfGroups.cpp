// Group-code pairs to dxflib's creation calls. The values of one object are kept as views into
// the bytes and parsed only when the object is handed over, so unread codes cost nothing.
#include "DxfGroups.h"
#include "Readers.h"

#include <dl_attributes.h>
#include <dl_creationinterface.h>
#include <dl_entities.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

namespace Import {

namespace {

// None marks an object whose pairs are skipped, and also the state between objects; Setting is a
// header variable.
enum class Kind
{
    None,
    Setting,
    Block,
    EndBlock,
    Point,
    Line,
    Polyline,
    LwPolyline,
    Vertex,
    SeqEnd,
    Spline,
    Arc,
    Circle,
    Ellipse,
    Insert,
    MText,
    Text
};

Kind KindOf(std::string_view v)
{
    // The first letter narrows the choice to two names at most, so the many names of no interest
    // are dismissed cheaply. An empty value takes the default, and the comparison is
    // case-sensitive.
    switch (v.empty() ? '\0' : v.front()) {
    case 'A':
        return v == "ARC" ? Kind::Arc : Kind::None;
    case 'B':
        return v == "BLOCK" ? Kind::Block : Kind::None;
    case 'C':
        return v == "CIRCLE" ? Kind::Circle : Kind::None;
    case 'E':
        return v == "ENDBLK" ? Kind::EndBlock : v == "ELLIPSE" ? Kind::Ellipse : Kind::None;
    case 'I':
        return v == "INSERT" ? Kind::Insert : Kind::None;
    case 'L':
        return v == "LINE" ? Kind::Line : v == "LWPOLYLINE" ? Kind::LwPolyline : Kind::None;
    case 'M':
        return v == "MTEXT" ? Kind::MText : Kind::None;
    case 'P':
        return v == "POINT" ? Kind::Point : v == "POLYLINE" ? Kind::Polyline : Kind::None;
    case 'S':
        return v == "SPLINE" ? Kind::Spline : v == "SEQEND" ? Kind::SeqEnd : Kind::None;
    case 'T':
        return v == "TEXT" ? Kind::Text : Kind::None;
    case 'V':
        return v == "VERTEX" ? Kind::Vertex : Kind::None;
    default:
        return Kind::None;
    }
}

/// Leading blanks and trailing blanks and line ends off, as dxflib strips its lines.
std::string_view Strip(std::string_view s)
{
    // Only the view's ends move; the result still points into the caller's bytes.
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

/// Slot of a group code in the value table; -1 for codes no entity of ours reads.
constexpr int Slot(int code)
{
    if (code >= 0 && code < 100)
        return code;
    // 210, 220 and 230 become slots 100, 101 and 102, right behind the codes below 100 that are
    // their own slots.
    if (code == 210 || code == 220 || code == 230)
        return 100 + (code - 210) / 10;
    return -1;
}
// Codes 0 to 99 and the three of the extrusion direction. Two words of 64 bits in m_has cover it.
constexpr int Slots = 103;

} // namespace

// Gathers one object at a time. Pair files values until the next code 0 or 9, then Flush turns
// them into creation calls and Begin prepares for the next object.
struct DxfGroupReader::State
{
    State(DL_CreationInterface& out, ImportBudget& budget) : m_out(out), m_budget(budget)
    {
        m_paperAttributes.setInPaperSpace(true);
    }

    DL_CreationInterface& m_out;
    ImportBudget& m_budget;
    DL_Attributes m_modelAttributes, m_paperAttributes;
    // -1 matches neither space, so the first object handed over sets the attributes.
    int m_attributesSet = -1; ///< 0 model, 1 paper: set only when it changes

    Kind m_kind = Kind::None;
    // Views into the text given to Feed, which must stay alive until the object is flushed.
    // Entries of earlier objects remain here; only m_has says which ones count.
    std::array<std::string_view, Slots> m_values;
    // The line of each value, for the message when a number is refused.
    std::array<std::size_t, Slots> m_lines{};
    // One bit per slot, set when the present object has given that code.
    std::uint64_t m_has[2] = {0, 0};
    std::string m_settingKey;
    std::string m_chunks; ///< MTEXT's code-3 pieces
    std::vector<DL_VertexData> m_vertices;
    std::vector<std::array<double, 4>> m_controls; ///< x, y, z, weight
    std::vector<double> m_knots;
    // Kept apart from the control points, since the weights may be fewer; Flush pairs them by
    // index.
    std::vector<double> m_weights;
    std::vector<DL_FitPointData> m_fits;

    bool Has(int code) const
    {
        const int s = Slot(code);
        // Slot 100, code 210, is bit 36 of the second word. A code without a slot is reported as
        // absent.
        return s >= 0 && (m_has[s >> 6] >> (s & 63) & 1u) != 0;
    }

    [[noreturn]] static void NotFinite(std::string_view v, std::size_t line)
    {
        // Quotes at most 40 characters of the value.
        throw ImportFailure(ImportFault::NotFinite, {.m_line = line, .m_text = std::string(v.substr(0, 40))});
    }

    /// A real as dxflib reads it (a decimal comma taken as a point, text after the number
    /// ignored, no number at all 0), but a value that is not finite refuses the file.
    static double ParseReal(std::string_view v, std::size_t line)
    {
        if (!v.empty() && v.front() == '+')
            v.remove_prefix(1);
        double d = 0.0;
        auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), d);
        // Parsing stops at a comma, so 1,5 first gives 1 and is read again as 1.5. The copy is
        // needed because the view points into the input. A value of 64 characters or more does not
        // fit the buffer and keeps the number before its comma.
        if (ec == std::errc() && p != v.data() + v.size() && *p == ',' && v.size() < 64) {
            char buffer[64];
            std::memcpy(buffer, v.data(), v.size());
            for (std::size_t i = 0; i < v.size(); ++i)
                if (buffer[i] == ',')
                    buffer[i] = '.';
            auto r = std::from_chars(buffer, buffer + v.size(), d);
            ec = r.ec;
        }
        // Numbers beyond a double's range, such as 1e999, are refused here along with inf and nan,
        // which from_chars itself accepts.
        if (ec == std::errc::result_out_of_range || (ec == std::errc() && !std::isfinite(d)))
            NotFinite(v, line);
        if (ec != std::errc()) {
            // "nan" and "inf" after a sign, or spelt in capitals, are no more numbers than bare.
            std::string lower;
            // Eight characters are enough to recognise the words, with or without a minus.
            for (char c : v.substr(0, 8))
                lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
            if (lower.starts_with("nan") || lower.starts_with("inf") || lower.starts_with("-nan") ||
                lower.starts_with("-inf"))
                NotFinite(v, line);
            return 0.0;
        }
        return d;
    }

    static int ParseInt(std::string_view v)
    {
        if (!v.empty() && v.front() == '+')
            v.remove_prefix(1);
        // Read wide so that the range can be tested afterwards. Text after the number is ignored,
        // so 70.0 gives 70; no number, or one outside 32 bits, gives 0 and does not refuse the
        // file.
        long long i = 0;
        auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), i);
        if (ec != std::errc() || i < INT32_MIN || i > INT32_MAX)
            return 0;
        return static_cast<int>(i);
    }

    double Real(int code, double fallback) const
    {
        const int s = Slot(code);
        // The fallback stands only for a missing code. A value that is present but is no number
        // gives 0.
        return Has(code) ? ParseReal(m_values[s], m_lines[s]) : fallback;
    }
    int Int(int code, int fallback) const { return Has(code) ? ParseInt(m_values[Slot(code)]) : fallback; }
    std::string String(int code, const char* fallback) const
    {
        return Has(code) ? std::string(m_values[Slot(code)]) : std::string(fallback);
    }

    void Begin(Kind kind)
    {
        m_kind = kind;
        // Clearing the bits is enough to forget the last object's values. The lists are emptied
        // only for the kinds that fill them.
        m_has[0] = m_has[1] = 0;
        switch (kind) {
        case Kind::LwPolyline:
            m_vertices.clear();
            break;
        case Kind::Spline:
            m_controls.clear();
            m_knots.clear();
            m_weights.clear();
            m_fits.clear();
            break;
        case Kind::MText:
            m_chunks.clear();
            break;
        default:
            break;
        }
    }

    void Pair(int code, std::string_view value, std::size_t line)
    {
        // Code 0 opens an object and code 9 names a header variable; either one ends the object
        // before it.
        if (code == 0 || code == 9) {
            Flush();
            if (code == 9 && !value.empty() && value.front() == '$') {
                Begin(Kind::Setting);
                m_settingKey.assign(value);
            } else {
                Begin(code == 0 ? KindOf(value) : Kind::None);
            }
            return;
        }
        // Pairs of objects we do not read leave here unparsed.
        if (m_kind == Kind::None)
            return;
        // The codes that repeat within one object.
        switch (m_kind) {
        case Kind::LwPolyline:
            // Each code 10 starts a vertex, and the y, z and bulge that follow go to the latest
            // one; any that come before the first 10 are dropped. For 10, 20, 10, 20, 42 the bulge
            // belongs to the second vertex.
            if (code == 10) {
                m_budget.AddPoints(1);
                m_vertices.emplace_back(ParseReal(value, line), 0.0, 0.0, 0.0);
                return;
            }
            if (code == 20 || code == 30 || code == 42) {
                if (!m_vertices.empty()) {
                    const double d = ParseReal(value, line);
                    DL_VertexData& v = m_vertices.back();
                    (code == 20 ? v.y : code == 30 ? v.z : v.bulge) = d;
                }
                return;
            }
            break;
        case Kind::Spline:
            switch (code) {
            case 10:
                m_budget.AddPoints(1);
                m_controls.push_back({ParseReal(value, line), 0.0, 0.0, 1.0});
                return;
            case 20:
            case 30:
                // Code 20 gives index 1 and code 30 index 2, y and z behind the x that code 10
                // stored.
                if (!m_controls.empty())
                    m_controls.back()[code / 10 - 1] = ParseReal(value, line);
                return;
            case 40:
                // Knots count against the points budget as well, so a long knot list is bounded
                // too.
                m_budget.AddPoints(1);
                m_knots.push_back(ParseReal(value, line));
                return;
            case 41:
                m_weights.push_back(ParseReal(value, line));
                return;
            case 11:
                m_budget.AddPoints(1);
                m_fits.emplace_back(ParseReal(value, line), 0.0, 0.0);
                return;
            case 21:
            // As with the control points, y and z complete the latest fit point.
            case 31:
                if (!m_fits.empty())
                    (code == 21 ? m_fits.back().y : m_fits.back().z) = ParseReal(value, line);
                return;
            default:
                break;
            }
            break;
        case Kind::MText:
            // The pieces are joined in the order they come; the last piece, under code 1, goes to
            // the table and is appended in Flush.
            if (code == 3) {
                m_chunks.append(value);
                return;
            }
            break;
        default:
            break;
        }
        const int s = Slot(code);
        if (s < 0)
            return;
        // A code given twice keeps its last value.
        m_values[s] = value;
        m_lines[s] = line;
        m_has[s >> 6] |= std::uint64_t{1} << (s & 63);
    }

    void Flush()
    {
        if (m_kind == Kind::None)
            return;
        const Kind kind = m_kind;
        // Reset before anything is handed over, so a second Flush has nothing to do.
        m_kind = Kind::None;
        if (kind == Kind::Setting) {
            // The drawing's unit is the only header variable passed on.
            if (m_settingKey == "$INSUNITS" && Has(70))
                m_out.setVariableInt(m_settingKey, Int(70, 0), 70);
            return;
        }
        // Code 67 marks paper space; without it the object is in model space.
        const int paper = Int(67, 0) != 0 ? 1 : 0;
        if (paper != m_attributesSet) {
            m_out.setAttributes(paper ? m_paperAttributes : m_modelAttributes);
            m_attributesSet = paper;
        }
        // Set for each object, so one without its own direction gets (0, 0, 1) and not that of the
        // object before.
        m_out.setExtrusion(Real(210, 0.0), Real(220, 0.0), Real(230, 1.0), 0.0);
        // Turns degrees into radians for the two text kinds, so 90 becomes about 1.571. Arc angles
        // are passed on as they stand.
        constexpr double Deg = std::numbers::pi / 180;
        switch (kind) {
        case Kind::Block:
            m_out.addBlock(DL_BlockData(String(2, ""), Int(70, 0), Real(10, 0), Real(20, 0), Real(30, 0)));
            break;
        case Kind::EndBlock:
            m_out.endBlock();
            break;
        case Kind::Point:
            m_out.addPoint(DL_PointData(Real(10, 0), Real(20, 0), Real(30, 0)));
            break;
        case Kind::Line:
            m_out.addLine(
                DL_LineData(Real(10, 0), Real(20, 0), Real(30, 0), Real(11, 0), Real(21, 0), Real(31, 0)));
            break;
        case Kind::Arc:
            m_out.addArc(
                DL_ArcData(Real(10, 0), Real(20, 0), Real(30, 0), Real(40, 0), Real(50, 0), Real(51, 0)));
            break;
        case Kind::Circle:
            m_out.addCircle(DL_CircleData(Real(10, 0), Real(20, 0), Real(30, 0), Real(40, 0)));
            break;
        case Kind::Ellipse:
            // Without parameters the ellipse is whole, from 0 to 2 pi, and without a ratio it is a
            // circle.
            m_out.addEllipse(DL_EllipseData(Real(10, 0), Real(20, 0), Real(30, 0), Real(11, 0), Real(21, 0),
                                            Real(31, 0), Real(40, 1.0), Real(41, 0.0),
                                            Real(42, 2 * std::numbers::pi)));
            break;
        case Kind::Polyline:
            // The number of vertices is not known yet and is given as 0. They follow as objects of
            // their own until SEQEND ends the sequence.
            m_out.addPolyline(DL_PolylineData(0, Int(71, 0), Int(72, 0), Int(70, 0)));
            break;
        case Kind::Vertex:
            m_budget.AddPoints(1);
            m_out.addVertex(DL_VertexData(Real(10, 0), Real(20, 0), Real(30, 0), Real(42, 0)));
            break;
        case Kind::SeqEnd:
            m_out.endSequence();
            break;
        case Kind::LwPolyline:
            // Here the vertices are all gathered, so the count is right. They must follow the
            // polyline and come before endEntity.
            m_out.addPolyline(
                DL_PolylineData(static_cast<int>(m_vertices.size()), Int(71, 0), Int(72, 0), Int(70, 0)));
            for (const DL_VertexData& v : m_vertices)
                m_out.addVertex(v);
            m_out.endEntity();
            break;
        case Kind::Spline: {
            // The counts are those gathered, not those the file declares. The degree defaults to 3
            // and the flags to 4.
            DL_SplineData d(Int(71, 3), static_cast<int>(m_knots.size()), static_cast<int>(m_controls.size()),
                            static_cast<int>(m_fits.size()), Int(70, 4));
            d.tangentStartX = Real(12, 0.0), d.tangentStartY = Real(22, 0.0), d.tangentStartZ = Real(32, 0.0);
            d.tangentEndX = Real(13, 0.0), d.tangentEndY = Real(23, 0.0), d.tangentEndZ = Real(33, 0.0);
            m_out.addSpline(d);
            for (std::size_t i = 0; i < m_controls.size(); ++i) {
                const auto& c = m_controls[i];
                // A control point without a weight of its own gets 1.
                m_out.addControlPoint(
                    DL_ControlPointData(c[0], c[1], c[2], i < m_weights.size() ? m_weights[i] : 1.0));
            }
            for (double k : m_knots)
                m_out.addKnot(DL_KnotData(k));
            for (const DL_FitPointData& f : m_fits)
                m_out.addFitPoint(f);
            m_out.endEntity();
            break;
        }
        case Kind::Insert: {
            std::string name = String(2, "");
            // An insert that names no block has nothing to place and is left out.
            if (name.empty())
                break;
            // Scales and the column and row counts default to 1, so a plain insert is placed once
            // at its own size.
            m_out.addInsert(DL_InsertData(name, Real(10, 0), Real(20, 0), Real(30, 0), Real(41, 1),
                                          Real(42, 1), Real(43, 1), Real(50, 0), Int(70, 1), Int(71, 1),
                                          Real(44, 0), Real(45, 0)));
            break;
        }
        case Kind::Text: {
            // Without an alignment point the text aligns on its insertion point.
            const double x = Real(10, 0), y = Real(20, 0), z = Real(30, 0);
            // The fallback works for each coordinate by itself: with only code 11 given, y and z
            // still come from the insertion point.
            m_out.addText(DL_TextData(x, y, z, Real(11, x), Real(21, y), Real(31, z), Real(40, 2.5),
                                      Real(41, 1.0), Int(71, 0), Int(72, 0), Int(73, 0), String(1, ""),
                                      String(7, ""), Real(50, 0.0) * Deg));
            break;
        }
        case Kind::MText: {
            double angle = 0.0;
            // An explicit angle wins over the direction vector of codes 11 and 21; with neither
            // the text is level.
            if (Has(50)) {
                angle = Real(50, 0.0) * Deg;
            } else if (Has(11) && Has(21)) {
                const double x = Real(11, 0.0), y = Real(21, 0.0);
                // An x near zero is handled apart to avoid the division. Otherwise atan covers
                // only the right half, and pi is added on the left: (-1, 1) gives -pi/4 + pi,
                // which is 135 degrees.
                angle = std::abs(x) < 1e-6 ? (y > 0 ? std::numbers::pi / 2 : std::numbers::pi * 1.5)
                                           : std::atan(y / x) + (x < 0 ? std::numbers::pi : 0.0);
            }
            m_out.addMText(DL_MTextData(Real(10, 0), Real(20, 0), Real(30, 0), Real(11, 0), Real(21, 0),
                                        Real(31, 0), Real(40, 2.5), Real(41, 0), Int(71, 0), Int(72, 0),
                                        Int(73, 0), Real(44, 0), m_chunks + String(1, ""), String(7, ""),
                                        angle));
            break;
        }
        case Kind::None:
        case Kind::Setting:
            break;
        }
    }
};

DxfGroupReader::DxfGroupReader(DL_CreationInterface& out, ImportBudget& budget)
    : m_state(std::make_unique<State>(out, budget))
{
}

// Stands here because destroying the unique_ptr needs State's full definition.
DxfGroupReader::~DxfGroupReader() = default;

// Takes lines in pairs, code then value. The state outlives the call, so the text may come in
// several parts, each made of whole pairs; all must stay in memory until Finish, as values are
// kept as views.
void DxfGroupReader::Feed(std::string_view text, std::size_t firstLine)
{
    const char* p = text.data();
    const char* const end = p + text.size();
    std::size_t line = firstLine;
    auto next = [&](std::string_view& out) {
        if (p >= end)
            return false;
        const char* e = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
        // The last line need not end in a newline.
        if (e == nullptr)
            e = end;
        out = Strip(std::string_view(p, static_cast<std::size_t>(e - p)));
        p = e + 1;
        return true;
    };
    std::string_view codeText, value;
    while (next(codeText)) {
        const std::size_t codeLine = line;
        // A code at the very end without a value line is dropped.
        if (!next(value))
            break;
        line += 2;
        // Stays -1 when the line holds no number. That code has no slot, so Pair ignores it.
        int code = -1;
        std::from_chars(codeText.data(), codeText.data() + codeText.size(), code);
        m_state->Pair(code, value, codeLine + 1);
    }
}

void DxfGroupReader::Finish()
{
    // The last object has no code 0 behind it to hand it over, so it is flushed here.
    m_state->Flush();
}

} // namespace Import
