/*
 * Runs two mouse gestures on guide lines: pulling a new one out of a ruler band and dragging an
 * existing one. Both tools keep the preview's ends in client pixels in m_P1 and m_P2, and move it
 * by XOR-drawing the old line again before drawing the new one. World coordinates are written only
 * at the release, where the line is made exactly straight. The release ends in PopAction, which
 * deletes the tool, so no member may be touched after it.
 */
#include "VX_ActionGuideLine.h"

#include "ToolRequest.h"

#include <document/GuideLine.h>
#include <document/LumoraDoc.h>
#include <view/LumoraView.h>

#include <VX_DrawInfo.h>

#include <QPainter>

namespace {

constexpr int kLeftBand = 15; ///< width of the left ruler band, pixels
constexpr int kTopBand = 17;  ///< height of the top ruler band

/// One dotted red XOR line: drawing it twice leaves the buffer as it was.
void XorLine(QPainter* dc, const QPoint& a, const QPoint& b)
{
    dc->save();
    // The result is NOT source XOR destination. Red inverted is (0,255,255), so a white pixel
    // (255,255,255) becomes (255,0,0), and the second draw turns it white again.
    dc->setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
    // Without antialiasing and with a cosmetic pen, both draws cover the same pixels, which the
    // erase depends on.
    dc->setRenderHint(QPainter::Antialiasing, false);
    QPen pen(QColor(255, 0, 0), 0, Qt::DotLine);
    pen.setCosmetic(true);
    dc->setPen(pen);
    dc->drawLine(a, b);
    dc->restore();
}

// With the client origin at (0,0) this accepts x from 16 and y from 1 to 16.
bool InTopBand(const QRect& c, const QPoint& p)
{
    return p.x() > c.left() + kLeftBand && p.x() < c.right() && p.y() > c.top() && p.y() < c.top() + kTopBand;
}

// With the origin at (0,0), x runs from 1 to 14. The top band needs x above 15, so no point lies
// in both.
bool InLeftBand(const QRect& c, const QPoint& p)
{
    return p.x() > c.left() && p.x() < c.left() + kLeftBand && p.y() > c.top() + kLeftBand &&
           p.y() < c.bottom();
}

} // namespace

// --- adding ---

VX_ActionAddGuideLine::VX_ActionAddGuideLine(CLumoraDoc* doc, CLumoraView* view)
    : VX_ActionDrawEdit(doc, view, ToolId::AddGuideLine)
{
}

// Forgets the drawn line without erasing it; the next Draw then sees a difference and puts the
// preview back.
void VX_ActionAddGuideLine::ResetFeedback()
{
    VX_ActionDrawEdit::ResetFeedback();
    m_Shown = 0;
}

void VX_ActionAddGuideLine::Draw(QPainter* dc, int mode)
{
    VX_ActionDrawEdit::Draw(dc, mode);
    // After a re-render the preview is drawn again from the tool's state.
    const int show = mode != VX_DrawMode::Hide && m_Orientation != None ? 1 : 0;
    // XOR toggles, so the line is drawn only when the wanted state differs from m_Shown. Drawing
    // it while already shown would remove it.
    if (dc && show != m_Shown) {
        XorLine(dc, m_P1, m_P2);
        m_Shown = show;
    }
}

void VX_ActionAddGuideLine::MovePreview(const QPoint& a, const QPoint& b)
{
    QPainter* dc = GetView() ? GetView()->BeginBuffer() : nullptr;
    // On the first call nothing is on the buffer yet, and an erase would leave a stray line at the
    // default points.
    if (dc && m_Shown)
        XorLine(dc, m_P1, m_P2);
    m_P1 = a;
    m_P2 = b;
    if (dc) {
        XorLine(dc, m_P1, m_P2);
        m_Shown = 1;
        GetView()->EndBuffer();
    }
}

void VX_ActionAddGuideLine::OnLButtonDown(unsigned /*flags*/, const QPoint& point)
{
    CLumoraView* view = GetView();
    if (!view)
        return;
    const QRect c = view->ClientRect();
    if (InTopBand(c, point)) {
        m_Orientation = Horizontal;
        MovePreview({c.left() + 31, c.top() + kTopBand}, {c.right(), c.top() + kTopBand});
    } else if (InLeftBand(c, point)) {
        m_Orientation = Vertical;
        MovePreview({c.left() + kLeftBand, c.top() + 31}, {c.left() + kLeftBand, c.bottom()});
    }
    // The corner where the bands meet starts nothing.
}

void VX_ActionAddGuideLine::OnMouseMove(unsigned /*flags*/, const QPoint& point)
{
    CLumoraView* view = GetView();
    if (!view)
        return;
    const QRect c = view->ClientRect();
    // While the pointer is still inside the band the preview stays where it is; with the client
    // top at 0, it first follows at y = 18.
    if (m_Orientation == Horizontal && point.y() > c.top() + kTopBand)
        MovePreview({c.left() + kTopBand, point.y()}, {c.right(), point.y()});
    else if (m_Orientation == Vertical && point.x() > c.left() + kLeftBand)
        MovePreview({point.x(), c.top() + kTopBand}, {point.x(), c.bottom()});
}

void VX_ActionAddGuideLine::OnLButtonUp(unsigned /*flags*/, const QPoint& point)
{
    CLumoraView* view = GetView();
    CLumoraDoc* doc = GetDocument();
    if (!view || !doc)
        return;
    const QRect c = view->ClientRect();
    GuideLine* added = nullptr;
    // The release point only decides whether to add: over a band the gesture is dropped. The guide
    // itself takes its position from the last preview.
    if (m_Orientation != None && !InTopBand(c, point) && !InLeftBand(c, point)) {
        auto guide = std::make_unique<GuideLine>();
        guide->p1 = view->LPtoWP(m_P1);
        guide->p2 = view->LPtoWP(m_P2);
        guide->p1.z = guide->p2.z = 0.0;
        // Exactly horizontal or vertical, whatever rounding the conversion did.
        if (m_Orientation == Horizontal)
            guide->p2.y = guide->p1.y;
        else
            guide->p2.x = guide->p1.x;
        // Fetched before the move empties the unique_ptr. The object stays at this address when
        // the vector takes ownership.
        added = guide.get();
        doc->GetGuideLines().push_back(std::move(guide));
        doc->SetModifiedFlag(true);
    }
    if (!view->IsGuideLinesShown() || !added) {
        // Cleared before the redraw, because Draw would otherwise paint the preview again.
        m_Orientation = None;
        view->RedrawView(); // wipes the preview
    }
    doc->UpdateAllViews(view, ToolId::AddGuideLine, added);
    m_Orientation = None;
    m_Shown = 0;
    doc->PopAction(); // deletes this tool
}

// --- moving ---

VX_ActionDragGuideLine::VX_ActionDragGuideLine(CLumoraDoc* doc, CLumoraView* view)
    : VX_ActionDrawEdit(doc, view, ToolId::DragGuideLine)
{
}

void VX_ActionDragGuideLine::Begin(const ToolRequest* request)
{
    CLumoraDoc* doc = GetDocument();
    CLumoraView* view = GetView();
    if (!doc)
        return;
    auto& guides = doc->GetGuideLines();
    if (!request || !view || request->guideIndex < 0 ||
        request->guideIndex >= static_cast<int>(guides.size()) ||
        !guides[static_cast<std::size_t>(request->guideIndex)]) {
        doc->PopAction(); // deletes this tool
        return;
    }
    m_ToolId = request->toolId;
    m_Grip = request->grip;
    // The numbers are the reverse of the adding tool's: here Vertical is 1 and Horizontal is 2.
    // The request must use this class's values.
    m_Orientation = request->guideOrientation;
    m_Index = request->guideIndex;
    // Points at the object, not at the vector slot, so it survives a reallocation of the list but
    // not the removal of the guide.
    m_Guide = guides[static_cast<std::size_t>(m_Index)].get();
    m_P1 = view->WPtoLP(m_Guide->p1);
    m_P2 = view->WPtoLP(m_Guide->p2);
}

// Empty because the gesture starts from the request in Begin, not from a press of its own.
void VX_ActionDragGuideLine::OnLButtonDown(unsigned /*flags*/, const QPoint& /*point*/) {}

void VX_ActionDragGuideLine::MovePreview(const QPoint& a, const QPoint& b)
{
    // The guide is on the buffer in XOR already: the first erase takes it away.
    QPainter* dc = GetView() ? GetView()->BeginBuffer() : nullptr;
    if (dc)
        XorLine(dc, m_P1, m_P2);
    m_P1 = a;
    m_P2 = b;
    if (dc) {
        XorLine(dc, m_P1, m_P2);
        GetView()->EndBuffer();
    }
}

void VX_ActionDragGuideLine::OnMouseMove(unsigned /*flags*/, const QPoint& point)
{
    CLumoraView* view = GetView();
    if (!view || !m_Guide)
        return;
    m_Moved = 1;
    const QRect c = view->ClientRect();
    if (m_Orientation == Vertical)
        MovePreview({point.x(), c.top() + kTopBand}, {point.x(), c.bottom()});
    else if (m_Orientation == Horizontal)
        MovePreview({c.left() + kTopBand, point.y()}, {c.right(), point.y()});
}

void VX_ActionDragGuideLine::OnLButtonUp(unsigned /*flags*/, const QPoint& point)
{
    CLumoraView* view = GetView();
    CLumoraDoc* doc = GetDocument();
    if (!view || !doc || !m_Guide)
        return;
    // Without a move the guide's coordinates and the modified flag stay as they were; the views
    // are still updated and the tool still pops. There is no band test here, so a release over a
    // ruler also keeps the guide.
    if (m_Moved) {
        m_Moved = 0;
        if (m_Orientation == Vertical)
            m_P1.setX(point.x()), m_P2.setX(point.x());
        else if (m_Orientation == Horizontal)
            m_P1.setY(point.y()), m_P2.setY(point.y());
        VX_Point a = view->LPtoWP(m_P1), b = view->LPtoWP(m_P2);
        a.z = b.z = 0.0;
        // Both ends take one coordinate, since rounding in the pixel conversion could tilt the
        // line slightly.
        if (m_Orientation == Vertical)
            b.x = a.x;
        else
            b.y = a.y;
        m_Guide->p1 = a;
        m_Guide->p2 = b;
        doc->SetModifiedFlag(true);
        // The preview on this view's buffer stops where the pointer was released; render anew
        // so the guide is drawn as every guide is.
        view->RedrawView();
    }
    doc->UpdateAllViews(view, ToolId::DragGuideLine, m_Guide);
    doc->PopAction(); // deletes this tool
}
