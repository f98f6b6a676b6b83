/*
 * Turns mouse presses into zoom steps, or into a zoom to a dragged band. Zooming in opens the band
 * at the press, stretches it on each move and lets the release decide between a click and a band;
 * zooming out acts on the press alone. m_Tracking says that a band is in progress, m_BandShown
 * that its outline is in the back buffer. The outline is its own eraser, so its corners may change
 * only while it is hidden.
 */
#include "VX_ActionZoom.h"

#include "ToolRequest.h"

#include <frame/MainFrame.h>
#include <resources/Cursors.h>
#include <view/LumoraView.h>

#include <QPainter>
#include <VX_DrawInfo.h>

namespace {

void BackToSelect(CLumoraView* view)
{
    ToolRequest r;
    r.toolId = ToolId::Select;
    if (view)
        view->SetTool(&r, true); // deletes the calling tool
}

} // namespace

VX_ActionZoomIn::VX_ActionZoomIn(CLumoraDoc* doc, CLumoraView* view)
    : VX_ActionDrawEdit(doc, view, ToolId::ZoomIn)
{
}

void VX_ActionZoomIn::SetToolCursor() const
{
    SetViewCursor(LoadProgramCursor(IDC_CURSOR_ZOOM_IN));
}

void VX_ActionZoomIn::DrawBand(QPainter* dc) const
{
    dc->save();
    // With a black pen this operation inverts the pixels it touches, so drawing the same rectangle
    // again restores them.
    dc->setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
    dc->setRenderHint(QPainter::Antialiasing, false);
    QPen pen(Qt::black, 0, Qt::DotLine);
    pen.setCosmetic(true);
    dc->setPen(pen);
    dc->setBrush(Qt::NoBrush);
    dc->drawRect(QRect(m_BandStart, m_BandEnd).normalized());
    dc->restore();
}

void VX_ActionZoomIn::Draw(QPainter* dc, int mode)
{
    VX_ActionDrawEdit::Draw(dc, mode);
    if (!dc)
        return;
    // After a re-render the band is drawn again from the tool's state.
    const bool show = mode != VX_DrawMode::Hide && m_Tracking;
    if (show != m_BandShown) {
        DrawBand(dc);
        m_BandShown = show;
    }
}

void VX_ActionZoomIn::ResetFeedback()
{
    VX_ActionDrawEdit::ResetFeedback();
    m_BandShown = false;
}

void VX_ActionZoomIn::ToggleBand()
{
    if (QPainter* dc = BeginBuffer()) {
        DrawBand(dc);
        m_BandShown = !m_BandShown;
        EndBuffer();
    }
}

void VX_ActionZoomIn::OnLButtonDown(unsigned /*flags*/, const QPoint& point)
{
    SetToolCursor();
    if (!GetView())
        return;
    m_Tracking = true;
    m_BandStart = m_BandEnd = point;
    ToggleBand();
}

void VX_ActionZoomIn::OnMouseMove(unsigned /*flags*/, const QPoint& point)
{
    SetToolCursor();
    if (m_Tracking) {
        // After ResetFeedback the outline is already gone, and a toggle here would draw it at the
        // old corner instead of erasing it.
        if (m_BandShown)
            ToggleBand();
        m_BandEnd = point;
        ToggleBand();
        return;
    }
    ShowSelectionInfo();
}

void VX_ActionZoomIn::OnLButtonUp(unsigned /*flags*/, const QPoint& point)
{
    SetToolCursor();
    CLumoraView* view = GetView();
    if (!m_Tracking || !view)
        return;
    // Erased while m_BandEnd still holds the corner it was drawn with.
    if (m_BandShown)
        ToggleBand();
    m_Tracking = false;
    m_BandEnd = point;
    const QRect band = QRect(m_BandStart, m_BandEnd).normalized();
    // QRect(a, a) is 1 x 1: a band of no extent is the press point itself, a click.
    if (m_BandStart.x() == m_BandEnd.x() && m_BandStart.y() == m_BandEnd.y()) {
        view->ZoomInAt(true);
        return;
    }
    // A QRect made from two points counts both end pixels: a drag from x = 10 to x = 110 is 101
    // wide. Taking 1 off gives the 100 pixels actually dragged.
    const QRect extent(band.topLeft(), QSize(band.width() - 1, band.height() - 1));
    view->ShowZoomLimitLater(view->GetZoom().ZoomToVX_Rect(view->LPtoWPRect(extent)));
    view->RedrawView();
}

void VX_ActionZoomIn::OnRButtonDown(unsigned /*flags*/, const QPoint& /*point*/)
{
    SetToolCursor();
    // Comes first because the band can only be erased while this tool still exists; after
    // BackToSelect no member may be touched.
    End();
    BackToSelect(GetView());
}

void VX_ActionZoomIn::End()
{
    if (m_BandShown)
        ToggleBand();
    // A release that arrives after this finds no band and zooms nothing.
    m_Tracking = false;
}

VX_ActionZoomOut::VX_ActionZoomOut(CLumoraDoc* doc, CLumoraView* view)
    : VX_ActionDrawEdit(doc, view, ToolId::ZoomOut)
{
}

void VX_ActionZoomOut::SetToolCursor() const
{
    SetViewCursor(LoadProgramCursor(IDC_CURSOR_ZOOM_OUT));
}

void VX_ActionZoomOut::OnLButtonDown(unsigned /*flags*/, const QPoint& /*point*/)
{
    SetToolCursor();
    if (GetView())
        GetView()->ZoomOutAt(true);
}

void VX_ActionZoomOut::OnLButtonUp(unsigned /*flags*/, const QPoint& /*point*/)
{
    SetToolCursor();
}

void VX_ActionZoomOut::OnMouseMove(unsigned /*flags*/, const QPoint& /*point*/)
{
    SetToolCursor();
    ShowSelectionInfo();
}

void VX_ActionZoomOut::OnRButtonDown(unsigned /*flags*/, const QPoint& /*point*/)
{
    SetToolCursor();
    BackToSelect(GetView());
}
