// 2-D rendering: the whole scene goes into the back buffer (a QImage the size of the client
// area) in a fixed order: grid, marking area, guide lines, objects by pen colour, selection
// marks and the tool's overlay, rulers, ruler cursor marks, the no-board notice. Feedback
// between two renderings is XOR drawing into the same buffer; painting only blits it.
#include "LumoraView.h"

#include "MarkAreaLayout.h"
#include "RulerStep.h"

#include <document/LumoraDoc.h>
#include <document/VX_Action.h>
#include <frame/AppServices.h>
#include <resources/Resource.h>

#include <DisplayUnit.h>
#include <Hostcfg.h>
#include <LanguageText.h>
#include <VX_DrawInfo.h>
#include <VX_LayerManager.h>
#include <VX_LineRaster.h>

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <cmath>

namespace {

// Renders the 2-D view into m_BackBuffer and lets other code add feedback to it afterwards.
// RedrawView sizes the image, then has RenderScene paint it from the background up, either with a
// painter of its own or with the one a caller already holds. BeginBuffer and EndBuffer share that
// held painter through a depth count, and the outermost EndBuffer asks for the repaint. Objects
// come from the document's box index as ranks, and each takes the cheapest drawing route that
// suits it, with pens and raster carried along in an ObjectPass. World coordinates become pixels
// through m_Zoom throughout.
const QColor kBackground(255, 255, 255);
const QColor kGridColour(200, 200, 200);
const QColor kShadowColour(192, 192, 192);
const QColor kBandColour(220, 220, 220);
const QColor kGuideColour(255, 0, 0);
const QRgb kDrawInfoColour = qRgb(0, 255, 255);

/// An opaque cosmetic pen (width 0 draws one pixel whatever the transform).
QPen CosmeticPen(const QColor& c, Qt::PenStyle style = Qt::SolidLine)
{
    QPen pen(c);
    pen.setWidth(0);
    pen.setCosmetic(true);
    pen.setStyle(style);
    return pen;
}

/// Painter defaults of the buffer: copy mode, no antialiasing, no brush.
void ResetPainter(QPainter& dc)
{
    dc.setCompositionMode(QPainter::CompositionMode_SourceOver);
    dc.setRenderHint(QPainter::Antialiasing, false);
    dc.setRenderHint(QPainter::TextAntialiasing, false);
    dc.setPen(CosmeticPen(Qt::black));
    dc.setBrush(Qt::NoBrush);
}

QFont RulerFont()
{
    QFont f(QStringLiteral("Serif"));
    // A size in pixels, not points, keeps the glyphs the same at any screen resolution; the ruler
    // labels are centred by fixed pixel offsets per character.
    f.setPixelSize(12);
    f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

} // namespace

// Every non-null result must be matched by one EndBuffer. After a null result EndBuffer must not
// be called, since the depth was not raised and the call would count against an outer holder.
// Nested callers get the same painter, in whatever state the outer one left it.
QPainter* CLumoraView::BeginBuffer()
{
    if (m_b3DMode || m_BackBuffer.isNull())
        return nullptr;
    // RedrawView ends the held painter and returns early when the client has no size. The object
    // itself is kept, because a caller still has its pointer, and is attached again here.
    if (m_BufferPainter && !m_BufferPainter->isActive()) // the buffer went away while it was open
        m_BufferPainter->begin(&m_BackBuffer);
    if (!m_BufferPainter) {
        m_BufferPainter = std::make_unique<QPainter>(&m_BackBuffer);
        ResetPainter(*m_BufferPainter);
    }
    ++m_BufferDepth;
    return m_BufferPainter.get();
}

// With two nested holders the depth is 2: the first call lowers it to 1 and leaves the painter
// open, the second releases it and schedules the repaint.
void CLumoraView::EndBuffer()
{
    if (!m_BufferPainter)
        return;
    if (--m_BufferDepth > 0)
        return;
    m_BufferDepth = 0;
    m_BufferPainter.reset();
    update(ClientRect());
}

void CLumoraView::RedrawView(const QRect& /*area*/, bool /*flag*/)
{
    // A change can arrive while a caller holds the buffer's painter (a tool between BeginBuffer
    // and EndBuffer): that painter is rendered with and stays valid, on the new image.
    QPainter* open = m_BufferPainter.get();
    // A painter must not be active on an image that is about to be replaced. The depth count is
    // left alone, so the holder's own EndBuffer still matches.
    if (open)
        open->end();
    const QRect client = ClientRect();
    const int w = client.width(), h = client.height();
    if (w <= 0 || h <= 0) {
        m_BackBuffer = QImage();
        return;
    }
    // The image is kept while the size is the same; its old content does not matter, as
    // RenderScene fills the whole area first.
    if (m_BackBuffer.size() != client.size())
        m_BackBuffer = QImage(w, h, QImage::Format_RGB32);
    if (open) {
        open->begin(&m_BackBuffer);
        ResetPainter(*open);
        RenderScene(*open, w, h);
        // Ending the painter discarded the holder's pen and mode, so it gets the buffer's defaults
        // back, not its earlier settings.
        ResetPainter(*open);
    } else {
        QPainter dc(&m_BackBuffer);
        ResetPainter(dc);
        RenderScene(dc, w, h);
    }
    update(client);
}

void CLumoraView::RenderScene(QPainter& dc, int w, int h)
{
    dc.fillRect(0, 0, w, h, kBackground);
    DrawGrid(dc);
    DrawMarkArea(dc);
    DrawGuideLines(dc, 0, true);

    CLumoraDoc* doc = GetDocument();
    if (doc) {
        dc.save();
        QPen pen;
        SetDrawInfo(&dc, VX_DrawMode::Normal, pen, kDrawInfoColour);
        // The drawn area is gathered anew: each object drawn below adds its projected box to it.
        m_Zoom.ResetInvalidateRect();
        QPen unmade = pen;
        // NoPen marks a slot whose pen has not been made yet; DrawVisibleEntity fills it in on
        // first use.
        unmade.setStyle(Qt::NoPen);
        std::vector<QPen> pens(VX_LayerManager::PenCount + 1, unmade); // the last: numbers out of range
        pens.back() = pen;
        // Usable with the pen chosen above: its colour is then set per object.
        VX_LineRaster raster(&dc);
        // The last value is the world length of one pixel, for example 0.05 at a scale of 20.
        ObjectPass pass{dc, pens, &doc->GetLayerManager(), raster.IsUsable() ? &raster : nullptr,
                        1.0 / m_Zoom.GetScaleExact()};
        DrawIndexedEntities(*doc, pass);
        dc.restore();
    }

    if (VX_Action* tool = RoutedTool()) {
        dc.save();
        // With a black pen this operation inverts the pixel, so drawing the same mark twice
        // restores it: 00FF00 becomes FF00FF and then 00FF00 again.
        dc.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
        dc.setPen(CosmeticPen(Qt::black));
        doc->DrawSelectionMarks(&dc, &m_Zoom, VX_DrawMode::Current);
        dc.restore();
        // A fresh buffer holds none of the tool's XOR marks: it forgets them and draws anew.
        tool->ResetFeedback();
        tool->Draw(&dc, VX_DrawMode::Normal);
        ResetPainter(dc);
    }

    // The rulers follow the objects so that their bands cover whatever runs beneath them, and the
    // cursor marks follow the rulers, which would otherwise paint them out.
    DrawRulers(dc);
    DrawCrossHair(&dc);
    DrawNoBoardNotice(dc);
}

void CLumoraView::DrawNoBoardNotice(QPainter& dc)
{
    if (GetApp().m_boardConnected)
        return;
    const QString text =
        GetApp().m_boardMessage.isEmpty() ? GetLanguageText(IDS_NO_BOARD) : GetApp().m_boardMessage;
    dc.save();
    ResetPainter(dc);
    const QFontMetrics fm(dc.font());
    // drawText takes the baseline, so adding the ascent puts the top of the text 20 pixels above
    // the lower edge.
    dc.drawText(30, ClientRect().height() - 20 + fm.ascent(), text);
    dc.restore();
}

void CLumoraView::DrawIndexedEntities(CLumoraDoc& doc, ObjectPass& pass)
{
    // The document's box index of the view's plane gives what is visible, in drawing order.
    VX_Rect visible = m_Zoom.GetVisibleRect();
    // One pixel more on each side keeps objects whose box ends just outside the view but whose
    // line still touches its edge.
    visible.Inflate(pass.pixel);
    const VX_BoxIndex& index = doc.GetBoxIndex(m_Zoom.GetViewMode());
    const std::vector<const VX_Entity*>& entities = doc.GetIndexedEntities();
    index.Query(visible, m_VisibleRanks);
    for (const std::uint32_t rank : m_VisibleRanks) {
        // The rank is a position shared by the entity list and the box index, so both must belong
        // to the same state of the document.
        DrawVisibleEntity(*entities[rank], index.BoxOf(rank), pass);
    }
}

// Tries the line raster first for an object without array copies, then falls back to the painter
// with a shared pen. Arrays always take the painter route.
void CLumoraView::DrawVisibleEntity(const VX_Entity& e, const VX_Rect& projected, ObjectPass& pass)
{
    // Both sides must be under a pixel. At 0.05 per pixel a box of 0.04 by 0.04 becomes a dot,
    // while one of 0.04 by 10 is still drawn as a line. A small object counts as single without
    // its array being asked for.
    const bool small = projected.Width() < pass.pixel && projected.Height() < pass.pixel;
    int columns = 1, rows = 1;
    if (!small) {
        double dx = 0.0, dy = 0.0;
        e.GetArrayInfo(columns, rows, dx, dy);
    }
    const bool single = columns <= 1 && rows <= 1;
    if (pass.raster && single) {
        pass.raster->SetColour(pass.layers->GetLayerColor(e.GetLayerID()));
        if (small) {
            // Smaller than a pixel: its path would only cost time.
            m_Zoom.AddInvalidateRect(projected);
            pass.raster->NearestPoint(m_Zoom.WPtoLPF(projected.Center()));
            return;
        }
        // A false result means the raster did not take this object, and it goes on to the painter
        // below.
        if (e.DrawInRaster(*pass.raster, m_Zoom, pass.layers)) {
            m_Zoom.AddInvalidateRect(projected);
            return;
        }
    }
    // lastPen follows the painter alone. Objects drawn by the raster do not change it, so the
    // painter's pen stays valid across them.
    if (e.GetLayerID() != pass.lastPen) {
        // Interleaved pens are common: each pen is made once per rendering, then shared.
        pass.lastPen = e.GetLayerID();
        const bool listed = pass.lastPen >= 0 && pass.lastPen < VX_LayerManager::PenCount;
        QPen& pen = pass.pens[listed ? static_cast<std::size_t>(pass.lastPen) : pass.pens.size() - 1];
        if (pen.style() == Qt::NoPen) {
            pen.setStyle(Qt::SolidLine);
            pen.setColor(QColor::fromRgb(pass.layers->GetLayerColor(pass.lastPen)));
        }
        // All numbers out of range share the last slot, so its colour is set at each change of
        // pen; a listed slot keeps the colour from its first use.
        if (!listed)
            pen.setColor(QColor::fromRgb(pass.layers->GetLayerColor(pass.lastPen)));
        pass.dc.setPen(pen);
    }
    if (small) {
        m_Zoom.AddInvalidateRect(projected);
        pass.dc.drawPoint(m_Zoom.WPtoLPF(projected.Center()));
        return;
    }
    if (single) {
        // The box was checked by the caller: draw at once rather than check it again.
        m_Zoom.AddInvalidateRect(projected);
        e.DrawDirect(&pass.dc, m_Zoom, pass.layers, VX_DrawMode::Current);
    } else {
        e.DrawByCheck(&pass.dc, m_Zoom, pass.layers, VX_DrawMode::Current);
    }
}

void CLumoraView::DrawGrid(QPainter& dc)
{
    if (!m_bShowGrid)
        return;
    double gx = 0.0, gy = 0.0;
    Hostcfg::GetGridSpace(&gx, &gy);
    // Written as negated comparisons so that NaN is refused too. The loops below need a finite,
    // positive step to end.
    if (!(gx >= 0.1) || !(gy >= 0.1) || !std::isfinite(gx) || !std::isfinite(gy))
        return;
    const VX_Rect v = LPtoWPRect(ClientRect());
    // A visible width of 2000 with a spacing of 1 is widened four times, to 5.0625, which gives
    // about 395 lines.
    const double width = v.Width();
    // About 500 lines across at most; the width for both keeps equal spacings equal.
    while (width / gx > 500)
        gx *= 1.5;
    while (width / gy > 500)
        gy *= 1.5;
    dc.save();
    dc.setCompositionMode(QPainter::CompositionMode_SourceOver);
    dc.setPen(CosmeticPen(kGridColour));
    auto vertical = [&](double x) {
        dc.drawLine(m_Zoom.WPtoLPF(VX_Point(x, v.ymin)), m_Zoom.WPtoLPF(VX_Point(x, v.ymax)));
    };
    auto horizontal = [&](double y) {
        dc.drawLine(m_Zoom.WPtoLPF(VX_Point(v.xmin, y)), m_Zoom.WPtoLPF(VX_Point(v.xmax, y)));
    };
    // Anchored at the world origin; stepping by index keeps far-off lines exact.
    const long long x0 = static_cast<long long>(std::max(0.0, std::ceil(v.xmin / gx)));
    for (long long i = x0; i * gx < v.xmax; ++i)
        vertical(i * gx);
    // For a view wholly right of the origin the start is -1, which already fails the test, so
    // nothing is drawn.
    for (long long i = std::min(-1LL, static_cast<long long>(std::floor(v.xmax / gx))); i * gx > v.xmin; --i)
        vertical(i * gx);
    const long long y0 = static_cast<long long>(std::max(0.0, std::ceil(v.ymin / gy)));
    for (long long i = y0; i * gy < v.ymax; ++i)
        horizontal(i * gy);
    for (long long i = std::min(-1LL, static_cast<long long>(std::floor(v.ymax / gy))); i * gy > v.ymin; --i)
        horizontal(i * gy);
    dc.restore();
}

namespace {

void DrawLayout(QPainter& dc, const CVXZoom& zoom, const MarkAreaLayout& l)
{
    const QRect r = zoom.WPtoLP(l.area);
    // QRect::right() and bottom() lie one pixel short of left plus width and top plus height, so
    // the far edges are computed here.
    const int left = r.left(), top = r.top(), right = r.left() + r.width(), bottom = r.top() + r.height();
    dc.save();
    dc.setCompositionMode(QPainter::CompositionMode_SourceOver);
    dc.fillRect(QRect(QPoint(left + 3, bottom), QPoint(right + 3, bottom + 3)), kShadowColour);
    dc.fillRect(QRect(QPoint(right, top + 3), QPoint(right + 3, bottom + 3)), kShadowColour);
    dc.setPen(CosmeticPen(Qt::black));
    dc.setBrush(Qt::NoBrush);
    dc.drawRect(QRect(QPoint(left, top), QPoint(right, bottom)));
    dc.setPen(CosmeticPen(Qt::black, Qt::DotLine));
    for (double x : l.xLines)
        dc.drawLine(zoom.WPtoLPF(VX_Point(x, l.area.ymin)), zoom.WPtoLPF(VX_Point(x, l.area.ymax)));
    for (double y : l.yLines)
        dc.drawLine(zoom.WPtoLPF(VX_Point(l.area.xmin, y)), zoom.WPtoLPF(VX_Point(l.area.xmax, y)));
    dc.restore();
}

} // namespace

// Also records the area in m_MarkAreaRect; when the layout is not drawable, the earlier values
// stay.
void CLumoraView::DrawMarkArea(QPainter& dc)
{
    const MarkAreaLayout l = MarkAreaLayout::Current();
    if (!l.drawable)
        return;
    m_MarkAreaRect.xmin = l.area.xmin;
    m_MarkAreaRect.xmax = l.area.xmax;
    m_MarkAreaRect.ymin = l.area.ymin;
    m_MarkAreaRect.ymax = l.area.ymax;
    DrawLayout(dc, m_Zoom, l);
}

// The display switch counts in XOR mode only; a call in copy mode draws the lines even when they
// are switched off. The from argument is the pixel at which both vertical and horizontal lines
// begin.
void CLumoraView::DrawGuideLines(QPainter& dc, int from, bool xorMode)
{
    CLumoraDoc* doc = GetDocument();
    if (!doc || (xorMode && !m_bShowGuideLines))
        return;
    const QRect c = ClientRect();
    dc.save();
    // On the white background the XOR form still shows the pen's red: FF0000 against FFFFFF gives
    // 00FFFF, and its inverse is FF0000.
    dc.setCompositionMode(xorMode ? QPainter::RasterOp_NotSourceXorDestination
                                  : QPainter::CompositionMode_SourceOver);
    dc.setPen(CosmeticPen(kGuideColour, Qt::DotLine));
    for (const auto& g : doc->GetGuideLines()) {
        if (!g)
            continue;
        const QPoint a = WPtoLP(g->p1), b = WPtoLP(g->p2);
        // The direction is judged in pixels: ends in the same column make a vertical line,
        // anything else runs across the client.
        if (a.x() == b.x())
            dc.drawLine(a.x(), from, a.x(), c.height());
        else
            dc.drawLine(from, a.y(), c.width(), b.y());
    }
    dc.restore();
}

void CLumoraView::DrawRulers(QPainter& dc)
{
    if (!m_bShowRuler)
        return;
    const QRect c = ClientRect();
    const int l = 0, t = 0, r = c.width(), b = c.height();
    const VX_Rect v = LPtoWPRect(c);
    dc.save();
    dc.setCompositionMode(QPainter::CompositionMode_SourceOver);
    dc.setPen(CosmeticPen(Qt::black));
    dc.setBrush(kBandColour);
    dc.drawRect(QRect(QPoint(l + 18, t), QPoint(r - 1, t + 19)));
    // The fill wipes the upper part of the outline just drawn and leaves the line on the side of
    // the drawing.
    dc.fillRect(QRect(QPoint(l, t), QPoint(r - 1, t + 17)), kBandColour);
    dc.drawRect(QRect(QPoint(l, t + 18), QPoint(l + 19, b - 1)));
    dc.fillRect(QRect(QPoint(l, t), QPoint(l + 17, b - 1)), kBandColour);
    dc.setBrush(Qt::NoBrush);

    const bool inch = GetUnit() != UNIT_MM;
    const RulerStep step = RulerStep::For(m_Zoom.GetScale(), inch);
    // Ticks stand at multiples of n, longer ones at 5n, and the longest, with a label, at 10n.
    // With n = 2, index 4 is short, 10 is medium and 20 is labelled. An index times step.e is the
    // position in world units.
    const long long n = step.n, n5 = 5LL * step.n, n10 = 10LL * step.n;
    auto label = [inch](double mm) { return QString::asprintf("%.3f", inch ? MmToOthers(mm) : mm); };
    dc.setFont(RulerFont());
    const int ascent = QFontMetrics(dc.font()).ascent();
    // Only multiples of n draw anything, so the walk steps over the rest.
    auto firstMultiple = [](long long from, long long k) {
        // Integer division truncates towards zero. With k = 5, 7 gives 5 and is raised to 10,
        // while -7 gives -5, which is already inside the range.
        long long q = from / k * k;
        return q < from ? q + k : q;
    };

    const long long xi0 = static_cast<long long>(std::trunc(step.m * v.xmin));
    const long long xi1 = static_cast<long long>(std::trunc(step.m * v.xmax)) - 1;
    for (long long i = firstMultiple(xi0, n); i <= xi1; i += n) {
        const double x = i * step.e;
        const QPoint p = WPtoLP(VX_Point(x, v.ymax));
        if (i % n10 == 0) {
            dc.drawLine(p.x(), p.y() + 18, p.x(), p.y() + 7);
            const QString text = label(x);
            // The label is centred by taking 6 pixels per character: "12.000" has six, so it
            // starts 15 pixels left of the tick.
            dc.drawText(p.x() - 3 * (static_cast<int>(text.size()) - 1), p.y() - 1 + ascent, text);
        } else if (i % n5 == 0) {
            dc.drawLine(p.x(), p.y() + 18, p.x(), p.y() + 10);
        } else {
            dc.drawLine(p.x(), p.y() + 18, p.x(), p.y() + 13);
        }
    }

    const long long yi0 = static_cast<long long>(std::trunc(step.m * v.ymin));
    const long long yi1 = static_cast<long long>(std::trunc(step.m * v.ymax)) - 1;
    for (long long i = firstMultiple(yi0, n); i <= yi1; i += n) {
        const double y = i * step.e;
        const QPoint p = WPtoLP(VX_Point(v.xmin, y));
        if (i % n10 == 0) {
            dc.drawLine(p.x() + 18, p.y(), p.x() + 7, p.y());
            const QString text = label(y);
            // Reading upwards, as a text turned by 90 degrees.
            dc.save();
            // After the turn the text runs up the screen, so its start is moved down by half its
            // length: 12 pixels for the five characters of "5.000".
            dc.translate(p.x() - 1, p.y() + 3 * (static_cast<int>(text.size()) - 1));
            dc.rotate(-90);
            dc.drawText(0, ascent, text);
            dc.restore();
        } else if (i % n5 == 0) {
            dc.drawLine(p.x() + 18, p.y(), p.x() + 10, p.y());
        } else {
            dc.drawLine(p.x() + 18, p.y(), p.x() + 13, p.y());
        }
    }
    // The corner is cleared last because ticks and labels of both rulers can run into it.
    dc.fillRect(QRect(QPoint(l, t), QPoint(l + 19, t + 19)), kBandColour);
    dc.restore();
}

// The marks are XOR drawing, so the same call also removes them, provided m_PointerPoint and the
// zoom have not changed in between and the rulers were not repainted.
void CLumoraView::DrawCrossHair(QPainter* dc)
{
    if (!dc || !m_bShowRuler)
        return;
    const QPoint p = WPtoLP(m_PointerPoint);
    // A pointer over either ruler band gets neither mark, so both calls of a draw and erase pair
    // skip it alike.
    if (p.x() < 17 || p.y() < 17)
        return;
    dc->save();
    dc->setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
    dc->setRenderHint(QPainter::Antialiasing, false);
    dc->setPen(CosmeticPen(Qt::black, Qt::DotLine));
    dc->drawLine(p.x(), 0, p.x(), 17);
    dc->drawLine(0, p.y(), 17, p.y());
    dc->restore();
}
