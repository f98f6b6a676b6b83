/*
 * Provides the shared behaviour of the drawing tools: grips around the selection, pointer snapping
 * with a marker, picking, and handing new objects to the document. Mouse moves store the grip
 * under the pointer, and a later press uses that stored grip to choose the transform tool and its
 * base point. Grips and marker are drawn by inverting pixels, so drawing them a second time
 * removes them. The document's shown flags therefore have to match what is in the view's buffer,
 * and the selection, edit state, snap result and view mapping must not change between showing and
 * erasing.
 */
#include "VX_ActionDrawEdit.h"

#include "ToolRequest.h"

#include <document/LumoraDoc.h>
#include <frame/AppServices.h>
#include <view/LumoraView.h>
#include <view/ViewInput.h>

#include <CVXZoom.h>
#include <Hostcfg.h>
#include <VX_Bezier.h>
#include <VX_DrawInfo.h>
#include <VX_Entity.h>

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

constexpr QRgb kBlack = qRgb(0, 0, 0);

/// MFC-style rectangle (right and bottom exclusive) as a QRect.
QRect MfcRect(int l, int t, int r, int b)
{
    // QRect takes a width and height, so the exclusive edges carry over directly: l = 89, r = 96
    // gives 7 pixels, 89 to 95.
    return QRect(l, t, r - l, b - t);
}

/// Nearest multiple of the step, halves away from zero.
double GridLine(double c, double step)
{
    if (std::fabs(c) < 1e-8)
        return 0.0;
    // Adding half a step's share before truncating rounds to the nearest line: c = 12, step = 10
    // gives trunc(1.7) = 1 and so 10, while c = -15 gives trunc(-2.0) = -2 and so -20.
    const double n = std::trunc(c / step + (c > 0 ? 0.5 : -0.5));
    return n * step;
}

/// XOR drawing with a black one-pixel pen and no brush; restores the painter afterwards.
class XorScope
{
public:
    // The painter is changed until the scope ends, so a block that needs another pen style opens
    // its own scope.
    explicit XorScope(QPainter* dc, Qt::PenStyle style = Qt::SolidLine) : m_dc(dc)
    {
        m_dc->save();
        // Antialiased edges would be blended and might not cancel out when the same figure is
        // drawn again.
        m_dc->setRenderHint(QPainter::Antialiasing, false);
        // This mode combines the inverted source with the destination by XOR. Black inverts to all
        // ones, so each black pixel flips what lies beneath it, and a second pass flips it back.
        m_dc->setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
        QPen pen(QColor(kBlack), 0, style);
        pen.setCosmetic(true);
        m_dc->setPen(pen);
        m_dc->setBrush(Qt::NoBrush);
    }
    ~XorScope() { m_dc->restore(); }
    XorScope(const XorScope&) = delete;
    XorScope& operator=(const XorScope&) = delete;

private:
    QPainter* m_dc;
};

/// A figure's outline in MFC coordinates (the box l, t, r, b with r, b exclusive).
void Ellipse(QPainter* dc, int l, int t, int r, int b)
{
    // A one-pixel outline covers one pixel more than the QRect's size, hence the extra -1 that
    // keeps it inside the exclusive right and bottom edges.
    dc->drawEllipse(QRect(l, t, r - l - 1, b - t - 1));
}

void Line(QPainter* dc, int x1, int y1, int x2, int y2)
{
    dc->drawLine(x1, y1, x2, y2);
}

} // namespace

VX_ActionDrawEdit::VX_ActionDrawEdit(CLumoraDoc* doc, CLumoraView* view, int toolId)
    : VX_Action(doc, view, toolId)
{
}

// --- helpers ---

double VX_ActionDrawEdit::PixelsToWorld(double pixels) const
{
    // The scale is pixels per world unit: 4 pixels at scale 2 are 2 units. Without a view, or with
    // a scale that is not positive, pixels count as world units, which also avoids a division by
    // zero.
    const double scale = GetView() ? GetView()->GetZoom().GetScale() : 1.0;
    return pixels / (scale > 0 ? scale : 1.0);
}

VX_Point VX_ActionDrawEdit::ClientToWorld(const QPoint& point) const
{
    return GetView() ? GetView()->LPtoWP(point) : VX_Point();
}

// A non-null result must be paired with EndBuffer; after null, EndBuffer is not called.
QPainter* VX_ActionDrawEdit::BeginBuffer() const
{
    return GetView() ? GetView()->BeginBuffer() : nullptr;
}

void VX_ActionDrawEdit::EndBuffer() const
{
    if (GetView())
        GetView()->EndBuffer();
}

bool VX_ActionDrawEdit::CanEdit()
{
    return GetApp().m_userLevel != 0;
}

void VX_ActionDrawEdit::SetViewCursor(const QCursor& cursor) const
{
    if (GetView())
        GetView()->setCursor(cursor);
}

// If there is no document, the entity is destroyed with its unique_ptr and nothing is registered.
void VX_ActionDrawEdit::RegisterNewObject(std::unique_ptr<VX_Entity> entity, int hint, bool drawMark)
{
    CLumoraDoc* doc = GetDocument();
    if (!doc || !entity)
        return;
    VX_Entity* e = entity.release(); // the document's pool owns it from here
    doc->RegisterNewEntity(e, hint);
    // Set before drawing, because DrawGrips picks the look of the grips from the edit state.
    doc->SetEditState(0);
    if (QPainter* dc = BeginBuffer()) {
        if (drawMark && GetView())
            e->DrawSelectedMark(dc, GetView()->GetZoom(), &doc->GetLayerManager(), VX_DrawMode::Normal, 0);
        // This is the virtual Draw, so a tool that overrides it also gets its own drawing shown
        // here.
        Draw(dc, VX_DrawMode::Normal);
        EndBuffer();
    }
}

void VX_ActionDrawEdit::RefreshPath(VX_Bezier* path)
{
    CLumoraDoc* doc = GetDocument();
    if (!doc || !path)
        return;
    path->DeepCalcBordor();
    path->ResetRotateBasePt();
    doc->OnSelectionChanged();
    doc->UpdateBarButtons();
}

void VX_ActionDrawEdit::ShowFinishedPath(VX_Bezier* path)
{
    CLumoraDoc* doc = GetDocument();
    if (!doc || !path)
        return;
    // Runs first so that the box read below and passed to the views reflects the path's final
    // shape.
    RefreshPath(path);
    VX_Rect box;
    path->GetArrayBox(box);
    doc->UpdateAllViews(nullptr, 2, &box);
}

void VX_ActionDrawEdit::ReturnToSelect()
{
    // The request can live on the stack, but this object is gone after SetTool, so neither this
    // method nor its callers may touch members afterwards.
    ToolRequest r;
    r.toolId = ToolId::Select;
    if (GetView())
        GetView()->SetTool(&r, true); // deletes this tool
}

// --- input ---

void VX_ActionDrawEdit::Start(const ToolRequest* /*request*/) {}

void VX_ActionDrawEdit::OnLButtonDown(unsigned /*flags*/, const QPoint& point)
{
    // The marker is erased while its kind is still stored; with SnapNone set first, DrawSnapMarker
    // would draw nothing and the old marker would stay on screen.
    EraseSnapMarker();
    m_SnapKind = SnapNone;
    CLumoraDoc* doc = GetDocument();
    CLumoraView* view = GetView();
    // No hit test happens here: the press relies on the grip stored by the last OnMouseMove or
    // SetGrip. A value of -1 means no transform starts.
    if (!doc || !view || m_Grip < 0 || m_Grip > 8)
        return;
    double hmin = 0, hmax = 0, vmin = 0, vmax = 0;
    doc->GetSelectionBox().GetPlaneRange(view->GetZoom().GetViewMode(), hmin, hmax, vmin, vmax);
    const double hc = (hmin + hmax) * 0.5, vc = (vmin + vmax) * 0.5;
    const int grip = m_Grip;
    const bool scaleGrips = doc->GetEditState() == 0;
    // Base (opposite) and grabbed point of each outer grip.
    struct Points
    {
        VX_Point base, grabbed;
    };
    // Ordered as the grip indices: corners from top left clockwise, then top, right, bottom and
    // left. For a box of 0 to 10 by 0 to 6, grip 0 has base (10, 0) and grabbed point (0, 6), and
    // grip 5 has base (0, 3) and grabbed point (10, 3).
    const Points outer[8] = {
        {{hmax, vmin}, {hmin, vmax}}, {{hmin, vmin}, {hmax, vmax}}, {{hmin, vmax}, {hmax, vmin}},
        {{hmax, vmax}, {hmin, vmin}}, {{hc, vmin}, {hc, vmax}},     {{hmin, vc}, {hmax, vc}},
        {{hc, vmax}, {hc, vmin}},     {{hmax, vc}, {hmin, vc}},
    };
    // The centre grip has no entry in the table, so it is handled before outer is indexed. It
    // moves the selection in edit state 0 and the rotation centre otherwise.
    if (grip == 8) {
        if (scaleGrips) {
            DragRequest r{ToolId::Move, 8, 1, point.x(), point.y(), VX_Point(hc, vc)};
            view->SetTool(&r, false);
        } else {
            ToolRequest r;
            r.toolId = ToolId::MoveCenter;
            r.grip = 8;
            r.x = point.x();
            r.y = point.y();
            r.first = VX_Point(hc, vc);
            view->SetTool(&r, false);
        }
        return;
    }
    // Outside edit state 0 the corners rotate. The side grips 4 to 7 fall through to the request
    // below and lean the selection.
    if (!scaleGrips && grip < 4) {
        DragRequest r{ToolId::Rotate, grip, 0, point.x(), point.y(), outer[grip].grabbed};
        view->SetTool(&r, false);
        return;
    }
    ToolRequest r;
    r.toolId = scaleGrips ? ToolId::Scale : ToolId::Lean;
    r.grip = grip;
    r.x = point.x();
    r.y = point.y();
    r.first = outer[grip].base;
    r.second = outer[grip].grabbed;
    view->SetTool(&r, false);
}

void VX_ActionDrawEdit::OnLButtonUp(unsigned flags, const QPoint& point)
{
    // The qualified call keeps this to grip hover; a plain call would run a derived tool's own
    // OnMouseMove on release.
    VX_ActionDrawEdit::OnMouseMove(flags, point);
}

void VX_ActionDrawEdit::OnMouseMove(unsigned /*flags*/, const QPoint& point)
{
    // Off the grips this stores -1, so a later press starts no transform. The cursor is then left
    // as the tool set it.
    m_Grip = HitTestGrip(point.x(), point.y());
    if (m_Grip >= 0 && m_Grip <= 8)
        SetViewCursor(GetGripCursor(m_Grip));
}

void VX_ActionDrawEdit::OnKeyDown(unsigned key, unsigned /*repeat*/, unsigned /*flags*/)
{
    if (key != VK_SPACE || !GetView())
        return;
    ToolRequest r;
    r.toolId = ToolId::Select;
    GetView()->SetTool(&r, true); // deletes this tool
}

// --- grips ---

bool VX_ActionDrawEdit::SelectionClientBox(int& l, int& t, int& r, int& b) const
{
    CLumoraDoc* doc = GetDocument();
    CLumoraView* view = GetView();
    if (!doc || !view || !doc->GetSelectionBox().IsValidVX_Rect())
        return false;
    double hmin = 0, hmax = 0, vmin = 0, vmax = 0;
    doc->GetSelectionBox().GetPlaneRange(view->GetZoom().GetViewMode(), hmin, hmax, vmin, vmax);
    // Two opposite corners are converted and then sorted with min and max, because the vertical
    // direction may flip between world and client coordinates.
    const QPoint a = view->WPtoLP(VX_Point(hmin, vmax));
    const QPoint c = view->WPtoLP(VX_Point(hmax, vmin));
    // Right and bottom get 5 because they are exclusive, which leaves a 4-pixel margin on each
    // side: corners (100, 50) and (200, 90) give l = 96, t = 46, r = 205, b = 95, covering 96 to
    // 204 and 46 to 94.
    l = std::min(a.x(), c.x()) - 4;
    t = std::min(a.y(), c.y()) - 4;
    r = std::max(a.x(), c.x()) + 5;
    b = std::max(a.y(), c.y()) + 5;
    return true;
}

QRect VX_ActionDrawEdit::GetGripRect(int grip) const
{
    int l = 0, t = 0, r = 0, b = 0;
    if (grip < 0 || grip > 8 || !SelectionClientBox(l, t, r, b))
        return QRect();
    // Each grip is a 7-pixel square, and the outer ones sit just outside the enlarged box. With l
    // = 96, t = 46, r = 205, cx is 150, so grip 0 covers 89 to 95 by 39 to 45 and grip 4 covers
    // 147 to 153 across.
    const int cx = (l + r) / 2, cy = (t + b) / 2;
    switch (grip) {
    case 0:
        return MfcRect(l - 7, t - 7, l, t);
    case 1:
        return MfcRect(r, t - 7, r + 7, t);
    case 2:
        return MfcRect(r, b, r + 7, b + 7);
    case 3:
        return MfcRect(l - 7, b, l, b + 7);
    case 4:
        return MfcRect(cx - 3, t - 7, cx + 4, t);
    case 5:
        return MfcRect(r, cy - 3, r + 7, cy + 4);
    case 6:
        return MfcRect(cx - 3, b, cx + 4, b + 7);
    case 7:
        return MfcRect(l - 7, cy - 3, l, cy + 4);
    default:
        break;
    }
    // In edit state 0 the centre grip sits in the middle of the box; otherwise it follows the
    // rotation base point, which may lie elsewhere.
    if (GetDocument()->GetEditState() == 0)
        return MfcRect(cx - 3, cy - 3, cx + 4, cy + 4);
    const QPoint c = GetView()->WPtoLP_3D(GetDocument()->GetRotateBasePt());
    return MfcRect(c.x() - 3, c.y() - 3, c.x() + 4, c.y() + 4);
}

int VX_ActionDrawEdit::HitTestGrip(int x, int y) const
{
    CLumoraDoc* doc = GetDocument();
    // The count is checked first because front() on an empty list is undefined.
    if (!doc || doc->GetSelectedCount() == 0 || doc->GetSelectionList().front()->IsLocked() ||
        doc->GetEditState() == 2)
        return -1;
    // Grip 8 is tested last, so an outer grip wins where the rotation centre lies over it. Without
    // a valid selection box the rectangles are empty and none matches.
    for (int grip = 0; grip <= 8; ++grip)
        if (GetGripRect(grip).contains(x, y))
            return grip;
    return -1;
}

QCursor VX_ActionDrawEdit::GetGripCursor(int grip) const
{
    // The program's cursors for grips: sizing shapes with scale grips, rotation and skew
    // shapes (here the closest standard ones) otherwise.
    const bool scale = GetDocument() && GetDocument()->GetEditState() == 0;
    switch (grip) {
    case 0:
    case 2:
        return scale ? Qt::SizeFDiagCursor : Qt::CrossCursor;
    case 1:
    case 3:
        return scale ? Qt::SizeBDiagCursor : Qt::CrossCursor;
    case 4:
    case 6:
        return scale ? Qt::SizeVerCursor : Qt::SplitHCursor;
    case 5:
    case 7:
        return scale ? Qt::SizeHorCursor : Qt::SplitVCursor;
    case 8:
        return scale ? Qt::SizeAllCursor : Qt::PointingHandCursor;
    default:
        return Qt::ArrowCursor;
    }
}

void VX_ActionDrawEdit::Draw(QPainter* dc, int mode)
{
    DrawGrips(dc, mode);
}

void VX_ActionDrawEdit::DrawGrips(QPainter* dc, int mode)
{
    CLumoraDoc* doc = GetDocument();
    CLumoraView* view = GetView();
    if (!dc || !doc || !view || view->Is3DMode() || doc->GetSelectedCount() == 0 ||
        !doc->GetSelectionBox().IsValidVX_Rect())
        return;
    // A reference to the document's flag, so the assignments below are seen by the other tools
    // too. Showing twice or hiding twice returns early, since a second inversion would undo the
    // first.
    int& shown = doc->GripsShownFlag();
    if (mode == VX_DrawMode::Normal) {
        if (shown)
            return;
        shown = 1;
    } else if (mode == VX_DrawMode::Hide) {
        if (!shown)
            return;
        shown = 0;
    }
    const int state = doc->GetEditState();
    // No grips exist in this state, so the flag is put back to 0 even if the mode above has just
    // set it.
    if (state == 2) {
        shown = 0;
        return;
    }
    int l = 0, t = 0, r = 0, b = 0;
    SelectionClientBox(l, t, r, b);
    const int cx = (l + r) / 2, cy = (t + b) / 2;
    if (state == 0 || state == 1) {
        // The inner block ends the dotted scope, restoring the painter before the solid drawing
        // below.
        XorScope frame(dc, Qt::DotLine);
        dc->drawRect(QRect(l, t, r - l - 1, b - t - 1));
    }
    if (state == 0) {
        XorScope x(dc);
        // The centre cross, three pixels thick at its middle.
        for (int d = -3; d <= 3; ++d) {
            dc->drawPoint(cx + d, cy + d);
            dc->drawPoint(cx + d, cy - d);
        }
        for (int d : {-1, 1}) {
            dc->drawPoint(cx + d, cy);
            dc->drawPoint(cx, cy + d);
        }
        // fillRect ignores pen and brush but follows the composition mode, so the squares are
        // inverted as well. Grip 8 is left out because the cross already marks it.
        for (int grip = 0; grip < 8; ++grip)
            dc->fillRect(GetGripRect(grip), QColor(kBlack));
        return;
    }
    if (state == 1) {
        DrawRotateCenter(dc, mode);
        XorScope x(dc);
        // Rotation arrows outside the corners of the box, skew arrows along the sides.
        const int bl = l + 4, bt = t + 4, br = r - 5, bb = b - 5;
        // bl, bt, br and bb undo the margins of SelectionClientBox, giving back the selection's
        // own edges: l = 96 becomes 100 and r = 205 becomes 200.
        const QRect corners[4] = {QRect(bl - 14, bt - 14, 14, 14), QRect(br, bt - 14, 14, 14),
                                  QRect(br, bb, 14, 14), QRect(bl - 14, bb, 14, 14)};
        // Each arrow is a quarter arc bowing away from its corner.
        const int starts[4] = {90, 0, 270, 180};
        // drawArc counts in sixteenths of a degree, anticlockwise from three o'clock. Corner 0
        // starts at 90 and sweeps 90 more, which is the upper left quarter.
        for (int i = 0; i < 4; ++i)
            dc->drawArc(corners[i].adjusted(2, 2, -2, -2), starts[i] * 16, 90 * 16);
        const int mx = (bl + br) / 2, my = (bt + bb) / 2;
        auto horizontal = [&](int y) {
            // The barbs start one pixel off the shaft, as a shared pixel would be inverted twice
            // and vanish.
            Line(dc, mx - 6, y, mx + 6, y);
            Line(dc, mx - 5, y - 1, mx - 3, y - 3);
            Line(dc, mx + 5, y - 1, mx + 3, y - 3);
        };
        auto vertical = [&](int x0) {
            Line(dc, x0, my - 6, x0, my + 6);
            Line(dc, x0 - 1, my - 5, x0 - 3, my - 3);
            Line(dc, x0 - 1, my + 5, x0 - 3, my + 3);
        };
        // An offset of 8 puts each arrow in the middle of its grip's hit rectangle: with bt = 50
        // the line is at 42, and grip 4 covers 39 to 45.
        horizontal(bt - 8);
        horizontal(bb + 8);
        vertical(bl - 8);
        vertical(br + 8);
        return;
    }
    // 3: locked; circles that cannot be pressed, the upper half outlined, the lower filled.
    XorScope x(dc);
    for (int grip = 0; grip < 8; ++grip) {
        const QRect g = GetGripRect(grip);
        dc->drawArc(g.adjusted(0, 0, -1, -1), 0, 180 * 16);
        QPainterPath lower;
        lower.moveTo(g.center());
        // arcTo takes whole degrees, unlike drawArc above. From 180 it sweeps through the bottom
        // to the right, giving the filled lower half.
        lower.arcTo(QRectF(g), 180, 180);
        lower.closeSubpath();
        dc->fillPath(lower, QColor(kBlack));
    }
}

void VX_ActionDrawEdit::DrawRotateCenter(QPainter* dc, int /*mode*/)
{
    // No shown flag guards this marker, so each call toggles it and a caller has to pair the calls
    // itself.
    CLumoraDoc* doc = GetDocument();
    CLumoraView* view = GetView();
    if (!dc || !doc || !view || view->Is3DMode())
        return;
    const QPoint c = view->WPtoLP_3D(doc->GetRotateBasePt());
    XorScope x(dc);
    dc->fillRect(QRect(c.x() - 2, c.y() - 2, 3, 3), QColor(kBlack));
    Ellipse(dc, c.x() - 7, c.y() - 7, c.x() + 6, c.y() + 6);
}

void VX_ActionDrawEdit::RedrawGrips(int mode)
{
    CLumoraDoc* doc = GetDocument();
    CLumoraView* view = GetView();
    if (!doc || !view)
        return;
    QPainter* dc = BeginBuffer();
    if (!dc)
        return;
    doc->DrawSelectionMarks(dc, &view->GetZoom(), mode);
    // Changing the flag here first makes the DrawGrips call inside the base Draw return at once,
    // so the grips are not inverted twice. The Draw call that follows then adds only what the tool
    // itself draws.
    DrawGrips(dc, mode);
    Draw(dc, mode);
    EndBuffer();
}

void VX_ActionDrawEdit::ClearSelection()
{
    CLumoraDoc* doc = GetDocument();
    if (!doc)
        return;
    // Must precede the clearing: DrawGrips returns early once nothing is selected, which would
    // leave the old grips in the buffer and the flag set.
    RedrawGrips(VX_DrawMode::Hide);
    if (doc->GetSelectedCount() != 0)
        doc->ClearSelection();
    doc->SetEditState(0);
}

void VX_ActionDrawEdit::DrawRubberBand(QPainter* dc, const QRect& band)
{
    if (!dc)
        return;
    dc->save();
    dc->setRenderHint(QPainter::Antialiasing, false);
    dc->setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
    QPen pen(Qt::black, 0, Qt::DotLine);
    pen.setCosmetic(true);
    dc->setPen(pen);
    dc->setBrush(Qt::NoBrush);
    // Normalising lets a band dragged up or to the left draw like the others. To erase it, the
    // same band has to be passed again.
    dc->drawRect(band.normalized());
    dc->restore();
}

void VX_ActionDrawEdit::ResetFeedback()
{
    // Only the flags are cleared, nothing is drawn. This suits a buffer that no longer holds the
    // marks; if they were still there, the next show would erase them instead.
    if (CLumoraDoc* doc = GetDocument()) {
        doc->GripsShownFlag() = 0;
        doc->SnapMarkerShownFlag() = 0;
    }
}

// --- snapping ---

int VX_ActionDrawEdit::Snap(int x, int y, VX_Point& out)
{
    CLumoraDoc* doc = GetDocument();
    CLumoraView* view = GetView();
    if (!doc || !view)
        return SnapNone;
    // Any marker on screen must be erased before this point, since its kind and point are about to
    // be replaced. The checks below run in order of priority and stop at the first hit, so a grid
    // snap hides a nearby end point. Without a snap, out keeps the plain world point and
    // m_SnapPoint its old value.
    m_SnapKind = SnapNone;
    out = ClientToWorld(QPoint(x, y));
    VX_Point p;
    int kind = SnapNone;
    if (view->IsSnapToGrid() && SnapToGrid(x, y, p))
        kind = SnapGrid;
    if (kind == SnapNone && view->IsSnapToObjects()) {
        if (SnapEndpoint(x, y, p))
            kind = SnapEnd;
        else if (SnapMiddle(x, y, p))
            kind = SnapMid;
        else if (SnapCenter(x, y, p))
            kind = SnapCentre;
        else if (SnapOnEntity(x, y, p) || SnapFillOnEntity(x, y, p))
            kind = SnapOutline;
    }
    if (kind == SnapNone && view->IsSnapToGuideLines() && SnapToGuideLine(x, y, p))
        kind = SnapGuide;
    if (kind != SnapNone) {
        m_SnapKind = kind;
        m_SnapPoint = p;
        out = p;
    }
    return kind;
}

bool VX_ActionDrawEdit::SnapToGrid(int x, int y, VX_Point& out) const
{
    double gx = 0.0, gy = 0.0;
    Hostcfg::GetGridSpace(&gx, &gy);
    // Written as a negated comparison so that zero, negative and NaN spacings all fall back to 1,
    // protecting the division in GridLine.
    if (!(gx > 0.0))
        gx = 1.0;
    if (!(gy > 0.0))
        gy = 1.0;
    const VX_Point w = ClientToWorld(QPoint(x, y));
    const VX_Point grid(GridLine(w.x, gx), GridLine(w.y, gy), 0.0);
    // The distance is measured to the grid crossing, not to each line. At scale 2 the 10 pixels
    // are 5 units: with a step of 10, (12, 13) is about 3.6 from (10, 10) and snaps, while (14,
    // 14) is about 5.7 away and does not.
    if (grid.DistanceTo2D(w) >= PixelsToWorld(kGridTolerance))
        return false;
    out = grid;
    return true;
}

// The first object that passes wins, even if a later one is nearer. The test writes the snapped
// point through the reference it captured.
template <class Test> bool VX_ActionDrawEdit::SnapObjects(int x, int y, double tolerance, Test test) const
{
    CLumoraDoc* doc = GetDocument();
    if (!doc)
        return false;
    const VX_Point w = ClientToWorld(QPoint(x, y));
    const double tol = PixelsToWorld(tolerance);
    for (const VX_Entity* e : doc->GetEntityList())
        if (test(*e, w, tol))
            return true;
    return false;
}

// The result refers to m_Near, which the next call refills, so a loop over it must not trigger
// another search. The caller must have checked that a document exists.
const std::vector<VX_Entity*>& VX_ActionDrawEdit::ObjectsNear(const VX_Point& world, double tol) const
{
    // Twice the tolerance: the index finds more than the tests take, never fewer.
    const double d = 2.0 * tol;
    GetDocument()->ObjectsNear(0, VX_Rect(world.x - d, world.x + d, world.y - d, world.y + d), m_Near);
    return m_Near;
}

template <class Test> bool VX_ActionDrawEdit::SnapOutlines(int x, int y, double tolerance, Test test) const
{
    CLumoraDoc* doc = GetDocument();
    // The index is searched by world x and y, which fits only view mode 0; other projections walk
    // the whole list.
    if (!doc || !GetView() || GetView()->GetZoom().GetViewMode() != 0)
        return SnapObjects(x, y, tolerance, test);
    const VX_Point w = ClientToWorld(QPoint(x, y));
    const double tol = PixelsToWorld(tolerance);
    for (const VX_Entity* e : ObjectsNear(w, tol))
        if (test(*e, w, tol))
            return true;
    return false;
}

bool VX_ActionDrawEdit::SnapEndpoint(int x, int y, VX_Point& out) const
{
    // The entity's test also reports an index, which snapping does not need and drops.
    return SnapObjects(x, y, kEndTolerance, [&](const VX_Entity& e, const VX_Point& w, double tol) {
        int index = 0;
        return e.SnapEndpoint(w, out, index, tol);
    });
}

bool VX_ActionDrawEdit::SnapMiddle(int x, int y, VX_Point& out) const
{
    return SnapObjects(x, y, kMiddleTolerance, [&](const VX_Entity& e, const VX_Point& w, double tol) {
        int index = 0;
        return e.SnapMiddle(w, out, index, tol);
    });
}

bool VX_ActionDrawEdit::SnapCenter(int x, int y, VX_Point& out) const
{
    return SnapObjects(x, y, kCentreTolerance, [&](const VX_Entity& e, const VX_Point& w, double tol) {
        return e.SnapCenter(w, out, tol);
    });
}

bool VX_ActionDrawEdit::SnapOnEntity(int x, int y, VX_Point& out) const
{
    return SnapOutlines(x, y, kOutlineTolerance, [&](const VX_Entity& e, const VX_Point& w, double tol) {
        int index = 0;
        double param = 0.0;
        return e.SnapOnEntity(w, out, index, param, tol);
    });
}

bool VX_ActionDrawEdit::SnapFillOnEntity(int x, int y, VX_Point& out) const
{
    return SnapOutlines(x, y, kOutlineTolerance, [&](const VX_Entity& e, const VX_Point& w, double tol) {
        int index = 0;
        double param = 0.0;
        return e.SnapFillOnEntity(w, out, index, param, tol);
    });
}

bool VX_ActionDrawEdit::SnapToGuideLine(int x, int y, VX_Point& out) const
{
    CLumoraDoc* doc = GetDocument();
    CLumoraView* view = GetView();
    // Hidden guide lines cannot be seen, so they do not catch the pointer either.
    if (!doc || !view || !view->IsGuideLinesShown())
        return false;
    const VX_Point w = ClientToWorld(QPoint(x, y));
    const double tol = PixelsToWorld(kGuideTolerance);
    for (const auto& g : doc->GetGuideLines()) {
        // A guide whose ends differ in x is taken as horizontal at p1.y, otherwise as vertical at
        // p1.x. Only that coordinate is replaced: at scale 10 the tolerance is 1 unit, so (42,
        // 5.3) near a guide at y = 5 becomes (42, 5).
        if (std::fabs(g->p1.x - g->p2.x) >= 1e-8) {
            if (std::fabs(w.y - g->p1.y) < tol) {
                out = VX_Point(w.x, g->p1.y, 0.0);
                return true;
            }
        } else if (std::fabs(w.x - g->p1.x) < tol) {
            out = VX_Point(g->p1.x, w.y, 0.0);
            return true;
        }
    }
    return false;
}

void VX_ActionDrawEdit::DrawSnapMarker(QPainter* dc, int mode) const
{
    if (!dc || !GetView())
        return;
    dc->save();
    dc->setRenderHint(QPainter::Antialiasing, false);
    QPen pen;
    SetDrawInfo(dc, mode, pen, kBlack);
    dc->setBrush(Qt::NoBrush);
    // The position is worked out at drawing time, so a zoom or scroll between showing and erasing
    // would make the second pass miss the first.
    const QPoint c = GetView()->WPtoLP(m_SnapPoint);
    const int x = c.x(), y = c.y();
    // SnapNone and SnapGuide have no case, so nothing is drawn for them.
    switch (m_SnapKind) {
    case SnapGrid:
        Line(dc, x - 2, y - 4, x - 2, y + 4);
        Line(dc, x + 1, y - 4, x + 1, y + 4);
        Line(dc, x - 4, y - 2, x + 4, y - 2);
        Line(dc, x - 4, y + 1, x + 4, y + 1);
        break;
    case SnapEnd:
        dc->drawRect(QRect(x - 4, y - 4, 8, 8));
        break;
    case SnapMid: {
        const QPoint tri[3] = {QPoint(x, y - 4), QPoint(x - 4, y + 2), QPoint(x + 4, y + 2)};
        dc->drawPolygon(tri, 3);
        break;
    }
    case SnapCentre:
        Line(dc, x - 4, y, x + 4, y);
        Line(dc, x, y - 4, x, y + 4);
        Ellipse(dc, x - 4, y - 4, x + 5, y + 5);
        break;
    case SnapOutline:
        Ellipse(dc, x - 4, y - 4, x + 4, y + 4);
        break;
    default:
        break;
    }
    dc->restore();
}

void VX_ActionDrawEdit::ShowSnapMarker()
{
    CLumoraDoc* doc = GetDocument();
    if (!doc || doc->SnapMarkerShownFlag())
        return;
    if (QPainter* dc = BeginBuffer()) {
        // Set only once a buffer is open, so the flag stays 0 if nothing could be drawn. It is
        // also set when the kind has no shape; the erase then draws nothing either.
        doc->SnapMarkerShownFlag() = 1;
        DrawSnapMarker(dc, VX_DrawMode::Xor);
        EndBuffer();
    }
}

void VX_ActionDrawEdit::EraseSnapMarker()
{
    CLumoraDoc* doc = GetDocument();
    if (!doc || !doc->SnapMarkerShownFlag())
        return;
    if (QPainter* dc = BeginBuffer()) {
        doc->SnapMarkerShownFlag() = 0;
        // Erasing is the same XOR drawing repeated, which needs the snap kind and point unchanged
        // since ShowSnapMarker.
        DrawSnapMarker(dc, VX_DrawMode::Xor);
        EndBuffer();
    }
}

// --- picking ---

bool VX_ActionDrawEdit::PickEntity(const QPoint& point, VX_Entity*& entity, VX_Point* picked) const
{
    // Cleared first, so each failure returns a null entity; picked is written only on success.
    entity = nullptr;
    CLumoraDoc* doc = GetDocument();
    CLumoraView* view = GetView();
    if (!doc || !view || view->GetZoom().GetViewMode() != 0)
        return false;
    const VX_Point w = ClientToWorld(point);
    const double tol = PixelsToWorld(kOutlineTolerance);
    for (VX_Entity* e : ObjectsNear(w, tol)) {
        // Skipping selected objects lets a pick reach an unselected one lying under them.
        if (e->IsSelected())
            continue;
        VX_Point p;
        int index = 0;
        double param = 0.0;
        if (e->SnapOnEntity(w, p, index, param, tol) || e->SnapFillOnEntity(w, p, index, param, tol)) {
            entity = e;
            if (picked)
                *picked = p;
            return true;
        }
    }
    return false;
}

bool VX_ActionDrawEdit::PickSelectedEntity(const QPoint& point, VX_Entity*& entity, VX_Point& picked) const
{
    entity = nullptr;
    CLumoraDoc* doc = GetDocument();
    CLumoraView* view = GetView();
    if (!doc || !view || view->GetZoom().GetViewMode() != 0)
        return false;
    const VX_Point w = ClientToWorld(point);
    // The document does the search. Both tolerances are converted to world units first: at scale 2
    // the 4 and 3 pixels become 2 and 1.5.
    entity = doc->PickSelected(w, PixelsToWorld(kEndTolerance), PixelsToWorld(kOutlineTolerance), picked);
    return entity != nullptr;
}
