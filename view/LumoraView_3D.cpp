// The view's 3-D mode: the toggle, one frame of the scene (axes, work piece, the wrapped preview,
// the field's grid), the camera fit and standard views, the input forwarded to the renderer,
// highlighting surfaces by Ctrl-click, Tab and Escape; attach, and the rule that turns commands
// off in 3-D mode.
#include "LumoraView.h"

#include "Grid3D.h"
#include "ViewInput.h"

#include <document/LumoraDoc.h>
#include <frame/AppServices.h>
#include <frame/MainFrame.h>
#include <resources/FrameIds.h>
#include <resources/Resource.h>

#include <CmdUI.h>
#include <Hostcfg.h>
#include <LanguageText.h>
#include <Lenscal.h>
#include <MDIFrameWnd.h>
#include <MessageBox.h>
#include <Part.h>
#include <RendererFactory.h>
#include <VX_ContainerEntity.h>
#include <VX_FillData.h>
#include <VX_LayerManager.h>

#include <array>
#include <cmath>

namespace {

/// The field side used when the settings give none.
constexpr double kEmptyFieldSide = 100.0;

// Red goes into the low byte, green into the second and blue into the third, the reverse of QRgb's
// byte order, and alpha is dropped. Red 255, green 128, blue 0 gives 255 + 128 * 256 = 0x000080FF.
std::uint32_t WindowsColour(QRgb rgb)
{
    return static_cast<std::uint32_t>(qRed(rgb)) | static_cast<std::uint32_t>(qGreen(rgb)) << 8 |
           static_cast<std::uint32_t>(qBlue(rgb)) << 16;
}

void DrawPaths(VX_Opengl& gl, const VX_PolylineList& paths)
{
    // A path of one point or none has no segment to draw and is skipped.
    for (const VX_Polyline& p : paths)
        if (p.GetSize() > 1)
            gl.DrawPolyline(p.Points(), false);
}

} // namespace

void CLumoraView::Register3DCommands()
{
    Register3DShapeCommands();
    OnCommand(ID_VIEW_ATTACH_3D, [this] { OnAttach3DObjects(); });
    OnUpdateCommand(ID_VIEW_ATTACH_3D, [this](CCmdUI& ui) {
        // With no surface there is nothing to attach to: off rather than doing nothing.
        OnUpdateDisableIn3D(ui, [this](CCmdUI& u) {
            CLumoraDoc* doc = GetDocument();
            u.Enable(doc && GetApp().m_userLevel != 0 && doc->GetSelectedCount() != 0 &&
                     !doc->GetPart().IsEmpty());
        });
    });
    // Sculpt keeps the main frame's rule (it shows the frame's window) outside 3-D mode.
    OnUpdateCommand(ID_ARRANGE_SCULPT, [this](CCmdUI& ui) {
        OnUpdateDisableIn3D(ui, [](CCmdUI& u) {
            if (CMDIFrameWnd* frame = GetApp().GetMainWnd())
                frame->OnUpdateCmdMsg(u);
        });
    });
    OnCommand(ID_VIEW_3D, [this] { OnView3D(); });
    // OnUpdateView3D
    OnUpdateCommand(ID_VIEW_3D, [this](CCmdUI& ui) { ui.SetCheck(m_b3DMode != 0); });
    const std::pair<unsigned, int> views[] = {
        {ID_3D_VIEW_FRONT, GCamera::Front}, {ID_3D_VIEW_REAR, GCamera::Rear},
        {ID_3D_VIEW_LEFT, GCamera::Left},   {ID_3D_VIEW_RIGHT, GCamera::Right},
        {ID_3D_VIEW_TOP, GCamera::Top},     {ID_3D_VIEW_BOTTOM, GCamera::Bottom},
    };
    // The handler captures the view type by value, since it runs long after this local table is
    // gone.
    for (const auto& [id, type] : views)
        OnCommand(id, [this, type] { SetView3D(type); });
    // Zoom All does nothing and stays enabled: the fit is made on entry and after each resize.
    OnCommand(ID_3D_ZOOM_ALL, [] {});
    OnCommand(ID_3D_REBUILD_PREVIEW, [this] { OnRebuild3DPreview(); });
}

void CLumoraView::OnUpdateDisableIn3D(CCmdUI& ui, const std::function<void(CCmdUI&)>& fallback)
{
    // The check mark is cleared along with the enable state, and the fallback isn't consulted, so
    // its rule can't switch the command back on in 3-D mode.
    if (m_b3DMode) {
        ui.Enable(false);
        ui.SetCheck(false);
        return;
    }
    fallback(ui);
}

void CLumoraView::OnAttach3DObjects()
{
    // The mode is tested here as well as in the enable rule, so a direct call in 3-D mode attaches
    // nothing either.
    if (CLumoraDoc* doc = GetDocument(); doc && !m_b3DMode)
        doc->Attach3DObjects();
}

void CLumoraView::Show3DBar() const
{
    // The cast gives null both without a main window and for one of another class, and the bar is
    // then left alone.
    if (auto* main = dynamic_cast<CMainFrame*>(GetApp().GetMainWnd()))
        main->ShowFloatingBar(ID_BAR_3D_DISPLAY, m_b3DMode != 0);
}

void CLumoraView::EnsureRenderer()
{
    if (m_rendererTried)
        return;
    // Set before the attempt, so a failed creation is neither repeated nor reported again on later
    // entries into 3-D mode.
    m_rendererTried = true;
    QString whyNot;
    m_pOpengl = CreateRenderer(whyNot);
    if (!m_pOpengl)
        AfxMessageBox(GetLanguageText(IDS_NO_OPENGL).arg(whyNot), MB_OK | MB_ICONWARNING);
}

void CLumoraView::OnView3D()
{
    // The flag changes first because Show3DBar reads it to decide between showing and hiding the
    // bar.
    m_b3DMode = m_b3DMode ? 0 : 1;
    Show3DBar();
    if (m_b3DMode) {
        EnsureRenderer();
        if (m_pOpengl) {
            const QRect c = ClientRect();
            m_pOpengl->GLResize(c.width(), c.height());
            ZoomAll3D();
            // This already renders a frame, still with the preview as it was; the Render3D further
            // down shows the rebuilt one.
            SetView3D(GCamera::Top);
        }
        // The preview is rebuilt even without a renderer, because it belongs to the document.
        if (CLumoraDoc* doc = GetDocument())
            doc->Rebuild3DPreview();
        Render3D();
        update(); // without a renderer the window still changes to the empty 3-D picture
        return;
    }
    // ZoomToWorkArea fits the 2-D view and renders the whole scene.
    ZoomToWorkArea();
}

void CLumoraView::RenderFrame3D()
{
    // Without a renderer the stale flag stays as it is, since no frame was made.
    if (!m_pOpengl)
        return;
    VX_Opengl& gl = *m_pOpengl;
    // All drawing of the frame lies between Ready and Finish. The helpers called here draw into
    // this open frame and must not begin or finish one of their own.
    gl.Ready();
    gl.DrawCoord();
    if (CLumoraDoc* doc = GetDocument()) {
        doc->GetPart().Draw(&gl);
        DrawEntities3D(&doc->Get3DPreviewList());
    }
    DrawGrid3D();
    gl.Finish();
    m_3DFrameStale = false;
}

void CLumoraView::Render3D()
{
    if (!m_pOpengl)
        return;
    RenderFrame3D();
    update();
}

void CLumoraView::Invalidate3D()
{
    if (!m_b3DMode)
        return;
    m_3DFrameStale = true;
    update();
}

void CLumoraView::DrawEntities3D(const VX_EntityList* list)
{
    // The pens of this view's own job: a view drawn while another job is active keeps its
    // colours.
    CLumoraDoc* doc = GetDocument();
    const VX_LayerManager* layers = doc ? &doc->GetLayerManager() : nullptr;
    if (!m_pOpengl || !list || list->empty() || !layers)
        return;
    VX_Opengl& gl = *m_pOpengl;
    // The colour in force on entry is put back at the end. This holds for nested groups too, and
    // it lets the grid, drawn after the preview, start from the colour it would have had without
    // any entities.
    const std::uint32_t colour = gl.GetColor();
    for (const VX_Entity* e : *list) {
        if (!e)
            continue;
        // A group draws no path of its own: its members are drawn by recursion, each in the colour
        // of its own pen, and an empty group returns at the list test above.
        if (e->GetType() == EntityType::Group) {
            if (const auto* group = dynamic_cast<const VX_ContainerEntity*>(e))
                DrawEntities3D(&group->GetEntityList());
            continue;
        }
        gl.SetColor(WindowsColour(layers->GetLayerColor(e->GetLayerID())));
        VX_PolylineList paths;
        e->GetEntityPath(paths);
        DrawPaths(gl, paths);
        // Fill slots 0 to 2 are drawn after the outline, in the same colour. A slot is passed over
        // when its properties can't be read or its fill mode is 0.
        for (int i = 0; i < 3; ++i) {
            FillData fill;
            if (!e->GetFillProperty(i, fill) || fill.m_fillMode == 0)
                continue;
            VX_PolylineList lines;
            e->GetFillPath(i, lines);
            DrawPaths(gl, lines);
        }
    }
    gl.SetColor(colour);
}

void CLumoraView::DrawGrid3D()
{
    if (!m_pOpengl || !m_bShowGrid)
        return;
    // The spacing is read for each frame, so a changed setting shows in the next one. The field
    // size comes from the last ZoomAll3D, which OnView3D calls before its first frame.
    double gx = 0.0, gy = 0.0;
    Hostcfg::GetGridSpace(&gx, &gy);
    DrawFieldGrid3D(*m_pOpengl, m_3DFieldWidth, m_3DFieldHeight, gx, gy);
}

void CLumoraView::ZoomAll3D()
{
    double w = 0.0, h = 0.0;
    int flag1 = 0, flag2 = 0, flag3 = 0;
    Lenscal::ReadSystemPara(&w, &h, &flag1, &flag2, &flag3);
    // A NaN fails the first comparison and an infinity the second test, so both fall back to the
    // default side, as do zero and negative sizes.
    m_3DFieldWidth = w > 0.0 && std::isfinite(w) ? w : kEmptyFieldSide;
    m_3DFieldHeight = h > 0.0 && std::isfinite(h) ? h : kEmptyFieldSide;
    // The field size is stored before this test, so the getters return valid sides even without a
    // renderer.
    if (!m_pOpengl)
        return;
    // Half of 1.25 is 0.625: a field 100 mm wide gives -62.5 to 62.5, a box 125 mm wide. It is
    // centred on the origin and flat at z 0.
    const double hw = 0.625 * m_3DFieldWidth, hh = 0.625 * m_3DFieldHeight;
    m_pOpengl->Camera().zoom_all(-hw, -hh, 0.0, hw, hh, 0.0);
}

void CLumoraView::SetView3D(int type)
{
    if (!m_pOpengl)
        return;
    m_pOpengl->Camera().set_view_type(type);
    Render3D();
}

void CLumoraView::OnRebuild3DPreview()
{
    CLumoraDoc* doc = GetDocument();
    if (!doc || doc->GetPart().IsEmpty())
        return;
    doc->Rebuild3DPreview();
    Render3D();
}

// --- input ---

namespace {

using ButtonCall = void (VX_Opengl::*)(unsigned, int, int);
// Member pointers for one button, so that press, release and double click share a single lookup
// and differ only in the field they call.
struct ButtonCalls
{
    ButtonCall down, up, dblClk;
};

/// The renderer's handlers of a button; null for another button.
const ButtonCalls* CallsOf(Qt::MouseButton button)
{
    static const ButtonCalls left{&VX_Opengl::OnLButtonDown, &VX_Opengl::OnLButtonUp,
                                  &VX_Opengl::OnLButtonDblClk};
    static const ButtonCalls right{&VX_Opengl::OnRButtonDown, &VX_Opengl::OnRButtonUp,
                                   &VX_Opengl::OnRButtonDblClk};
    static const ButtonCalls middle{&VX_Opengl::OnMButtonDown, &VX_Opengl::OnMButtonUp,
                                    &VX_Opengl::OnMButtonDblClk};
    switch (button) {
    case Qt::LeftButton:
        return &left;
    case Qt::RightButton:
        return &right;
    case Qt::MiddleButton:
        return &middle;
    default:
        return nullptr;
    }
}

} // namespace

void CLumoraView::On3DButtonDown(Qt::MouseButton button, unsigned flags, const QPoint& p)
{
    const ButtonCalls* calls = CallsOf(button);
    if (!m_pOpengl || !calls)
        return;
    // Ctrl with the left button is used up by picking, so the renderer doesn't see this press,
    // while On3DButtonUp still forwards the release.
    if (button == Qt::LeftButton && (flags & MK_CONTROL)) {
        Pick3D(p);
        return;
    }
    // A press keeps the pointer until its release (Qt's implicit grab): a drag leaving the
    // window still reaches the renderer.
    (m_pOpengl.get()->*calls->down)(flags, p.x(), p.y());
}

void CLumoraView::On3DButtonUp(Qt::MouseButton button, unsigned flags, const QPoint& p)
{
    const ButtonCalls* calls = CallsOf(button);
    if (!m_pOpengl || !calls)
        return;
    (m_pOpengl.get()->*calls->up)(flags, p.x(), p.y());
    // The release may have changed the picture; the renderer is asked, and without a need no frame
    // is spent.
    if (m_pOpengl->NeedRender())
        Render3D();
}

void CLumoraView::On3DButtonDblClk(Qt::MouseButton button, unsigned flags, const QPoint& p)
{
    if (const ButtonCalls* calls = CallsOf(button); m_pOpengl && calls)
        (m_pOpengl.get()->*calls->dblClk)(flags, p.x(), p.y());
}

void CLumoraView::On3DMouseMove(unsigned flags, const QPoint& p)
{
    // The outermost ring of pixels and everything beyond are ignored: in an 800 by 600 area x runs
    // from 1 to 798 and y from 1 to 598. During a drag outside, moves are dropped here but the
    // release is still forwarded.
    if (!m_pOpengl || !ClientRect().adjusted(1, 1, -1, -1).contains(p))
        return;
    m_pOpengl->OnMouseMove(flags, p.x(), p.y());
    if (m_pOpengl->NeedRender())
        Render3D();
    CPoint3D at;
    // When the pixel gives no point in space, the status pane keeps its previous text.
    if (m_pOpengl->ScreenToPoint(p.x(), p.y(), at))
        WM_SET_PANE_TEXT(1, QString::asprintf("X:%.4f,Y:%.4f,Z:%.4f", at.x, at.y, at.z));
}

void CLumoraView::On3DMouseWheel(unsigned flags, int delta, const QPoint& p)
{
    if (!m_pOpengl)
        return;
    m_pOpengl->OnMouseWheel(flags, delta, p.x(), p.y());
    if (m_pOpengl->NeedRender())
        Render3D();
}

void CLumoraView::Pick3D(const QPoint& p)
{
    CLumoraDoc* doc = GetDocument();
    if (!m_pOpengl || !doc || doc->GetPart().IsEmpty())
        return;
    CPart& part = doc->GetPart();
    // The surfaces are drawn once more in selection mode, and the hits that come back serve as
    // indexes into the part. Only the part is drawn here, so the preview and the grid can't be
    // picked.
    m_pOpengl->BeginSelection(p.x(), p.y());
    part.Draw(m_pOpengl.get());
    std::array<std::uint32_t, VX_Opengl::MaxHits> hits{};
    const int n = m_pOpengl->EndSelection(hits);
    // Each hit is toggled, not just one of them, so surfaces lying behind one another under the
    // point change together. An index without a surface is skipped.
    for (int k = 0; k < n; ++k)
        if (CEntity* e = part.GetEntity(static_cast<int>(hits[static_cast<std::size_t>(k)])))
            e->SetHighlight(!e->IsHighlight());
    if (n > 0)
        Render3D();
}

void CLumoraView::CycleHighlight3D(bool backwards)
{
    CLumoraDoc* doc = GetDocument();
    if (!doc)
        return;
    CPart& part = doc->GetPart();
    const int n = part.GetEntitySize();
    const int i = part.FirstHighlightedIndex();
    // An index equal to n means that nothing is highlighted. Only the first highlight moves;
    // others set by Ctrl-click stay lit.
    if (i < n)
        part.GetEntity(i)->SetHighlight(0);
    // The cycle has n + 1 places, the last being "none". With three surfaces, forwards from 2
    // gives 3 (none) and from 3 gives 0; backwards from 0 gives 3 and from 3 gives 6 % 4 = 2. With
    // no surfaces the divisor is 1 and the result is 0, which equals n, so nothing is touched.
    const int next = backwards ? (n + i) % (n + 1) : (i + 1) % (n + 1);
    if (next != n)
        part.GetEntity(next)->SetHighlight(1);
    Render3D();
}

void CLumoraView::ClearFirstHighlight3D()
{
    CLumoraDoc* doc = GetDocument();
    if (!doc)
        return;
    // One call clears one surface, so three highlighted surfaces take three presses.
    if (CEntity* e = doc->GetPart().FirstHighlighted()) {
        e->SetHighlight(0);
        Render3D();
    }
}

bool CLumoraView::focusNextPrevChild(bool next)
{
    if (m_b3DMode)
        return false; // the key press reaches keyPressEvent
    return CView::focusNextPrevChild(next);
}

void CLumoraView::showEvent(QShowEvent* event)
{
    CView::showEvent(event);
    // The bar belongs to the main frame but the mode to each view, so a view being shown sets the
    // bar to its own mode.
    Show3DBar();
}
