// Board connection and downloads of the application object: its calls go to the engine's
// board connection, with the progress notice and the main frame behind the connection's
// interfaces. User-interface thread.
#include <app/LumoraApp.h>
#include <frame/Globals.h>
#include <frame/MainFrame.h>
#include <frame/ProgressNoticeDlg.h>
#include <marking/MarkPanelDlg.h>
#include <resources/Resource.h>

#include <LanguageText.h>
#include <MessageBox.h>

namespace {
// Presents the notice dialog as the connection's progress interface. Callers make one on the stack
// for a single call, so the pointer from Get must not be kept after that call returns.
class NoticeProgress : public BoardProgress
{
public:
    explicit NoticeProgress(CProgressNoticeDlg* notice) : m_notice(notice) {}
    // Has no null test because Get hands out this object only when there is a notice.
    void SetMessage(const QString& text) override { m_notice->SetMessage(text); }
    /// Null without a notice dialog: the connection then leaves out what it only shows there.
    BoardProgress* Get() { return m_notice ? this : nullptr; }

private:
    CProgressNoticeDlg* m_notice;
};

// Maps the connection's text names to string table ids. There is no default case, so a new
// BoardText value needs its own case here or it ends at the 0 below.
unsigned TextId(BoardText text)
{
    switch (text) {
    case BoardText::OpeningBoard:
        return IDS_OPENING_BOARD;
    case BoardText::NoBoard:
        return IDS_NO_BOARD;
    case BoardText::LoadingDriver:
        return IDS_LOADING_DRIVER;
    case BoardText::FpgaLoadFailed:
        return IDS_FPGA_LOAD_FAILED;
    case BoardText::LoadingSystemParameters:
        return IDS_LOADING_SYSTEM_PARAMETERS;
    case BoardText::LoadingCorrection:
        return IDS_LOADING_CORRECTION;
    case BoardText::LoadingMotorParameters:
        return IDS_LOADING_MOTOR_PARAMETERS;
    case BoardText::LoadingMarkParameters:
        return IDS_LOADING_MARK_PARAMETERS;
    case BoardText::ResetTable:
        return IDS_RESET_TABLE;
    case BoardText::NoCorrectionFile:
        return IDS_NO_CORRECTION_FILE;
    }
    return 0;
}

class FrameBoardUi : public BoardConnectionUi
{
public:
    QString Text(BoardText text) const override { return GetLanguageText(TextId(text)); }
    void ShowSerial(const QString& serial) override { WM_SET_PANE_TEXT(PANE_BOARD_SERIAL, serial); }
    void ShowMessage(BoardText text) override { AfxMessageBox(TextId(text)); }
    void OnDisconnected() override
    {
        // The board is first connected before start-up makes the main frame, so both the frame and
        // its mark panel may be missing; then there are no buttons to disable.
        if (auto* main = dynamic_cast<CMainFrame*>(theApp.GetMainWnd()))
            if (CMarkPanelDlg* panel = main->GetMarkPanelDlg())
                panel->EnableMarkButtons(false);
    }
};
} // namespace

// The caller owns the result. The constructor gives m_board only a plain pointer to it, so
// m_boardUi must stay alive while the connection can still report.
std::unique_ptr<BoardConnectionUi> CLumoraApp::MakeBoardUi()
{
    return std::make_unique<FrameBoardUi>();
}

bool CLumoraApp::ConnectBoard(CProgressNoticeDlg* notice)
{
    NoticeProgress progress(notice);
    return m_board.ConnectBoard(progress.Get());
}

void CLumoraApp::DisconnectBoard()
{
    // The engine is told only after the connection's own disconnect has returned. ShutDown calls
    // this without testing m_boardConnected, so both steps must cope with no board being
    // connected.
    m_board.DisconnectBoard();
    m_markEngine.OnBoardDisconnected();
}

void CLumoraApp::DownloadBoardSettings(CProgressNoticeDlg* notice, int what)
{
    NoticeProgress progress(notice);
    // The layer manager is looked up at the time of the call. Start-up calls this after handling
    // the command line, so a job opened there can already supply its layers.
    m_board.DownloadBoardSettings(progress.Get(), what, GetActiveLayerManager());
}

void CLumoraApp::DownloadSystemParameters()
{
    m_board.DownloadSystemParameters();
}

void CLumoraApp::DownloadMotorParameters()
{
    m_board.DownloadMotorParameters();
}

void CLumoraApp::DownloadCorrection()
{
    m_board.DownloadCorrection();
}

void CLumoraApp::DownloadLaserMode(int laserType)
{
    m_board.DownloadLaserMode(laserType);
}

void CLumoraApp::DownloadPenParameters(int laserType)
{
    // Like DownloadBoardSettings, this takes the pens from whatever layer manager is active now,
    // so switching documents beforehand changes what is sent.
    m_board.DownloadPenParameters(laserType, GetActiveLayerManager());
}
