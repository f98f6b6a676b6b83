// Hatches outlines and a fill record taken from arbitrary bytes, and offsets and combines the
// same outlines. The engine may refuse only with a reason and no lines; what it gives is
// finite, within the point limit, and hatch lines stay within the outlines' box.

#include "Hatch.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// Takes typed values from the front of the input; size is what is still unread. Once it is zero,
// each draw yields zero and Small gives lo.
struct Reader
{
    const std::uint8_t* data;
    std::size_t size;

    template <typename T> T Take()
    {
        // v starts at zero and only the bytes that are left are copied, so a double drawn from
        // three remaining bytes has the other five zero.
        T v{};
        const std::size_t n = size < sizeof(T) ? size : sizeof(T);
        std::memcpy(&v, data, n);
        data += n;
        size -= n;
        return v;
    }
    // hi must not be below lo, or the modulus can become zero. For Small(-1, 5) a byte of 9 gives
    // 9 % 7 = 2, hence 1.
    int Small(int lo, int hi) { return lo + Take<std::uint8_t>() % (hi - lo + 1); }
    // Mostly a coarse grid in a 50 mm field, sometimes the raw bytes (NaN, huge values).
    double Coordinate()
    {
        const std::uint8_t kind = Take<std::uint8_t>();
        // A second byte picks one of 101 steps of 0.5: 0 gives -25, 100 gives 25 and 101 wraps to
        // -25.
        if (kind < 240)
            return (Take<std::uint8_t>() % 101) * 0.5 - 25.0;
        return Take<double>();
    }
    // Mostly lengths the page accepts, sometimes the raw bytes.
    double Length(double unit)
    {
        const std::uint8_t kind = Take<std::uint8_t>();
        if (kind < 230)
            return (kind % 40) * unit;
        return Take<double>();
    }
};

void Check(bool ok)
{
    if (!ok)
        std::abort();
}

void CheckResult(const VX_Hatch::Result& r)
{
    if (r.m_status != VX_Hatch::Status::Ok)
        Check(r.m_lines.empty() && !r.m_reason.empty());
    long long points = 0;
    for (const VX_Polyline& pl : r.m_lines) {
        Check(!pl.Points().empty());
        points += static_cast<long long>(pl.Points().size());
        for (const VX_Point& p : pl.Points())
            Check(std::isfinite(p.x) && std::isfinite(p.y));
    }
    Check(points <= VX_Hatch::MaxPoints);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Reader in{data, size};
    FillData d;
    d.m_fillMode = in.Small(-1, 5);
    d.m_evenLines = in.Small(0, 1);
    d.m_secondAngleOn = in.Small(0, 1);
    d.m_wholeObject = in.Small(0, 1);
    d.m_lineEndOptimise = in.Small(0, 1);
    d.m_ringCount = in.Small(-1, 6);
    d.m_marksPerStep = in.Small(0, 3);
    d.m_lineSpacing = in.Length(0.05);
    d.m_angle = in.Length(9.0);
    d.m_margin = in.Length(0.1);
    d.m_startOffset = in.Length(0.1);
    d.m_endOffset = in.Length(0.1);
    d.m_lineIndent = in.Length(0.05);
    d.m_ringSpacing = in.Length(0.1);
    d.m_secondAngle = in.Length(9.0);
    const int offsetCount = in.Small(0, 4);
    const int offsetSide = in.Small(0, 1);
    const double offsetDistance = in.Length(0.25);
    const auto kind = static_cast<VX_Hatch::BoolKind>(in.Small(0, 3));

    VX_PolylineList outlines;
    const int count = in.Small(0, 6);
    // One range serves both x and y, so the box is a square that covers both. With no points it
    // stays inverted, and any hatch point would fail the check below.
    double lo = 1e300, hi = -1e300;
    for (int k = 0; k < count && in.size > 0; ++k) {
        VX_Polyline pl;
        const int n = in.Small(0, 24);
        for (int i = 0; i < n; ++i) {
            // Separate declarators fix the order of the draws; as two arguments of one call they
            // could be read in either order.
            const double x = in.Coordinate(), y = in.Coordinate();
            pl.AddPoint(VX_Point(x, y));
            // lo and hi stand first in the lists so that a NaN coordinate, which compares false,
            // leaves them unchanged.
            lo = std::min({lo, x, y});
            hi = std::max({hi, x, y});
        }
        if (n > 2 && in.Small(0, 3) != 0)
            pl.AddPoint(pl.Points().front()); // mostly closed
        outlines.push_back(std::move(pl));
    }

    const VX_Hatch::Result hatch = VX_Hatch::HatchOutlines(outlines, d);
    CheckResult(hatch);
    // The tolerance grows with the coordinates: for a reach of 25 it is 0.000025, and it is never
    // below 0.000001.
    const double slack = 1e-6 * std::max(1.0, std::max(std::fabs(lo), std::fabs(hi)));
    for (const VX_Polyline& pl : hatch.m_lines)
        for (const VX_Point& p : pl.Points())
            Check(p.x >= lo - slack && p.x <= hi + slack && p.y >= lo - slack && p.y <= hi + slack);

    CheckResult(VX_Hatch::OffsetPaths(outlines, offsetCount, offsetSide, offsetDistance));
    // The first outline is the target and all the others form one source, so two are needed.
    if (outlines.size() >= 2) {
        const VX_PolylineList target(outlines.begin(), outlines.begin() + 1);
        const std::vector<VX_PolylineList> sources{VX_PolylineList(outlines.begin() + 1, outlines.end())};
        CheckResult(VX_Hatch::BooleanPaths(target, sources, kind));
    }
    return 0;
}
