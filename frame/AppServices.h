#pragma once
// What the user interface uses of the application object: the user level, the board state and
// its downloads, the log settings, the marking engine with its reporter and the entity
// clipboard. The application object (app/) derives from it and does the work behind the
// virtual calls, so the user interface never includes the wiring above it. Reached through
// GetApp(). User-interface thread, except the board flag the listen thread reads.

#include <VX_CCPManager.h>
#include <WinApp.h>

#include <engine/BoardConnection.h>
#include <engine/MarkEngine.h>
#include <marking/MarkRunReporter.h>

#include <QString>
#include <QStringList>

#include <atomic>
#include <vector>

class CLumoraDoc;
class CProgressNoticeDlg;

class CAppServices : public CWinApp
{
public:
    /// The File menu's level rule of New, which the framework's application handles.
    CAppServices();
    ~CAppServices() override = default;

    /// Writes the value as "%f" text (C locale).
    bool WriteProfileDouble(const QString& section, const QString& entry, double value);
    /// The entry read with atof; a missing entry gives the default printed with "%f" and read back.
    double GetProfileDouble(const QString& section, const QString& entry, double def) const;
    /// True when the entity clipboard holds something.
    bool CanPaste() const;

    // --- board connection ---
    /// Opens the board when one is present; true also without a board.
    virtual bool ConnectBoard(CProgressNoticeDlg* notice) = 0;
    virtual void DisconnectBoard() = 0;
    /// what 0: no parameter download (start-up), 1: every setting (board arrival).
    virtual void DownloadBoardSettings(CProgressNoticeDlg* notice, int what) = 0;
    /// The single downloads; each resends its complete setting from the current library values.
    virtual void DownloadSystemParameters() = 0;
    virtual void DownloadMotorParameters() = 0;
    virtual void DownloadCorrection() = 0;
    virtual void DownloadLaserMode(int laserType) = 0;
    virtual void DownloadPenParameters(int laserType) = 0;

    // --- log settings ("OtherSetting.ini", section "LogSetting") ---
    virtual void LoadLogSettings() = 0;
    virtual void SaveLogSettings() = 0;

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
};

/// The one application object; it exists for the whole run of the program.
CAppServices& GetApp();
