#pragma once
// CLumoraView: the editor view of a job. Owns the mapping between world millimetres and client
// pixels (CVXZoom), the display and snap switches, the pointer's world position, the scroll
// bars, the back buffer the scene is rendered into and the 2-D/3-D switch. In 2-D mode every
// mouse and key event goes to the document's current tool (VX_Action); in 3-D mode to the 3-D
// renderer (made on the first entry into 3-D mode; without OpenGL there is none, and 3-D mode
// then draws and forwards nothing but keeps its preview and commands).
//
// The scene is rendered only on document changes, zoom, scroll and resize (RedrawView); tools
// draw their XOR feedback into the same buffer between BeginBuffer and EndBuffer, and painting
// only blits the buffer. Split by concern: LumoraView.cpp (creation, hints, zoom, size),
// LumoraView_Coords.cpp (conversions, scrolling), LumoraView_Input.cpp (routing),
// LumoraView_Render.cpp (rendering), LumoraView_Print.cpp (printing), LumoraView_3D.cpp (the
// 3-D mode).
// Owned by its child frame. User-interface thread only.

#include <CVXZoom.h>
#include <VX_Entity.h>
#include <VX_Opengl.h>
#include <VX_Point.h>
#include <VX_Rect.h>
#include <View.h>

#include <QImage>
#include <QPen>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CLumoraDoc;
class QPainter;
struct DragRequest;
struct ToolRequest;
class VX_ActionEditNode;
class QPrinter;
class QScrollBar;
class VX_Action;
class VX_LayerManager;
class VX_LineRaster;

class CLumoraView : public CView
{
public:
    CLumoraView();
    ~CLumoraView() override;

    CLumoraDoc* GetDocument() const;

    // --- update hints ---
    void OnUpdate(CView* sender, long hint, const void* hintData) override;
    void OnDraw(QPainter& painter) override;

    // --- coordinates (client pixels <-> millimetres of the projection plane / of space) ---
    VX_Point LPtoWP(const QPoint& point) const { return m_Zoom.LPtoWP(point); }
    VX_Rect LPtoWPRect(const QRect& rect) const { return m_Zoom.LPtoWP(rect); }
    VX_Point LPtoWP_3D(const QPoint& point) const { return m_Zoom.LPtoWP_3D(point); }
    VX_Rect LPtoWPRect_3D(const QRect& rect) const { return m_Zoom.LPtoWP_3D(rect); }
    QPoint WPtoLP(const VX_Point& point) const { return m_Zoom.WPtoLP(point); }
    QRect WPtoLPRect(const VX_Rect& rect) const { return m_Zoom.WPtoLP(rect); }
    QPoint WPtoLP_3D(const VX_Point& point) const { return m_Zoom.WPtoLP_3D(point); }
    QRect WPtoLPRect_3D(const VX_Rect& rect) const { return m_Zoom.WPtoLP_3D(rect); }
    const CVXZoom& GetZoom() const { return m_Zoom; }
    CVXZoom& GetZoom() { return m_Zoom; }
    /// The drawing area: the widget without its scroll bars, at (0, 0).
    QRect ClientRect() const;

    // --- zoom ---
    /// One zoom step about the pointer point of the last mouse move; at a limit the limit's
    /// message, after the caller returns when `deferMessage` (a tool inside a mouse handler).
    /// Redraws in every case. Nothing in 3-D mode.
    void ZoomInAt(bool deferMessage = false);
    void ZoomOutAt(bool deferMessage = false);
    /// The message of a zoom result (1 largest range, -1 smallest) once control is back in
    /// the event loop; nothing for other results.
    void ShowZoomLimitLater(int result);
    /// Fits the marking area (normal, split or rotary) and re-renders; no limit message.
    void ZoomToWorkArea();

    // --- scrolling (CVXZoom::ScrollCode codes; the bars run in 1/10000 pixel) ---
    void OnHScroll(int code, int trackPosition = 0);
    void OnVScroll(int code, int trackPosition = 0);

    // --- rendering ---
    /// Renders the whole scene into a new back buffer and schedules the repaint. Neither
    /// argument limits the work.
    void RedrawView(const QRect& area = QRect(), bool flag = true);
    /// A painter on the back buffer for feedback drawing (copy mode, no antialiasing); null in
    /// 3-D mode or before the first rendering. Pairs nest: the painter lives until the
    /// outermost EndBuffer, which also schedules the repaint.
    QPainter* BeginBuffer();
    void EndBuffer();
    const QImage& GetBackBuffer() const { return m_BackBuffer; }
    /// The ruler cursor marks at the pointer point, in XOR (drawing twice erases them).
    void DrawCrossHair(QPainter* dc);

    // --- 3-D mode (LumoraView_3D.cpp) ---
    int Is3DMode() const { return m_b3DMode; }
    /// Sets the flag alone (no bar, no renderer, no rebuild): for tests of what reads it.
    void Set3DMode(int on) { m_b3DMode = on; }
    /// The 3-D toggle (32951): the flag, the display bar, and on entry the renderer (made the
    /// first time), its size, the camera fit, the top view, the preview rebuilt and a frame; on
    /// leaving the 2-D fit and rendering.
    void OnView3D();
    /// One frame of the 3-D scene into the renderer, then a repaint shows it; nothing without
    /// a renderer.
    void Render3D();
    /// In 3-D mode the next paint renders a new frame (several changes, one frame); nothing in
    /// 2-D mode.
    void Invalidate3D();
    /// A standard camera view (GCamera::ViewType), then a frame.
    void SetView3D(int type);
    /// Reads the marking field's size and fits the camera to 1.25 times it; no frame.
    void ZoomAll3D();
    /// The entities' outlines and fills in their pens' colours into the current frame; groups
    /// are entered.
    void DrawEntities3D(const VX_EntityList* list);
    /// The grid over the marking field with its labels and the field's frame, when the grid is
    /// shown, into the current frame.
    void DrawGrid3D();
    /// 32697: the preview wrapped anew and a frame, when the work piece has a surface.
    void OnRebuild3DPreview();
    /// The renderer, null before the first 3-D entry and without OpenGL.
    VX_Opengl* GetRenderer() const { return m_pOpengl.get(); }
    double Get3DFieldWidth() const { return m_3DFieldWidth; }
    double Get3DFieldHeight() const { return m_3DFieldHeight; }

    // --- display and snap switches ---
    int IsGridShown() const { return m_bShowGrid; }
    void SetGridShown(int on) { m_bShowGrid = on; }
    int IsGuideLinesShown() const { return m_bShowGuideLines; }
    void SetGuideLinesShown(int on) { m_bShowGuideLines = on; }
    int IsRulerShown() const { return m_bShowRuler; }
    void SetRulerShown(int on) { m_bShowRuler = on; }
    int IsSnapToGrid() const { return m_bSnapGrid; }
    void SetSnapToGrid(int on) { m_bSnapGrid = on; }
    int IsSnapToGuideLines() const { return m_bSnapGuideLines; }
    void SetSnapToGuideLines(int on) { m_bSnapGuideLines = on; }
    int IsSnapToObjects() const { return m_bSnapObjects; }
    void SetSnapToObjects(int on) { m_bSnapObjects = on; }
    const VX_Point& GetPointerPoint() const { return m_PointerPoint; }
    const VX_Rect& GetMarkAreaRect() const { return m_MarkAreaRect; }

    // --- input ---
    /// Ruler band under a client point: 1 the top band, 2 the left band, 0 none.
    int RulerBandAt(const QPoint& point) const;

    // --- tools (LumoraView_Tools.cpp) ---
    /// The tool factory. With replace every tool of the stack is ended and deleted first, so
    /// a tool chosen by command is the only one; without, the new tool is pushed over the
    /// current one (a full stack refuses it).
    void SetTool(const ToolRequest* request, bool replace);
    void SetTool(const DragRequest* request, bool replace);
    /// The node editor when it is the document's current tool, else null.
    VX_ActionEditNode* CurrentNodeEditor() const;
    /// Draw > Select, also at view creation.
    void OnDrawSelect();
    void OnDrawPoint();
    void OnDrawRectangle();
    void OnDrawEllipse();
    void OnDrawLine();
    void OnDrawCurve();
    void OnDrawPolygon();
    void OnDrawArc();
    void OnDrawText();
    void OnDrawBarcode();
    /// The Select tool starts with the view.
    void OnInitialUpdate() override;
    /// Settings > user levels: the dialog, then on OK the new level, the Select tool, the bars
    /// of the level and the selection's refresh.
    void OnSetUserLevel();

    // --- Edit and Arrange commands (commands/LumoraView_EditCommands.cpp) ---
    /// Edit > Delete; the object list's Delete key does the same.
    void OnEditDelete();
    void DeleteSelected() { OnEditDelete(); }

    // --- machine commands (commands/LumoraView_MachineCommands.cpp) ---
    /// Automation menu 32834-32839: the command's dialog, and on OK a new command object in the
    /// current pen, selected, one undo step. Also run by tool ids 37-42.
    void OnAutoCommand(unsigned commandId);
    /// Run > Laser on: the dialog filled from the profile.
    void OnLaserOn();
    /// The homing bar: the homing dialog of axis 1, 2 or 3.
    void OnHome(int axis);
    void OnHomeX();
    void OnHomeY();
    void OnHomeZ();
    /// Settings > automation I/O: on OK the engine reads the file again.
    void OnIOSetting();
    /// Settings > printer: the label-printer settings.
    void OnPrinterSettings();
    /// Settings windows: on OK the downloads they need (and the pen panel, the grid, the fit).
    void OnSetLaser();
    void OnSetMarkArea();
    void OnSetSystemPara();
    void OnSetStepMotor();
    /// Special windows of the stage (board connected); a confirmed mode window fits the view
    /// to the mode's work area.
    void OnTableAdjust();
    void OnSplitMark();
    void OnRotateMark();
    void OnDepthMark();
    /// Special > multi-file marking: the queue window.
    void OnMultiFileMark();

    // --- navigation and display commands (LumoraView_Navigate.cpp) ---
    void OnViewPan();
    void OnViewZoomIn();
    void OnViewZoomOut();
    /// Frames every object whose box is valid; nothing without one.
    void OnViewShowAll();
    /// The world rectangle to fit so that the job lies whole in the area the rulers leave.
    VX_Rect ShowAllRect(const VX_Rect& job) const;
    void OnViewGrid();
    void OnViewGuideLines();
    void OnViewSnapGrid();
    void OnViewSnapGuides();
    void OnViewSnapObjects();
    void OnViewRuler();
    /// The display unit: rulers relabelled without re-rendering the objects, and every open
    /// dialog that shows lengths shows them in the new unit.
    void OnUnitMm();
    void OnUnitInch();
    void OnViewPlaneXY();
    void OnViewPlaneXZ();
    void OnViewPlaneYZ();

    // --- printing ---
    /// Draws the job's objects at their size in millimetres, their box centred on `page`
    /// (device pixels, `dotsPerMm` of them to the millimetre). Lines are a tenth of a millimetre
    /// wide on the page; `onScreen` (the print preview) also keeps them at least a screen pixel
    /// wide however far the page is zoomed out.
    void PrintJob(QPainter& painter, const QRect& page, double dotsPerMm, bool onScreen = false) const;
    void PrintJob(QPainter& painter, QPrinter& printer, bool onScreen = false) const;
    void OnFilePrint();
    void OnFilePrintPreview();
    /// File > Import and File > Export (LumoraView_Import.cpp).
    void RegisterImportCommands();
    /// Attach and the commands that 3-D mode disables (LumoraView_3D.cpp).
    void Register3DCommands();
    void OnAttach3DObjects();
    /// Off in 3-D mode; otherwise the rule of the next target on the route, `fallback`.
    void OnUpdateDisableIn3D(CCmdUI& ui, const std::function<void(CCmdUI&)>& fallback);
    /// The shape and scene commands of the 3-D work piece (LumoraView_3DShapes.cpp).
    void Register3DShapeCommands();
    void OnAddCone();
    void OnAddCylinder();
    void OnAddInclinedPlane();
    void OnAddLadderPlane();
    void OnAddSphere();
    void OnMoveShapeToOrigin();
    void OnMoveShapeToZeroZ();
    void OnDeleteShape();
    void OnModifyShape();
    void OnShapeProperties();
    void OnSaveW3d();
    void OnOpenW3d();
    /// File > Import stl model and the 3-D bar's button.
    void OnImportStl();
    void OnFileImport();
    void OnFileExport();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    /// In 3-D mode Tab and Shift+Tab cycle the surfaces' highlight instead of moving focus.
    bool focusNextPrevChild(bool next) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void OnCreate();
    /// The Edit and Arrange commands and their enable rules in the view's command table.
    void RegisterEditCommands();
    /// The machine commands and their enable rules in the view's command table.
    void RegisterMachineCommands();
    void FitAfterModeWindow();
    /// A window of the stage (board connected), the hot keys away while it shows when asked,
    /// and the fit after a confirmed one when asked.
    void RunStageWindow(int (*showWindow)(), bool withoutHotKeys, bool fit);
    void OnEditCut();
    void OnEditCopy();
    void OnEditPaste();
    void OnEditSelectAll();
    void OnEditInvertSelection();
    void OnEditCenter();
    void OnCombine();
    void OnBreakApart();
    void OnGroup();
    void OnUngroup();
    void OnConvertToCurve();
    void OnLock();
    void OnUnlock();
    void OnUnlockAll();
    void OnArrangeAlign();
    void OnArrangeDistribute();
    void OnFitToPath();
    void OnDetach();
    void OnSelectByLayer();
    void OnOptimizeOrder();
    void OnDotEnergy();
    void OnConvertToDashed();
    void OnEditArray();
    void OnAutoConnect();
    /// Erases the selection marks, runs the operation and draws the new selection's marks.
    void WithMarksBracket(const std::function<void()>& operation);
    /// The Select tool replaces a current tool of another kind.
    void SelectToolFirst();
    /// The Draw commands and their enable rules in the view's command table.
    void RegisterToolCommands();
    /// The node-edit bar's commands (view/commands/LumoraView_NodeCommands.cpp).
    void RegisterNodeCommands();
    /// Draw > Node edit: the first selected object's editor, or the pick tool.
    void OnDrawNodeEdit();
    void RegisterNavigationCommands();
    /// The pan and zoom commands: end and pop the current tool, push the tool of `toolId`.
    void StartViewTool(int toolId);
    void SetUnitCommand(int unit);
    void SetPlane(int mode);
    /// Redraws only the rulers (the unit changed).
    void RedrawRulers();
    /// A Draw command's common steps: end the current tool, push `tool`, show the prompt.
    void StartDrawTool(std::unique_ptr<VX_Action> tool, unsigned prompt);
    /// Ends and deletes every tool of the document's stack.
    void EndAllTools();
    void OnSize(int cx, int cy);
    void ScrollBy(bool horizontal, int code, int trackPosition);
    void ShowZoomLimit(int result);

    void OnMouseMove(unsigned flags, const QPoint& point);
    void OnLButtonDown(unsigned flags, const QPoint& point);
    void OnMButtonDown(unsigned flags, const QPoint& point);
    void OnKeyDown(unsigned key, unsigned repeat, unsigned flags);
    void OnKeyUp(unsigned key, unsigned repeat, unsigned flags);
    /// 3-D input: forwarded to the renderer, with a frame when it asks for one.
    void On3DButtonDown(Qt::MouseButton button, unsigned flags, const QPoint& point);
    void On3DButtonUp(Qt::MouseButton button, unsigned flags, const QPoint& point);
    void On3DButtonDblClk(Qt::MouseButton button, unsigned flags, const QPoint& point);
    void On3DMouseMove(unsigned flags, const QPoint& point);
    void On3DMouseWheel(unsigned flags, int delta, const QPoint& point);
    /// Ctrl + left press: toggles the highlight of each surface under the point.
    void Pick3D(const QPoint& point);
    /// Tab (Shift: backwards) moves the first highlight on, through a "none" after the last.
    void CycleHighlight3D(bool backwards);
    /// Escape: the first highlighted surface loses its highlight.
    void ClearFirstHighlight3D();
    /// Makes the renderer on the first call; without one says why, once.
    void EnsureRenderer();
    /// The frame alone, without scheduling the repaint (painting uses it).
    void RenderFrame3D();
    /// Shows the main frame's 3-D display bar by the flag.
    void Show3DBar() const;
    /// The document's current tool when it belongs to this view, else null.
    VX_Action* RoutedTool() const;
    void SetPointerStatus() const;

    void DrawGrid(QPainter& dc);
    /// The marking area of the mode in force (normal, split or rotary) with its tile lines.
    void DrawMarkArea(QPainter& dc);
    void DrawGuideLines(QPainter& dc, int from, bool xorMode);
    /// What one rendering of the objects shares: the painter, one pen per pen number (made from
    /// the first, Qt::NoPen until made), and, when the buffer allows it, a raster that draws
    /// the kinds able to without setting the painter's pen for each object.
    struct ObjectPass
    {
        QPainter& dc;
        std::vector<QPen>& pens;
        const VX_LayerManager* layers;
        VX_LineRaster* raster; ///< null: everything through the painter
        double pixel;          ///< a pixel in millimetres
        int lastPen = -1;      ///< the pen set into the painter
    };
    /// The objects through the document's box index of the view's plane.
    void DrawIndexedEntities(CLumoraDoc& doc, ObjectPass& pass);
    /// One object whose projected box is on screen, in its pen.
    void DrawVisibleEntity(const VX_Entity& e, const VX_Rect& projected, ObjectPass& pass);
    void DrawRulers(QPainter& dc);
    void DrawNoBoardNotice(QPainter& dc);
    /// Renders the scene without the tool overlay into `dc` (used by RedrawView).
    void RenderScene(QPainter& dc, int w, int h);

    int m_bShowGrid = 0;
    int m_bShowGuideLines = 0;
    int m_bSnapGrid = 0;
    int m_bSnapGuideLines = 0;
    int m_bSnapObjects = 0;
    int m_bShowRuler = 0;
    CVXZoom m_Zoom;
    VX_Point m_PointerPoint;      ///< world point of the last mouse move (z 0)
    QScrollBar* m_hBar = nullptr; ///< child widget
    QScrollBar* m_vBar = nullptr; ///< child widget
    VX_Rect m_MarkAreaRect{-250.0, 250.0, -250.0, 250.0};
    QImage m_BackBuffer;
    std::vector<std::uint32_t> m_VisibleRanks; ///< kept between renderings to spare allocations
    std::unique_ptr<QPainter> m_BufferPainter; ///< open between BeginBuffer and EndBuffer
    int m_BufferDepth = 0;
    int m_b3DMode = 0;
    double m_3DFieldWidth = 0.0;
    double m_3DFieldHeight = 0.0;
    std::unique_ptr<VX_Opengl> m_pOpengl;
    bool m_rendererTried = false; ///< made (or refused) once per view
    bool m_3DFrameStale = true;   ///< the frame image no longer fits the window
};
