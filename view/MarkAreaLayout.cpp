/*
 * Turns the device settings into the rectangle of the marking area and the division lines inside
 * it. Current picks the mode, reads its settings and passes them to one of three builders, which
 * only calculate. Each builder tests its rectangle with HasExtent, and the split and rotary ones
 * add lines through AddLines only when that test passes.
 */
#include "MarkAreaLayout.h"

#include <Lenscal.h>
#include <Stagefit.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Bad settings (a tiny tile against a wide work space) must not stall the drawing.
constexpr std::size_t kMaxLines = 2000;

bool HasExtent(const VX_Rect& r)
{
    return std::isfinite(r.xmin) && std::isfinite(r.xmax) && std::isfinite(r.ymin) && std::isfinite(r.ymax) &&
           r.xmax - r.xmin > 0.0 && r.ymax - r.ymin > 0.0;
}

void AddLines(std::vector<double>& lines, double from, double to, double step)
{
    // The negated comparison refuses a NaN step as well as zero and negative ones.
    if (!(step > 0.0) || !std::isfinite(step))
        return;
    for (std::size_t k = 1; k <= kMaxLines; ++k) {
        const double v = from + k * step;
        if (!(v < to))
            break;
        lines.push_back(v);
    }
}

} // namespace

MarkAreaLayout MarkAreaLayout::Current()
{
    if (Stagefit::IsSplitMarkEnable()) {
        double sx = 110.0, sy = 110.0, wx = 110.0, wy = 110.0, ox = 0.0, oy = 0.0;
        Stagefit::GetSplitSize(&sx, &sy);
        Stagefit::GetWorkspaceSize(&wx, &wy);
        Stagefit::GetOriginPos(&ox, &oy);
        return Split(sx, sy, wx, wy, ox, oy);
    }
    if (Stagefit::IsRotateMarkEnable()) {
        double d = 110.0, h = 110.0, s = 1.0;
        Stagefit::GetWorkpieceInfo(&d, &h);
        const int a = Stagefit::GetRotateSplitAngleRange();
        Stagefit::GetWorkpieceSplitInfo(&s);
        return Rotary(d, h, a, s);
    }
    double w = 110.0, h = 110.0;
    Lenscal::ReadSystemPara(&w, &h, nullptr, nullptr, nullptr);
    return Normal(w, h);
}

MarkAreaLayout MarkAreaLayout::Normal(double fieldWidth, double fieldHeight)
{
    MarkAreaLayout l;
    l.kind = Kind::Normal;
    l.area = VX_Rect(-fieldWidth / 2, fieldWidth / 2, -fieldHeight / 2, fieldHeight / 2);
    l.drawable = HasExtent(l.area);
    l.fit = l.area;
    return l;
}

MarkAreaLayout MarkAreaLayout::Split(double sx, double sy, double wx, double wy, double ox, double oy)
{
    MarkAreaLayout l;
    l.kind = Kind::Split;
    // Half a tile is added around the work space. With sx 110, wx 300 and ox 0 the area runs from
    // -55 to 355, with lines at 55, 165 and 275. The left edge never goes below -sx/2: ox -20
    // leaves it at -55, while ox 20 moves it to -35.
    l.area = VX_Rect(std::max(ox - sx / 2, -sx / 2), ox + sx / 2 + wx, std::max(oy - sy / 2, -sy / 2),
                     oy + sy / 2 + wy);
    l.drawable = HasExtent(l.area);
    // Without a drawable area the fit falls back to the shifted work space without tile margins.
    l.fit = l.drawable ? l.area : VX_Rect(-ox, wx - ox, -oy, wy - oy);
    if (l.drawable) {
        AddLines(l.xLines, l.area.xmin, l.area.xmax, sx);
        AddLines(l.yLines, l.area.ymin, l.area.ymax, sy);
    }
    return l;
}

MarkAreaLayout MarkAreaLayout::Rotary(double diameter, double height, int angleRange, double segmentWidth)
{
    MarkAreaLayout l;
    l.kind = Kind::Rotary;
    // Arc length of the range: 90 degrees on a diameter of 100 give about 78.5.
    const double w = angleRange / 360.0 * std::numbers::pi * diameter;
    l.area = VX_Rect(-w / 2, w / 2, -height / 2, height / 2);
    l.drawable = HasExtent(l.area);
    l.fit = l.area;
    if (l.drawable)
        AddLines(l.xLines, l.area.xmin, l.area.xmax, segmentWidth);
    return l;
}
