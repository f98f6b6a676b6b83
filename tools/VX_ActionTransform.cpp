/*
 * Keeps an XOR outline of the selection box in step with the back buffer while a transform gesture
 * runs. StartGesture records the press and hides the grips, ShowPreview swaps one outline for the
 * next, and End takes the last one away. Drawing the same outline twice restores the pixels, so
 * m_PreviewShown and m_CentreOwed must say exactly what the buffer holds. ResetFeedback clears
 * both for a fresh buffer, and the next Normal pass of Draw puts the stored preview back.
 */
#include "VX_ActionTransform.h"

#include <document/LumoraDoc.h>
#include <frame/MainFrame.h>
#include <view/LumoraView.h>

#include <CVXZoom.h>
#include <VX_DrawInfo.h>

#include <QPainter>
#include <QPolygonF>

#include <cmath>

VX_ActionTransform::VX_ActionTransform(CLumoraDoc* doc, CLumoraView* view, int toolId)
    : VX_ActionDrawEdit(doc, view, toolId)
{
}

void VX_ActionTransform::OnLButtonDown(unsigned flags, const QPoint& point)
{
    VX_ActionDrawEdit::OnLButtonDown(flags, point);
}

int VX_ActionTransform::ViewMode() const
{
    return GetView() ? GetView()->GetZoom().GetViewMode() : 0;
}

void VX_ActionTransform::StartGesture(int grip, int x, int y, bool withCentre)
{
    m_StartGrip = grip;
    m_Press = QPoint(x, y);
    const VX_Rect& box = GetDocument()->GetSelectionBox();
    double hmin = 0, hmax = 0, vmin = 0, vmax = 0;
    box.GetPlaneRange(ViewMode(), hmin, hmax, vmin, vmax);
    // Judged once at the press and kept for the gesture, so an outline is erased with the same
    // open or closed shape that drew it. In a box 50 wide and 0 high the top-left and bottom-left
    // corners coincide, and three points draw the line once.
    m_Flat = hmax - hmin <= 1e-8 || vmax - vmin <= 1e-8;
    DrawGripsInBuffer(VX_DrawMode::Hide);
    if (withCentre)
        ToggleCentre();
}

VX_Rectangle VX_ActionTransform::BoxRectangle() const
{
    double hmin = 0, hmax = 0, vmin = 0, vmax = 0;
    GetDocument()->GetSelectionBox().GetPlaneRange(ViewMode(), hmin, hmax, vmin, vmax);
    RectangleData d;
    d.m_corners = {VX_Point(hmin, vmax), VX_Point(hmin, vmin), VX_Point(hmax, vmax), VX_Point(hmax, vmin)};
    return VX_Rectangle(d);
}

void VX_ActionTransform::DrawPreview(QPainter* dc) const
{
    if (!dc || !m_Preview || !GetView())
        return;
    const CVXZoom& zoom = GetView()->GetZoom();
    QPolygonF corners;
    for (int i = 0; i < 4; ++i)
        corners << zoom.WPtoLPF(m_Preview->GetCorner(i) + m_PreviewOffset);
    dc->save();
    // Smoothed edges would blend with the background and not cancel on the second drawing.
    dc->setRenderHint(QPainter::Antialiasing, false);
    QPen pen;
    SetDrawInfo(dc, VX_DrawMode::Xor, pen, qRgb(0, 0, 0));
    dc->setBrush(Qt::NoBrush);
    // Corners run top-left, bottom-left, bottom-right, top-right. A line-shaped box drawn
    // closed would cover its pixels twice and erase itself: two sides, open, instead.
    if (m_Flat)
        dc->drawPolyline(corners.data(), 3);
    else
        dc->drawPolygon(corners);
    dc->restore();
}

void VX_ActionTransform::ShowPreview(const VX_Rectangle& preview, const VX_Point& offset)
{
    QPainter* dc = BeginBuffer();
    // The old outline is drawn again from m_Preview and m_PreviewOffset, so this must come before
    // either is replaced.
    if (m_PreviewShown && dc)
        DrawPreview(dc);
    m_PreviewShown = false;
    m_Preview = std::make_unique<VX_Rectangle>(preview);
    m_PreviewOffset = offset;
    if (dc) {
        DrawPreview(dc);
        m_PreviewShown = true;
        EndBuffer();
    }
}

void VX_ActionTransform::ErasePreview()
{
    if (m_PreviewShown)
        if (QPainter* dc = BeginBuffer()) {
            DrawPreview(dc);
            EndBuffer();
        }
    m_PreviewShown = false;
    m_Preview.reset();
}

void VX_ActionTransform::ToggleCentre()
{
    if (QPainter* dc = BeginBuffer()) {
        DrawRotateCenter(dc, VX_DrawMode::Xor);
        // Flips only when a buffer took the drawing, so it is true after an odd number of toggles
        // that landed.
        m_CentreOwed = !m_CentreOwed;
        EndBuffer();
    }
}

void VX_ActionTransform::RestoreCentre()
{
    if (m_CentreOwed)
        ToggleCentre();
}

void VX_ActionTransform::DrawGripsInBuffer(int mode)
{
    if (QPainter* dc = BeginBuffer()) {
        DrawGrips(dc, mode);
        EndBuffer();
    }
}

void VX_ActionTransform::Draw(QPainter* dc, int mode)
{
    VX_ActionDrawEdit::Draw(dc, mode);
    if (!dc || !m_Preview)
        return;
    // Draws only when the flag disagrees with the mode asked for; a second Normal pass would
    // otherwise wipe the outline out.
    if ((mode == VX_DrawMode::Normal && !m_PreviewShown) || (mode == VX_DrawMode::Hide && m_PreviewShown)) {
        DrawPreview(dc);
        m_PreviewShown = !m_PreviewShown;
    }
}

void VX_ActionTransform::ResetFeedback()
{
    VX_ActionDrawEdit::ResetFeedback();
    // A fresh buffer holds neither the preview nor a toggled centre marker.
    m_PreviewShown = false;
    m_CentreOwed = false;
}

void VX_ActionTransform::End()
{
    EraseSnapMarker();
    ErasePreview();
    RestoreCentre();
    DrawGripsInBuffer(VX_DrawMode::Normal);
}

void VX_ActionTransform::Finish()
{
    if (CLumoraDoc* doc = GetDocument())
        doc->PopAction();
}

VX_Point VX_ActionTransform::PointerWorld(const QPoint& point, bool* snapped)
{
    VX_Point w;
    const bool hit = Snap(point.x(), point.y(), w) != SnapNone;
    if (snapped)
        *snapped = hit;
    return w;
}

void VX_ActionTransform::ShowStatus(const QString& text)
{
    WM_SET_PANE_TEXT(0, text);
}

// The axis across the view stays 0: an offset of (3, -2) becomes (3, 0, -2) in mode 1, (0, 3, -2)
// in mode 2 and (3, -2, 0) otherwise, also without a view, where ViewMode gives 0.
VX_Point VX_ActionTransform::PlaneToSpace(double dh, double dv) const
{
    switch (ViewMode()) {
    case 1:
        return VX_Point(dh, 0.0, dv);
    case 2:
        return VX_Point(0.0, dh, dv);
    default:
        return VX_Point(dh, dv, 0.0);
    }
}
