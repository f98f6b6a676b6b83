/*
 * Connects the view's commands, scroll bars and size changes to the 2-D zoom or the 3-D camera,
 * and paints the result. In 2-D the picture lives in m_BackBuffer: OnUpdate either asks for a
 * redraw or adds one piece to the buffer, and OnDraw only copies it to the screen. In 3-D the
 * renderer's frame image takes its place, and OnDraw renders it first when it is stale or missing.
 * m_b3DMode chooses between the two paths.
 */
#include "LumoraView.h"

#include "MarkAreaLayout.h"

#include <document/LumoraDoc.h>
#include <document/VX_Action.h>
#include <engine/MarkEngine.h>
#include <frame/AppServices.h>
#include <frame/Globals.h>
#include <frame/MainFrame.h>
#include <resources/PanelIds.h>
#include <resources/Resource.h>
#include <tools/ToolRequest.h>

#include <FrameworkIds.h>
#include <Hostcfg.h>
#include <LanguageText.h>
#include <MessageBox.h>

#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTimer>

namespace {

// Scroll-bar units are 1/10000 pixel over a fixed range.
constexpr int kScrollRange = 100000000;

} // namespace

CLumoraView::CLumoraView()
{
    setMinimumSize(200, 150);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // The back buffer covers every pixel: no erasing, so painting does not flicker.
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    // Creates the scroll bars, which resizeEvent and OnSize use without a null check, so it has to
    // run before the first resize.
    OnCreate();
    OnCommand(ID_FILE_PRINT, [this] { OnFilePrint(); });
    OnCommand(ID_FILE_PRINT_PREVIEW, [this] { OnFilePrintPreview(); });
    RegisterToolCommands();
    RegisterNodeCommands();
    RegisterEditCommands();
    RegisterMachineCommands();
    RegisterNavigationCommands();
    RegisterImportCommands();
    Register3DCommands();
    OnCommand(ID_RUN_PREVIEW, [] { GetMarkEngine()->TogglePreview(); });
    OnCommand(ID_RUN_MARK, [] { GetMarkEngine()->Mark(); });
    // OnUpdatePreviewMark: Preview and Mark only with a board that can take them.
    for (unsigned id : {ID_RUN_PREVIEW, ID_RUN_MARK})
        OnUpdateCommand(id, [](CCmdUI& ui) { ui.Enable(GetApp().m_boardConnected != 0); });
    // Arrange > Transform: the frame's modeless dialog, for an editable selection.
    OnCommand(ID_ARRANGE_TRANSFORM, [] {
        if (auto* main = dynamic_cast<CMainFrame*>(GetApp().GetMainWnd()))
            main->ShowTransformDlg();
    });
    OnUpdateCommand(ID_ARRANGE_TRANSFORM, [this](CCmdUI& ui) {
        CLumoraDoc* doc = GetDocument();
        ui.Enable(doc && GetApp().m_userLevel != 0 && doc->GetSelectedCount() != 0);
    });
    // The pen bar's buttons: usable with a document, never at user level 0.
    for (unsigned id = IDC_PEN_BUTTON_0; id <= IDC_PEN_BUTTON_7; ++id)
        OnUpdateCommand(id, [this](CCmdUI& ui) { ui.Enable(GetDocument() && GetApp().m_userLevel != 0); });
}

CLumoraView::~CLumoraView() = default;

CLumoraDoc* CLumoraView::GetDocument() const
{
    // Null without a document or with one of another class, so callers test the result.
    return dynamic_cast<CLumoraDoc*>(CView::GetDocument());
}

void CLumoraView::OnCreate()
{
    m_bShowRuler = Hostcfg::GetRulerState();
    m_bShowGrid = Hostcfg::GetGridState();
    m_bShowGuideLines = Hostcfg::GetAssState();
    m_bSnapGrid = Hostcfg::GetGridSnapState();
    m_bSnapGuideLines = Hostcfg::GetAssSnapState();
    m_bSnapObjects = Hostcfg::GetObjectSnapState();

    m_hBar = new QScrollBar(Qt::Horizontal, this); // child: owned by the widget
    m_vBar = new QScrollBar(Qt::Vertical, this);
    for (QScrollBar* bar : {m_hBar, m_vBar}) {
        // At 10000 units to the pixel the range reaches 10000 pixels to either side of 0.
        bar->setRange(-kScrollRange, kScrollRange);
        bar->setValue(0);
        bar->setCursor(Qt::ArrowCursor);
        const bool horizontal = bar == m_hBar;
        // This signal reports user actions only; setValue from code does not raise it, so moving
        // the bars to follow the zoom does not come back here as a scroll.
        connect(bar, &QAbstractSlider::actionTriggered, this, [this, bar, horizontal](int action) {
            int code = -1;
            switch (action) {
            // Both bars share these codes: on the vertical bar LineLeft is a line up and PageRight
            // a page down.
            case QAbstractSlider::SliderSingleStepSub:
                code = CVXZoom::LineLeft;
                break;
            case QAbstractSlider::SliderSingleStepAdd:
                code = CVXZoom::LineRight;
                break;
            case QAbstractSlider::SliderPageStepSub:
                code = CVXZoom::PageLeft;
                break;
            case QAbstractSlider::SliderPageStepAdd:
                code = CVXZoom::PageRight;
                break;
            case QAbstractSlider::SliderToMinimum:
                code = CVXZoom::Left;
                break;
            case QAbstractSlider::SliderToMaximum:
                code = CVXZoom::Right;
                break;
            case QAbstractSlider::SliderMove:
                code = CVXZoom::ThumbTrack;
                break;
            default:
                return;
            }
            // When the signal arrives the slider position has already moved but value() has not,
            // so value() would give the place before the action.
            const int track = bar->sliderPosition();
            if (horizontal)
                OnHScroll(code, track);
            else
                OnVScroll(code, track);
        });
    }
    // The Select tool is started by the tool work when it exists (view creation starts it).
}

QRect CLumoraView::ClientRect() const
{
    // Uses the bars' size hints and not their geometry, because resizeEvent places the bars from
    // this very rectangle. The clamp below keeps a widget smaller than its bars from giving a
    // negative size.
    const int w = width() - (m_vBar ? m_vBar->sizeHint().width() : 0);
    const int h = height() - (m_hBar ? m_hBar->sizeHint().height() : 0);
    return QRect(0, 0, std::max(0, w), std::max(0, h));
}

void CLumoraView::resizeEvent(QResizeEvent* event)
{
    CView::resizeEvent(event);
    const QRect c = ClientRect();
    m_hBar->setGeometry(0, c.height(), c.width(), height() - c.height());
    m_vBar->setGeometry(c.width(), 0, width() - c.width(), c.height());
    OnSize(c.width(), c.height());
}

void CLumoraView::OnSize(int cx, int cy)
{
    // Runs in both modes, and before ZoomToWorkArea fits the field, since that fit needs the new
    // client size.
    m_Zoom.Initlize(cx, cy);
    // The thumb keeps its smallest size once the user scrolled; before, a page is the client size.
    if (m_hBar->pageStep() != 0)
        m_hBar->setPageStep(std::min(kScrollRange, cx * 10000));
    // A client 600 pixels high gives a page of 6000000 units; from 10000 pixels on, the cap holds
    // it at kScrollRange.
    if (m_vBar->pageStep() != 0)
        m_vBar->setPageStep(std::min(kScrollRange, cy * 10000));
    if (m_b3DMode) {
        // A new size refits the camera; the next paint renders the frame.
        if (m_pOpengl) {
            m_pOpengl->GLResize(cx, cy);
            ZoomAll3D();
            m_3DFrameStale = true;
        }
        return;
    }
    // A 2-D resize returns to the whole work area, so a zoom or scroll position the user chose
    // does not survive it.
    ZoomToWorkArea();
}

void CLumoraView::ZoomToWorkArea()
{
    m_Zoom.ZoomToVX_Rect(MarkAreaLayout::Current().fit);
    RedrawView();
}

void CLumoraView::ShowZoomLimit(int result)
{
    // 1 means the largest zoom was reached and -1 the smallest; other results show nothing.
    if (result == 1)
        AfxMessageBox(GetLanguageText(IDS_ZOOM_LARGEST), MB_OK);
    else if (result == -1)
        AfxMessageBox(GetLanguageText(IDS_ZOOM_SMALLEST), MB_OK);
}

void CLumoraView::ShowZoomLimitLater(int result)
{
    if (result != 1 && result != -1)
        return;
    QPointer<CLumoraView> self(this);
    // The message box runs its own event loop. The zero timer lets the calling mouse handler
    // return first, and the result is captured by value because the caller's frame is gone by
    // then. With the view as context, the call is dropped if the view is destroyed in between.
    QTimer::singleShot(0, this, [self, result] {
        if (self)
            self->ShowZoomLimit(result);
    });
}

void CLumoraView::ZoomInAt(bool deferMessage)
{
    if (m_b3DMode)
        return;
    // The pointer is kept in world units, so it is converted with the zoom still in force before
    // the step changes it. The last argument is 0 for a step in and 1 for a step out.
    const int result = m_Zoom.ZoomOnPoint(WPtoLP(m_PointerPoint), 0);
    // Redrawn before any message, so the box opens over the view as it now stands.
    RedrawView();
    deferMessage ? ShowZoomLimitLater(result) : ShowZoomLimit(result);
}

void CLumoraView::ZoomOutAt(bool deferMessage)
{
    if (m_b3DMode)
        return;
    const int result = m_Zoom.ZoomOnPoint(WPtoLP(m_PointerPoint), 1);
    RedrawView();
    deferMessage ? ShowZoomLimitLater(result) : ShowZoomLimit(result);
}

void CLumoraView::OnUpdate(CView* /*sender*/, long hint, const void* hintData)
{
    // The hint also fixes the type behind hintData: a VX_Rect in world units for the change hints,
    // a VX_Entity for the drawing tools. The casts are unchecked, so a sender must pass the type
    // that belongs to its hint.
    switch (hint) {
    case HINT_DOCUMENT_CHANGED:
    case ToolId::NodeEdit:
    case ToolId::Move:
    case ToolId::Scale:
    case ToolId::Rotate:
    case ToolId::Lean:
        if (m_b3DMode) {
            Render3D();
            return;
        }
        RedrawView(hintData ? WPtoLPRect(*static_cast<const VX_Rect*>(hintData)) : QRect(), false);
        return;
    case ToolId::AddGuideLine:
    case ToolId::DragGuideLine:
        // Draws straight into the existing buffer, without rendering the objects again.
        if (QPainter* dc = BeginBuffer()) {
            DrawGuideLines(*dc, 17, false);
            EndBuffer();
        }
        return;
    case ToolId::DrawDot:
    case ToolId::DrawRectangle:
    case ToolId::DrawEllipse:
    case ToolId::DrawArc:
    case ToolId::DrawPolyline:
    case ToolId::DrawPolygon:
    case ToolId::DrawCurve:
    case 34: // no tool has this id; its hint draws the new object as the others do
    case ToolId::DrawText:
    case ToolId::DrawBarcode: {
        const auto* entity = static_cast<const VX_Entity*>(hintData);
        CLumoraDoc* doc = GetDocument();
        if (!entity || m_b3DMode)
            return;
        // The new object goes on top of what the buffer already holds. That suits an addition
        // only; a moved or altered object needs the redraw of the first group, or its old picture
        // would stay.
        if (QPainter* dc = BeginBuffer()) {
            entity->DrawByCheck(dc, m_Zoom, doc ? &doc->GetLayerManager() : nullptr, 0);
            EndBuffer();
        }
        return;
    }
    default:
        return; // the initial update (0) and every other hint
    }
}

void CLumoraView::OnDraw(QPainter& painter)
{
    if (m_b3DMode) {
        if (m_pOpengl && (m_3DFrameStale || m_pOpengl->FrameImage().isNull()))
            RenderFrame3D();
        // Without a renderer the reference holds an empty temporary, which lives to the end of the
        // block and leads to the white fill. A real frame is scaled to the client rectangle, while
        // the 2-D buffer below is copied at its own size.
        const QImage& frame = m_pOpengl ? m_pOpengl->FrameImage() : QImage();
        if (frame.isNull())
            painter.fillRect(ClientRect(), Qt::white);
        else
            painter.drawImage(QRectF(ClientRect()), frame);
        return;
    }
    // Qt does not clear this widget before painting, so without the white fill old pixels would
    // remain until a buffer exists.
    if (m_BackBuffer.isNull())
        painter.fillRect(ClientRect(), Qt::white);
    else
        painter.drawImage(0, 0, m_BackBuffer);
}
