#pragma once
// The application object (theApp): starts the program as a single instance (profile, log,
// document template, board, main frame, background threads) and takes it all down again at
// exit; owns the marking engine, the user level, the board state and the log settings.
// User-interface thread, except the flags the listen thread shares (MarkEngine.h).

#include <VX_CCPManager.h>
#include <WinApp.h>

#include <engine/BoardConnection.h>
#include <engine/MarkEngine.h>
#include <marking/MarkRunReporter.h>

#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

class CLumoraDoc;
class CProgressNoticeDlg;
class CSingleInstanceLock;

class CLumoraApp : public CWinApp
{
public:
    CLumoraApp();
    ~CLumoraApp() override;

    bool InitInstance() override;
    int ExitInstance() override;

    void OnAppAbout();
    /// Asks every document to save its changes and closes those whose question was not cancelled.
    void OnFileCloseAll();

    /// Writes the value as "%f" text (C locale).
    bool WriteProfileDouble(const QString& section, const QString& entry, double value);
    /// The entry read with atof; a missing entry gives the default printed with "%f" and read back.
    double GetProfileDouble(const QString& section, const QString& entry, double def) const;
    /// True when the entity clipboard holds something.
    bool CanPaste() const;

    // --- board connection (LumoraApp_Board.cpp): forwarded to m_board ---
    /// Opens the board when one is present; true also without a board.
    bool ConnectBoard(CProgressNoticeDlg* notice);
    void DisconnectBoard();
    /// what 0: no parameter download (start-up), 1: every setting (board arrival).
    void DownloadBoardSettings(CProgressNoticeDlg* notice, int what);
    /// The single downloads; each resends its complete setting from the current library values.
    void DownloadSystemParameters();
    void DownloadMotorParameters();
    void DownloadCorrection();
    void DownloadLaserMode(int laserType);
    void DownloadPenParameters(int laserType);

    // --- log settings ("OtherSetting.ini", section "LogSetting") ---
    void LoadLogSettings();
    void SaveLogSettings();

    int m_userLevel = 2; ///< 0, 1 or 2
    BoardConnection m_board;
    std::atomic<int>& m_boardConnected = m_board.m_boardConnected; ///< the listen thread reads it
    QString& m_boardMessage = m_board.m_boardMessage; ///< shown by the view while no board is connected
    QString& m_boardSerial = m_board.m_boardSerial;   ///< "SN:" and the serial, status pane 4
    CLumoraDoc* m_shownDocument = nullptr;            ///< the document the panels were last refreshed for
    int m_EnLog = 0;
    unsigned m_MaxLineNum = 0;
    std::vector<int> m_logSwitches; ///< "EnLog%d", one per log kind
    QStringList m_logLabels;        ///< "LogTip%d"
    QString m_LogPath;
    CMarkEngine m_markEngine{m_board};
    CMarkRunReporter m_markReporter{m_markEngine};
    VX_CCPManager m_entityClipboard; ///< shared by every open document

private:
    void StopListenThread();
    /// What the board connection shows through the main frame (LumoraApp_Board.cpp).
    static std::unique_ptr<BoardConnectionUi> MakeBoardUi();

    std::unique_ptr<CSingleInstanceLock> m_instanceLock;
    std::thread m_listenThread;
    std::unique_ptr<BoardConnectionUi> m_boardUi;
};

extern CLumoraApp theApp;

/// The listen thread's procedure: reports and ends at once without a main window, else runs
/// the engine's listen loop until the program exits. Returns 0.
int ListenThreadProc(CLumoraApp* app);
