// Printing: the job's objects at their size in millimetres, in their pens' colours, centred on
// the page, through Qt's print dialog and print preview.
#include "LumoraView.h"

#include <document/LumoraDoc.h>

#include <VX_DrawInfo.h>
#include <VX_LayerManager.h>

#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace {

void PrintList(QPainter& painter, const CVXZoom& zoom, const VX_EntityList& list,
               const VX_LayerManager& layers, QPen& pen)
{
    for (const VX_Entity* e : list) {
        if (!e)
            continue;
        pen.setColor(QColor::fromRgb(layers.GetLayerColor(e->GetLayerID())));
        painter.setPen(pen);
        e->DrawByCheck(&painter, zoom, &layers, VX_DrawMode::Current);
    }
}

} // namespace

void CLumoraView::PrintJob(QPainter& painter, const QRect& page, double dotsPerMm, bool onScreen) const
{
    CLumoraDoc* doc = GetDocument();
    if (!doc || page.isEmpty() || !(dotsPerMm > 0.0))
        return;
    VX_Rect box;
    for (const VX_Entity* e : doc->GetEntityList()) {
        VX_Rect b;
        e->GetArrayBox(b);
        if (b.IsValidVX_Rect())
            box.UnionVX_Rect(b);
    }
    if (!box.IsValidVX_Rect())
        return;
    CVXZoom zoom;
    zoom.SetViewMode(m_Zoom.GetViewMode());
    zoom.Initlize(page.width(), page.height());
    zoom.SetScale(dotsPerMm);
    double h0, h1, v0, v1;
    box.GetPlaneRange(zoom.GetViewMode(), h0, h1, v0, v1);
    zoom.SetCenter(VX_Point((h0 + h1) / 2, (v0 + v1) / 2));
    painter.save();
    painter.translate(page.topLeft());
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPen pen;
    SetDrawInfo(&painter, VX_DrawMode::Normal, pen, qRgb(0, 0, 0));
    // A tenth of a millimetre on the page, and not a cosmetic width: the print preview scales
    // the page down and the lines must get as thin as they print. Zoomed far out such a line
    // fades away, so the preview draws a one-pixel hairline under it, as a PDF viewer does.
    pen.setCosmetic(false);
    pen.setWidthF(std::max(1.0, dotsPerMm * 0.1));
    if (onScreen) {
        QPen hairline = pen;
        hairline.setCosmetic(true);
        hairline.setWidth(0);
        PrintList(painter, zoom, doc->GetEntityList(), doc->GetLayerManager(), hairline);
    }
    PrintList(painter, zoom, doc->GetEntityList(), doc->GetLayerManager(), pen);
    painter.restore();
}

void CLumoraView::PrintJob(QPainter& painter, QPrinter& printer, bool onScreen) const
{
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    PrintJob(painter, QRect(QPoint(0, 0), page.size()), printer.resolution() / 25.4, onScreen);
}

void CLumoraView::OnFilePrint()
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    QPainter painter;
    if (!painter.begin(&printer))
        return;
    PrintJob(painter, printer);
    painter.end();
}

void CLumoraView::OnFilePrintPreview()
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog dialog(&printer, this);
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* p) {
        QPainter painter;
        if (painter.begin(p))
            PrintJob(painter, *p, true);
    });
    dialog.exec();
}
