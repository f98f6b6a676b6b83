// Contour offsets and Booleans of areas.

#include "Hatch.h"
#include "HatchClipper.h"
#include "VX_MarkCtrl.h"
#include "VX_Tolerance.h"

#include <cmath>

namespace VX_Hatch {

namespace {

/// Most contours one offset may ask for: each is a full Clipper pass.
constexpr int MaxOffsetCount = 10000;

// The result is built afresh, so a refusal carries no lines, even when contours had already been
// collected.
Result Refuse(Status status, std::string reason)
{
    Result result;
    result.m_status = status;
    result.m_reason = std::move(reason);
    return result;
}

} // namespace

// Every contour is offset from the original region by k × distance, not from the contour before
// it, so rounding does not build up. Three outward contours at 0.5 mm lie at 0.5, 1.0 and 1.5 mm.
Result OffsetPaths(const VX_PolylineList& paths, int count, int side, double distance)
{
    using namespace VX_HatchDetail;
    if (count < 1 || count > MaxOffsetCount)
        return Refuse(Status::BadValue, "offset count outside 1 ... 10000");
    if (side != 0 && side != 1)
        return Refuse(Status::BadValue, "offset side neither outward nor inward");
    // The lower bound is one Clipper unit, the smallest step the integer paths can show.
    if (!std::isfinite(distance) || distance < 1.0 / Scale || distance > MaxLength)
        return Refuse(Status::BadValue, "offset distance outside 0.00001 ... 1000 mm");
    if (std::string reason = CheckCoordinates(paths); !reason.empty())
        return Refuse(Status::BadInput, reason);
    // Only outward offsets can leave the work area. The product is computed in double, so a large
    // count cannot overflow it.
    if (side == 0 && count * distance > MaxCoordinate)
        return Refuse(Status::BadValue, "the outermost contour would lie beyond the work area");

    try {
        // Clipper reports failures by exception; keeping the region step inside the try turns
        // those into a BadInput result as well.
        const ClipperLib::Paths region = EvenOddRegion(ClosedPaths(paths));
        // An open line has no inside, so it takes part only in outward offsets, where it gains a
        // rounded outline that merges with the other areas.
        const ClipperLib::Paths open = side == 0 ? OpenPaths(paths) : ClipperLib::Paths();
        Result result;
        long long points = 0;
        for (int k = 1; k <= count; ++k) {
            // The flag is polled once per contour, so a stop waits for the current pass and then
            // drops all contours made so far.
            if (GetMarkCtrlFlag() == 1)
                return Refuse(Status::Stopped, "stopped");
            ClipperLib::ClipperOffset offset;
            offset.ArcTolerance = std::max(1.0, VX_Tolerance::GetChord() * Scale);
            offset.AddPaths(region, ClipperLib::jtRound, ClipperLib::etClosedPolygon);
            offset.AddPaths(open, ClipperLib::jtRound, ClipperLib::etOpenRound);
            ClipperLib::Paths contours;
            offset.Execute(contours, (side == 0 ? 1.0 : -1.0) * k * distance * Scale);
            // A region that has shrunk away stays away at larger distances, so the loop ends early
            // and still succeeds. A 10 mm square at 3 mm steps leaves a 4 mm square, then nothing.
            if (contours.empty())
                break;
            AppendContours(contours, result.m_lines, points);
            // Checking after each contour limits the overshoot to one pass.
            if (points > MaxPoints)
                return Refuse(Status::TooManyPoints, "the offset has more than 20 million points");
        }
        return result;
    } catch (const ClipperLib::clipperException& e) {
        return Refuse(Status::BadInput, e.what());
    }
}

// The target is the subject and the united sources are the clip, so Difference means target minus
// all sources. With no sources, Union and Difference give the target's own even-odd area.
Result BooleanPaths(const VX_PolylineList& target, const std::vector<VX_PolylineList>& sources, BoolKind kind)
{
    using namespace VX_HatchDetail;
    ClipperLib::ClipType type;
    switch (kind) {
    case BoolKind::Union:
        type = ClipperLib::ctUnion;
        break;
    case BoolKind::Intersection:
        type = ClipperLib::ctIntersection;
        break;
    case BoolKind::Difference:
        type = ClipperLib::ctDifference;
        break;
    case BoolKind::Exclusion:
        type = ClipperLib::ctXor;
        break;
    default:
        return Refuse(Status::BadValue, "unknown Boolean kind");
    }
    if (std::string reason = CheckCoordinates(target); !reason.empty())
        return Refuse(Status::BadInput, reason);
    for (const VX_PolylineList& source : sources) {
        if (std::string reason = CheckCoordinates(source); !reason.empty())
            return Refuse(Status::BadInput, reason);
    }

    try {
        // Each source is even-odd on its own; the sources then count as one area.
        ClipperLib::Clipper unite;
        for (const VX_PolylineList& source : sources)
            unite.AddPaths(EvenOddRegion(ClosedPaths(source)), ClipperLib::ptSubject, true);
        ClipperLib::Paths united;
        // Non-zero filling keeps the overlap of two sources, where the winding is 2; even-odd
        // would cut it out. Holes survive because EvenOddRegion winds them against their outers,
        // which brings the sum to 0.
        unite.Execute(ClipperLib::ctUnion, united, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
        // The flag is read only here, between the two passes; the final clip runs to its end once
        // started.
        if (GetMarkCtrlFlag() == 1)
            return Refuse(Status::Stopped, "stopped");

        ClipperLib::Clipper clipper;
        clipper.AddPaths(EvenOddRegion(ClosedPaths(target)), ClipperLib::ptSubject, true);
        clipper.AddPaths(united, ClipperLib::ptClip, true);
        ClipperLib::Paths out;
        clipper.Execute(type, out, ClipperLib::pftNonZero, ClipperLib::pftNonZero);

        Result result;
        long long points = 0;
        AppendContours(out, result.m_lines, points);
        if (points > MaxPoints)
            return Refuse(Status::TooManyPoints, "the result has more than 20 million points");
        return result;
    } catch (const ClipperLib::clipperException& e) {
        return Refuse(Status::BadInput, e.what());
    }
}

} // namespace VX_Hatch
