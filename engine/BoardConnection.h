#pragma once
// The board connection: opening the board at start-up and on arrival, closing it on removal
// and exit, and sending the system, correction, motor, laser-mode and pen settings. The
// application object keeps one and forwards its own calls to it. User-interface thread; the
// connected flag is read by the listen thread too.

#include <QString>

#include <atomic>

class VX_LayerManager;

/// Texts the connection shows or logs, looked up by the user interface.
enum class BoardText
{
    OpeningBoard,
    NoBoard,
    LoadingDriver,
    FpgaLoadFailed,
    LoadingSystemParameters,
    LoadingCorrection,
    LoadingMotorParameters,
    LoadingMarkParameters,
    ResetTable,
    NoCorrectionFile,
};

/// The progress notice shown while the board opens and the settings go down.
class BoardProgress
{
public:
    virtual ~BoardProgress() = default;
    virtual void SetMessage(const QString& text) = 0;
};

/// What the connection needs of the user interface. User-interface thread.
class BoardConnectionUi
{
public:
    virtual ~BoardConnectionUi() = default;
    /// The system's text in the current language.
    virtual QString Text(BoardText text) const = 0;
    /// The serial pane ("SN:" and the serial).
    virtual void ShowSerial(const QString& serial) = 0;
    /// A message box with the text.
    virtual void ShowMessage(BoardText text) = 0;
    /// The board was closed: nothing may start a run.
    virtual void OnDisconnected() = 0;
};

class BoardConnection
{
public:
    void SetUi(BoardConnectionUi* ui) { m_ui = ui; }

    /// Opens the board when one is present; true also without a board.
    bool ConnectBoard(BoardProgress* notice);
    void DisconnectBoard();
    /// what 0: no parameter download (start-up), 1: every setting (board arrival).
    void DownloadBoardSettings(BoardProgress* notice, int what, VX_LayerManager* pens);
    /// The single downloads; each resends its complete setting from the current library values.
    void DownloadSystemParameters();
    void DownloadMotorParameters();
    void DownloadCorrection();
    void DownloadLaserMode(int laserType);
    /// Nothing without pens.
    void DownloadPenParameters(int laserType, VX_LayerManager* pens);

    bool IsConnected() const { return m_boardConnected != 0; }

    std::atomic<int> m_boardConnected{0}; ///< non-zero while the board is open
    QString m_boardMessage;               ///< shown by the view while no board is connected
    QString m_boardSerial;                ///< "SN:" and the serial

private:
    QString Text(BoardText text) const { return m_ui ? m_ui->Text(text) : QString(); }
    void Notice(BoardProgress* notice, BoardText text) const;
    void ShowSerial();

    BoardConnectionUi* m_ui = nullptr;
};
