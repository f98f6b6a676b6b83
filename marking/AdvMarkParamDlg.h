#pragma once
// The advanced pen dialog (232): every field of one pen's marking record and the wobble fields of
// its display record, the fields the laser type uses, a group fixed while the pen marks bitmaps,
// range checks, Apply (stores and downloads the pen at once) and OK (hands the values back).
//
// The caller sets the members (lengths and speeds in the display unit) and the pen text before
// DoModal and stores them after OK (LoadFromPen and StoreIntoPen do both). Tests install an
// answerer that drives the built dialog in place of the window. User-interface thread only.

#include <QDialog>
#include <QString>

#include <functional>
#include <vector>

class CLumoraDoc;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class VX_LayerManager;

class CAdvMarkParamDlg : public QDialog
{
public:
    explicit CAdvMarkParamDlg(QWidget* parent = nullptr);
    ~CAdvMarkParamDlg() override;

    /// Initialises the dialog from the members, then shows it: IDOK (the members hold the
    /// checked values, the pen text a pen 0..254) or IDCANCEL.
    int DoModal();

    /// Drives the initialised dialog in place of the window (tests): it may edit controls and
    /// call OnOK, SavePenParams or reject. DoModal returns IDOK when the dialog was accepted.
    /// Empty: real dialogs again. Returns the answerer it replaces.
    using Answerer = std::function<void(CAdvMarkParamDlg& dlg)>;
    static Answerer SetAnswerer(Answerer answerer);

    /// Shows and hides the type-specific fields by the laser type.
    void ShowByLaserType();
    /// DPI by the bitmap flag, the wobble edits by wobble enable.
    void EnableOptionalFields(int bitmapFlag, int wobbleEnable);
    /// 1 when every value the laser type uses lies in its range, else 0 after a message.
    int CheckParams(int laserType);
    /// The pen list's selection: loads the chosen pen.
    void OnSelchangePen();
    void OnBitmapCheck();
    void OnWobbleCheck();
    /// Apply: checks, stores the pen of the pen text and downloads it; the dialog stays open.
    /// False when nothing was stored.
    bool SavePenParams();
    /// Checks the values and the pen text, then closes with OK.
    void OnOK();

    /// Data exchange: towards the members (true) or the controls (false); false after a message
    /// when an edit holds no number.
    bool UpdateData(bool toMembers);

    /// Every member from both records of the pen 0..255 (lengths and speeds converted to the
    /// display unit, decimals rounded to 5 places) and the pen text.
    void LoadFromPen(const VX_LayerManager& pens, int pen);
    /// The members into both records of the pen, the type-specific ones by laser type; the pen
    /// no longer follows the default. True when a record changed.
    bool StoreIntoPen(VX_LayerManager& pens, int pen, int laserType) const;
    /// Makes the pen current, gives its bitmaps its DPI and downloads the board settings and,
    /// with a board, the laser mode and the pens.
    static void DownloadPen(CLumoraDoc& doc, int pen, int laserType);

    /// The pen number of the pen text, or -1 when it names no pen 0..254.
    int PenFromText() const;

    double m_JumpSpeed = 0.0; ///< display unit per second
    double m_JumpDelay = 0.0; ///< µs
    double m_LaserOnDelay = 0.0;
    double m_SuppressionIncrementStep = 0.0;
    double m_LaserOffDelay = 0.0;
    double m_FirstPulseWidth = 0.0;
    double m_Current = 0.0; ///< A
    double m_CornerDelay = 0.0;
    double m_CornerSuppressionTime = 0.0;
    double m_FirstPulseSuppressionWidth = 0.0;
    double m_Energy = 0.0; ///< %
    int m_MarkCount = 0;
    int m_WobbleEnable = 0;
    double m_WobbleAmplitude = 0.0; ///< display unit
    double m_WobbleFrequency = 0.0; ///< Hz
    QString m_PenText;
    double m_Frequency = 0.0;  ///< kHz
    double m_MarkSpeed = 0.0;  ///< display unit per second
    double m_PulseWidth = 0.0; ///< µs
    double m_Duty = 0.0;       ///< %
    int m_BitmapFlag = 0;
    int m_DPI = 300;

private:
    /// A value's label, edit and unit labels, shown and hidden together.
    struct Field
    {
        QLabel* label = nullptr;
        QLineEdit* edit = nullptr;
        std::vector<QLabel*> units;
        void SetVisible(bool visible) const;
    };

    bool OnInitDialog();
    /// Fixed values and disabled for the bitmap flag, else the pen's values and enabled.
    void ApplyBitmapState();
    /// The range message of the pen text; false when the text names no pen 0..254.
    bool CheckPenText();
    Field AddField(int row, int column, const char* label, int labelId, int editId,
                   std::initializer_list<const char*> units);

    QComboBox* m_penList = nullptr; ///< child widgets
    QLabel* m_penLabel = nullptr;
    QCheckBox* m_wobbleCheck = nullptr;
    QCheckBox* m_bitmapCheck = nullptr;
    Field m_jumpSpeed, m_jumpDelay, m_laserOnDelay, m_suppressionStep, m_laserOffDelay, m_firstPulseWidth,
        m_current, m_cornerDelay, m_cornerSuppression, m_firstPulseSuppression, m_energy, m_markCount,
        m_wobbleAmplitude, m_wobbleFrequency, m_frequency, m_markSpeed, m_pulseWidth, m_duty, m_dpi;
};
