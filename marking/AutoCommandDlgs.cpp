/*
 * Builds the dialogs for six automation commands (delay, inputs, outputs, R axis, XY table, Z
 * axis) and carries their values between widgets, members and job records. Create or CreateForType
 * picks the dialog, whose constructor adds its fields and ends with Finish. For an existing
 * record, Preset fills members and widgets; OnOK checks the widgets and moves them into the
 * members. After an accepted OnOK, MakeEntity builds a new object or WriteBack changes the record,
 * so call both after OnOK. Length members stay in the display unit, while records hold
 * millimetres.
 */
#include "AutoCommandDlgs.h"

#include "DialogButtons.h"
#include "PenFieldText.h"

#include <frame/MainFrame.h>
#include <resources/MachineIds.h>
#include <resources/Resource.h>
#include <resources/ToolBarIcons.h>

#include <Axisdrv.h>
#include <DisplayUnit.h>
#include <LanguageText.h>
#include <LanguageUi.h>
#include <MessageBox.h>
#include <VX_Delay.h>
#include <VX_Input.h>
#include <VX_Output.h>
#include <VX_RRotate.h>
#include <VX_XYRotate.h>
#include <VX_ZRotate.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// Delays and pulse widths the board can take: a negative one would become a board delay, a
// larger one overflows once turned into microseconds.
constexpr int kMaxMilliseconds = 1000000;

// Leaves value untouched unless the edit holds a number from 0 to 1000000, both ends included. A
// false return tells the caller to keep the dialog open; after a range error the focus is back in
// the edit.
bool ReadMilliseconds(QLineEdit* edit, const QLabel* label, int& value)
{
    int v = 0;
    if (!ParseNumber(edit, v))
        return false;
    // The top value, 1000000 ms, makes 1000000000 µs, which still fits a signed 32-bit integer.
    if (v < 0 || v > kMaxMilliseconds) {
        AfxMessageBox(RangeText(label, QStringLiteral("0--%1").arg(kMaxMilliseconds)));
        edit->setFocus();
        return false;
    }
    value = v;
    return true;
}

// Tick i becomes bit i, and any non-zero tick counts. Ticks 0 and 2 give 1 + 4 = 5; bits 8 to 31
// are always 0 in the result.
std::uint32_t MaskOf(const std::array<int, 8>& ticks)
{
    std::uint32_t mask = 0;
    for (std::size_t i = 0; i < ticks.size(); ++i)
        if (ticks[i])
            mask |= 1u << i;
    return mask;
}

// Fills checks with pointers the caller must not delete: the boxes are children of the returned
// group, which belongs to parent.
QGroupBox* CheckRow(QWidget* parent, unsigned groupId, const char* title, unsigned firstId,
                    std::array<QCheckBox*, 8>& checks, const std::array<int, 8>& ticks, const char* prefix)
{
    auto* group = WithControlId(new QGroupBox(QString::fromUtf8(title), parent), groupId);
    auto* row = new QHBoxLayout(group);
    for (int i = 0; i < 8; ++i) {
        auto* box = new QCheckBox(QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(i + 1), group);
        box->setChecked(ticks[static_cast<std::size_t>(i)] != 0);
        // Ids run on from firstId while the box text counts from 1, so box 1 has firstId itself. A
        // dialog with another id order must overwrite the property afterwards.
        box->setProperty("controlId", firstId + static_cast<unsigned>(i));
        checks[static_cast<std::size_t>(i)] = box;
        row->addWidget(box);
    }
    return group;
}

// Reverse of MaskOf for bits 0 to 7; higher bits are dropped, so 0x105 gives ticks 0 and 2.
// Writing such ticks back to a record therefore needs MergeMask.
std::array<int, 8> TicksOf(std::uint32_t mask)
{
    std::array<int, 8> ticks{};
    for (std::size_t i = 0; i < ticks.size(); ++i)
        ticks[i] = (mask >> i) & 1u ? 1 : 0;
    return ticks;
}

void ShowTicks(const std::array<QCheckBox*, 8>& checks, const std::array<int, 8>& ticks)
{
    for (std::size_t i = 0; i < checks.size(); ++i)
        checks[i]->setChecked(ticks[i] != 0);
}

/// Bits 0-7 from the boxes; the bits no box shows are kept. False when the mask stays.
bool MergeMask(std::uint32_t& mask, const std::array<int, 8>& ticks)
{
    // With mask 0x1F05 and just the second box ticked, the upper part 0x1F00 is joined with 0x02
    // to give 0x1F02.
    const std::uint32_t merged = (mask & ~0xFFu) | MaskOf(ticks);
    if (merged == mask)
        return false;
    mask = merged;
    return true;
}

/// A stored delay in whole milliseconds, as the field shows it.
int ShownMilliseconds(std::int64_t microseconds)
{
    // The division cuts the fraction: 1500 µs shows as 1 and 999 µs as 0. The clamp keeps a huge
    // stored value from overflowing the cast to int.
    return static_cast<int>(std::clamp<std::int64_t>(microseconds / 1000, INT_MIN, INT_MAX));
}

/// A stored length in the display unit, to 5 decimals, as the field shows it.
double ShownLength(double mm)
{
    // 12.3456789 in the display unit comes out as 12.34568. The rounding loses digits, so
    // write-back must not copy an untouched value into the record.
    return std::round(MmToOthers(mm) * 1e5) / 1e5;
}

/// The value replaces the record's field only when the edit no longer shows the preset text:
/// an untouched field keeps the record's exact value.
bool TakeIfEdited(const QLineEdit* edit, const QString& shown, double value, double& field)
{
    // Text is compared, not the number: the same number typed in another spelling counts as an
    // edit and returns true.
    if (edit->text() == shown)
        return false;
    field = value;
    return true;
}

/// A length field (display unit) into a record's millimetres, as TakeIfEdited.
bool TakeLengthIfEdited(const QLineEdit* edit, double value, double& mm)
{
    // The preset text is rebuilt from the record before mm is overwritten. This matches Preset
    // only while the record and the display unit are the same as they were then.
    return TakeIfEdited(edit, NumberText(ShownLength(mm)), OthersToMm(value), mm);
}

} // namespace

// --- the shared part ---

CCommandDlg::CCommandDlg(unsigned dialogId, const char* title, QWidget* parent)
    : QDialog(parent), m_dialogId(dialogId), m_grid(new QGridLayout)
{
    setWindowTitle(QString::fromUtf8(title));
    auto* layout = new QVBoxLayout(this);
    // The outer layout takes over the grid. Finish later adds the button row to this same layout,
    // which puts it below the fields.
    layout->addLayout(m_grid);
}

// Places the field at m_row and moves m_row on; a dialog that fills grid rows by hand must set
// m_row first. labelIndex offsets the control ids of the label and the unit, so it must differ
// between the fields of a dialog. A null unit leaves the third column empty.
QLineEdit* CCommandDlg::AddField(unsigned labelIndex, const char* label, unsigned editId, const QString& text,
                                 const char* unit, bool lengthUnit)
{
    auto* l = WithControlId(new QLabel(QString::fromUtf8(label), this), IDC_CMD_LABEL_1 + labelIndex);
    auto* edit = WithControlId(new QLineEdit(text, this), editId);
    // The buddy link is more than keyboard help: LabelOf finds a field's label through it for the
    // range messages.
    l->setBuddy(edit);
    m_grid->addWidget(l, m_row, 0);
    m_grid->addWidget(edit, m_row, 1);
    if (unit) {
        auto* u = WithControlId(new QLabel(QString::fromUtf8(unit), this), IDC_CMD_UNIT_1 + labelIndex);
        // Marks units that follow the display unit; the ms and degree labels go without the mark.
        if (lengthUnit)
            u->setProperty("unitLabel", true);
        m_grid->addWidget(u, m_row, 2);
    }
    ++m_row;
    return edit;
}

// Returns null when no label has this edit as its buddy, so callers must allow for that.
QLabel* CCommandDlg::LabelOf(const QLineEdit* edit) const
{
    for (QLabel* l : findChildren<QLabel*>())
        if (l->buddy() == edit)
            return l;
    return nullptr;
}

// Must be the last step of a dialog's constructor, since translation and unit labels work on
// widgets that already exist. ApplyUnitLabels comes after TranslateDialog so that the translation
// cannot overwrite what it sets.
void CCommandDlg::Finish()
{
    QDialogButtonBox* buttons = MakeOkCancel(this, [this] { OnOK(); });
    layout()->addWidget(buttons);
    TranslateDialog(this, m_dialogId);
    ApplyUnitLabels(this, m_dialogId);
}

// Each edit is paired with its motor axis: 0 for X, 1 for Y, 2 for Z in the calls below. Results
// come in the order of the pairs. The first bad field stops the loop and leaves values as it was.
bool CCommandDlg::ReadAxisFields(const std::vector<std::pair<QLineEdit*, int>>& fieldsAndAxes,
                                 std::vector<double>& values)
{
    std::vector<double> read;
    for (const auto& [edit, axis] : fieldsAndAxes) {
        double v = 0.0;
        if (!ParseNumber(edit, v))
            return false;
        // The limit stays at 1 mm if the call below does not write space.
        float space = 1.0f;
        Axisdrv::GetMotorWorkSpace(axis, &space);
        // The check is done in millimetres, but the message turns the limit back into the display
        // unit the user typed in. With a work space of 100 mm, 0 and 100 mm pass and 100.5 mm is
        // refused.
        const double mm = OthersToMm(v);
        if (mm < 0.0 || mm > double(space)) {
            const QLabel* label = LabelOf(edit);
            AfxMessageBox(
                (label ? label->text() : QString()) + GetLanguageText(IDS_RANGE_IS) +
                QStringLiteral("%1 - %2").arg(0.0, 0, 'f', 6).arg(MmToOthers(double(space)), 0, 'f', 6));
            edit->setFocus();
            return false;
        }
        // Keeps the number as typed, not mm: the dialogs' members hold display units and are
        // converted later.
        read.push_back(v);
    }
    values = std::move(read);
    return true;
}

// Returns null for a command without a dialog here, so the caller must test the result.
std::unique_ptr<CCommandDlg> CCommandDlg::Create(unsigned commandId, QWidget* parent)
{
    switch (commandId) {
    case ID_AUTO_DELAY:
        return std::make_unique<CDelayCmdDlg>(parent);
    case ID_AUTO_INPUT:
        return std::make_unique<CInputPortCmdDlg>(parent);
    case ID_AUTO_OUTPUT:
        return std::make_unique<COutputPortCmdDlg>(parent);
    case ID_AUTO_R_AXIS:
        return std::make_unique<CRAxisCmdDlg>(parent);
    case ID_AUTO_XY_AXIS:
        return std::make_unique<CStepperXYCmdDlg>(parent);
    case ID_AUTO_Z_AXIS:
        return std::make_unique<CZAxisCmdDlg>(parent);
    default:
        return nullptr;
    }
}

// Maps the object type to its menu command and leaves construction to Create, so a new command
// needs an entry in both. Null for a type not in the table.
std::unique_ptr<CCommandDlg> CCommandDlg::CreateForType(int entityType, QWidget* parent)
{
    // The object type of each Automation menu command.
    static constexpr std::pair<int, unsigned> kCommands[] = {
        {EntityType::Delay, ID_AUTO_DELAY},       {EntityType::Input, ID_AUTO_INPUT},
        {EntityType::Output, ID_AUTO_OUTPUT},     {EntityType::RAxis, ID_AUTO_R_AXIS},
        {EntityType::XYLinkage, ID_AUTO_XY_AXIS}, {EntityType::ZAxis, ID_AUTO_Z_AXIS},
    };
    for (const auto& [type, command] : kCommands)
        if (type == entityType)
            return Create(command, parent);
    return nullptr;
}

// --- delay ---

CDelayCmdDlg::CDelayCmdDlg(QWidget* parent) : CCommandDlgOf(IDD_DELAY_CMD, "延时时间", parent)
{
    m_edit = AddField(0, "延时时间", IDC_DELAY_EDIT, QString::number(m_Delay), "ms");
    Finish();
}

// On bad input the dialog stays open and m_Delay keeps its former value.
bool CDelayCmdDlg::OnOK()
{
    if (!ReadMilliseconds(m_edit, LabelOf(m_edit), m_Delay))
        return false;
    accept();
    return true;
}

std::unique_ptr<VX_Entity> CDelayCmdDlg::MakeEntity() const
{
    // The cast comes before the multiplication so that the product is formed in 64 bits; 250 ms is
    // stored as 250000 µs.
    return std::make_unique<VX_Delay>(DelayData{std::int64_t(m_Delay) * 1000});
}

void CDelayCmdDlg::Preset(const DelayData& record)
{
    // A stored delay outside the permitted range is shown as it is, and OnOK then refuses it until
    // it is corrected.
    m_Delay = ShownMilliseconds(record.m_delay);
    m_edit->setText(QString::number(m_Delay));
}

bool CDelayCmdDlg::WriteBack(DelayData& record) const
{
    // Compares whole milliseconds so that an unchanged field keeps its fraction: a record of 1500
    // µs shows 1 and stays 1500, while entering 2 stores 2000.
    if (m_Delay == ShownMilliseconds(record.m_delay))
        return false;
    record.m_delay = std::int64_t(m_Delay) * 1000;
    return true;
}

// --- inputs ---

CInputPortCmdDlg::CInputPortCmdDlg(QWidget* parent) : CCommandDlgOf(IDD_INPUT_CMD, "输入设置", parent)
{
    m_grid->addWidget(CheckRow(this, IDC_CMD_GROUP, "IN控制条件", IDC_INPUT_FIRST, m_checks, m_In, ""), 0, 0);
    Finish();
}

bool CInputPortCmdDlg::OnOK()
{
    // Check boxes cannot hold bad input, so this OnOK always accepts, even with no box ticked.
    for (std::size_t i = 0; i < m_checks.size(); ++i)
        m_In[i] = m_checks[i]->isChecked() ? 1 : 0;
    accept();
    return true;
}

std::unique_ptr<VX_Entity> CInputPortCmdDlg::MakeEntity() const
{
    InputData record;
    record.m_inputMask = MaskOf(m_In);
    return std::make_unique<VX_Input>(record);
}

void CInputPortCmdDlg::Preset(const InputData& record)
{
    m_In = TicksOf(record.m_inputMask);
    ShowTicks(m_checks, m_In);
}

bool CInputPortCmdDlg::WriteBack(InputData& record) const
{
    return MergeMask(record.m_inputMask, m_In);
}

// --- outputs ---

COutputPortCmdDlg::COutputPortCmdDlg(QWidget* parent) : CCommandDlgOf(IDD_OUTPUT_CMD, "输出设置", parent)
{
    // OUT7 and OUT8 swap their ids; the board drives only OUT1 to OUT3 from a job.
    std::array<QCheckBox*, 8> checks{};
    m_grid->addWidget(CheckRow(this, IDC_CMD_GROUP, "OUT", IDC_OUTPUT_FIRST, checks, m_Out, "OUT"), 0, 0, 1,
                      3);
    m_checks = checks;
    // CheckRow numbered the boxes in a straight run, so the last two ids are replaced here, before
    // Finish.
    m_checks[6]->setProperty("controlId", IDC_OUTPUT_7);
    m_checks[7]->setProperty("controlId", IDC_OUTPUT_8);
    // Disabled boxes still show and return their ticks. A record with mask 0x09 shows OUT1 and a
    // greyed OUT4, and OnOK and WriteBack keep both bits.
    for (std::size_t i = 3; i < m_checks.size(); ++i)
        m_checks[i]->setEnabled(false);
    m_level = WithControlId(new QRadioButton(QStringLiteral("电平方式"), this), IDC_OUTPUT_LEVEL);
    m_pulse = WithControlId(new QRadioButton(QStringLiteral("pulse"), this), IDC_OUTPUT_PULSE);
    // The two modes show the shape of the signal they give.
    for (auto [button, picture] : {std::pair{m_level, "signal-level"}, std::pair{m_pulse, "signal-pulse"}}) {
        button->setIcon(QPixmap::fromImage(DrawPicture(picture, 32)));
        button->setIconSize(QSize(32, 32));
    }
    auto* modes = new QButtonGroup(this);
    modes->addButton(m_level);
    modes->addButton(m_pulse);
    m_grid->addWidget(m_level, 1, 0);
    m_grid->addWidget(m_pulse, 1, 1);
    // Rows 0 and 1 were filled directly, without AddField, so the counter is moved on by hand;
    // otherwise the width field would land on the group's row.
    m_row = 2;
    m_width = AddField(0, "脉冲宽度", IDC_OUTPUT_PULSE_WIDTH, QString::number(m_PulseWidth), "ms");
    (m_Mode == 1 ? m_pulse : m_level)->setChecked(true);
    m_width->setEnabled(m_Mode == 1);
    // The clicked signal comes from the user, not from setChecked, so code that changes the mode
    // must call OnLevelMode or OnPulseMode to keep the width edit in step.
    connect(m_level, &QRadioButton::clicked, this, [this] { OnLevelMode(); });
    connect(m_pulse, &QRadioButton::clicked, this, [this] { OnPulseMode(); });
    Finish();
}

void COutputPortCmdDlg::OnLevelMode()
{
    m_level->setChecked(true);
    m_width->setEnabled(false);
}

void COutputPortCmdDlg::OnPulseMode()
{
    m_pulse->setChecked(true);
    m_width->setEnabled(true);
}

// Members change only after the width has passed. In level mode the width text is not read at all,
// so m_PulseWidth keeps its earlier value whatever the disabled edit holds.
bool COutputPortCmdDlg::OnOK()
{
    const int mode = m_pulse->isChecked() ? 1 : 0;
    int width = m_PulseWidth;
    if (mode == 1 && !ReadMilliseconds(m_width, LabelOf(m_width), width))
        return false;
    m_Mode = mode;
    m_PulseWidth = width;
    for (std::size_t i = 0; i < m_checks.size(); ++i)
        m_Out[i] = m_checks[i]->isChecked() ? 1 : 0;
    accept();
    return true;
}

std::unique_ptr<VX_Entity> COutputPortCmdDlg::MakeEntity() const
{
    OutputData record;
    record.m_mode = m_Mode;
    record.m_outputMask = MaskOf(m_Out);
    // The pulse width is stored in milliseconds as typed, unlike the delay, which is stored in
    // microseconds.
    record.m_pulseWidth = m_PulseWidth;
    return std::make_unique<VX_Output>(record);
}

void COutputPortCmdDlg::Preset(const OutputData& record)
{
    m_Out = TicksOf(record.m_outputMask);
    ShowTicks(m_checks, m_Out);
    m_PulseWidth = record.m_pulseWidth;
    m_width->setText(QString::number(m_PulseWidth));
    // Reduces the record's mode to the two the dialog can show; WriteBack applies the same
    // reduction before comparing, so the two must stay alike.
    m_Mode = record.m_mode == 1 ? 1 : 0;
    if (m_Mode == 1)
        OnPulseMode();
    else
        OnLevelMode();
}

bool COutputPortCmdDlg::WriteBack(OutputData& record) const
{
    bool changed = MergeMask(record.m_outputMask, m_Out);
    // A mode the dialog does not know shows as the level mode and stays unless changed.
    if (m_Mode != (record.m_mode == 1 ? 1 : 0)) {
        record.m_mode = m_Mode;
        changed = true;
    }
    if (m_PulseWidth != record.m_pulseWidth) {
        record.m_pulseWidth = m_PulseWidth;
        changed = true;
    }
    return changed;
}

// --- R axis ---

CRAxisCmdDlg::CRAxisCmdDlg(QWidget* parent) : CCommandDlgOf(IDD_R_AXIS_CMD, "R轴旋转打标命令设置", parent)
{
    m_edit = AddField(0, "旋转角度", IDC_R_ANGLE, NumberText(m_Angle), "度");
    Finish();
}

bool CRAxisCmdDlg::OnOK()
{
    // The angle has no range limit and is not wrapped: 370 stays 370.
    if (!ParseNumber(m_edit, m_Angle))
        return false;
    accept();
    return true;
}

std::unique_ptr<VX_Entity> CRAxisCmdDlg::MakeEntity() const
{
    RRotateData record;
    record.m_angle = m_Angle;
    return std::make_unique<VX_RRotate>(record);
}

void CRAxisCmdDlg::Preset(const RRotateData& record)
{
    m_Angle = record.m_angle;
    m_edit->setText(NumberText(m_Angle));
}

bool CRAxisCmdDlg::WriteBack(RRotateData& record) const
{
    // An angle with more digits than the edit shows keeps its exact value when the text was not
    // touched.
    return TakeIfEdited(m_edit, NumberText(record.m_angle), m_Angle, record.m_angle);
}

// --- XY table ---

CStepperXYCmdDlg::CStepperXYCmdDlg(QWidget* parent)
    : CCommandDlgOf(IDD_XY_AXIS_CMD, "步进电机联动控制命令", parent)
{
    m_startX = AddField(0, "起点横坐标", IDC_XY_START_X, NumberText(m_StartX), "mm", true);
    m_startY = AddField(1, "起点纵坐标", IDC_XY_START_Y, NumberText(m_StartY), "mm", true);
    m_endX = AddField(2, "终点横坐标", IDC_XY_END_X, NumberText(m_EndX), "mm", true);
    m_endY = AddField(3, "终点纵坐标", IDC_XY_END_Y, NumberText(m_EndY), "mm", true);
    Finish();
}

bool CStepperXYCmdDlg::OnOK()
{
    std::vector<double> v;
    // The order of the pairs fixes the indices used below. Start and end are checked separately
    // against the axis, so the end may lie below the start or equal it.
    if (!ReadAxisFields({{m_startX, 0}, {m_startY, 1}, {m_endX, 0}, {m_endY, 1}}, v))
        return false;
    m_StartX = v[0];
    m_StartY = v[1];
    m_EndX = v[2];
    m_EndY = v[3];
    accept();
    return true;
}

std::unique_ptr<VX_Entity> CStepperXYCmdDlg::MakeEntity() const
{
    XYRotateData record;
    record.m_startX = OthersToMm(m_StartX);
    record.m_startY = OthersToMm(m_StartY);
    record.m_endX = OthersToMm(m_EndX);
    record.m_endY = OthersToMm(m_EndY);
    return std::make_unique<VX_XYRotate>(record);
}

void CStepperXYCmdDlg::Preset(const XYRotateData& record)
{
    // The members take the rounded values, the same ones the edits show, so that WriteBack can
    // recognise an untouched field by its text.
    m_StartX = ShownLength(record.m_startX);
    m_StartY = ShownLength(record.m_startY);
    m_EndX = ShownLength(record.m_endX);
    m_EndY = ShownLength(record.m_endY);
    m_startX->setText(NumberText(m_StartX));
    m_startY->setText(NumberText(m_StartY));
    m_endX->setText(NumberText(m_EndX));
    m_endY->setText(NumberText(m_EndY));
}

bool CStepperXYCmdDlg::WriteBack(XYRotateData& record) const
{
    bool changed = TakeLengthIfEdited(m_startX, m_StartX, record.m_startX);
    // The |= operator makes each call run even when an earlier field has changed; a short-circuit
    // || would skip the remaining fields and lose their edits.
    changed |= TakeLengthIfEdited(m_startY, m_StartY, record.m_startY);
    changed |= TakeLengthIfEdited(m_endX, m_EndX, record.m_endX);
    changed |= TakeLengthIfEdited(m_endY, m_EndY, record.m_endY);
    return changed;
}

// --- Z axis ---

CZAxisCmdDlg::CZAxisCmdDlg(QWidget* parent) : CCommandDlgOf(IDD_Z_AXIS_CMD, "Z轴命令设置对话框", parent)
{
    m_start = AddField(0, "起点", IDC_Z_START, NumberText(m_Start), "mm", true);
    m_end = AddField(1, "终点", IDC_Z_END, NumberText(m_End), "mm", true);
    Finish();
}

bool CZAxisCmdDlg::OnOK()
{
    std::vector<double> v;
    // Both positions belong to axis 2 and share its work space as their upper limit.
    if (!ReadAxisFields({{m_start, 2}, {m_end, 2}}, v))
        return false;
    m_Start = v[0];
    m_End = v[1];
    accept();
    return true;
}

std::unique_ptr<VX_Entity> CZAxisCmdDlg::MakeEntity() const
{
    ZRotateData record;
    // Converts here because OnOK left both members in the display unit.
    record.m_startZ = OthersToMm(m_Start);
    record.m_endZ = OthersToMm(m_End);
    return std::make_unique<VX_ZRotate>(record);
}

void CZAxisCmdDlg::Preset(const ZRotateData& record)
{
    m_Start = ShownLength(record.m_startZ);
    m_End = ShownLength(record.m_endZ);
    m_start->setText(NumberText(m_Start));
    m_end->setText(NumberText(m_End));
}

bool CZAxisCmdDlg::WriteBack(ZRotateData& record) const
{
    // Needs the edits as they stood at OnOK: the text decides whether a position changed and the
    // member supplies its new value. An untouched position keeps its full stored precision.
    bool changed = TakeLengthIfEdited(m_start, m_Start, record.m_startZ);
    changed |= TakeLengthIfEdited(m_end, m_End, record.m_endZ);
    return changed;
}
