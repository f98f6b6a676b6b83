#pragma once
// The hatch engine: hatch lines of closed outlines under a fill record, contour offsets and
// Booleans of areas. Stateless functions from values to values, in millimetres and in plan
// (heights are ignored and the results lie at z 0); reentrant, so workers and the user
// interface may call them at once. Long runs poll the stop flag (GetMarkCtrlFlag) and return
// Stopped with no lines.
//
// Regions are the closed outlines of a path list under the even-odd rule (a hole stays
// empty); open paths bound no region. Bad input never loops, crashes or gives NaN: it gives
// no lines and a reason.

#include "VX_FillData.h"
#include "VX_Polyline.h"

#include <string>
#include <vector>

namespace VX_Hatch {

/// Largest magnitude of an input coordinate, mm.
inline constexpr double MaxCoordinate = 10000.0;
/// Most points one call may produce.
inline constexpr long long MaxPoints = 20'000'000;
/// Bounds of the fill record's lengths, mm, and counts.
inline constexpr double MinSpacing = 0.001;
inline constexpr double MaxLength = 1000.0;
inline constexpr int MaxRingCount = 1000;
inline constexpr int MaxMarksPerStep = 100000;

enum class Status
{
    Ok,            ///< done; the list may be empty (no closed outline, or nothing left inside)
    NoFill,        ///< fill mode 0
    BadValue,      ///< a field of the fill record (or an offset argument) out of range
    BadInput,      ///< a coordinate not finite or beyond MaxCoordinate
    TooManyPoints, ///< the result would pass MaxPoints
    Stopped,       ///< the stop flag was raised
};

struct Result
{
    Status m_status = Status::Ok;
    std::string m_reason;    ///< why there are no lines, for the log; empty when Ok
    VX_PolylineList m_lines; ///< in marking order; closed contours repeat their first point
};

/// Empty when the record can be hatched, else the reason. Fill mode 0 passes.
std::string CheckFillData(const FillData& data);

/// Hatches the region of `outlines` with `data`, lines in marking order:
/// - the region is inset by the margin first (round joins);
/// - modes 1 to 3: `m_ringCount` boundary rings at margin + k x ring spacing come first, the
///   lines then fill the region inside the last ring; mode 1 gives two-point segments all
///   running along the angle; mode 2 joins the segments of a strip back and forth into one
///   polyline by straight links between line ends; mode 3 links them along the outline, so
///   it never leaves the region (a link that would is broken into a new polyline), and with
///   line-end optimisation runs each strip from the end nearest the last one;
/// - mode 4: rings inset by the line spacing until nothing is left.
/// A strip is a run of consecutive lines whose segments overlap; strips are marked one by one.
/// With `m_wholeObject` off each connected piece (an outline with its holes) is hatched in turn.
Result HatchOutlines(const VX_PolylineList& outlines, const FillData& data);

/// Contours at distance, 2 x distance ... count x distance outside (side 0) or inside (side 1)
/// of `paths`. Closed outlines offset as an even-odd region with round joins, and an inward
/// contour that vanishes gives none; open paths give, outward, the closed outline around them,
/// inward nothing. One closed polyline per contour, contour by contour; an empty list when none.
Result OffsetPaths(const VX_PolylineList& paths, int count, int side, double distance);

enum class BoolKind
{
    Union = 0,
    Intersection = 1,
    Difference = 2, ///< target minus the sources
    Exclusion = 3,
};

/// A Boolean of the target's area with the sources' areas: each operand's closed outlines
/// even-odd, the sources united first. The closed contours of the result (holes run the
/// other way round); an empty list when the result is empty.
Result BooleanPaths(const VX_PolylineList& target, const std::vector<VX_PolylineList>& sources,
                    BoolKind kind);

} // namespace VX_Hatch
