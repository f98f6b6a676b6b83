#pragma once
// The application object (theApp): starts the program as a single instance (profile, log,
// document template, board, main frame, background threads) and takes it all down again at
// exit. What the user interface uses of it is in CAppServices (frame/AppServices.h).
// User-interface thread, except the flags the listen thread shares (MarkEngine.h).

#include <frame/AppServices.h>

#include <memory>
#include <thread>

class CSingleInstanceLock;
class CVariableContent;

class CLumoraApp : public CAppServices
{
public:
    CLumoraApp();
    ~CLumoraApp() override;

    bool InitInstance() override;
    int ExitInstance() override;
    /// The one shut-down, in the reverse order of start-up; later calls do nothing. Also runs
    /// when the program ends through exit() (a lost display), before the static objects go;
    /// then the windows are left to the system (CWinApp::AbandonWindows).
    int ShutDown(bool throughExit = false);

    void OnAppAbout();
    /// Asks every document to save its changes and closes those whose question was not cancelled.
    void OnFileCloseAll();

    // --- board connection (LumoraApp_Board.cpp): forwarded to m_board ---
    bool ConnectBoard(CProgressNoticeDlg* notice) override;
    void DisconnectBoard() override;
    void DownloadBoardSettings(CProgressNoticeDlg* notice, int what) override;
    void DownloadSystemParameters() override;
    void DownloadMotorParameters() override;
    void DownloadCorrection() override;
    void DownloadLaserMode(int laserType) override;
    void DownloadPenParameters(int laserType) override;

    // --- log settings ("OtherSetting.ini", section "LogSetting") ---
    void LoadLogSettings() override;
    void SaveLogSettings() override;

private:
    void StopListenThread();
    /// What the board connection shows through the main frame (LumoraApp_Board.cpp).
    static std::unique_ptr<BoardConnectionUi> MakeBoardUi();

    std::unique_ptr<CSingleInstanceLock> m_instanceLock;
    bool m_running = false;        ///< started and not yet shut down
    bool m_installedBoard = false; ///< the simulated board was installed by this start-up
    std::thread m_listenThread;
    std::unique_ptr<BoardConnectionUi> m_boardUi;
    std::unique_ptr<CVariableContent> m_variableContent;
};

extern CLumoraApp theApp;

/// The listen thread's procedure: reports and ends at once without a main window, else runs
/// the engine's listen loop until the program exits. Returns 0.
int ListenThreadProc(CLumoraApp* app);
