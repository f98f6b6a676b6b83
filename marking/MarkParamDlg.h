#pragma once
// The pen-parameter tab of the property panel (dialog 132, a page without caption): the list of
// pens 0 to 254 with their colours and on/off state, the main marking values of the current pen
// with their range checks, and the library of single-pen ".par" files in the folder
// "parameters" of the program folder ("parameters/default.par" is the default pen).
//
// The values edited here reach the pen records only through Apply, a library file, Use default
// and Set as default; each of them marks the document modified. The board receives the pens on
// Apply (DownloadPenParameters) or before the next run. The property panel owns the page; the
// main frame hands it out (GetMarkParamDlg). User-interface thread only.

#include <QString>
#include <QWidget>

#include <functional>

class CColorListCtrl;
class CLumoraDoc;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPoint;
class QPushButton;
class VX_LayerManager;

class CMarkParamDlg : public QWidget
{
public:
    /// Builds the controls and runs OnInitDialog.
    explicit CMarkParamDlg(QWidget* parent = nullptr);
    ~CMarkParamDlg() override;

    /// Fills the members from pen 0..255 of the active pen table, selects its row, enables the
    /// fields by use default, laser type and bitmap flag; other numbers do nothing.
    void ShowPen(int pen);
    /// User level 0 disables every field and button; other levels enable them.
    void EnableByUserLevel(int pen);
    /// The laser type 0 layout of the type-specific fields (the panel's forward).
    void ShowByLaserType(int laserType);
    /// Fills the members from the current pen (no selection, no enabling).
    void ReloadCurrentPen();
    /// Column titles and on/off cells in the current language.
    void SetColumnTitles();
    /// Colour and on/off cells from the active pen table, then the current pen shown.
    void RefreshPenList();
    /// Data exchange: towards the members (true) or the controls (false); false when an edit
    /// holds no number (a message says so).
    bool UpdateData(bool toMembers);

    /// 1 when every value the laser type uses lies in its range, else 0 after a message.
    int CheckRanges(int laserType);

    /// Button 1051: checks and stores the values into the current pen and downloads the pens;
    /// false when nothing was stored (also while a run goes).
    bool OnApply();
    /// Button 1050: the advanced pen dialog for the current pen; on OK its pen is stored,
    /// shown and downloaded, on Cancel the pen shown before is shown again.
    void OnAdvanced();
    void OnClickPenList(int row);
    /// A new row selected: its pen becomes the current pen.
    void OnItemchangedPenList(int row);
    /// Colour column: colour chooser; on/off column: toggle.
    void OnDblclkPenList(int row, int column);
    /// Menu 258 at the pointer (user level 1 or higher, on the selected row).
    void OnRclickPenList(int row, const QPoint& globalPos);
    /// A command of menu 258 for the pen of the row.
    void OnPenMenuCommand(int row, unsigned command);

    void OnSaveParamFile();
    void OnDeleteParamFile();
    /// Apply, then "parameters/default.par" from the current pen, copied into every pen that
    /// follows the default (colours kept).
    void OnSetDefaultParam();
    /// Reads the chosen file into the current pen (nothing downloaded until Apply).
    void OnSelectParamFile();
    /// Lists the titles of the ".par" files.
    void OnDropDownParamFiles();
    void OnUseDefaultParam();

    CColorListCtrl* GetPenList();
    QComboBox* GetParamFileCombo() const { return m_paramFiles; }

    /// The folder of the parameter files, inside the program folder.
    static QString ParamFolder();
    /// A parameter file name is a plain file name: not empty, at most 100 characters, no path
    /// separators or control characters, not "." or "..".
    static bool IsValidParamName(const QString& name);

    /// Pop-up menus of the tab go through this answerer when one is installed (tests): it gets
    /// the built menu and returns the chosen command id, 0 for none. Returns the one replaced.
    using PopupMenuAnswerer = std::function<unsigned(QMenu* menu)>;
    static PopupMenuAnswerer SetPopupMenuAnswerer(PopupMenuAnswerer answerer);

    int m_PenNo = 0;
    double m_MarkSpeed = 0.0; ///< display unit per second
    double m_Current = 0.0;   ///< edit 1048: current (laser type 0), else pulse width or duty
    double m_Frequency = 0.0; ///< kHz
    int m_UseDefault = 1;
    int m_MarkCount = 0;
    double m_Energy = 0.0; ///< edit 1035: the current-or-energy field

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnInitDialog();
    /// WM_SHOWWINDOW: the type-specific fields by laser type, then pen 0.
    void OnShowWindow();
    void ShowFieldsByLaserType(int laserType);
    /// Enables pen number, speed, frequency, edits 1048 and 1035 and count by laser type.
    void EnablePenFields(int laserType, bool bitmap);
    void DisablePenFields();
    void FillMembersFromPen(const VX_LayerManager& pens, int pen);
    void SetOnOffCell(int row, bool on);
    void ChangePenColor(int row, bool onlyWhenDifferent);
    void TogglePen(int row);
    void SetAllPens(bool on);
    /// Reads a parameter file into the current pen; false (after a message) leaves it unchanged.
    bool ReadParamFile(const QString& path);
    /// Writes the current pen atomically; false after a message.
    bool WriteParamFile(const QString& path);
    /// The path of a parameter file name, or empty (after a message) for a refused name.
    QString ParamPath(const QString& name);
    void MarkModified();
    static CLumoraDoc* ActiveDoc();

    CColorListCtrl* m_penList = nullptr; ///< child widgets
    QComboBox* m_paramFiles = nullptr;
    QPushButton* m_saveAs = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_setDefault = nullptr;
    QCheckBox* m_useDefault = nullptr;
    QLineEdit* m_penEdit = nullptr;
    QLabel* m_speedLabel = nullptr;
    QLineEdit* m_speedEdit = nullptr;
    QLabel* m_frequencyLabel = nullptr;
    QLineEdit* m_frequencyEdit = nullptr;
    QLabel* m_pulseWidthLabel = nullptr;
    QLabel* m_dutyLabel = nullptr;
    QLabel* m_currentLabel = nullptr;
    QLabel* m_pulseWidthUnit = nullptr;
    QLabel* m_dutyUnit = nullptr;
    QLabel* m_currentUnit = nullptr;
    QLineEdit* m_currentEdit = nullptr;
    QLabel* m_energyLabel = nullptr;
    QLabel* m_energyUnit = nullptr;
    QLineEdit* m_energyEdit = nullptr;
    QLabel* m_countLabel = nullptr;
    QLineEdit* m_countEdit = nullptr;
    QPushButton* m_advanced = nullptr;
    QPushButton* m_apply = nullptr;
};
