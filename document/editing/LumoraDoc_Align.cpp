// Align, centre and distribute: moves of the selected objects relative to one another or to
// the origin, through the change protocol (undo, refresh, repaint of the old and new area).
#include <document/LumoraDoc.h>

#include "DistributeLayout.h"

#include <document/DocumentIds.h>

#include <unordered_map>

namespace {

// The span Distribute uses without the selection's own range: the marking field's extent.
constexpr double kSpanLo = -250.0;
constexpr double kSpanHi = 250.0;

double BoxValue(const VX_Rect& b, bool yAxis, int which)
{
    const double lo = yAxis ? b.ymin : b.xmin;
    const double hi = yAxis ? b.ymax : b.xmax;
    return which == 0 ? lo : which == 2 ? hi : (lo + hi) * 0.5;
}

VX_Rect BoxOf(const VX_Entity& e)
{
    VX_Rect b;
    e.GetBox(b);
    return b;
}

} // namespace

void CLumoraDoc::AlignSelection(int horizontal, int vertical)
{
    SelectionChange how;
    how.aroundMarker = true;
    auto alignAxis = [&](int mode, bool yAxis) {
        if (mode < 0 || mode > 2 || m_SelectionList.empty() || !m_SelectionList.back())
            return;
        // Top is the larger Y: vertical 0 names the high edge, 2 the low one.
        const int which = yAxis ? 2 - mode : mode;
        const double target = BoxValue(BoxOf(*m_SelectionList.back()), yAxis, which);
        ChangeSelection(how, [&](VX_Entity& e) {
            const double d = target - BoxValue(BoxOf(e), yAxis, which);
            e.Move(yAxis ? 0.0 : d, yAxis ? d : 0.0, 0.0);
        });
    };
    // Each axis is its own undo step; the vertical reference is the last object after the
    // horizontal step put the selection in document order.
    alignAxis(horizontal, false);
    alignAxis(vertical, true);
}

void CLumoraDoc::CenterSelection()
{
    if (m_SelectionList.empty())
        return;
    const VX_Point c = m_SelectionArea.Center();
    SelectionChange how;
    how.needsView = true;
    how.aroundMarker = true;
    ChangeSelection(how, [&](VX_Entity& e) { e.Move(-c.x, -c.y, 0.0); });
}

void CLumoraDoc::DistributeSelection(int horizontal, int vertical, int withinSelection)
{
    const bool h = horizontal >= 0 && horizontal <= 3;
    const bool v = vertical >= 0 && vertical <= 3;
    if ((!h && !v) || m_SelectionList.size() < 2)
        return;
    SelectionChange how;
    how.needsView = true;
    how.aroundMarker = true;
    auto pass = [&](int mode, bool yAxis) {
        // The layout is made once the protocol has put the selection in document order, from
        // the boxes as the previous pass left them.
        std::unordered_map<const VX_Entity*, double> shift;
        bool laidOut = false;
        auto layOut = [&] {
            std::vector<DistributeLayout::Extent> extents;
            for (const VX_Entity* e : m_SelectionList) {
                const VX_Rect b = BoxOf(*e);
                extents.push_back(yAxis ? DistributeLayout::Extent{b.ymin, b.ymax}
                                        : DistributeLayout::Extent{b.xmin, b.xmax});
            }
            double lo = kSpanLo, hi = kSpanHi;
            if (withinSelection) {
                lo = yAxis ? m_SelectionBox.ymin : m_SelectionBox.xmin;
                hi = yAxis ? m_SelectionBox.ymax : m_SelectionBox.xmax;
            }
            const std::vector<double> d = DistributeLayout::Shifts(extents, mode, yAxis, lo, hi);
            std::size_t i = 0;
            for (const VX_Entity* e : m_SelectionList)
                shift[e] = d[i++];
            laidOut = true;
        };
        ChangeSelection(how, [&](VX_Entity& e) {
            if (!laidOut)
                layOut();
            const double d = shift[&e];
            e.Move(yAxis ? 0.0 : d, yAxis ? d : 0.0, 0.0);
        });
        how.recordUndo = false; // one undo step for both axes
    };
    if (h)
        pass(horizontal, false);
    if (v)
        pass(vertical, true);
}
