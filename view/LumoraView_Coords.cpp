// Scrolling: the bars run in 1/10000 pixel; a line is 5 % of the client width (height), a
// page the whole of it, and the thumb places the centre at its position.
#include "LumoraView.h"

#include <QScrollBar>

#include <QSignalBlocker>

#include <algorithm>

namespace {

constexpr int kScrollRange = 100000000;

int ClampPosition(long long p)
{
    return static_cast<int>(std::clamp<long long>(p, -kScrollRange, kScrollRange));
}

} // namespace

void CLumoraView::OnHScroll(int code, int trackPosition)
{
    ScrollBy(true, code, trackPosition);
}

void CLumoraView::OnVScroll(int code, int trackPosition)
{
    ScrollBy(false, code, trackPosition);
}

void CLumoraView::ScrollBy(bool horizontal, int code, int trackPosition)
{
    if (m_b3DMode)
        return;
    QScrollBar* bar = horizontal ? m_hBar : m_vBar;
    const QRect client = ClientRect();
    const long long page = static_cast<long long>(horizontal ? client.width() : client.height()) * 10000;
    long long position = bar->value();
    int pixels = 0; // the amount the zoom moves, in pixels
    switch (code) {
    case CVXZoom::LineLeft:
    case CVXZoom::LineRight:
        pixels = static_cast<int>(page * 0.000005);
        position += (code == CVXZoom::LineLeft ? -1 : 1) * static_cast<long long>(page * 0.05);
        break;
    case CVXZoom::PageLeft:
    case CVXZoom::PageRight:
        pixels = static_cast<int>(page * 0.0001);
        position += code == CVXZoom::PageLeft ? -page : page;
        break;
    case CVXZoom::Left:
        pixels = 10000;
        position = -kScrollRange;
        break;
    case CVXZoom::Right:
        pixels = -10000;
        position = kScrollRange;
        break;
    case CVXZoom::ThumbTrack:
        position = trackPosition;
        pixels = static_cast<int>(trackPosition * 0.0001);
        break;
    default:
        return; // thumb position and end of scrolling: nothing
    }
    // CVXZoom::ScrollH/ScrollV take whole millimetres, which at a high zoom is far more than
    // a line and at the highest is less than one step; the view moves the centre by the
    // pixel amount itself, with the codes' directions.
    const double mm = pixels / m_Zoom.GetScaleExact();
    VX_Point c = m_Zoom.GetCenter();
    double& axis = horizontal ? c.x : c.y;
    const double sign = horizontal ? 1.0 : -1.0; // the vertical bar runs against world y
    switch (code) {
    case CVXZoom::LineLeft:
    case CVXZoom::PageLeft:
        axis -= sign * mm;
        break;
    case CVXZoom::LineRight:
    case CVXZoom::PageRight:
        axis += sign * mm;
        break;
    case CVXZoom::ThumbTrack:
        axis = sign * mm;
        break;
    default: // the ends, whose amount points back from that end
        axis = -sign * mm;
        break;
    }
    m_Zoom.SetCenter(c);
    {
        const QSignalBlocker block(bar);
        bar->setPageStep(0); // the thumb shows its smallest size from now on
        bar->setValue(ClampPosition(position));
        bar->setSliderPosition(ClampPosition(position));
    }
    RedrawView();
}
