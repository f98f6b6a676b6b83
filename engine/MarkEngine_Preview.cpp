// Pointer previews of the marking engine: the frame of the job's box, repeated by the board,
// or the contours walked by a worker, both with the pointer pen 255.
#include "MarkEngine.h"

#include "BoardConnection.h"

#include <Beamset.h>
#include <BoardApi.h>
#include <Hostcfg.h>
#include <Lenscal.h>
#include <Stagefit.h>
#include <VX_MarkCtrl.h>

#include <QFileInfo>

#include <system_error>

namespace {
// Slack added outward on each side of the range, so that a box that just touches the field edge is
// not refused for a rounding error.
constexpr double kFieldTolerance = 0.00001;
constexpr int kPointerPen = 255;

// Compares exactly, without tolerance, and an invalid box equals nothing, not even another invalid
// one. A restart can therefore skip its work only when both frames are real.
bool SameRect(const VX_Rect& a, const VX_Rect& b)
{
    return a.IsValidVX_Rect() && b.IsValidVX_Rect() && a.xmin == b.xmin && a.xmax == b.xmax &&
           a.ymin == b.ymin && a.ymax == b.ymax;
}

bool InsideRect(const VX_Rect& box, const VX_Rect& range)
{
    return box.xmin >= range.xmin - kFieldTolerance && box.xmax <= range.xmax + kFieldTolerance &&
           box.ymin >= range.ymin - kFieldTolerance && box.ymax <= range.ymax + kFieldTolerance;
}
} // namespace

void CMarkEngine::TogglePreview()
{
    TogglePreview(nullptr);
}

void CMarkEngine::TogglePreview(const MarkJob& job)
{
    TogglePreview(&job);
}

void CMarkEngine::TogglePreview(const MarkJob* job)
{
    if (IsMarking())
        return;
    if (!TakeJob(job))
        return;
    // Split is asked before rotate here and in RestartPreview, so with both checks on the split
    // preview runs.
    if (!m_Previewing) {
        if (Stagefit::IsSplitMarkEnable())
            StartSplitPreview(0);
        else if (Stagefit::IsRotateMarkEnable())
            ModeNotEnabled("Rotate");
        else
            StartPreview(0);
        return;
    }
    m_Previewing = 0;
    // The kind that was started decides, not the check as it is now.
    StopPreviewRun(m_ContourPreviewRunning);
    if (MarkReporter* reporter = m_Reporter)
        reporter->ShowToolPrompt();
}

// Fills box with the outline to preview. False comes with a message when there is no object or one
// lies out of range, but silently when no valid box results.
bool CMarkEngine::TakePreviewBox(const VX_Rect& range, VX_Rect& box)
{
    const VX_EntityList* list = SourceList(false);
    box.InitVX_Rect();
    bool inside = true;
    if (!list || list->empty()) {
        Message(MarkMessage::NoMarkObject);
        return false;
    }
    // A selection is judged by the one box the job brings. An invalid one passes as inside, so
    // that the last line refuses it without a range message.
    if (m_SelectedOnly) {
        box = m_Job.selectionBox;
        inside = !box.IsValidVX_Rect() || InsideRect(box, range);
    } else {
        for (const VX_Entity* e : *list) {
            VX_Rect b;
            e->GetArrayBox(b);
            if (!b.IsValidVX_Rect())
                continue;
            // Each object is tested by its own array box; one outside refuses the whole preview.
            // Objects without a valid box count neither for the range nor for the union.
            inside = inside && InsideRect(b, range);
            box.UnionVX_Rect(b);
        }
    }
    if (!inside) {
        m_NudgePermission = 0;
        Message(MarkMessage::OutOfMarkRange);
        m_NudgePermission = 1;
        return false;
    }
    return box.IsValidVX_Rect();
}

// Sends the settings a pointer preview needs. Callers run it before BeginPointerPreview; after a
// false return the parameters sent so far stay on the board, but no preview may be begun.
bool CMarkEngine::PreparePointerPreview()
{
    FetchPens();
    m_Board.DownloadSystemParameters();
    m_Board.DownloadMotorParameters();
    const int laserType = Beamset::GetLaserType();
    m_Board.DownloadLaserMode(laserType);
    m_Board.DownloadPenParameters(laserType, m_Job.pens);
    double scaleX = 1.0, scaleY = 1.0;
    // The offsets stay in members because SendFramePreview adds them to the frame later; the
    // scales go into the correction below, in either mode.
    Hostcfg::GetLightCorrect(&m_LightOffsetX, &m_LightOffsetY, &scaleX, &scaleY);
    if (Hostcfg::GetCorrectMode() == 0) {
        // Six zeros and three ones are the starting values for the read. The light scales then
        // multiply entries 6 and 7: 1.0 with a scaleX of 1.02 becomes 1.02.
        std::array<double, 9> values{0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0};
        Lenscal::ReadCorrectPara_0(values.data());
        values[6] *= scaleX;
        values[7] *= scaleY;
        Board::SetCorrectParameters_0(values);
        return true;
    }
    double f1 = 1.0, f2 = 1.0, f3 = 1.0;
    QString file;
    Lenscal::ReadCorrectPara_1(0, &f1, &f2, &f3, &file);
    if (file.isEmpty() || !QFileInfo(file).isFile()) {
        Message(MarkMessage::NoCorrectionFile);
        return false;
    }
    Board::SetCorrectParameters_1(f1 * scaleX, f2 * scaleY, f3, file.toStdString());
    return true;
}

// Clears the stop and finished flags before any data is sent. StopContourWorker may have left the
// stop flag raised, and a new contour worker must not start with it.
void CMarkEngine::BeginPointerPreview(const VX_Rect& box)
{
    Board::SetFirstMarkParameter(kPointerPen);
    m_LastPen = kPointerPen;
    if (MarkReporter* reporter = m_Reporter)
        reporter->ShowStatus(MarkStatus::PointerPreview);
    g_bStopRequest = 0;
    g_bMarkFinished = 0;
    SetMarkCtrlFlag(0);
    Board::ReadyPreview();
    m_LastPreviewBox = box;
    Board::StartReadDataThread();
}

// Returns 1 when a preview runs or an unchanged one goes on, 0 when none is left. A nonzero
// restart means that an earlier preview may still be streaming and has to be stopped first.
int CMarkEngine::StartPreview(int restart)
{
    const auto fail = [this, restart] {
        m_Previewing = 0;
        if (restart) {
            StopContourWorker();
            Board::StopPreview();
            // The preview that ran is gone: pane 0 no longer says it runs.
            if (MarkReporter* reporter = m_Reporter)
                reporter->ShowToolPrompt();
        }
        return 0;
    };
    m_Previewing = 1;
    if (!CheckLaserStatus())
        return fail();
    double fieldX = 110.0, fieldY = 110.0;
    Lenscal::ReadSystemPara(&fieldX, &fieldY, nullptr, nullptr, nullptr);
    ReadPanelSettings();

    const VX_EntityList* list = SourceList(false);
    VX_Rect box;
    // The field is centred on the origin: a width of 110 allows x from -55 to 55.
    if (!TakePreviewBox(VX_Rect(-fieldX / 2.0, fieldX / 2.0, -fieldY / 2.0, fieldY / 2.0), box))
        return fail();
    // An unchanged box leaves the running preview alone, so this test has to come before the
    // worker and the board are stopped.
    if (restart && SameRect(box, m_LastPreviewBox))
        return 1;
    // Nothing may stream while the settings go down.
    StopContourWorker();
    if (restart)
        Board::StopPreview();
    if (!PreparePointerPreview())
        return fail();
    BeginPointerPreview(box);
    if (!m_RealPathPreview) {
        // The frame needs no worker: it is sent whole from this thread. The 0 tells TogglePreview
        // not to wait for one when it stops the preview.
        m_ContourPreviewRunning = 0;
        SendFramePreview(box);
        return 1;
    }
    // The worker walks the engine's own copies, not the source list, and the list pointer and the
    // running flag are set before the thread starts.
    TakeCopies(*list);
    m_pEntityList = &m_CopyList;
    m_ContourPreviewRunning = 1;
    try {
        m_ContourWorker = std::thread([this] { ContourPreviewThread(); });
    } catch (const std::system_error&) {
        m_ContourPreviewRunning = 0;
        g_bMarkFinished = 1; // no worker to wait for
        return fail();
    }
    return 1;
}

void CMarkEngine::RestartPreview()
{
    RestartPreview(nullptr);
}

void CMarkEngine::RestartPreview(const MarkJob& job)
{
    RestartPreview(&job);
}

void CMarkEngine::RestartPreview(const MarkJob* job)
{
    // A closed board gets nothing, whatever asks for the restart.
    if (IsMarking() || !m_Previewing || !m_Board.IsConnected())
        return;
    if (!TakeJob(job))
        return;
    if (Stagefit::IsSplitMarkEnable()) {
        StartSplitPreview(1);
        return;
    }
    if (Stagefit::IsRotateMarkEnable()) {
        // Rotate mode does not restart here: the preview under way is stopped and its flag
        // dropped.
        m_Previewing = 0;
        Board::StopPreview();
        return;
    }
    StartPreview(1);
}

void CMarkEngine::StopPreview()
{
    if (!m_Previewing)
        return;
    m_Previewing = 0;
    StopContourWorker();
    Board::StopPreview();
}

// The order matters when waiting: the flag and StopCalcData make the worker leave, the join waits
// for it, and only then is the board's preview stopped, so no late data follows.
void CMarkEngine::StopPreviewRun(int wait)
{
    g_bStopRequest = 1;
    Board::StopCalcData();
    if (wait)
        StopContourWorker();
    Board::StopPreview();
}

int CMarkEngine::SendFramePreview(const VX_Rect& frame)
{
    VX_Rect box = frame;
    box.MoveVX_Rect(m_LightOffsetX, m_LightOffsetY);
    Board::Goto_XY(box.xmin, box.ymax);
    Board::SetOverallMarkCounts(0);
    Board::ZeroCounter();
    // Five points close the frame from the upper left corner: for x -10 to 10 and y -5 to 5 they
    // are (-10,5), (10,5), (10,-5), (-10,-5) and (-10,5).
    const double x[5] = {box.xmin, box.xmax, box.xmax, box.xmin, box.xmin};
    const double y[5] = {box.ymax, box.ymax, box.ymin, box.ymin, box.ymax};
    Board::MarkCommand_Vector(5, x, y);
    Board::EndCommand();
    Board::WriteDataEnd();
    g_bMarkFinished = 1;
    return 0;
}
