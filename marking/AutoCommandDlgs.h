#pragma once
// The six automation-command dialogs of the Automation menu: delay (155), wait for inputs
// (156), set outputs (157), turn the R axis (158), move the XY table (159) and move the Z axis
// (160). From the Automation menu each starts with its defaults and, after OK, MakeEntity
// builds the command object with its record in millimetres and microseconds. To edit an
// existing object, Preset shows its record and, after OK, WriteBack writes into the record
// only the fields the user changed, so a value the dialog shows rounded (a delay of 1500 us
// as 1 ms, a length to 5 decimals) survives an unchanged OK. User-interface thread.

#include <VX_Delay.h>
#include <VX_Entity.h>
#include <VX_Input.h>
#include <VX_Output.h>
#include <VX_RRotate.h>
#include <VX_XYRotate.h>
#include <VX_ZRotate.h>

#include <QDialog>

#include <array>
#include <memory>
#include <utility>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QGridLayout;

/// What the command dialogs share: a grid of labelled fields, OK and Cancel, translation.
class CCommandDlg : public QDialog
{
public:
    CCommandDlg(unsigned dialogId, const char* title, QWidget* parent);
    /// Reads and checks the fields; on success the dialog is accepted and true returned,
    /// otherwise a message shows and the dialog stays.
    virtual bool OnOK() = 0;
    /// The command object of the values read by the last successful OnOK.
    virtual std::unique_ptr<VX_Entity> MakeEntity() const = 0;
    /// The command dialog of Automation menu command 32834-32839; null for another id.
    static std::unique_ptr<CCommandDlg> Create(unsigned commandId, QWidget* parent = nullptr);
    /// The dialog that edits a command object of this type (14-19); null for another type.
    static std::unique_ptr<CCommandDlg> CreateForType(int entityType, QWidget* parent = nullptr);
    /// Shows the record of a command object of the dialog's kind; false for another object.
    virtual bool PresetFrom(const VX_Entity& entity) = 0;
    /// After OK: the changed fields into the object's record; false (object untouched) when
    /// the user changed none or the object is of another kind.
    virtual bool WriteBackTo(VX_Entity& entity) const = 0;

protected:
    /// A labelled edit on the next row; unit (may be null) after it, a length unit when
    /// lengthUnit is set (it follows the display unit).
    QLineEdit* AddField(unsigned labelIndex, const char* label, unsigned editId, const QString& text,
                        const char* unit, bool lengthUnit = false);
    /// Translates the dialog and adds OK and Cancel below what was added.
    void Finish();
    QLabel* LabelOf(const QLineEdit* edit) const;
    /// Reads each edit (display unit) and checks it against 0 .. the work space of its axis
    /// (mm), in order; the first outside shows "<label>的范围是:<low> - <high>" and gives false.
    bool ReadAxisFields(const std::vector<std::pair<QLineEdit*, int>>& fieldsAndAxes,
                        std::vector<double>& values);

    unsigned m_dialogId;
    QGridLayout* m_grid = nullptr;
    int m_row = 0;
};

/// PresetFrom and WriteBackTo for the dialog Dlg of the command object Entity, through Dlg's
/// Preset(record), which shows a record, and WriteBack(record), which writes into the record it
/// was preset from the fields the user changed (false when none).
template <class Dlg, class Entity> class CCommandDlgOf : public CCommandDlg
{
public:
    using CCommandDlg::CCommandDlg;
    bool PresetFrom(const VX_Entity& entity) override
    {
        const auto* command = dynamic_cast<const Entity*>(&entity);
        if (command)
            static_cast<Dlg&>(*this).Preset(command->GetData());
        return command != nullptr;
    }
    bool WriteBackTo(VX_Entity& entity) const override
    {
        auto* command = dynamic_cast<Entity*>(&entity);
        if (!command)
            return false;
        auto record = command->GetData();
        if (!static_cast<const Dlg&>(*this).WriteBack(record))
            return false;
        command->SetData(record);
        return true;
    }
};

class CDelayCmdDlg : public CCommandDlgOf<CDelayCmdDlg, VX_Delay>
{
public:
    explicit CDelayCmdDlg(QWidget* parent = nullptr);
    bool OnOK() override;
    std::unique_ptr<VX_Entity> MakeEntity() const override;
    void Preset(const DelayData& record);
    bool WriteBack(DelayData& record) const;
    int m_Delay = 0; ///< ms
    QLineEdit* m_edit = nullptr;
};

class CInputPortCmdDlg : public CCommandDlgOf<CInputPortCmdDlg, VX_Input>
{
public:
    explicit CInputPortCmdDlg(QWidget* parent = nullptr);
    bool OnOK() override;
    std::unique_ptr<VX_Entity> MakeEntity() const override;
    void Preset(const InputData& record);
    bool WriteBack(InputData& record) const;
    std::array<int, 8> m_In{1, 0, 0, 0, 0, 0, 0, 0};
    std::array<QCheckBox*, 8> m_checks{};
};

class COutputPortCmdDlg : public CCommandDlgOf<COutputPortCmdDlg, VX_Output>
{
public:
    explicit COutputPortCmdDlg(QWidget* parent = nullptr);
    bool OnOK() override;
    std::unique_ptr<VX_Entity> MakeEntity() const override;
    void Preset(const OutputData& record);
    bool WriteBack(OutputData& record) const;
    /// The pulse width is typed only in pulse mode.
    void OnLevelMode();
    void OnPulseMode();
    std::array<int, 8> m_Out{1, 0, 0, 0, 0, 0, 0, 0};
    int m_Mode = 0;        ///< 0 level, 1 pulse
    int m_PulseWidth = 10; ///< ms
    std::array<QCheckBox*, 8> m_checks{};
    QRadioButton* m_level = nullptr;
    QRadioButton* m_pulse = nullptr;
    QLineEdit* m_width = nullptr;
};

class CRAxisCmdDlg : public CCommandDlgOf<CRAxisCmdDlg, VX_RRotate>
{
public:
    explicit CRAxisCmdDlg(QWidget* parent = nullptr);
    bool OnOK() override;
    std::unique_ptr<VX_Entity> MakeEntity() const override;
    void Preset(const RRotateData& record);
    bool WriteBack(RRotateData& record) const;
    double m_Angle = 30.0; ///< degrees
    QLineEdit* m_edit = nullptr;
};

class CStepperXYCmdDlg : public CCommandDlgOf<CStepperXYCmdDlg, VX_XYRotate>
{
public:
    explicit CStepperXYCmdDlg(QWidget* parent = nullptr);
    /// Every value within 0 .. its axis's work space (checked in millimetres).
    bool OnOK() override;
    std::unique_ptr<VX_Entity> MakeEntity() const override;
    void Preset(const XYRotateData& record);
    bool WriteBack(XYRotateData& record) const;
    double m_EndX = 10.0, m_EndY = 10.0, m_StartX = 0.0, m_StartY = 0.0; ///< display unit
    QLineEdit *m_startX = nullptr, *m_startY = nullptr, *m_endX = nullptr, *m_endY = nullptr;
};

class CZAxisCmdDlg : public CCommandDlgOf<CZAxisCmdDlg, VX_ZRotate>
{
public:
    explicit CZAxisCmdDlg(QWidget* parent = nullptr);
    bool OnOK() override;
    std::unique_ptr<VX_Entity> MakeEntity() const override;
    void Preset(const ZRotateData& record);
    bool WriteBack(ZRotateData& record) const;
    double m_End = 10.0, m_Start = 0.0; ///< display unit
    QLineEdit *m_start = nullptr, *m_end = nullptr;
};
