// DXF: model-space lines, points, circles, arcs, ellipses, polylines with bulges, splines, text
// and block inserts (as nested groups), read by our own group reader into dxflib's creation
// calls (dxflib itself reads the same calls in the tests, as the reference). A pre-scan of the
// group-code pairs refuses damaged files (bad codes, over-long values, polylines holding more
// vertices than they declare, a file cut short) with the line where it happens.
#include "DxfGroups.h"
#include "Readers.h"

#include "CpuCount.h"
#include "HeapTuning.h"

#include <dl_creationadapter.h>
#include <dl_dxf.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <set>
#include <sstream>
#include <thread>
#include <variant>

namespace Import {

namespace {

constexpr double Chord = 0.001;

/// Lines of the file without their line ends.
class LineCursor
{
public:
    explicit LineCursor(std::string_view b) : m_b(b) {}
    bool Next(std::string_view& line)
    {
        if (m_i >= m_b.size())
            return false;
        std::size_t e = m_b.find('\n', m_i);
        if (e == std::string_view::npos)
            e = m_b.size();
        line = m_b.substr(m_i, e - m_i);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        m_i = e + 1;
        ++m_line;
        return true;
    }
    std::size_t Line() const { return m_line; }
    /// Offset of the next line.
    std::size_t Offset() const { return std::min(m_i, m_b.size()); }

private:
    std::string_view m_b;
    std::size_t m_i = 0;
    std::size_t m_line = 0;
};

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

constexpr std::size_t None = std::string_view::npos;
/// Candidate places to cut the ENTITIES section are kept at least this far apart.
constexpr std::size_t CutSpacing = 64 << 10;

/// Where the HEADER section and the body of the first ENTITIES section lie, and the starts of
/// top-level entities in it where another reader may begin (never before a VERTEX, ATTRIB or
/// SEQEND, so never inside POLYLINE ... SEQEND or an INSERT's attributes).
struct Layout
{
    std::size_t m_headerBegin = None, m_headerEnd = None;
    std::size_t m_begin = None, m_end = None;
    std::vector<std::size_t> m_cuts;
    std::size_t m_headerLine = 1, m_beginLine = 1, m_endLine = 1; ///< file lines of those offsets
    std::vector<std::size_t> m_cutLines;
    std::vector<std::size_t> m_cutEntities; ///< entity starts of the body before each cut
    std::size_t m_entities = 0;             ///< entity starts of the body
    std::size_t m_size = 0;                 ///< up to the "EOF" pair: dxflib would read on past it, unchecked
};

Layout PreScan(std::string_view bytes, ImportBudget& budget)
{
    Layout layout;
    bool sectionOpened = false, inHeader = false, inEntities = false;
    std::size_t sectionStart = 0, sectionLine = 1, lastCut = 0;
    LineCursor c(bytes);
    std::string_view codeLine, value;
    bool inLw = false;
    bool inSpline = false, inLeader = false; // their counts (72-74, 76) are checked
    long declared = -1, vertices = 0;
    std::size_t lwLine = 0;
    bool sawEof = false;
    auto endLw = [&]() {
        if (inLw && declared >= 0 && vertices > declared)
            throw ImportFailure(ImportFault::DxfVerticesBeyondDeclared,
                                {.m_line = lwLine, .m_number = vertices, .m_number2 = declared});
        inLw = false;
    };
    std::uint64_t objects = 0, points = 0;
    while (c.Next(codeLine)) {
        budget.Tick();
        const std::size_t line = c.Line();
        const std::string_view t = Trim(codeLine);
        if (t.empty() && !c.Next(value))
            break; // a blank last line
        int code = -1;
        auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), code);
        if (ec != std::errc() || p != t.data() + t.size() || code < 0 || code > 1071)
            throw ImportFailure(ImportFault::DxfNotGroupCode,
                                {.m_line = line, .m_text = std::string(t.substr(0, 40))});
        if (!c.Next(value))
            throw ImportFailure(ImportFault::DxfNoValue, {.m_line = line});
        if (value.size() > 2049)
            throw ImportFailure(ImportFault::DxfValueTooLong, {.m_line = c.Line()});
        if (code != 2 && code != 0)
            sectionOpened = false;
        if (code == 2 && sectionOpened) {
            sectionOpened = false;
            const std::string_view v = Trim(value);
            if (v == "ENTITIES" && layout.m_begin == None) {
                inEntities = true;
                layout.m_begin = lastCut = c.Offset();
                layout.m_beginLine = c.Line() + 1;
            } else if (v == "HEADER" && layout.m_headerBegin == None) {
                inHeader = true;
                layout.m_headerBegin = sectionStart;
                layout.m_headerLine = sectionLine;
            }
        }
        if (code == 10 || code == 11)
            ++points;
        if (code == 0) {
            // A file far beyond the budget is refused when the estimate passes it, not at its end.
            if ((++objects & 0xffff) == 0)
                budget.CheckEstimate(objects, points);
            endLw();
            const std::string_view v = Trim(value);
            const std::size_t at = static_cast<std::size_t>(codeLine.data() - bytes.data());
            sectionOpened = v == "SECTION";
            if (sectionOpened) {
                sectionStart = at;
                sectionLine = c.Line() - 1;
            } else if (v == "ENDSEC") {
                if (inEntities) {
                    layout.m_end = at;
                    layout.m_endLine = c.Line() - 1;
                }
                if (inHeader)
                    layout.m_headerEnd = c.Offset();
                inEntities = inHeader = false;
            } else if (inEntities && v != "VERTEX" && v != "ATTRIB" && v != "SEQEND") {
                if (at - lastCut >= CutSpacing) {
                    layout.m_cuts.push_back(at);
                    layout.m_cutLines.push_back(c.Line() - 1);
                    layout.m_cutEntities.push_back(layout.m_entities);
                    lastCut = at;
                }
                ++layout.m_entities;
            }
            inSpline = v == "SPLINE";
            inLeader = v == "LEADER";
            if (v == "LWPOLYLINE") {
                inLw = true;
                declared = -1;
                vertices = 0;
                lwLine = c.Line();
            } else if (v == "EOF") {
                sawEof = true;
                layout.m_size = c.Offset();
                break;
            }
        } else if (inLw && code == 90) {
            // dxflib allocates what this says before reading a vertex: it must fit the file.
            const std::string_view v = Trim(value);
            auto [end, err] = std::from_chars(v.data(), v.data() + v.size(), declared);
            if (err != std::errc() || end != v.data() + v.size() || declared < 0 ||
                static_cast<std::uint64_t>(declared) >
                    std::min<std::uint64_t>(Limits::MaxPoints, bytes.size() / 8))
                throw ImportFailure(ImportFault::DxfVerticesBeyondFile,
                                    {.m_line = c.Line(), .m_text = std::string(v.substr(0, 40))});
        } else if ((inSpline && code >= 72 && code <= 74) || (inLeader && code == 76)) {
            // Counts dxflib reserves or allocates before reading what they count.
            const std::string_view v = Trim(value);
            long count = -1;
            auto [end, err] = std::from_chars(v.data(), v.data() + v.size(), count);
            if (err != std::errc() || end != v.data() + v.size() || count < 0 ||
                static_cast<std::uint64_t>(count) >
                    std::min<std::uint64_t>(Limits::MaxPoints, bytes.size() / 8))
                throw ImportFailure(
                    ImportFault::DxfCountBeyondFile,
                    {.m_line = c.Line(), .m_number = code, .m_text = std::string(v.substr(0, 40))});
        } else if (inLw && code == 10) {
            ++vertices;
        }
    }
    if (!sawEof)
        throw ImportFailure(ImportFault::DxfNoEof, {.m_line = c.Line()});
    // Every object and its first two points: what reading will make at least, judged before.
    budget.CheckEstimate(objects, points);
    if (layout.m_end == None)
        layout.m_begin = None;
    return layout;
}

double UnitOf(int code)
{
    static const double units[] = {1,
                                   25.4,
                                   304.8,
                                   1609344,
                                   1,
                                   10,
                                   1000,
                                   1e6,
                                   25.4e-6,
                                   0.0254,
                                   914.4,
                                   1e-7,
                                   1e-6,
                                   1e-3,
                                   100,
                                   1e4,
                                   1e5,
                                   1e12,
                                   1.495978707e14,
                                   9.4607304725808e18,
                                   3.0856775814914e19,
                                   1200.0 / 3937 * 1000,
                                   1000.0 / 39.37,
                                   3600.0 / 3937 * 1000,
                                   6336000.0 / 3937 * 1000};
    if (code < 0 || code >= static_cast<int>(std::size(units)))
        return 1;
    return units[code];
}

struct Insert
{
    std::size_t m_at; ///< the number of the block's shapes before it
    DL_InsertData m_data;
    bool m_mirror = false; ///< extrusion (0, 0, -1)
};

/// A block's (or the model's) own shapes and, apart, its inserts in place among them: the
/// model's shapes then leave the reader as they are, without a copy.
struct Block
{
    VX_Point m_base;
    ImShapeList m_shapes;
    std::vector<Insert> m_inserts;
};

/// What a block's expansion makes, counted before it is made.
struct ExpansionCost
{
    std::uint64_t m_shapes = 0;
    std::uint64_t m_points = 0;
    double m_textBytes = 0; ///< the glyph outlines of its texts
    int m_height = 0;       ///< levels of inserts below
};

/// Cubic pieces of a clamped non-rational B-spline of degree <= 3 (decomposition into Bezier
/// pieces by knot insertion), elevated to cubic where the degree is lower.
bool SplineToBezier(int p, const std::vector<double>& U, const std::vector<VX_Point>& P, ImSegment& seg)
{
    const int n = static_cast<int>(P.size()) - 1;
    const int m = static_cast<int>(U.size()) - 1;
    if (p < 1 || p > 3 || n < p || m != n + p + 1)
        return false;
    for (int i = 1; i <= p; ++i)
        if (U[i] != U[0] || U[m - i] != U[m])
            return false; // not clamped: flattened instead
    std::vector<std::array<VX_Point, 4>> Q(1);
    for (int i = 0; i <= p; ++i)
        Q[0][i] = P[i];
    int a = p, b = p + 1, nb = 0;
    double alphas[4];
    while (b < m) {
        const int i0 = b;
        while (b < m && U[b + 1] == U[b])
            ++b;
        const int mult = b - i0 + 1;
        Q.resize(nb + 2);
        if (mult < p) {
            const double numer = U[b] - U[a];
            for (int j = p; j > mult; --j)
                alphas[j - mult - 1] = numer / (U[a + j] - U[a]);
            const int r = p - mult;
            for (int j = 1; j <= r; ++j) {
                const int save = r - j, s = mult + j;
                for (int k = p; k >= s; --k) {
                    const double al = alphas[k - s];
                    Q[nb][k] = Q[nb][k] * al + Q[nb][k - 1] * (1 - al);
                }
                if (b < m)
                    Q[nb + 1][save] = Q[nb][p];
            }
        }
        ++nb;
        if (b < m) {
            for (int i = std::max(0, p - mult); i <= p; ++i)
                Q[nb][i] = P[b - p + i];
            a = b;
            ++b;
        }
    }
    Q.resize(nb);
    if (Q.empty())
        return false;
    seg.m_nodes.push_back(StraightNode(Q.front()[0]));
    for (const auto& q : Q) {
        std::array<VX_Point, 4> c;
        if (p == 3)
            c = q;
        else if (p == 2)
            c = {q[0], q[0] + (q[1] - q[0]) * (2.0 / 3), q[2] + (q[1] - q[2]) * (2.0 / 3), q[2]};
        else
            c = {q[0], q[0], q[1], q[1]};
        seg.m_nodes.back().m_out = c[1];
        ImNode nn = StraightNode(c[3]);
        nn.m_in = c[2];
        nn.m_kind = p == 1 ? 0 : 1;
        seg.m_nodes.push_back(nn);
    }
    return true;
}

VX_Point DeBoor(int p, const std::vector<double>& U, const std::vector<VX_Point>& P,
                const std::vector<double>& W, double u)
{
    const int n = static_cast<int>(P.size()) - 1;
    int s = p;
    while (s < n && U[s + 1] <= u)
        ++s;
    // Degrees above 10 are refused before flattening: no allocation per evaluation.
    if (p < 1 || p > 10)
        return P.front();
    std::array<VX_Point, 11> d;
    std::array<double, 11> w;
    for (int j = 0; j <= p; ++j) {
        w[j] = W[s - p + j];
        d[j] = P[s - p + j] * w[j];
    }
    for (int r = 1; r <= p; ++r)
        for (int j = p; j >= r; --j) {
            const int i = s - p + j;
            const double den = U[i + p - r + 1] - U[i];
            const double a = den == 0 ? 0 : (u - U[i]) / den;
            d[j] = d[j - 1] * (1 - a) + d[j] * a;
            w[j] = w[j - 1] * (1 - a) + w[j] * a;
        }
    return w[p] == 0 ? d[p] : d[p] * (1.0 / w[p]);
}

void FlattenSpan(int p, const std::vector<double>& U, const std::vector<VX_Point>& P,
                 const std::vector<double>& W, double u0, const VX_Point& a, double u1, const VX_Point& b,
                 ImSegment& seg, int depth, ImportBudget& budget)
{
    const double um = (u0 + u1) / 2;
    const VX_Point m = DeBoor(p, U, P, W, um);
    const VX_Point mid = (a + b) * 0.5;
    if (depth < 18 && (depth < 3 || (m - mid).GetLength() > Chord)) {
        FlattenSpan(p, U, P, W, u0, a, um, m, seg, depth + 1, budget);
        FlattenSpan(p, U, P, W, um, m, u1, b, seg, depth + 1, budget);
        return;
    }
    budget.AddPoints(1);
    seg.m_nodes.push_back(StraightNode(b));
}

VX_Point Cross(const VX_Point& a, const VX_Point& b)
{
    return VX_Point(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

/// The end directions CAD programs give a spline by fit points that stores none: five-point
/// estimates (Akima's weights over the chords, the missing chords extrapolated).
void EstimateEndTangents(const std::vector<VX_Point>& F, VX_Point& start, VX_Point& end)
{
    const std::size_t n = F.size();
    // q[k + 1] is the chord into F[k] (k = 1 .. n-1); two made-up chords before and after.
    std::vector<VX_Point> q(n + 3);
    for (std::size_t k = 1; k < n; ++k)
        q[k + 1] = F[k] - F[k - 1];
    q[1] = q[2] * 2.0 - q[3];
    q[0] = q[1] * 2.0 - q[2];
    q[n + 1] = q[n] * 2.0 - q[n - 1];
    q[n + 2] = q[n + 1] * 2.0 - q[n];
    auto blend = [&](std::size_t k) { // the tangent at F[k] from chords k-1 .. k+2 (shifted by 1)
        const double v1 = Cross(q[k], q[k + 1]).GetLength(), v2 = Cross(q[k + 2], q[k + 3]).GetLength();
        const double a = v1 + v2 > 0 ? v1 / (v1 + v2) : 0.5;
        return q[k + 1] * (1 - a) + q[k + 2] * a;
    };
    start = blend(0);
    end = blend(n - 1);
}

/// A cubic through the fit points as CAD programs draw it: chord-length parameter, continuous
/// curvature, and the end directions the file stores or, without them, estimated.
void FitSpline(const std::vector<VX_Point>& F, const VX_Point& startTangent, const VX_Point& endTangent,
               ImSegment& seg)
{
    const std::size_t n = F.size();
    seg.m_nodes.push_back(StraightNode(F[0]));
    VX_Point t0 = startTangent, t1 = endTangent;
    if (t0.GetLength() < 1e-12 || t1.GetLength() < 1e-12) {
        if (n == 2) {
            seg.m_nodes.push_back(StraightNode(F[1]));
            return;
        }
        EstimateEndTangents(F, t0, t1);
    }
    // Along the chord-length parameter the end derivatives are the unit directions.
    t0 = t0.GetLength() > 1e-12 ? t0 * (1 / t0.GetLength()) : F[1] - F[0];
    t1 = t1.GetLength() > 1e-12 ? t1 * (1 / t1.GetLength()) : F[n - 1] - F[n - 2];
    std::vector<double> h(n - 1);
    for (std::size_t i = 0; i + 1 < n; ++i)
        h[i] = std::max((F[i + 1] - F[i]).GetLength(), 1e-12);
    // Second derivatives M from the tridiagonal system, the first derivatives fixed at the ends.
    std::vector<VX_Point> M(n), rhs(n);
    std::vector<double> diag(n), upper(n, 0.0), lower(n, 0.0);
    diag[0] = 2 * h[0];
    upper[0] = h[0];
    rhs[0] = ((F[1] - F[0]) * (1 / h[0]) - t0) * 6.0;
    for (std::size_t i = 1; i + 1 < n; ++i) {
        lower[i] = h[i - 1];
        diag[i] = 2 * (h[i - 1] + h[i]);
        upper[i] = h[i];
        rhs[i] = ((F[i + 1] - F[i]) * (1 / h[i]) - (F[i] - F[i - 1]) * (1 / h[i - 1])) * 6.0;
    }
    lower[n - 1] = h[n - 2];
    diag[n - 1] = 2 * h[n - 2];
    rhs[n - 1] = (t1 - (F[n - 1] - F[n - 2]) * (1 / h[n - 2])) * 6.0;
    for (std::size_t i = 1; i < n; ++i) {
        const double f = lower[i] / diag[i - 1];
        diag[i] -= f * upper[i - 1];
        rhs[i] = rhs[i] - rhs[i - 1] * f;
    }
    M[n - 1] = rhs[n - 1] * (1 / diag[n - 1]);
    for (std::size_t i = n - 1; i-- > 0;)
        M[i] = (rhs[i] - M[i + 1] * upper[i]) * (1 / diag[i]);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const VX_Point slope = (F[i + 1] - F[i]) * (1 / h[i]);
        const VX_Point d0 = slope - (M[i] * 2.0 + M[i + 1]) * (h[i] / 6);
        const VX_Point d1 = slope + (M[i] + M[i + 1] * 2.0) * (h[i] / 6);
        seg.m_nodes.back().m_out = F[i] + d0 * (h[i] / 3);
        ImNode nn = StraightNode(F[i + 1]);
        nn.m_in = F[i + 1] - d1 * (h[i] / 3);
        nn.m_kind = 1;
        nn.m_smooth = 1;
        seg.m_nodes.push_back(nn);
    }
}

class Adapter : public DL_CreationAdapter
{
public:
    explicit Adapter(ImportBudget& budget) : m_budget(budget) {}

    double m_unit = 1.0;
    Block m_model;
    std::map<std::string, Block> m_blocks;

    void setVariableInt(const std::string& key, int value, int) override
    {
        if (key == "$INSUNITS")
            m_unit = UnitOf(value);
    }
    void addBlock(const DL_BlockData& d) override
    {
        Finish();
        m_current = &m_blocks[d.name];
        m_current->m_base = VX_Point(d.bpx, d.bpy, d.bpz);
        m_current->m_shapes.clear();
        m_current->m_inserts.clear();
    }
    void endBlock() override
    {
        Finish();
        m_current = &m_model;
    }
    void addPoint(const DL_PointData& d) override
    {
        if (!Begin())
            return;
        ImShape s;
        s.m_kind = KindPoint;
        s.m_point = VX_Point(d.x, d.y, d.z);
        Add(std::move(s), false);
    }
    void addLine(const DL_LineData& d) override
    {
        if (!Begin())
            return;
        ImSegment seg;
        seg.m_nodes = {StraightNode(VX_Point(d.x1, d.y1, d.z1)), StraightNode(VX_Point(d.x2, d.y2, d.z2))};
        Add(CurveShape(std::move(seg), 0), false);
    }
    void addCircle(const DL_CircleData& d) override
    {
        if (!Begin())
            return;
        ImShape s;
        s.m_kind = KindEllipse;
        s.m_ellipse.m_a = s.m_ellipse.m_b = d.radius;
        s.m_ellipse.m_centre = VX_Point(d.cx, d.cy, d.cz);
        Add(std::move(s), Mirrored());
    }
    void addArc(const DL_ArcData& d) override
    {
        if (!Begin())
            return;
        ImShape s;
        s.m_kind = KindEllipse;
        s.m_ellipse.m_kind = 2;
        s.m_ellipse.m_a = s.m_ellipse.m_b = d.radius;
        s.m_ellipse.m_centre = VX_Point(d.cx, d.cy, d.cz);
        s.m_ellipse.m_start = Normal(d.angle1 * std::numbers::pi / 180);
        s.m_ellipse.m_end = Normal(d.angle2 * std::numbers::pi / 180);
        if (std::abs(s.m_ellipse.m_end - s.m_ellipse.m_start) < 1e-12)
            s.m_ellipse.m_end = s.m_ellipse.m_start; // a whole circle
        Add(std::move(s), Mirrored());
    }
    void addEllipse(const DL_EllipseData& d) override
    {
        if (!Begin())
            return;
        ImShape s;
        s.m_kind = KindEllipse;
        const double a = std::hypot(d.mx, d.my);
        s.m_ellipse.m_a = a;
        s.m_ellipse.m_b = a * d.ratio;
        s.m_ellipse.m_centre = VX_Point(d.cx, d.cy, d.cz);
        double start = d.angle1, end = d.angle2;
        if (std::abs(end - start - 2 * std::numbers::pi) < 1e-9 || std::abs(end - start) < 1e-12)
            start = end = 0;
        s.m_ellipse.m_start = Normal(start);
        s.m_ellipse.m_end = Normal(end);
        s.m_ellipse.m_kind = start == end ? 0 : 2;
        s.m_angle = std::atan2(d.my, d.mx);
        // Ellipse angles are kept as parametric; a mirrored one (OCS -z) turns the other way.
        Add(std::move(s), Mirrored());
    }
    void addPolyline(const DL_PolylineData& d) override
    {
        if (!Begin())
            return;
        if (d.number > Limits::MaxPoints)
            throw ImportFailure(ImportFault::DxfPolylineTooLong);
        m_poly = true;
        m_polyClosed = (d.flags & 1) != 0;
        m_polyMirror = Mirrored();
        m_polyVerts.clear();
        if (d.number > 0)
            m_polyVerts.reserve(d.number);
    }
    void addVertex(const DL_VertexData& d) override
    {
        if (!m_poly)
            return;
        m_budget.AddPoints(1);
        m_polyVerts.push_back(d);
    }
    void endSequence() override { FinishPolyline(); }
    void addSpline(const DL_SplineData& d) override
    {
        if (!Begin())
            return;
        if (d.nControl > Limits::MaxPoints || d.nKnots > Limits::MaxPoints || d.nFit > Limits::MaxPoints)
            throw ImportFailure(ImportFault::DxfSplineTooLong);
        m_spline = true;
        m_splineData = d;
        m_ctrl.clear();
        m_weights.clear();
        m_knots.clear();
        m_fit.clear();
    }
    void addControlPoint(const DL_ControlPointData& d) override
    {
        if (!m_spline)
            return;
        m_budget.AddPoints(1);
        m_ctrl.emplace_back(d.x, d.y, d.z);
        m_weights.push_back(d.w);
    }
    void addKnot(const DL_KnotData& d) override
    {
        if (m_spline) {
            m_budget.AddPoints(1);
            m_knots.push_back(d.k);
        }
    }
    void addFitPoint(const DL_FitPointData& d) override
    {
        if (m_spline) {
            m_budget.AddPoints(1);
            m_fit.emplace_back(d.x, d.y, d.z);
        }
    }
    void addText(const DL_TextData& d) override
    {
        if (!Begin())
            return;
        ImShape s;
        s.m_kind = KindText;
        ImText& t = *s.m_textRecord;
        const bool aligned = d.hJustification != 0 || d.vJustification != 0;
        t.m_position = aligned ? VX_Point(d.apx, d.apy, d.apz) : VX_Point(d.ipx, d.ipy, d.ipz);
        t.m_font.m_height = d.height;
        t.m_capHeight = true;
        t.m_font.m_width = 0.5 * (d.xScaleFactor > 0 ? d.xScaleFactor : 1.0);
        t.m_text = QString::fromStdString(d.text);
        m_budget.AddBytes(static_cast<std::uint64_t>(t.m_text.size()) * Cost::PerTextCharacter);
        t.m_angle = d.angle;
        const int h = std::clamp(d.hJustification, 0, 2);
        const int row = d.vJustification == 3 ? 0 : d.vJustification == 2 ? 1 : 2;
        t.m_align = row * 3 + h + 1;
        Add(std::move(s), Mirrored());
    }
    void addMText(const DL_MTextData& d) override
    {
        if (!Begin())
            return;
        ImShape s;
        s.m_kind = KindText;
        ImText& t = *s.m_textRecord;
        t.m_position = VX_Point(d.ipx, d.ipy, d.ipz);
        t.m_font.m_height = d.height;
        t.m_capHeight = true;
        QString text = QString::fromStdString(d.text);
        text.replace(QLatin1String("\\P"), QLatin1String("\n"));
        t.m_text = text;
        m_budget.AddBytes(static_cast<std::uint64_t>(t.m_text.size()) * Cost::PerTextCharacter);
        t.m_angle = d.angle;
        t.m_align = std::clamp(d.attachmentPoint, 1, 9);
        Add(std::move(s), Mirrored());
    }
    void addInsert(const DL_InsertData& d) override
    {
        if (!Begin())
            return;
        m_current->m_inserts.push_back(Insert{m_current->m_shapes.size(), d, Mirrored()});
    }
    // dxflib ends each VERTEX of a POLYLINE as an entity of its own: polylines are finished by
    // SEQEND, the next entity or the end of the block or section instead.
    void endEntity() override {}
    // dxflib calls endSection at every group code 0, so it ends nothing here.
    void endSection() override {}

    void Finish()
    {
        FinishPolyline();
        FinishSpline();
    }

private:
    static double Normal(double a)
    {
        a = std::fmod(a, 2 * std::numbers::pi);
        return a < 0 ? a + 2 * std::numbers::pi : a;
    }
    bool Mirrored() { return getExtrusion() != nullptr && getExtrusion()->getDirection()[2] < 0; }

    /// Ends a pending multi-part entity; false for entities of paper space.
    bool Begin()
    {
        Finish();
        m_budget.Tick();
        return !(m_current == &m_model && getAttributes().isInPaperSpace());
    }

    void Add(ImShape s, bool mirror)
    {
        m_budget.AddShape();
        if (mirror)
            TransformShape(s, VX_Matrix::Scaling(VX_Point(), -1, 1, 1));
        m_current->m_shapes.push_back(std::move(s));
    }

    void FinishPolyline()
    {
        if (!m_poly)
            return;
        m_poly = false;
        if (m_polyVerts.size() < 2 && !(m_polyVerts.size() == 1 && false))
            return;
        ImSegment seg;
        const std::size_t n = m_polyVerts.size();
        seg.m_nodes.push_back(StraightNode(VX_Point(m_polyVerts[0].x, m_polyVerts[0].y, m_polyVerts[0].z)));
        const std::size_t pieces = m_polyClosed ? n : n - 1;
        for (std::size_t i = 0; i < pieces; ++i) {
            const DL_VertexData& a = m_polyVerts[i];
            const DL_VertexData& b = m_polyVerts[(i + 1) % n];
            const VX_Point pb(b.x, b.y, b.z);
            if (std::abs(a.bulge) > 1e-12 && std::isfinite(a.bulge)) {
                const VX_Point pa(a.x, a.y, a.z);
                const double sweep = 4 * std::atan(a.bulge);
                const double chord = std::hypot(pb.x - pa.x, pb.y - pa.y);
                if (chord > 0) {
                    // Centre on the chord's normal at distance (chord / 2) / tan(sweep / 2).
                    const VX_Point mid = (pa + pb) * 0.5;
                    const VX_Point nrm(-(pb.y - pa.y) / chord, (pb.x - pa.x) / chord);
                    const double off = chord / 2 / std::tan(sweep / 2);
                    const VX_Point c = mid + nrm * off;
                    AppendArc(seg, c, sweep);
                    seg.m_nodes.back().m_point = seg.m_nodes.back().m_out = pb;
                    m_budget.AddPoints(4);
                    continue;
                }
            }
            seg.m_nodes.push_back(StraightNode(pb));
        }
        if (m_polyClosed) {
            // The last node repeats the first: the first node closes the segment.
            ImNode last = seg.m_nodes.back();
            seg.m_nodes.pop_back();
            seg.m_nodes.front().m_in = last.m_in;
            seg.m_nodes.front().m_kind = last.m_kind;
            seg.m_closed = true;
        }
        Add(CurveShape(std::move(seg), 0), m_polyMirror);
    }

    void FinishSpline()
    {
        if (!m_spline)
            return;
        m_spline = false;
        ImSegment seg;
        const int p = static_cast<int>(m_splineData.degree);
        bool rational = false;
        for (double w : m_weights)
            rational = rational || std::abs(w - 1.0) > 1e-12;
        // A spline needs more control points than its degree.
        if (m_ctrl.size() >= 2 && m_ctrl.size() > static_cast<std::size_t>(std::max(p, 0)) &&
            m_knots.size() == m_ctrl.size() + p + 1) {
            for (double w : m_weights)
                if (!(w > 0) || !std::isfinite(w))
                    throw ImportFailure(ImportFault::DxfSplineWeight);
            for (std::size_t i = 1; i < m_knots.size(); ++i)
                if (!(m_knots[i] >= m_knots[i - 1]))
                    throw ImportFailure(ImportFault::DxfSplineKnotsDecrease);
            if (rational || p > 3 || !SplineToBezier(p, m_knots, m_ctrl, seg)) {
                seg = ImSegment();
                if (p < 1 || p > 10)
                    throw ImportFailure(ImportFault::DxfSplineDegree, {.m_number = p});
                // The curve lies in its control points' hull: a point beyond the limit would
                // only make the flattening split every span to its deepest level.
                for (const VX_Point& c : m_ctrl)
                    for (double v : {c.x * m_unit, c.y * m_unit, c.z * m_unit})
                        if (!std::isfinite(v) || std::abs(v) > Limits::MaxCoordinate)
                            throw ImportFailure(ImportFault::CoordinateOutOfRange);
                const double u0 = m_knots[p], u1 = m_knots[m_ctrl.size()];
                VX_Point a = DeBoor(p, m_knots, m_ctrl, m_weights, u0);
                seg.m_nodes.push_back(StraightNode(a));
                for (std::size_t k = p; k < m_ctrl.size(); ++k) {
                    if (m_knots[k + 1] <= m_knots[k])
                        continue;
                    const double e = k + 1 == m_ctrl.size() ? u1 : m_knots[k + 1];
                    const VX_Point b =
                        DeBoor(p, m_knots, m_ctrl, m_weights, e == u1 ? u1 - 1e-12 * (u1 - u0) : e);
                    FlattenSpan(p, m_knots, m_ctrl, m_weights, m_knots[k], a, e, b, seg, 0, m_budget);
                    a = b;
                }
                seg.m_nodes.back().m_point = seg.m_nodes.back().m_in = seg.m_nodes.back().m_out =
                    m_ctrl.back();
            }
        } else if (m_fit.size() >= 2) {
            const DL_SplineData& d = m_splineData;
            FitSpline(m_fit, VX_Point(d.tangentStartX, d.tangentStartY, d.tangentStartZ),
                      VX_Point(d.tangentEndX, d.tangentEndY, d.tangentEndZ), seg);
        } else if (!m_ctrl.empty() || !m_knots.empty()) {
            throw ImportFailure(ImportFault::DxfSplineKnots);
        } else {
            return;
        }
        if (seg.m_nodes.size() >= 2)
            Add(CurveShape(std::move(seg), 0), false);
    }

    ImportBudget& m_budget;
    Block* m_current = &m_model;
    bool m_poly = false;
    bool m_polyClosed = false;
    bool m_polyMirror = false;
    std::vector<DL_VertexData> m_polyVerts;
    bool m_spline = false;
    DL_SplineData m_splineData{0, 0, 0, 0, 0};
    std::vector<VX_Point> m_ctrl;
    std::vector<double> m_weights;
    std::vector<double> m_knots;
    std::vector<VX_Point> m_fit;
};

class Expander
{
public:
    Expander(std::map<std::string, Block>& blocks, ImportBudget& budget) : m_blocks(blocks), m_budget(budget)
    {
    }

    /// Refuses, before anything is copied, an expansion that would exceed the budget: inserts
    /// multiply, so a small file can ask for billions of shapes.
    void CheckCost(const Block& model)
    {
        const ExpansionCost c = CostOf(model, 0);
        m_budget.CheckEstimate(c.m_shapes, c.m_points, c.m_textBytes);
    }

    /// The records of the block with its inserts expanded; the model's own records (depth 0,
    /// read once) are moved out, a block's copied for each insert.
    ImShapeList Expand(Block& block, int depth)
    {
        if (depth == 0 && block.m_inserts.empty())
            return std::move(block.m_shapes);
        ImShapeList out;
        out.reserve(block.m_shapes.size() + block.m_inserts.size());
        std::size_t next = 0;
        auto take = [&](std::size_t upTo) {
            for (; next < upTo && next < block.m_shapes.size(); ++next) {
                if (depth > 0) {
                    m_budget.AddShape();
                    out.push_back(block.m_shapes[next]);
                } else {
                    out.push_back(std::move(block.m_shapes[next]));
                }
            }
        };
        for (const Insert& insert : block.m_inserts) {
            take(insert.m_at);
            const DL_InsertData& in = insert.m_data;
            auto it = m_blocks.find(in.name);
            if (it == m_blocks.end())
                continue; // a missing block draws nothing
            const int cols = std::max(1, in.cols), rows = std::max(1, in.rows);
            m_active.insert(in.name);
            const ImShapeList inner = Expand(it->second, depth + 1);
            m_active.erase(in.name);
            const VX_Point& base = it->second.m_base;
            ImShape group;
            group.m_kind = KindGroup;
            group.m_group.reserve(inner.size() * static_cast<std::size_t>(cols) *
                                  static_cast<std::size_t>(rows));
            const double angle = in.angle * std::numbers::pi / 180;
            const double sx = in.sx == 0 ? 1 : in.sx, sy = in.sy == 0 ? 1 : in.sy,
                         sz = in.sz == 0 ? 1 : in.sz;
            for (int r = 0; r < rows; ++r)
                for (int c = 0; c < cols; ++c) {
                    VX_Matrix m = VX_Matrix::Translation(in.ipx, in.ipy, in.ipz) *
                                  VX_Matrix::Rotation(VX_Point(), angle, 0) *
                                  VX_Matrix::Translation(c * in.colSp, r * in.rowSp, 0) *
                                  VX_Matrix::Scaling(VX_Point(), sx, sy, sz) *
                                  VX_Matrix::Translation(-base.x, -base.y, -base.z);
                    if (insert.m_mirror)
                        m = VX_Matrix::Scaling(VX_Point(), -1, 1, 1) * m;
                    for (ImShape s : inner) {
                        m_budget.AddShape();
                        m_budget.Tick();
                        TransformShape(s, m);
                        group.m_group.push_back(std::move(s));
                    }
                }
            if (!group.m_group.empty()) {
                m_budget.AddShape();
                out.push_back(std::move(group));
            }
        }
        take(block.m_shapes.size());
        return out;
    }

private:
    static double TextBytes(const ImShapeList& shapes)
    {
        double n = 0;
        for (const ImShape& s : shapes) {
            if (s.m_kind == KindText)
                n += static_cast<double>(s.m_textRecord->m_text.size()) * Cost::PerTextCharacter;
            n += TextBytes(s.m_group);
        }
        return n;
    }

    static std::uint64_t Points(const ImShapeList& shapes)
    {
        std::uint64_t n = 0;
        for (const ImShape& s : shapes) {
            for (const ImSegment& seg : s.m_segments)
                n += seg.m_nodes.size();
            n += Points(s.m_group);
        }
        return n;
    }

    /// Shapes and points of the block's expansion (the model's own shapes are made already and
    /// counted as they were read); blocks are costed once.
    ExpansionCost CostOf(const Block& block, int depth)
    {
        ExpansionCost c;
        if (depth > 0) {
            c.m_shapes = CountShapes(block.m_shapes);
            c.m_points = Points(block.m_shapes);
            c.m_textBytes = TextBytes(block.m_shapes);
        }
        for (const Insert& insert : block.m_inserts) {
            const DL_InsertData& in = insert.m_data;
            auto it = m_blocks.find(in.name);
            if (it == m_blocks.end())
                continue;
            if (m_active.count(in.name))
                throw ImportFailure(ImportFault::DxfBlockInsertsItself, {.m_text = in.name});
            ExpansionCost inner;
            if (auto known = m_costs.find(in.name); known != m_costs.end()) {
                inner = known->second;
            } else {
                if (depth + 1 > Limits::MaxBlockNesting)
                    throw ImportFailure(ImportFault::DxfBlocksTooDeep);
                m_active.insert(in.name);
                inner = CostOf(it->second, depth + 1);
                m_active.erase(in.name);
                m_costs[in.name] = inner;
            }
            if (depth + 1 + inner.m_height > Limits::MaxBlockNesting)
                throw ImportFailure(ImportFault::DxfBlocksTooDeep);
            c.m_height = std::max(c.m_height, inner.m_height + 1);
            // In floating point: 3000 x 3000 copies of a nested block overflow 64 bits.
            const double copies = static_cast<double>(std::max(1, in.cols)) * std::max(1, in.rows);
            const double shapes =
                static_cast<double>(c.m_shapes) + copies * inner.m_shapes + 1.0; // and its group
            const double points = static_cast<double>(c.m_points) + copies * inner.m_points;
            constexpr double Most = 1e18;
            c.m_shapes = static_cast<std::uint64_t>(std::min(shapes, Most));
            c.m_points = static_cast<std::uint64_t>(std::min(points, Most));
            c.m_textBytes = std::min(c.m_textBytes + copies * inner.m_textBytes, Most);
        }
        return c;
    }

    std::map<std::string, Block>& m_blocks;
    ImportBudget& m_budget;
    std::set<std::string> m_active;
    std::map<std::string, ExpansionCost> m_costs;
};

} // namespace

namespace {

/// dxflib over text (the reference reader of the tests); the adapter keeps what it read.
void ParseWithDxflib(const std::string& text, Adapter& adapter)
{
    DL_Dxf dxf;
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    try {
        if (!dxf.in(in, &adapter))
            throw ImportFailure(ImportFault::DxfLibrary);
    } catch (const ImportFailure&) {
        throw;
    } catch (const ImportCancelled&) {
        throw;
    } catch (const std::exception& e) {
        throw ImportFailure(ImportFault::DxfLibrary, {.m_library = e.what()});
    }
    adapter.Finish();
}

/// Our reader over one stretch of the file (line: its first line's number).
void Parse(std::string_view text, std::size_t line, Adapter& adapter, ImportBudget& budget)
{
    DxfGroupReader reader(adapter, budget);
    reader.Feed(text, line);
    reader.Finish();
    adapter.Finish();
}

/// Hands the whole pages of bytes [from, to) back to the system where the bytes are a read-only
/// file mapping: they come back from the file if read again, and a drawing of hundreds of
/// megabytes is then never whole in memory beside its records.
void DropPages(std::string_view bytes, std::size_t from, std::size_t to, bool mappedFile)
{
    // A read-only mapping of the file: a page handed back is read from the file again.
    if (mappedFile && from < to)
        ReleasePages(const_cast<char*>(bytes.data() + from), const_cast<char*>(bytes.data() + to));
}

/// Our reader over [from, to) of the ENTITIES body (line: the file line of from), fed in
/// stretches cut at entity starts, each one's pages handed back once read.
void ParsePiece(std::string_view bytes, const Layout& layout, std::size_t from, std::size_t to,
                std::size_t line, Adapter& adapter, ImportBudget& budget, bool mappedFile)
{
    constexpr std::size_t Stretch = std::size_t{4} << 20;
    DxfGroupReader reader(adapter, budget);
    auto cut = layout.m_cuts.begin();
    while (from < to) {
        std::size_t next = to, nextLine = 0;
        cut = std::lower_bound(cut, layout.m_cuts.end(), from + Stretch);
        if (cut != layout.m_cuts.end() && *cut < to) {
            next = *cut;
            nextLine = layout.m_cutLines[static_cast<std::size_t>(cut - layout.m_cuts.begin())];
        }
        reader.Feed(bytes.substr(from, next - from), line);
        DropPages(bytes, from, next, mappedFile);
        from = next;
        line = nextLine;
    }
    reader.Finish();
    adapter.Finish();
}

/// Below this much of ENTITIES per reader another reader costs more than it saves.
constexpr std::size_t MinPiece = 1 << 20;
constexpr unsigned MaxReaders = 16;

unsigned ReaderCount(const Layout& layout, unsigned forced)
{
    if (layout.m_begin == None || layout.m_cuts.empty())
        return 1;
    const std::size_t most = layout.m_cuts.size() + 1;
    if (forced != 0)
        return static_cast<unsigned>(std::min<std::size_t>(forced, most));
    const std::size_t bySize = (layout.m_end - layout.m_begin) / MinPiece;
    return static_cast<unsigned>(
        std::clamp<std::size_t>(bySize, 1, std::min<std::size_t>({MaxReaders, UsableCpuCount(), most})));
}

ImShapeList Expanded(Adapter& adapter, ImportBudget& budget, double& unit)
{
    unit = adapter.m_unit;
    Expander expander(adapter.m_blocks, budget);
    expander.CheckCost(adapter.m_model);
    return expander.Expand(adapter.m_model, 0);
}

} // namespace

ImShapeList ReadDxf(std::string_view bytes, ImportBudget& budget, double& unit, unsigned readers,
                    bool mappedFile)
{
    if (bytes.substr(0, 18) == "AutoCAD Binary DXF")
        throw ImportFailure(ImportFault::DxfBinary);
    const Layout layout = PreScan(bytes, budget);
    bytes = bytes.substr(0, layout.m_size);
    const unsigned count = ReaderCount(layout, readers);
    Adapter adapter(budget);
    if (count <= 1) {
        Parse(bytes, 1, adapter, budget);
        return Expanded(adapter, budget, unit);
    }
    // One reader takes the file without the ENTITIES body (header, tables, blocks, objects);
    // each other one a piece of the body cut at an entity start, read in place.
    std::vector<std::size_t> at{layout.m_begin}, lines{layout.m_beginLine}, entities{0};
    const std::size_t body = layout.m_end - layout.m_begin;
    for (unsigned k = 1; k < count; ++k) {
        const std::size_t want = layout.m_begin + body / count * k;
        auto it = std::lower_bound(layout.m_cuts.begin(), layout.m_cuts.end(), want);
        if (it != layout.m_cuts.end() && *it > at.back()) {
            const auto i = static_cast<std::size_t>(it - layout.m_cuts.begin());
            at.push_back(*it);
            lines.push_back(layout.m_cutLines[i]);
            entities.push_back(layout.m_cutEntities[i]);
        }
    }
    at.push_back(layout.m_end);
    entities.push_back(layout.m_entities);
    // The unit is known before the pieces start: a spline's check of its control points uses it.
    if (layout.m_headerEnd != None) {
        Adapter header(budget);
        Parse(bytes.substr(layout.m_headerBegin, layout.m_headerEnd - layout.m_headerBegin),
              layout.m_headerLine, header, budget);
        adapter.m_unit = header.m_unit;
    }
    const std::size_t pieces = at.size() - 1;
    // The pre-scan read the whole body: the readers take its pages in again as they go.
    DropPages(bytes, layout.m_begin, layout.m_end, mappedFile);
    std::vector<std::unique_ptr<ImportBudget>> budgets;
    std::vector<std::unique_ptr<Adapter>> parts;
    for (std::size_t k = 0; k < pieces; ++k) {
        budgets.push_back(std::make_unique<ImportBudget>(budget.Part()));
        parts.push_back(std::make_unique<Adapter>(*budgets.back()));
        parts.back()->m_unit = adapter.m_unit;
        // Mostly one record an entity (the pre-scan's estimate passed the budget for them): a
        // list grown by doubling would leave its old copies in the heap.
        parts.back()->m_model.m_shapes.reserve(entities[k + 1] - entities[k]);
    }
    std::vector<std::exception_ptr> errors(pieces + 1);
    std::vector<std::thread> threads;
    threads.reserve(pieces);
    for (std::size_t k = 0; k < pieces; ++k)
        threads.emplace_back([&, k] {
            try {
                ParsePiece(bytes, layout, at[k], at[k + 1], lines[k], *parts[k], *budgets[k], mappedFile);
            } catch (...) {
                errors[k + 1] = std::current_exception();
            }
        });
    try {
        DxfGroupReader reader(adapter, budget);
        reader.Feed(bytes.substr(0, layout.m_begin), 1);
        reader.Feed(bytes.substr(layout.m_end), layout.m_endLine);
        reader.Finish();
        adapter.Finish();
    } catch (...) {
        errors[0] = std::current_exception();
    }
    for (std::thread& t : threads)
        t.join();
    // The first failure in file order: the rest of the file holds the blocks, before the body.
    for (const std::exception_ptr& e : errors)
        if (e)
            std::rethrow_exception(e);
    // The pieces' entities come first: the rest of the file holds no other ENTITIES body
    // before them.
    Block model;
    std::size_t total = adapter.m_model.m_shapes.size();
    for (std::size_t k = 0; k < pieces; ++k)
        total += parts[k]->m_model.m_shapes.size();
    model.m_shapes.reserve(total);
    auto append = [&model](Block& piece) {
        for (Insert& insert : piece.m_inserts) {
            insert.m_at += model.m_shapes.size();
            model.m_inserts.push_back(std::move(insert));
        }
        model.m_shapes.insert(model.m_shapes.end(), std::make_move_iterator(piece.m_shapes.begin()),
                              std::make_move_iterator(piece.m_shapes.end()));
        // Its storage goes back to the system now; freed, it would stay in the heap beside the
        // whole list.
        piece.m_shapes.clear();
        ReleaseUnusedCapacity(piece.m_shapes);
        piece = Block();
    };
    for (std::size_t k = 0; k < pieces; ++k) {
        budget.AddCounts(budgets[k]->Shapes(), budgets[k]->Points());
        append(parts[k]->m_model);
    }
    append(adapter.m_model);
    adapter.m_model = std::move(model);
    return Expanded(adapter, budget, unit);
}

ImShapeList ReadDxfWithDxflib(std::string_view bytes, ImportBudget& budget, double& unit)
{
    const Layout layout = PreScan(bytes, budget);
    Adapter adapter(budget);
    ParseWithDxflib(std::string(bytes.substr(0, layout.m_size)), adapter);
    return Expanded(adapter, budget, unit);
}

std::string DwgVersion(std::string_view bytes)
{
    if (bytes.size() < 6 || bytes.substr(0, 4) != "AC10")
        return {};
    const std::string v(bytes.substr(0, 6));
    static const std::set<std::string> known = {"AC1009", "AC1012", "AC1014", "AC1015", "AC1018",
                                                "AC1021", "AC1024", "AC1027", "AC1032"};
    return known.count(v) ? v : std::string();
}

} // namespace Import
