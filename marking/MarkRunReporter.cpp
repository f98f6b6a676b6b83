/*
 * Builds the engine's job from the open document and the mark panel, and turns what the engine
 * reports back into window updates. TakeMarkJob stores the panel in m_panel; the progress, time
 * and end reports load that pointer and post to the panel, so they touch no widget themselves.
 * ForgetMarkPanel clears it when the panel goes. Without a panel the progress and time reports do
 * nothing, while the end report asks the engine itself to end the run.
 */
#include "MarkRunReporter.h"

#include "MachineWindowGuard.h"
#include "MarkPanelDlg.h"

#include <document/LumoraDoc.h>
#include <document/VX_Action.h>
#include <engine/MarkEngine.h>
#include <frame/AppServices.h>
#include <frame/Globals.h>
#include <frame/MainFrame.h>
#include <properties/barcode/BarcodeFaultText.h>
#include <resources/FrameIds.h>
#include <resources/MarkIds.h>
#include <resources/Resource.h>
#include <tools/ToolRequest.h>
#include <view/LumoraView.h>

#include <Hostcfg.h>
#include <LanguageText.h>
#include <LogFile.h>
#include <MessageBox.h>

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

#include <algorithm>

namespace {
// The last two messages give 0 because Message words them itself before it comes here. Without a
// default label, a compiler that checks enum switches can point out a new message that has no
// text.
unsigned MessageText(MarkMessage message)
{
    switch (message) {
    case MarkMessage::NoMarkObject:
        return IDS_NO_MARK_OBJECT;
    case MarkMessage::OutOfMarkRange:
        return IDS_OUT_OF_MARK_RANGE;
    case MarkMessage::LaserStateError:
        return IDS_LASER_STATE_ERROR;
    case MarkMessage::ScannerStateError:
        return IDS_SCANNER_STATE_ERROR;
    case MarkMessage::SplitSizeTooLarge:
        return IDS_SPLIT_SIZE_TOO_LARGE;
    case MarkMessage::WorkpieceTooHigh:
        return IDS_WORKPIECE_TOO_HIGH;
    case MarkMessage::NoCorrectionFile:
        return IDS_NO_CORRECTION_FILE;
    case MarkMessage::RunEndedBoardLost:
        return IDS_RUN_ENDED_BOARD_LOST;
    case MarkMessage::RunEndedLaserFault:
        return IDS_RUN_ENDED_LASER_FAULT;
    case MarkMessage::RunEndedScannerFault:
        return IDS_RUN_ENDED_SCANNER_FAULT;
    case MarkMessage::RunEndedStatusUnreadable:
        return IDS_RUN_ENDED_STATUS_UNREADABLE;
    case MarkMessage::BarcodeNotEncodable:
        return IDS_BARCODE_NOT_ENCODABLE;
    case MarkMessage::BitmapTooLarge:
        return IDS_BITMAP_TOO_LARGE;
    case MarkMessage::CommandsRefused:
        return IDS_COMMANDS_REFUSED;
    case MarkMessage::TableTravelTooLong:
        return IDS_TABLE_TRAVEL_TOO_LONG;
    case MarkMessage::TableHomeOutside:
        return IDS_TABLE_HOME_OUTSIDE;
    case MarkMessage::ModeNotEnabled:
    case MarkMessage::CountOutOfRange:
        break;
    }
    return 0;
}
} // namespace

// The dialog is handed this object while m_panel and the members after it are not yet constructed,
// so its constructor may keep the reference but must not call back through it.
CMarkRunReporter::CMarkRunReporter(CMarkEngine& engine) : m_engine(engine), m_markDlg(engine, *this) {}

CMarkRunReporter::~CMarkRunReporter()
{
    // Another reporter may have been set since. Only this one is taken out, so a successor stays
    // in place.
    if (m_engine.GetReporter() == this)
        m_engine.SetReporter(nullptr);
}

CMarkPanelDlg* CMarkRunReporter::GetMarkPanel() const
{
    auto* main = dynamic_cast<CMainFrame*>(GetApp().GetMainWnd());
    return main ? main->GetMarkPanelDlg() : nullptr;
}

void CMarkRunReporter::ForgetMarkPanel(CMarkPanelDlg* panel)
{
    // Clears the pointer only if it still holds this very panel: once panel B has replaced A, a
    // late call for A leaves m_panel at B.
    m_panel.compare_exchange_strong(panel, nullptr);
}

// Fills the job with pointers to the document's own lists and layer manager, not copies, so the
// document must stay while the job is used. Without a main frame, document or view it returns
// false before the job or the reporter has changed.
bool CMarkRunReporter::TakeMarkJob(MarkJob& job)
{
    auto* main = dynamic_cast<CMainFrame*>(GetApp().GetMainWnd());
    CLumoraDoc* doc = GetActiveDoc();
    CLumoraView* view = GetActiveView();
    if (!main || !doc || !view)
        return false;
    CMarkPanelDlg* panel = GetMarkPanel();
    // Stored even when null, so a job taken without a panel does not report to the panel of an
    // earlier job.
    m_panel = panel;
    if (panel) {
        panel->UpdateData(true);
        m_selectedOnly = panel->m_SelectedOnly;
        job.settings = MarkPanelSettings{panel->m_OverallCount, panel->m_Continuous, panel->m_SelectedOnly,
                                         panel->m_RealPathPreview};
    }
    job.objects = m_selectedOnly ? &doc->GetSelectionList() : &doc->GetEntityList();
    // In 3D mode the run gets the preview list while job.objects still names the document's list;
    // otherwise both are the same list.
    job.runObjects = view->Is3DMode() ? &doc->Get3DPreviewList() : job.objects;
    job.selectionBox = doc->GetSelectionBox();
    job.pens = &doc->GetLayerManager();
    job.refresh = m_refresh;
    return true;
}

int CMarkRunReporter::Message(MarkMessage message, const QStringList& args)
{
    if (message == MarkMessage::ModeNotEnabled) {
        const QString mode = args.value(0);
        return AfxMessageBox(GetLanguageText(mode == QLatin1String("Rotate") ? IDS_ROTATE_MODE_NOT_BUILT
                                                                             : IDS_DEPTH_MODE_NOT_BUILT));
    }
    if (message == MarkMessage::CountOutOfRange) {
        // A count is checked only for a job the panel gave.
        CMarkPanelDlg* panel = m_panel;
        return panel ? AfxMessageBox(panel->CountRangeMessage()) : 0;
    }
    // The arguments do not fill the text in their own order: args[0] goes to %1, the reason made
    // from the code in args[3] and the text in args[1] goes to %2, and args[2] goes to %3. With
    // fewer than four, the general path below takes the message.
    if (message == MarkMessage::BarcodeNotEncodable && args.size() >= 4) {
        // The encoder's reason worded in the interface's language.
        return AfxMessageBox(GetLanguageText(IDS_BARCODE_NOT_ENCODABLE)
                                 .arg(args[0], BarcodeFaultText(args[3].toInt(), args[1]), args[2]));
    }
    // One multi-argument arg(), so a name holding "%2" is not filled in again.
    const QString text = GetLanguageText(MessageText(message));
    if (args.size() == 1)
        return AfxMessageBox(text.arg(args[0]));
    if (args.size() == 2)
        return AfxMessageBox(text.arg(args[0], args[1]));
    if (args.size() >= 3)
        return AfxMessageBox(text.arg(args[0], args[1], args[2]));
    return AfxMessageBox(MessageText(message));
}

void CMarkRunReporter::ShowStatus(MarkStatus status)
{
    WM_SET_PANE_TEXT(0, GetLanguageText(status == MarkStatus::Marking ? IDS_MARKING : IDS_POINTER_PREVIEW));
}

// Select has no fixed prompt and shows the selection's data instead. A tool not listed here, or no
// tool, leaves the pane as it is.
void CMarkRunReporter::ShowToolPrompt()
{
    CLumoraDoc* doc = GetActiveDoc();
    const VX_Action* tool = doc ? doc->GetCurrentAction() : nullptr;
    if (!tool)
        return;
    unsigned id = 0;
    switch (tool->GetToolId()) {
    case ToolId::DrawDot:
        id = IDS_PROMPT_DRAW_DOT;
        break;
    case ToolId::DrawRectangle:
        id = IDS_PROMPT_DRAW_RECTANGLE;
        break;
    case ToolId::DrawEllipse:
        id = IDS_PROMPT_DRAW_ELLIPSE;
        break;
    case ToolId::DrawPolyline:
        id = IDS_PROMPT_DRAW_LINE;
        break;
    case ToolId::DrawPolygon:
        id = IDS_PROMPT_DRAW_POLYGON;
        break;
    case ToolId::DrawCurve:
        id = IDS_PROMPT_DRAW_CURVE;
        break;
    case ToolId::DrawArc:
        id = IDS_PROMPT_DRAW_ARC;
        break;
    case ToolId::DrawText:
        id = IDS_PROMPT_TEXT;
        break;
    case ToolId::DrawBarcode:
        id = IDS_PROMPT_BARCODE;
        break;
    case ToolId::Select:
        ShowSelectionInfo();
        return;
    default:
        return;
    }
    WM_SET_PANE_TEXT(0, GetLanguageText(id));
}

void CMarkRunReporter::EnableMarkButtons(bool enable)
{
    if (CMarkPanelDlg* panel = m_panel)
        panel->EnableMarkButtons(enable);
}

void CMarkRunReporter::OnRunStarted(int overallCount)
{
    CMarkPanelDlg* panel = m_panel;
    if (!panel) {
        panel = GetMarkPanel();
        m_panel = panel;
    }
    if (!panel)
        return;
    panel->m_AccumulatedPassTime = 0;
    panel->SetTimer(ID_TIMER_MARKTIME);
    // A negative count becomes 0 before the cast, which would turn -1 into 4294967295.
    panel->m_RemainCount = static_cast<unsigned>(std::max(0, overallCount));
    panel->UpdateData(false);
}

void CMarkRunReporter::OnRunAborted()
{
    if (CMarkPanelDlg* panel = m_panel)
        panel->KillTimer(ID_TIMER_MARKTIME);
}

// Returns only after the dialog has closed. Events are handled meanwhile, so the main frame or the
// grabbing widget may be destroyed; the QPointer then reads null and the step that restores it is
// skipped.
void CMarkRunReporter::RunMarkDialog()
{
    // The main frame's F1/F2 would be ambiguous with the dialog's own F2.
    QPointer<CMainFrame> main = dynamic_cast<CMainFrame*>(GetApp().GetMainWnd());
    if (main)
        main->RegisterHotKeys(false, 0);
    QPointer<QWidget> grabber = QWidget::mouseGrabber();
    if (grabber)
        grabber->releaseMouse();
    m_markDlg.DoModal();
    if (main)
        main->RegisterHotKeys(true, 0);
    // The tool is read only now, as it stands after the dialog. The mouse grab goes back to its
    // widget for a drawing tool, not for Select or no tool.
    CLumoraDoc* doc = GetActiveDoc();
    const VX_Action* tool = doc ? doc->GetCurrentAction() : nullptr;
    if (grabber && tool && tool->GetToolId() != ToolId::Select)
        grabber->grabMouse();
}

void CMarkRunReporter::OnRunFinished()
{
    // The dialog is told before the callback runs. Calling an empty std::function would throw,
    // hence the test.
    m_markDlg.OnMarkFinished();
    if (m_contentRunEnd)
        m_contentRunEnd();
}

void CMarkRunReporter::OnMarkProgress(unsigned marks)
{
    // With the panel as context object the call runs in the panel's thread, and Qt drops it if the
    // panel is destroyed before delivery.
    if (CMarkPanelDlg* panel = m_panel.load())
        QMetaObject::invokeMethod(
            panel, [panel, marks] { panel->OnMarkProgress(marks); }, Qt::QueuedConnection);
}

void CMarkRunReporter::OnPassTime(unsigned ms)
{
    // The addition itself happens in the panel's thread, so two reports cannot overwrite each
    // other's sum: 120 ms and 80 ms add 200.
    if (CMarkPanelDlg* panel = m_panel.load())
        QMetaObject::invokeMethod(
            panel, [panel, ms] { panel->m_AccumulatedPassTime += ms; }, Qt::QueuedConnection);
}

void CMarkRunReporter::OnMarkEnd(int timerId)
{
    // Calls queued by one thread for the same panel arrive in the order posted, so its progress
    // and pass times come before its end. Without a panel, EndMark is still queued to the
    // application's thread and not run on the caller's.
    if (CMarkPanelDlg* panel = m_panel.load())
        QMetaObject::invokeMethod(
            panel, [panel, timerId] { panel->OnMarkEnd(timerId); }, Qt::QueuedConnection);
    else if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            app, [this] { m_engine.EndMark(); }, Qt::QueuedConnection);
}

void CMarkRunReporter::CancelMarkDialog()
{
    // Queued even when called on the user-interface thread, so OnCancel does not run inside the
    // caller's own call.
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            app, [this] { m_markDlg.OnCancel(); }, Qt::QueuedConnection);
}

void CMarkRunReporter::ExternalStart()
{
    // F2 of the mark dialog with safety marking while it shows, else the main frame's F2 (which
    // starts a run only without safety marking). Decided on the user-interface thread when the
    // call arrives, so the dialog cannot go away in between.
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    QMetaObject::invokeMethod(
        app,
        [this] {
            if (CMachineWindowGuard::IsOpen())
                return;
            // A start while a run goes or is still ending (its Busy not yet off) starts
            // nothing; the line says it came.
            if (m_engine.IsMarking()) {
                if (CMarkEngine::LogKindOn(2))
                    g_LogFile.Write("External start ignored: the run before it has not ended.");
                return;
            }
            if (Hostcfg::GetSafetyMarkState() && m_markDlg.GetWindow())
                m_markDlg.OnHotKey(ID_HOTKEY_MARK);
            else if (auto* main = dynamic_cast<CMainFrame*>(GetApp().GetMainWnd()))
                main->OnHotKey(ID_HOTKEY_MARK);
        },
        Qt::QueuedConnection);
}

void CMarkRunReporter::OnFillsTurned()
{
    if (CLumoraDoc* doc = GetActiveDoc()) {
        doc->SetModifiedFlag(true);
        doc->UpdateAllViews(nullptr);
        // The property pages show the turned angles.
        doc->OnSelectionChanged();
    }
}
