// DST embroidery (stitches as polylines, jumps end one, colour changes move to the next pen)
// and the plan outline of STL meshes.
#include "Readers.h"

#include "Hatch.h"
#include "StlMesh.h"

#include <cmath>
#include <iterator>

namespace Import {

namespace {

// The three bytes of a DST record carry x and y as sums of balanced-ternary digits.
void DecodeDst(const unsigned char* r, int& dx, int& dy)
{
    auto bit = [&](int byte, int b) { return (r[byte] >> b) & 1; };
    // Each weight has one bit that adds and one that subtracts, so a record moves at most 1 + 3 +
    // 9 + 27 + 81 = 121 units either way. Bits 0 and 2 of the first byte give 1 + 9 = 10.
    dx = bit(0, 0) - bit(0, 1) + 9 * bit(0, 2) - 9 * bit(0, 3) + 3 * bit(1, 0) - 3 * bit(1, 1) +
         27 * bit(1, 2) - 27 * bit(1, 3) + 81 * bit(2, 2) - 81 * bit(2, 3);
    // y uses the other bits of the same bytes, with the signs mirrored: the higher bit of each
    // pair adds.
    dy = bit(0, 7) - bit(0, 6) + 9 * bit(0, 5) - 9 * bit(0, 4) + 3 * bit(1, 7) - 3 * bit(1, 6) +
         27 * bit(1, 5) - 27 * bit(1, 4) + 81 * bit(2, 5) - 81 * bit(2, 4);
}

ImportReason StlFault(const StlFailure& f)
{
    // Indexed by m_kind, so the order must follow StlFailure's kinds; the assertion checks only
    // the length.
    static constexpr ImportFault Kinds[] = {
        ImportFault::StlUnknown,       ImportFault::StlShort,          ImportFault::StlUnknown,
        ImportFault::StlTooManyFacets, ImportFault::StlFacetNotNumber, ImportFault::StlEndsInside,
        ImportFault::StlNoFacets,      ImportFault::StlExpected,       ImportFault::StlVertexNotNumber};
    static_assert(std::size(Kinds) == StlFailure::VertexNotNumber + 1);
    return ImportReason{
        Kinds[f.m_kind],
        {.m_line = f.m_line, .m_number = static_cast<long long>(f.m_number), .m_text = f.m_word},
        {}};
}

} // namespace

ImShapeList ReadDst(std::string_view bytes, ImportBudget& budget)
{
    if (bytes.size() < 512)
        throw ImportFailure(ImportFault::DstShort);
    if (bytes.substr(0, 3) != "LA:")
        throw ImportFailure(ImportFault::DstHeader, {.m_offset = 0});
    ImShapeList shapes;
    ImSegment run;
    int pen = 0;
    long x = 0, y = 0;
    // Ends the running polyline with the pen in force. Fewer than two nodes make no line and are
    // dropped.
    auto flush = [&]() {
        if (run.m_nodes.size() >= 2) {
            budget.AddShape();
            shapes.push_back(CurveShape(std::move(run), pen));
        }
        run = ImSegment();
    };
    // Records start right after the header of 512 bytes.
    std::size_t i = 512;
    bool ended = false;
    for (; i + 3 <= bytes.size(); i += 3) {
        budget.Tick(i, bytes.size());
        const auto* r = reinterpret_cast<const unsigned char*>(bytes.data() + i);
        // Both low bits of the third byte are set in every record accepted here.
        if ((r[2] & 0x03) != 0x03)
            throw ImportFailure(ImportFault::DstNotARecord, {.m_offset = i});
        // Tested first, since the end record also has the bits of a colour change: 0xf3 & 0xc3 is
        // 0xc3.
        if ((r[2] & 0xf3) == 0xf3) {
            ended = true;
            break;
        }
        int dx, dy;
        DecodeDst(r, dx, dy);
        // The position moves before the kind of record is looked at, so jumps and colour changes
        // carry their displacement too.
        x += dx;
        y += dy;
        if ((r[2] & 0xc3) == 0xc3) {
            // The stitches so far belong to the old pen, so they are flushed before it changes.
            // This test precedes the jump's because a colour change also has bit 0x80.
            flush();
            pen = std::min(pen + 1, 255);
        } else if (r[2] & 0x80) {
            flush();
        } else {
            // A run starts where the needle was before this stitch, hence the step back by dx and
            // dy.
            if (run.m_nodes.empty())
                run.m_nodes.push_back(StraightNode(VX_Point(x - dx, y - dy)));
            run.m_nodes.push_back(StraightNode(VX_Point(x, y)));
            budget.AddPoints(1);
        }
    }
    // A file without an end record is accepted when its records fill it exactly; one or two bytes
    // left over are refused.
    if (!ended && i != bytes.size())
        throw ImportFailure(ImportFault::DstEndsInRecord, {.m_offset = i});
    flush();
    return shapes;
}

ImShapeList ReadStlOutline(std::string_view bytes, ImportBudget& budget)
{
    std::vector<StlTriangle> mesh;
    std::string error;
    StlFailure failure;
    if (!ReadStl(bytes, mesh, error, StlMaxTriangles, &failure))
        throw ImportFailure(StlFault(failure));
    // Three points for each facet, charged before the union is begun.
    budget.AddPoints(3 * mesh.size());
    // Every facet seen from above is an area of its own; their union is the plan.
    std::vector<VX_PolylineList> sources;
    sources.reserve(mesh.size());
    for (const StlTriangle& t : mesh) {
        budget.Tick();
        const VX_Point& a = t.m_v[0];
        const VX_Point& b = t.m_v[1];
        const VX_Point& c = t.m_v[2];
        // The cross product is twice the facet's area in plan. Upright walls give zero and would
        // add nothing to the union.
        if (std::abs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) < 1e-12)
            continue;
        VX_Polyline p;
        // The first corner is repeated to close the ring, and z is dropped.
        for (const VX_Point& q : {a, b, c, a})
            p.AddPoint(VX_Point(q.x, q.y, 0));
        sources.push_back(VX_PolylineList{p});
    }
    budget.CheckCancel();
    // A mesh with no area in plan gives an empty list, not a fault.
    if (sources.empty())
        return {};
    VX_Hatch::Result r = VX_Hatch::BooleanPaths({}, sources, VX_Hatch::BoolKind::Union);
    if (r.m_status != VX_Hatch::Status::Ok)
        throw ImportFailure(ImportFault::StlOutline, {.m_library = r.m_reason});
    ImShapeList shapes;
    for (const VX_Polyline& p : r.m_lines) {
        ImSegment s;
        for (int k = 0; k < p.GetSize(); ++k)
            s.m_nodes.push_back(StraightNode(p.Points()[k]));
        s.m_closed = true;
        budget.AddShape();
        shapes.push_back(CurveShape(std::move(s), 0));
    }
    return shapes;
}

} // namespace Import
