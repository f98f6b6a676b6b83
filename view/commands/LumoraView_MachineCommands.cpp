// The machine commands of the editor view: the Run menu's laser-on, the homing bar, the
// Settings and Special windows (after a confirmed window the board and the view are brought in
// line), the multi-file queue and the Automation menu's command objects.
#include "MachineCommandRules.h"

#include <document/DocumentIds.h>
#include <document/LumoraDoc.h>
#include <document/VX_Action.h>
#include <engine/MarkEngine.h>
#include <frame/AppServices.h>
#include <frame/Globals.h>
#include <frame/MainFrame.h>
#include <frame/PropertyBarDlg.h>
#include <marking/AutoCommandDlgs.h>
#include <marking/HomingDlg.h>
#include <marking/IOSettingDlg.h>
#include <marking/LaserOnDlg.h>
#include <marking/MachineWindowGuard.h>
#include <marking/MultiFileDlg.h>
#include <marking/PrinterSettingsDlg.h>
#include <resources/FrameIds.h>
#include <resources/Resource.h>
#include <tools/ToolRequest.h>
#include <view/LumoraView.h>
#include <view/dialogs/ModalRun.h>

#include <Beamset.h>
#include <CmdUI.h>
#include <DeviceWindows.h>
#include <DisplayUnit.h>
#include <Hostcfg.h>

#include <optional>

namespace {

// Collects the state for the machine command rules anew at each update. Without a mark engine the
// previewing and marking fields keep their defaults.
MachineCommandState StateOf(const CLumoraView& view)
{
    MachineCommandState s;
    s.hasDoc = view.GetDocument() != nullptr;
    s.connected = GetApp().m_boardConnected != 0;
    s.level = GetApp().m_userLevel;
    if (CMarkEngine* engine = GetMarkEngine()) {
        s.previewing = engine->IsPreviewing();
        s.marking = engine->IsMarking();
    }
    return s;
}

// Gives null when there is no main window or it is of another class, so callers have to test the
// result.
CMainFrame* MainFrame()
{
    return dynamic_cast<CMainFrame*>(GetApp().GetMainWnd());
}

/// The downloads after a window changed the scanner or system settings.
void DownloadAfterSettings(bool motors, bool pens)
{
    // Read once, so that the laser mode and the pens are downloaded for the same type. The two
    // parameters switch only the motor and pen downloads; the rest is sent on each call.
    const int laserType = Beamset::GetLaserType();
    CAppServices& app = GetApp();
    app.DownloadSystemParameters();
    app.DownloadCorrection();
    if (motors)
        app.DownloadMotorParameters();
    app.DownloadLaserMode(laserType);
    if (pens)
        app.DownloadPenParameters(laserType);
}

/// The F1/F2 and arrow-key hot keys away while a window of the stage shows.
class HotKeysAway
{
public:
    // The window is remembered here so that the destructor gives the keys back to the same object.
    // Without a main window both ends do nothing.
    HotKeysAway() : m_main(MainFrame())
    {
        if (m_main) {
            m_main->RegisterHotKeys(false, 0);
            m_main->RegisterHotKeys(false, 1);
        }
    }
    ~HotKeysAway()
    {
        if (m_main) {
            // Registered again in the reverse order of removal.
            m_main->RegisterHotKeys(true, 1);
            m_main->RegisterHotKeys(true, 0);
        }
    }
    // A copy would register the keys a second time when it is destroyed.
    HotKeysAway(const HotKeysAway&) = delete;
    HotKeysAway& operator=(const HotKeysAway&) = delete;

private:
    CMainFrame* m_main;
};

} // namespace

// Unlike the edit commands, these are registered without a document test, as most of them act on
// the device. A handler that needs a document, the engine or the board checks for it itself.
void CLumoraView::RegisterMachineCommands()
{
    const struct
    {
        unsigned id;
        void (CLumoraView::*handler)();
    } commands[] = {
        {ID_RUN_LASER_ON, &CLumoraView::OnLaserOn},
        {ID_HOME_X, &CLumoraView::OnHomeX},
        {ID_HOME_Y, &CLumoraView::OnHomeY},
        {ID_HOME_Z, &CLumoraView::OnHomeZ},
        {ID_SET_IO, &CLumoraView::OnIOSetting},
        {ID_SET_PRINTER, &CLumoraView::OnPrinterSettings},
        {ID_SET_LASER, &CLumoraView::OnSetLaser},
        {ID_SET_MARK_AREA, &CLumoraView::OnSetMarkArea},
        {ID_SET_SYSTEM_PARA, &CLumoraView::OnSetSystemPara},
        {ID_SET_STEP_MOTOR, &CLumoraView::OnSetStepMotor},
        {ID_SPECIAL_TABLE_ADJUST, &CLumoraView::OnTableAdjust},
        {ID_SPECIAL_SPLIT_MARK, &CLumoraView::OnSplitMark},
        {ID_SPECIAL_ROTATE_MARK, &CLumoraView::OnRotateMark},
        {ID_SPECIAL_DEPTH_MARK, &CLumoraView::OnDepthMark},
        {ID_SPECIAL_MULTI_FILE_MARK, &CLumoraView::OnMultiFileMark},
    };
    for (const auto& c : commands)
        OnCommand(c.id, [this, h = c.handler] { (this->*h)(); });
    // The automation ids have to stay consecutive from ID_AUTO_DELAY to ID_AUTO_Z_AXIS, both
    // included.
    for (unsigned id = ID_AUTO_DELAY; id <= ID_AUTO_Z_AXIS; ++id)
        OnCommand(id, [this, id] { OnAutoCommand(id); });
    for (unsigned id : MachineCommandIds())
        OnUpdateCommand(id, [this, id](CCmdUI& ui) { ui.Enable(MachineCommandEnabled(id, StateOf(*this))); });
}

void CLumoraView::OnAutoCommand(unsigned commandId)
{
    // Also keeps the unsigned offset used below from wrapping. ID_AUTO_DELAY has offset 0 and
    // gives ToolId::FirstAutomation, the next id gives the kind after it, so both series must keep
    // the same order.
    if (commandId < ID_AUTO_DELAY || commandId > ID_AUTO_Z_AXIS)
        return;
    CLumoraDoc* doc = GetActiveDoc();
    if (!doc)
        return;
    // Space in the Select tool repeats the command.
    doc->SetPrevToolKind(ToolId::FirstAutomation + static_cast<int>(commandId - ID_AUTO_DELAY));
    // The tool kind is already stored at this point, so a cancelled dialog can still be repeated
    // with Space.
    std::unique_ptr<CCommandDlg> dlg = CCommandDlg::Create(commandId, this);
    if (!ModalRun::Run(*dlg))
        return;
    // The selection is touched only once the object exists; cancelling or getting no object leaves
    // it as it was.
    std::unique_ptr<VX_Entity> entity = dlg->MakeEntity();
    if (!entity)
        return;
    // The new object stands alone in the selection, also when Space ended the tools first.
    if (VX_Action* tool = doc->GetCurrentAction(); tool && tool->HasSelection())
        tool->ClearSelection();
    else if (doc->GetSelectedCount() != 0)
        doc->ClearSelection();
    // release() gives up ownership, so the document is responsible for the object from here on.
    doc->RegisterNewEntity(entity.release(), HINT_DOCUMENT_CHANGED);
    doc->SetEditState(0);
}

void CLumoraView::FitAfterModeWindow()
{
    // The 3-D view keeps its own position and is neither zoomed nor redrawn here.
    if (m_b3DMode)
        return;
    ZoomToWorkArea();
    RedrawView(QRect(), true);
}

void CLumoraView::OnSetLaser()
{
    // The guard lives until the handler returns and so covers the downloads as well as the window.
    const CMachineWindowGuard guard;
    if (!Beamset::ShowLaserWindow())
        return;
    const int laserType = Beamset::GetLaserType();
    GetApp().DownloadLaserMode(laserType);
    GetApp().DownloadPenParameters(laserType);
    // Either the main window or its property bar may be absent. The bar is set to the laser type
    // before the pen is reloaded into it.
    if (CMainFrame* main = MainFrame(); main && main->GetPropertyBarDlg()) {
        main->GetPropertyBarDlg()->ShowByLaserType(laserType);
        main->GetPropertyBarDlg()->ReloadCurrentPen();
    }
}

void CLumoraView::OnSetMarkArea()
{
    const CMachineWindowGuard guard;
    if (!Lenscal::ShowOpticWindow(Hostcfg::GetCorrectMode(), 0, GetUnit()))
        return;
    FitAfterModeWindow();
    DownloadAfterSettings(true, true);
}

void CLumoraView::OnSetSystemPara()
{
    const CMachineWindowGuard guard;
    if (!Hostcfg::ShowSystemSettingWindow(0))
        return;
    // The motor parameters are left out here; the mark area window sends them too.
    DownloadAfterSettings(false, true);
    // The grid flag is read before the views are updated, so the redraw already follows the new
    // setting.
    m_bShowGrid = Hostcfg::GetGridState();
    if (CLumoraDoc* doc = GetDocument())
        doc->UpdateAllViews(nullptr, HINT_DOCUMENT_CHANGED, &doc->GetSelectionArea());
}

void CLumoraView::OnSetStepMotor()
{
    const CMachineWindowGuard guard;
    if (Axisdrv::ShowMotorWindow(0))
        GetApp().DownloadMotorParameters();
}

// The shared course of the split, rotary, depth and table windows: nothing happens without a main
// window and a connected board.
void CLumoraView::RunStageWindow(int (*showWindow)(), bool withoutHotKeys, bool fit)
{
    if (!MainFrame() || !GetApp().m_boardConnected)
        return;
    const CMachineWindowGuard guard;
    // The optional lets the object outlive the if block below when it is needed. Declared after
    // the guard, it is destroyed first, so the hot keys are back before the guard ends.
    std::optional<HotKeysAway> away;
    if (withoutHotKeys)
        away.emplace();
    // The window call must stay on the left: with the operands swapped, a false fit would keep the
    // window from opening at all.
    if (showWindow() && fit)
        FitAfterModeWindow();
}

void CLumoraView::OnTableAdjust()
{
    // The lambda supplies the argument the plain function pointer cannot carry; it has to stay
    // without captures to convert to one.
    RunStageWindow([] { return Stagefit::ShowTableAdjustWindow(0); }, true, false);
}

void CLumoraView::OnSplitMark()
{
    RunStageWindow(&Stagefit::ShowSplitMarkWindow, true, true);
}

void CLumoraView::OnRotateMark()
{
    RunStageWindow(&Stagefit::ShowRotateMarkWindow, true, true);
}

void CLumoraView::OnDepthMark()
{
    // The hot keys stay registered during this window.
    RunStageWindow(&Stagefit::ShowDepthMarkWindow, false, true);
}

void CLumoraView::OnLaserOn()
{
    const CMachineWindowGuard guard;
    CLaserOnDlg dlg;
    const QString section = QStringLiteral("CurrentSettings");
    CAppServices& app = GetApp();
    // The third argument is the value used when the setting is not stored. This handler reads the
    // settings and writes none back.
    dlg.m_Frequency = app.GetProfileDouble(section, QStringLiteral("LaserOnFrequency"), 5.0);
    dlg.m_Duty = app.GetProfileDouble(section, QStringLiteral("LaserOnRate"), 50.0);
    dlg.m_Energy = app.GetProfileDouble(section, QStringLiteral("LaserOnEnergy"), 50.0);
    // The position is stored in millimetres and shown in the display unit; frequency, duty and
    // energy are taken as stored.
    dlg.m_X = MmToOthers(app.GetProfileDouble(section, QStringLiteral("LaserOnX"), 0.0));
    dlg.m_Y = MmToOthers(app.GetProfileDouble(section, QStringLiteral("LaserOnY"), 0.0));
    dlg.UpdateFields();
    ModalRun::Run(dlg);
}

// Axis 1 is X, 2 is Y and 3 is Z.
void CLumoraView::OnHome(int axis)
{
    if (!MainFrame())
        return;
    {
        // The inner block ends the dialog and the guard before the selection information is
        // refreshed.
        const CMachineWindowGuard guard;
        CHomingDlg dlg(axis);
        ModalRun::Run(dlg);
    }
    ShowSelectionInfo();
}

void CLumoraView::OnHomeX()
{
    OnHome(1);
}

void CLumoraView::OnHomeY()
{
    OnHome(2);
}

void CLumoraView::OnHomeZ()
{
    OnHome(3);
}

void CLumoraView::OnIOSetting()
{
    CMarkEngine* engine = GetMarkEngine();
    if (!engine)
        return;
    const CMachineWindowGuard guard;
    CIOSettingDlg dlg(this);
    // The engine reloads its settings only after a confirmed dialog.
    if (ModalRun::Run(dlg))
        engine->LoadIOSetting();
}

void CLumoraView::OnMultiFileMark()
{
    if (!MainFrame() || !GetApp().m_boardConnected)
        return;
    // The keys go away before the downloads start. As the guard is created later it ends first,
    // the reverse of RunStageWindow.
    const HotKeysAway away;
    DownloadAfterSettings(true, false);
    // The external start is ignored while the window shows; the external stop still stops a
    // run, which may fire the laser.
    const CMachineWindowGuard guard;
    CMultiFileDlg dlg(this);
    ModalRun::Run(dlg);
}

void CLumoraView::OnPrinterSettings()
{
    CPrinterSettingsDlg dlg(this);
    ModalRun::Run(dlg);
}
