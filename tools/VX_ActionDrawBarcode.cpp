#include "VX_ActionDrawBarcode.h"

#include "InputTextDlg.h"
#include "ToolRequest.h"

#include <view/LumoraView.h>

#include <MessageBox.h>
#include <VX_Barcode.h>

#include <QPainter>
#include <QPixmap>

namespace {

QCursor BarcodeCursor()
{
    static const QCursor cursor = [] {
        QPixmap image(32, 32);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setPen(QPen(Qt::black, 1));
        // A small cross at the hot spot and a few bars beside it.
        p.drawLine(0, 0, 6, 0);
        p.drawLine(0, 0, 0, 6);
        for (int x : {8, 10, 13, 14, 17, 20, 21})
            p.drawLine(x, 8, x, 22);
        p.end();
        return QCursor(image, 0, 0);
    }();
    return cursor;
}

} // namespace

VX_ActionDrawBarcode::VX_ActionDrawBarcode(CLumoraDoc* doc, CLumoraView* view)
    : VX_ActionDrawEdit(doc, view, ToolId::DrawBarcode)
{
}

void VX_ActionDrawBarcode::SetToolCursor() const
{
    SetViewCursor(BarcodeCursor());
}

tagVXLOGFONT VX_ActionDrawBarcode::NewBarcodeFont()
{
    tagVXLOGFONT font;
    font.m_fontKind = 0;
    font.m_height = 5.0;
    font.m_width = 0.5;
    font.m_fixedTextWidth = 100.0;
    font.m_faceName = QStringLiteral("宋体");
    return font;
}

tagVXLOGBARCODE VX_ActionDrawBarcode::NewBarcodeRecord()
{
    tagVXLOGBARCODE rec;
    rec.m_codeType = 0;
    rec.m_readableText = 0;
    rec.m_reverseOffsetOn = 0;
    rec.m_keepSize = 0;
    rec.m_units = 1;
    rec.m_height = 8.0;
    rec.m_wideWidth = 1.0;
    rec.m_narrowWidth = 0.5;
    rec.m_quietZoneWidth = 1.0;
    rec.m_symbolGap = 0.5;
    rec.m_textOffsetX = 0.0;
    rec.m_textOffsetY = 0.0;
    rec.m_reverseOffset = 1.0;
    return rec;
}

void VX_ActionDrawBarcode::OnLButtonDown(unsigned flags, const QPoint& point)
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
    dlg.m_strText = QStringLiteral("01");
    if (dlg.DoModal() != IDOK)
        return;
    RegisterNewObject(
        std::make_unique<VX_Barcode>(NewBarcodeFont(), NewBarcodeRecord(), position, dlg.m_strText),
        ToolId::DrawBarcode, false);
}

void VX_ActionDrawBarcode::OnLButtonUp(unsigned flags, const QPoint& point)
{
    VX_ActionDrawEdit::OnLButtonUp(flags, point);
    SetToolCursor();
}

void VX_ActionDrawBarcode::OnMouseMove(unsigned /*flags*/, const QPoint& point)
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

void VX_ActionDrawBarcode::OnRButtonDown(unsigned /*flags*/, const QPoint& /*point*/)
{
    EraseSnapMarker();
    ToolRequest r;
    r.toolId = ToolId::Select;
    if (GetView())
        GetView()->SetTool(&r, true); // deletes this tool
}
