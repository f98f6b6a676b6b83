// The view's commands on the 3-D work piece: adding shapes through their dialogs, moving,
// modifying, editing and deleting the highlighted one (the lowest index whose highlight is
// set), scene files (".w3d") and STL import. None records undo, marks the job modified or
// rebuilds the 3-D preview; each change is followed by a render.
#include "LumoraView.h"

#include <document/LumoraDoc.h>
#include <resources/CommonTextIds.h>
#include <resources/FrameIds.h>
#include <resources/Resource.h>
#include <resources/Surface3DIds.h>
#include <surface3d/Shape3DDialogs.h>

#include <CmdUI.h>
#include <Cone.h>
#include <Cylinder.h>
#include <DisplayUnit.h>
#include <FileDialog.h>
#include <InclinedPlane.h>
#include <LadderPlane.h>
#include <LanguageText.h>
#include <MessageBox.h>
#include <Part.h>
#include <STLModel.h>
#include <Sphere.h>

#include <QFileInfo>

namespace {

/// Degrees to radians as the Modify dialog's turn has always taken them (3.1415926535 / 180).
constexpr double kModifyDegToRad = 0.017453292519444445;

/// The reader's or writer's reason without the path it starts with: the message names the path
/// on its own line already.
QString Reason(const QString& reason, const QString& path)
{
    // A path "a.w3d" with the reason "a.w3d: disk full" gives "disk full". A reason that does not
    // start with the path and ": ", an empty one included, comes back unchanged, so callers can
    // pass whatever text they received.
    const QString prefix = path + QStringLiteral(": ");
    return reason.startsWith(prefix) ? reason.mid(prefix.size()) : reason;
}

// Shared by saving and opening, so both dialogs offer the same file pattern.
QString SceneFilter()
{
    return QStringLiteral("w3d Files(*.w3d)");
}

} // namespace

// Ties each menu or button id to its handler. The lambdas capture this, so they must not be called
// once the view is gone. The handlers check for a document themselves and do not rely on the
// enabling rules set at the end.
void CLumoraView::Register3DShapeCommands()
{
    OnCommand(ID_3D_ADD_CYLINDER, [this] { OnAddCylinder(); });
    OnCommand(ID_3D_ADD_SPHERE, [this] { OnAddSphere(); });
    OnCommand(ID_3D_ADD_CONE, [this] { OnAddCone(); });
    OnCommand(ID_3D_ADD_INCLINED_PLANE, [this] { OnAddInclinedPlane(); });
    OnCommand(ID_3D_ADD_LADDER_PLANE, [this] { OnAddLadderPlane(); });
    OnCommand(ID_3D_SHAPE_TO_ORIGIN, [this] { OnMoveShapeToOrigin(); });
    OnCommand(ID_3D_SHAPE_TO_ZERO_Z, [this] { OnMoveShapeToZeroZ(); });
    OnCommand(ID_3D_DELETE_SHAPE, [this] { OnDeleteShape(); });
    OnCommand(ID_3D_MODIFY_SHAPE, [this] { OnModifyShape(); });
    OnCommand(ID_3D_SHAPE_PROPERTIES, [this] { OnShapeProperties(); });
    OnCommand(ID_FILE_SAVE_W3D, [this] { OnSaveW3d(); });
    OnCommand(ID_FILE_OPEN_W3D, [this] { OnOpenW3d(); });
    OnCommand(ID_FILE_IMPORT_STL, [this] { OnImportStl(); });
    // The button has an id of its own but runs the same import as the menu entry.
    OnCommand(ID_3D_IMPORT_STL_BUTTON, [this] { OnImportStl(); });
    OnUpdateCommand(ID_FILE_SAVE_W3D, [this](CCmdUI& ui) {
        const CLumoraDoc* doc = GetDocument();
        // The null test on doc must come before GetPart. An empty work piece leaves nothing to
        // save, so the command is greyed then as well as outside 3-D mode.
        ui.Enable(m_b3DMode != 0 && doc && !doc->GetPart().IsEmpty());
    });
    // No test for an empty work piece here: opening and importing are ways to fill one.
    const auto in3D = [this](CCmdUI& ui) { ui.Enable(m_b3DMode != 0 && GetDocument() != nullptr); };
    OnUpdateCommand(ID_FILE_OPEN_W3D, in3D);
    OnUpdateCommand(ID_FILE_IMPORT_STL, in3D);
}

// --- adding shapes ---

void CLumoraView::OnAddCone()
{
    CConeDlg dlg;
    CLumoraDoc* doc = GetDocument();
    // Without a document the test ends before DoModal, so the dialog is not shown. A cancelled
    // dialog leaves the work piece untouched and skips the render.
    if (!doc || !dlg.DoModal())
        return;
    // Lengths come from the dialog in the operator's display unit and are converted to millimetres
    // before they reach a shape; angles and flags pass through as they are.
    const double height = OthersToMm(dlg.m_height);
    // The position is half the height below zero in y: a height of 40 mm gives y = -20.
    auto cone =
        std::make_unique<CCone>(CPoint3D(0.0, -0.5 * height, 0.0), OthersToMm(dlg.m_topRadius),
                                OthersToMm(dlg.m_bottomRadius), height, dlg.m_startAngle, dlg.m_endAngle);
    // The flags are set before AddEntity because the move hands the cone over and leaves this
    // pointer null.
    cone->SetBVertical(dlg.m_bVertical);
    cone->SetBInside(dlg.m_bInside);
    doc->GetPart().AddEntity(std::move(cone));
    Render3D();
}

void CLumoraView::OnAddCylinder()
{
    CCylinderDlg dlg;
    CLumoraDoc* doc = GetDocument();
    if (!doc || !dlg.DoModal())
        return;
    const double height = OthersToMm(dlg.m_height);
    // Placed by the same rule as the cone, half the height below zero in y.
    doc->GetPart().AddEntity(std::make_unique<CCylinder>(CPoint3D(0.0, -0.5 * height, 0.0),
                                                         OthersToMm(dlg.m_radius), height, dlg.m_startAngle,
                                                         dlg.m_endAngle));
    Render3D();
}

void CLumoraView::OnAddSphere()
{
    CSphereDlg dlg;
    CLumoraDoc* doc = GetDocument();
    if (!doc || !dlg.DoModal())
        return;
    // A sphere starts at the origin itself; it has no height to offset by half.
    auto sphere = std::make_unique<CSphere>(CPoint3D(0.0, 0.0, 0.0), OthersToMm(dlg.m_radius));
    sphere->SetBInside(dlg.m_bInside);
    doc->GetPart().AddEntity(std::move(sphere));
    Render3D();
}

void CLumoraView::OnAddInclinedPlane()
{
    CInclinedPlaneDlg dlg;
    CLumoraDoc* doc = GetDocument();
    if (!doc || !dlg.DoModal())
        return;
    const CPoint3D p0(OthersToMm(dlg.m_x0), OthersToMm(dlg.m_y0), OthersToMm(dlg.m_z0));
    const CPoint3D p1(OthersToMm(dlg.m_x1), OthersToMm(dlg.m_y1), OthersToMm(dlg.m_z1));
    // The six coordinates are lengths and were converted above; the axis is a choice, so it is
    // only cast to the type the constructor takes.
    doc->GetPart().AddEntity(std::make_unique<CInclinedPlane>(p0, p1, static_cast<unsigned>(dlg.m_axis)));
    Render3D();
}

void CLumoraView::OnAddLadderPlane()
{
    CLumoraDoc* doc = GetDocument();
    if (!doc)
        return;
    CLadderPlaneDlg dlg;
    auto ladder = std::make_unique<CLadderPlane>();
    // The dialog only borrows the ladder and fills it in place, while the unique_ptr here keeps
    // ownership until the work piece takes over.
    dlg.m_pLadder = ladder.get();
    // A ladder without a step, or one cancelled, goes with its steps.
    if (!dlg.DoModal() || ladder->GetPlaneArraySize() == 0)
        return;
    // Called after the dialog has put in its steps and before the move, since the pointer is null
    // afterwards.
    ladder->Modified();
    doc->GetPart().AddEntity(std::move(ladder));
    Render3D();
}

// --- the highlighted shape ---

void CLumoraView::OnMoveShapeToOrigin()
{
    CLumoraDoc* doc = GetDocument();
    // A borrowed pointer, null when nothing is highlighted; the command then does nothing. The
    // work piece still owns the shape.
    CEntity* e = doc ? doc->GetPart().FirstHighlighted() : nullptr;
    if (!e)
        return;
    const CPoint3D p = e->GetPosition();
    // Move takes an offset, so the negated position brings x and y to zero: from (30, -12, 5) the
    // offset is (-30, 12, 0) and z stays at 5.
    e->Move(-p.x, -p.y, 0.0);
    Render3D();
}

void CLumoraView::OnMoveShapeToZeroZ()
{
    CLumoraDoc* doc = GetDocument();
    CEntity* e = doc ? doc->GetPart().FirstHighlighted() : nullptr;
    if (!e)
        return;
    // Example for a model 20 high with its centre at z = 3: the offset is 10 - 3 = 7, which puts
    // the centre at 10 and the underside at 0. Other shapes have their own position brought to z =
    // 0.
    const CPoint3D p = e->GetPosition();
    // A model's position is its box centre: half its height above zero puts it on the table.
    if (e->GetType() == eEntityType::STLModel)
        e->Move(0.0, 0.0, 0.5 * e->GetBox().Height() - p.z);
    else
        e->Move(0.0, 0.0, -p.z);
    Render3D();
}

void CLumoraView::OnDeleteShape()
{
    CLumoraDoc* doc = GetDocument();
    CEntity* e = doc ? doc->GetPart().FirstHighlighted() : nullptr;
    if (!e)
        return;
    // The pointer e dangles after this statement and must not be used again.
    doc->GetPart().RemoveEntity(e); // deleted as the returned owner goes
    Render3D();
}

void CLumoraView::OnModifyShape()
{
    CLumoraDoc* doc = GetDocument();
    CEntity* e = doc ? doc->GetPart().FirstHighlighted() : nullptr;
    if (!e)
        return;
    CModel3DModifyDlg dlg;
    const CPoint3D p = e->GetPosition();
    // The current position is handed over in millimetres, unlike the values read back below, which
    // are in the display unit.
    dlg.m_current = p;
    if (!dlg.DoModal())
        return;
    const double x = OthersToMm(dlg.m_x), y = OthersToMm(dlg.m_y), z = OthersToMm(dlg.m_z);
    // Mode 0 takes the entered values as a target, mode 1 as an offset, and other values do not
    // move the shape. With the shape at x = 10 and 25 mm entered, mode 0 moves it by 15 to 25,
    // mode 1 by 25 to 35. The turn comes after the move, so a refused turn leaves the move in
    // force.
    if (dlg.m_positionMode == 0)
        e->Move(x - p.x, y - p.y, z - p.z);
    else if (dlg.m_positionMode == 1)
        e->Move(x, y, z);
    // A turn the wrapping cannot follow changes nothing; the operator hears why.
    if (dlg.m_rotateAxis >= 0 && dlg.m_rotateAxis <= 2 &&
        !e->Rotate(dlg.m_rotateAxis, dlg.m_angle * kModifyDegToRad))
        AfxMessageBox(IDS_SHAPE_CANNOT_TURN);
    Render3D();
}

void CLumoraView::OnShapeProperties()
{
    CLumoraDoc* doc = GetDocument();
    CEntity* e = doc ? doc->GetPart().FirstHighlighted() : nullptr;
    if (!e)
        return;
    // The type tag alone decides the static_cast in each case; there is no runtime check, so a tag
    // must match its class.
    switch (e->GetType()) {
    case eEntityType::Cylinder: {
        auto* c = static_cast<CCylinder*>(e);
        CCylinderDlg dlg;
        dlg.m_useProfile = 0;
        dlg.m_radius = MmToOthers(c->Radius());
        dlg.m_height = MmToOthers(c->Height());
        dlg.m_startAngle = c->StartAngle();
        dlg.m_endAngle = c->EndAngle();
        // Cancel leaves the whole method: no setter has run yet, and Modified and the render are
        // skipped.
        if (!dlg.DoModal())
            return;
        // The way back mirrors the filling above: lengths go through OthersToMm, angles are stored
        // as read. A field added to one side needs its partner on the other.
        c->SetRadius(OthersToMm(dlg.m_radius));
        c->SetHeight(OthersToMm(dlg.m_height));
        c->SetStartAngle(dlg.m_startAngle);
        c->SetEndAngle(dlg.m_endAngle);
        break;
    }
    case eEntityType::Sphere: {
        auto* s = static_cast<CSphere*>(e);
        CSphereDlg dlg;
        dlg.m_useProfile = 0;
        dlg.m_radius = MmToOthers(s->Radius());
        dlg.m_bInside = s->IsInside() ? 1 : 0;
        if (!dlg.DoModal())
            return;
        s->SetRadius(OthersToMm(dlg.m_radius));
        s->SetBInside(dlg.m_bInside);
        break;
    }
    case eEntityType::Cone: {
        auto* c = static_cast<CCone*>(e);
        CConeDlg dlg;
        dlg.m_useProfile = 0;
        dlg.m_topRadius = MmToOthers(c->TopRadius());
        dlg.m_bottomRadius = MmToOthers(c->BottomRadius());
        dlg.m_height = MmToOthers(c->Height());
        dlg.m_startAngle = c->StartAngle();
        dlg.m_endAngle = c->EndAngle();
        dlg.m_bVertical = c->IsVertical() ? 1 : 0;
        dlg.m_bInside = c->IsInside() ? 1 : 0;
        if (!dlg.DoModal())
            return;
        c->SetTopRadius(OthersToMm(dlg.m_topRadius));
        c->SetBottomRadius(OthersToMm(dlg.m_bottomRadius));
        c->SetHeight(OthersToMm(dlg.m_height));
        c->SetStartAngle(dlg.m_startAngle);
        c->SetEndAngle(dlg.m_endAngle);
        c->SetBVertical(dlg.m_bVertical);
        c->SetBInside(dlg.m_bInside);
        break;
    }
    case eEntityType::InclinedPlane: {
        auto* plane = static_cast<CInclinedPlane*>(e);
        CInclinedPlaneDlg dlg;
        // The corners are read into the dialog before SetCorners replaces them; the references are
        // not used after that.
        const CPoint3D& c0 = plane->Corner0();
        const CPoint3D& c1 = plane->Corner1();
        dlg.m_x0 = MmToOthers(c0.x);
        dlg.m_x1 = MmToOthers(c1.x);
        dlg.m_y0 = MmToOthers(c0.y);
        dlg.m_y1 = MmToOthers(c1.y);
        dlg.m_z0 = MmToOthers(c0.z);
        dlg.m_z1 = MmToOthers(c1.z);
        dlg.m_axis = static_cast<int>(plane->Axis());
        if (!dlg.DoModal())
            return;
        plane->SetCorners(CPoint3D(OthersToMm(dlg.m_x0), OthersToMm(dlg.m_y0), OthersToMm(dlg.m_z0)),
                          CPoint3D(OthersToMm(dlg.m_x1), OthersToMm(dlg.m_y1), OthersToMm(dlg.m_z1)));
        plane->SetAxis(static_cast<unsigned>(dlg.m_axis));
        break;
    }
    case eEntityType::LadderPlane: {
        // The dialog changes the steps at once, so whatever the answer the ladder has changed.
        CLadderPlaneDlg dlg;
        dlg.m_pLadder = static_cast<CLadderPlane*>(e);
        // The result is deliberately ignored, so control reaches Modified and the render even
        // after a cancel.
        dlg.DoModal();
        break;
    }
    default:
        // Types without a case, such as an STL model, have no properties dialog here and are left
        // unchanged.
        return;
    }
    // Reached after the setters of an accepted dialog, or after the ladder's dialog, so one call
    // covers all the changes made.
    e->Modified();
    Render3D();
}

// --- scene files and STL models ---

void CLumoraView::OnSaveW3d()
{
    CLumoraDoc* doc = GetDocument();
    if (!doc)
        return;
    FileDialogRequest request;
    request.open = false;
    request.filter = SceneFilter();
    request.defaultSuffix = QStringLiteral("w3d");
    request.confirmOverwrite = false; // asked below, in the program's words
    QString path = AfxPromptFileName(request);
    if (path.isEmpty())
        return;
    // Done before the existence test so that the question concerns the file really written: "part"
    // becomes "part.w3d". A name with another suffix, such as "part.v2", is kept.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".w3d");
    // The question appears only for an existing file, and any answer but Yes gives up the save.
    if (QFileInfo::exists(path) && AfxMessageBox(IDS_ASK_OVERWRITE_FILE, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // Written whole and then put in place: a failed save leaves the old file as it was.
    QString error;
    // Both texts go into one arg call, which fills the placeholders in a single pass; a "%1" or
    // "%2" within the path is then not taken for a placeholder.
    if (!doc->GetPart().SaveScene(path, &error))
        AfxMessageBox(GetLanguageText(IDS_FILE_WRITE_ERROR).arg(path, Reason(error, path)));
}

void CLumoraView::OnOpenW3d()
{
    CLumoraDoc* doc = GetDocument();
    if (!doc)
        return;
    FileDialogRequest request;
    request.filter = SceneFilter();
    request.defaultSuffix = QStringLiteral("w3d");
    const QString path = AfxPromptFileName(request);
    if (path.isEmpty())
        return;
    // Read whole first: a file that fails leaves the work piece as it was.
    QString error;
    std::unique_ptr<CPart> loaded = CPart::LoadScene(path, error);
    if (!loaded) {
        AfxMessageBox(FileMessageText(IDS_W3D_OPEN_FAILED, path, Reason(error, path)));
        return;
    }
    CPart& part = doc->GetPart();
    // The old shapes go only now, when the new scene is fully loaded, so the opened scene replaces
    // the work piece and does not add to it.
    part.RemoveAllEntity();
    // Each round takes the front shape out of the loaded part and passes its ownership on, so the
    // next one becomes index 0. The loop relies on GetEntity(0) giving null once the part is
    // empty; three shapes take three rounds.
    while (CEntity* e = loaded->GetEntity(0))
        part.AddEntity(loaded->RemoveEntity(e));
    Render3D();
}

void CLumoraView::OnImportStl()
{
    CLumoraDoc* doc = GetDocument();
    if (!doc)
        return;
    FileDialogRequest request;
    request.filter = QStringLiteral("Stereo Lithograpic File(*.stl)");
    request.defaultSuffix = QStringLiteral("stl");
    const QString path = AfxPromptFileName(request);
    if (path.isEmpty())
        return;
    auto model = std::make_unique<CSTLModel>();
    QString reason;
    // A file that loads but yields an empty model is reported like a failed one, possibly with an
    // empty reason. Only a usable model is moved into the work piece; otherwise it is deleted on
    // return.
    if (model->LoadSTLFile(path, &reason) && !model->IsEmpty())
        doc->GetPart().AddEntity(std::move(model));
    else
        AfxMessageBox(FileMessageText(IDS_STL_IMPORT_FAILED, path, Reason(reason, path)));
    Render3D();
}
