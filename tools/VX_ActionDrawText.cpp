#include "VX_ActionDrawText.h"

#include "InputTextDlg.h"
#include "ToolRequest.h"

#include <view/LumoraView.h>

#include <MessageBox.h>
#include <VX_ArcText.h>

#include <QPainter>
#include <QPixmap>

namespace {

QCursor TextCursor()
{
    static const QCursor cursor = [] {
        QPixmap image(32, 32);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setPen(QPen(Qt::black, 1));
        // A small cross at the hot spot and a letter "A" beside it.
        p.drawLine(0, 0, 6, 0);
        p.drawLine(0, 0, 0, 6);
        p.drawLine(6, 22, 12, 6);
        p.drawLine(12, 6, 18, 22);
        p.drawLine(8, 16, 16, 16);
        p.end();
        return QCursor(image, 0, 0);
    }();
    return cursor;
}

} // namespace

VX_ActionDrawText::VX_ActionDrawText(CLumoraDoc* doc, CLumoraView* view)
    : VX_ActionDrawEdit(doc, view, ToolId::DrawText)
{
}

void VX_ActionDrawText::SetToolCursor() const
{
    SetViewCursor(TextCursor());
}

tagVXLOGFONT VX_ActionDrawText::NewTextFont()
{
    tagVXLOGFONT font;
    font.m_fontKind = 0;
    font.m_height = 10.0;
    font.m_width = 0.5;
    font.m_fixedTextWidth = 100.0;
    font.m_faceName = QStringLiteral("宋体");
    return font;
}

void VX_ActionDrawText::OnLButtonDown(unsigned flags, const QPoint& point)
{
    SetToolCursor();
    SetGrip(HitTestGrip(point.x(), point.y()));
    if (GetGrip() >= 0) {
        SetViewCursor(GetGripCursor(GetGrip()));
        VX_ActionDrawEdit::OnLButtonDown(flags, point);
        return;
    }
    if (HasSelection())
        ClearSelection();
    EraseSnapMarker();
    VX_Point position;
    Snap(point.x(), point.y(), position);
    position.z = 0.0;
    CInputTextDlg dlg;
    if (dlg.DoModal() != IDOK)
        return;
    RegisterNewObject(std::make_unique<VX_ArcText>(NewTextFont(), position, dlg.m_strText), ToolId::DrawText,
                      false);
}

void VX_ActionDrawText::OnLButtonUp(unsigned flags, const QPoint& point)
{
    VX_ActionDrawEdit::OnLButtonUp(flags, point);
    SetToolCursor();
}

void VX_ActionDrawText::OnMouseMove(unsigned /*flags*/, const QPoint& point)
{
    SetToolCursor();
    if (!GetView())
        return;
    EraseSnapMarker();
    SetGrip(HitTestGrip(point.x(), point.y()));
    if (GetGrip() >= 0) {
        SetViewCursor(GetGripCursor(GetGrip()));
        return;
    }
    VX_Point p;
    Snap(point.x(), point.y(), p);
    ShowSnapMarker();
}

void VX_ActionDrawText::OnRButtonDown(unsigned /*flags*/, const QPoint& /*point*/)
{
    EraseSnapMarker();
    ToolRequest r;
    r.toolId = ToolId::Select;
    if (GetView())
        GetView()->SetTool(&r, true); // deletes this tool
}
