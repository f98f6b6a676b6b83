/*
 * Edits the laser parameters of one pen at a time. ShowPen copies a pen's values from the layer
 * manager into members and on into the edits; OnApply goes the other way, checks the ranges,
 * stores into the current pen and downloads to the board. Members hold the speed in the display
 * unit and the layer manager in millimetres, so both directions convert. Single pens can be saved
 * as .par files, and the one named default also serves the pens marked to use it. Selecting a row
 * in the pen list sets the current pen that Apply and the files work on.
 */
#include "MarkParamDlg.h"

#include "PenFieldText.h"

#include "AdvMarkParamDlg.h"
#include "NameDlg.h"

#include <document/LumoraDoc.h>
#include <engine/MarkEngine.h>
#include <frame/AppServices.h>
#include <frame/Globals.h>
#include <frame/MainFrame.h>
#include <frame/PenBarDlg.h>
#include <resources/PenParamIds.h>
#include <resources/Resource.h>

#include <AppDirectory.h>
#include <Beamset.h>
#include <ColorDialog.h>
#include <ColorListCtrl.h>
#include <DisplayUnit.h>
#include <FileWrite.h>
#include <LanguageText.h>
#include <LanguageUi.h>
#include <Menu.h>
#include <MessageBox.h>
#include <NumberTextQt.h>
#include <VX_Archive.h>
#include <VX_LayerManager.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>

#include <type_traits>
#include <vector>

namespace {

constexpr int kPenColumn = 0;
constexpr int kColorColumn = 1;
constexpr int kOnOffColumn = 2;
constexpr int kMaxNameLength = 100;
constexpr int kPenListWidth = 220;
constexpr int kPenListHeight = 200;
/// A pen file is a few hundred bytes; anything far larger is not one.
constexpr qint64 kMaxParamFileSize = 64 * 1024;
constexpr const char* kDefaultParamName = "default";

// Holds the replacement for the blocking context menu; it is empty until SetPopupMenuAnswerer
// fills it, and then OnRclickPenList asks it instead of showing the popup.
CMarkParamDlg::PopupMenuAnswerer& popupAnswerer()
{
    static CMarkParamDlg::PopupMenuAnswerer a;
    return a;
}

/// The drop-down of the parameter library lists the files each time it opens.
class CParamFileCombo : public QComboBox
{
public:
    using QComboBox::QComboBox;
    std::function<void()> onDropDown;
    void showPopup() override
    {
        // The callback has to run first, because the popup shows the items present when it opens.
        if (onDropDown)
            onDropDown();
        QComboBox::showPopup();
    }
};

QString Limits(double lo, double hi, int decimals)
{
    return FormatFixedQ(lo, decimals) + QStringLiteral("--") + FormatFixedQ(hi, decimals);
}

// A pen can exist without a row in the list, so this limit is checked apart from PenCount wherever
// a row is touched. For a listed pen the row index and the pen number are the same.
bool IsListedPen(int pen)
{
    return pen >= 0 && pen < VX_LayerManager::ListedPenCount;
}

} // namespace

CMarkParamDlg::CMarkParamDlg(QWidget* parent) : QWidget(parent)
{

    m_penList = WithControlId(new CColorListCtrl(3, this), IDC_PARAM_PEN_LIST);
    auto* combo = new CParamFileCombo(this);
    combo->onDropDown = [this] { OnDropDownParamFiles(); };
    m_paramFiles = WithControlId(combo, IDC_PARAM_LIBRARY);
    m_saveAs = WithControlId(new QPushButton(QStringLiteral("另存为"), this), IDC_PARAM_SAVE_AS);
    m_delete = WithControlId(new QPushButton(QStringLiteral("删除"), this), IDC_PARAM_DELETE);
    m_setDefault = WithControlId(new QPushButton(QStringLiteral("设为默认值"), this), IDC_PARAM_SET_DEFAULT);
    m_useDefault = WithControlId(new QCheckBox(QStringLiteral("使用默认参数"), this), IDC_PARAM_USE_DEFAULT);
    m_penEdit = WithControlId(new QLineEdit(this), IDC_PARAM_PEN);
    // The number is shown and not typed here; another pen is chosen in the list or in the advanced
    // dialog.
    m_penEdit->setReadOnly(true);
    m_speedLabel = WithControlId(new QLabel(QStringLiteral("标刻速度："), this), IDC_PARAM_SPEED_LABEL);
    m_speedEdit = WithControlId(new QLineEdit(this), IDC_PARAM_SPEED);
    m_frequencyLabel =
        WithControlId(new QLabel(QStringLiteral("激光频率："), this), IDC_PARAM_FREQUENCY_LABEL);
    m_frequencyEdit = WithControlId(new QLineEdit(this), IDC_PARAM_FREQUENCY);
    m_pulseWidthLabel =
        WithControlId(new QLabel(QStringLiteral("脉冲宽度："), this), IDC_PARAM_PULSE_WIDTH_LABEL);
    m_dutyLabel = WithControlId(new QLabel(QStringLiteral("占空比："), this), IDC_PARAM_DUTY_LABEL);
    m_currentLabel = WithControlId(new QLabel(QStringLiteral("电流："), this), IDC_PARAM_CURRENT_LABEL);
    m_pulseWidthUnit = new QLabel(QStringLiteral("us"), this);
    m_dutyUnit = new QLabel(QStringLiteral("(%)"), this);
    m_currentUnit = new QLabel(QStringLiteral("A"), this);
    m_currentEdit = WithControlId(new QLineEdit(this), IDC_PARAM_CURRENT);
    m_energyLabel = WithControlId(new QLabel(QStringLiteral("能量"), this), IDC_PARAM_ENERGY_LABEL);
    m_energyUnit = new QLabel(QStringLiteral("(%)"), this);
    m_energyEdit = WithControlId(new QLineEdit(this), IDC_PARAM_ENERGY);
    m_countLabel = WithControlId(new QLabel(QStringLiteral("标刻次数:"), this), IDC_PARAM_COUNT_LABEL);
    m_countEdit = WithControlId(new QLineEdit(this), IDC_PARAM_COUNT);
    m_advanced = WithControlId(new QPushButton(QStringLiteral("高级"), this), IDC_PARAM_ADVANCED);
    m_apply = WithControlId(new QPushButton(QStringLiteral("应用"), this), IDC_PARAM_APPLY);

    auto* speedUnit = new QLabel(QStringLiteral("mm/s"), this);
    speedUnit->setProperty("unitLabel", true);

    auto* grid = new QGridLayout(this);
    // The last widget placed in a grid row raises row, so a new widget has to go in before that
    // one or take over the increment.
    int row = 0;
    grid->addWidget(m_penList, row++, 0, 1, 3);
    grid->addWidget(WithControlId(new QLabel(QStringLiteral("参数库:"), this), IDC_PARAM_LIBRARY_LABEL), row,
                    0);
    grid->addWidget(m_paramFiles, row++, 1, 1, 2);
    auto* fileButtons = new QHBoxLayout;
    fileButtons->addWidget(m_saveAs);
    fileButtons->addWidget(m_delete);
    fileButtons->addWidget(m_setDefault);
    grid->addLayout(fileButtons, row++, 0, 1, 3);
    grid->addWidget(m_useDefault, row++, 0, 1, 3);
    grid->addWidget(WithControlId(new QLabel(QStringLiteral("笔号："), this), IDC_PARAM_PEN_LABEL), row, 0);
    grid->addWidget(m_penEdit, row++, 1);
    grid->addWidget(m_speedLabel, row, 0);
    grid->addWidget(m_speedEdit, row, 1);
    grid->addWidget(speedUnit, row++, 2);
    grid->addWidget(m_frequencyLabel, row, 0);
    grid->addWidget(m_frequencyEdit, row, 1);
    grid->addWidget(new QLabel(QStringLiteral("kHz"), this), row++, 2);
    // The three labels and units of edit 1048 share one place; the laser type shows one pair.
    grid->addWidget(m_pulseWidthLabel, row, 0);
    grid->addWidget(m_dutyLabel, row, 0);
    grid->addWidget(m_currentLabel, row, 0);
    grid->addWidget(m_currentEdit, row, 1);
    grid->addWidget(m_pulseWidthUnit, row, 2);
    grid->addWidget(m_dutyUnit, row, 2);
    grid->addWidget(m_currentUnit, row++, 2);
    grid->addWidget(m_energyLabel, row, 0);
    grid->addWidget(m_energyEdit, row, 1);
    grid->addWidget(m_energyUnit, row++, 2);
    grid->addWidget(m_countLabel, row, 0);
    grid->addWidget(m_countEdit, row++, 1);
    auto* applyButtons = new QHBoxLayout;
    applyButtons->addWidget(m_advanced);
    applyButtons->addWidget(m_apply);
    grid->addLayout(applyButtons, row++, 0, 1, 3);

    // The click loads the pen's values into the page, while the row change makes the pen current;
    // both handlers are needed for a new choice to be shown and applied.
    m_penList->onClick = [this](int r, int) { OnClickPenList(r); };
    m_penList->onRowChanged = [this](int r) { OnItemchangedPenList(r); };
    m_penList->onDoubleClick = [this](int r, int c) { OnDblclkPenList(r, c); };
    m_penList->onRightClick = [this](int r, int, const QPoint& pos) { OnRclickPenList(r, pos); };
    connect(m_apply, &QPushButton::clicked, this, [this] { OnApply(); });
    connect(m_advanced, &QPushButton::clicked, this, [this] { OnAdvanced(); });
    connect(m_saveAs, &QPushButton::clicked, this, [this] { OnSaveParamFile(); });
    connect(m_delete, &QPushButton::clicked, this, [this] { OnDeleteParamFile(); });
    connect(m_setDefault, &QPushButton::clicked, this, [this] { OnSetDefaultParam(); });
    // The activated signal comes only from a choice by the user, also when the same entry is
    // chosen again. Refilling the list when it drops down therefore loads no file.
    connect(m_paramFiles, &QComboBox::activated, this, [this] { OnSelectParamFile(); });
    connect(m_useDefault, &QCheckBox::clicked, this, [this] { OnUseDefaultParam(); });

    // The visible fields, the translation and the list need the widgets made above, so these calls
    // stay at the end of the constructor.
    ShowFieldsByLaserType(Beamset::GetLaserType());
    TranslateDialog(this, IDD_MARK_PARAM);
    OnInitDialog();
}

CMarkParamDlg::~CMarkParamDlg() = default;

void CMarkParamDlg::OnInitDialog()
{
    const QStringList titles{GetLanguageText(IDS_PEN_NUMBER), GetLanguageText(IDS_PEN_COLOR),
                             GetLanguageText(IDS_PEN_ON_OFF)};
    const std::vector<unsigned char> widths{40, 30, 30};
    // The column widths follow the list's width when they are set: give it its page width first.
    m_penList->setMinimumSize(kPenListWidth, kPenListHeight);
    m_penList->resize(kPenListWidth, kPenListHeight);
    m_penList->SetColumns(&titles, &widths);
    // Rows are inserted once and in pen order, which makes the row index the pen number everywhere
    // below. The colour and on/off cells stay without content until a document's pens are read by
    // RefreshPenList.
    for (int pen = 0; pen < VX_LayerManager::ListedPenCount; ++pen) {
        const QStringList texts{QStringLiteral("*  %1").arg(pen), QString(), QStringLiteral(" ")};
        m_penList->InsertRow(&texts, pen);
    }
    UpdateData(false);
}

CColorListCtrl* CMarkParamDlg::GetPenList()
{
    return m_penList;
}

CLumoraDoc* CMarkParamDlg::ActiveDoc()
{
    return GetActiveDoc();
}

void CMarkParamDlg::MarkModified()
{
    if (CLumoraDoc* doc = ActiveDoc())
        doc->SetModifiedFlag(true);
}

// --- data exchange ---

bool CMarkParamDlg::UpdateData(bool toMembers)
{
    if (!toMembers) {
        m_penEdit->setText(QString::number(m_PenNo));
        m_speedEdit->setText(NumberText(m_MarkSpeed));
        m_frequencyEdit->setText(NumberText(m_Frequency));
        m_currentEdit->setText(NumberText(m_Current));
        m_energyEdit->setText(NumberText(m_Energy));
        m_countEdit->setText(QString::number(m_MarkCount));
        m_useDefault->setChecked(m_UseDefault != 0);
        return true;
    }
    // Nothing changes unless every edit holds a number.
    int pen = 0, count = 0;
    double speed = 0.0, frequency = 0.0, current = 0.0, energy = 0.0;
    // Hidden edits are parsed too: the energy edit must hold a number even for a laser type that
    // does not show it. The check stops at the first edit that fails.
    if (!ParseNumber(m_penEdit, pen) || !ParseNumber(m_speedEdit, speed) ||
        !ParseNumber(m_frequencyEdit, frequency) || !ParseNumber(m_currentEdit, current) ||
        !ParseNumber(m_energyEdit, energy) || !ParseNumber(m_countEdit, count))
        return false;
    m_PenNo = pen;
    m_MarkSpeed = speed;
    m_Frequency = frequency;
    m_Current = current;
    m_Energy = energy;
    m_MarkCount = count;
    m_UseDefault = m_useDefault->isChecked() ? 1 : 0;
    return true;
}

// Copies one pen into the members without touching the controls or m_UseDefault, which callers
// handle themselves. The index is not checked here: pen must lie in 0..PenCount-1.
void CMarkParamDlg::FillMembersFromPen(const VX_LayerManager& pens, int pen)
{
    const MarkParameters& p = pens.GetMarkParameters()[static_cast<std::size_t>(pen)];
    m_PenNo = pen;
    m_MarkSpeed = MmToOthers(p.m_markSpeed);
    // The unit conversion can leave a long fraction, so the speed is rounded before it is shown.
    RoundToDecimals(m_MarkSpeed, 5);
    m_Frequency = p.m_frequency;
    // Edit 1048 shows a different stored value by laser type: the current for type 0, the pulse
    // width or duty for the others. For type 0, m_Current and m_Energy thus hold the same number,
    // and OnApply uses only m_Current.
    m_Current = Beamset::GetLaserType() == 0 ? p.m_currentOrEnergy : p.m_pulseWidthOrDuty;
    m_Energy = p.m_currentOrEnergy;
    m_MarkCount = p.m_markCount;
}

// --- showing and enabling ---

void CMarkParamDlg::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only the panel showing the page counts, not the main window coming back from a minimise.
    if (!event->spontaneous())
        OnShowWindow();
}

void CMarkParamDlg::OnShowWindow()
{
    // The laser type is read afresh at each showing, since the fields were last arranged for the
    // type of that moment. The page then starts at pen 0, whichever pen it showed before.
    ShowFieldsByLaserType(Beamset::GetLaserType());
    ShowPen(0);
}

void CMarkParamDlg::ShowFieldsByLaserType(int laserType)
{
    // Exactly one of the four flags is true, because current stands for type 0 and for unknown
    // types. This keeps the labels and units that share one grid place from being drawn over each
    // other.
    const bool pulse = laserType == 3, duty = laserType == 1, energy = laserType == 2;
    const bool current = !pulse && !duty && !energy;
    m_pulseWidthLabel->setVisible(pulse);
    m_pulseWidthUnit->setVisible(pulse);
    m_dutyLabel->setVisible(duty);
    m_dutyUnit->setVisible(duty);
    m_currentLabel->setVisible(current);
    m_currentUnit->setVisible(current);
    m_currentEdit->setVisible(!energy);
    m_energyLabel->setVisible(energy);
    m_energyUnit->setVisible(energy);
    m_energyEdit->setVisible(energy);
}

// Decides which edits accept input, apart from which are visible. A bitmap pen locks speed and
// frequency for types 0 and 3, but for type 1 only the frequency: there the speed and the duty can
// still be changed.
void CMarkParamDlg::EnablePenFields(int laserType, bool bitmap)
{
    bool speed = true, frequency = true, edit1048 = true, edit1035 = false;
    switch (laserType) {
    case 1:
        frequency = !bitmap;
        break;
    case 2:
        edit1048 = bitmap;
        edit1035 = true;
        break;
    default: // 0 and 3
        speed = !bitmap;
        frequency = !bitmap;
        break;
    }
    // At user level 0 nothing can be changed, whoever asks to show a pen.
    const bool allowed = GetApp().m_userLevel >= 1;
    m_penEdit->setEnabled(allowed);
    m_countEdit->setEnabled(allowed);
    m_speedEdit->setEnabled(allowed && speed);
    m_frequencyEdit->setEnabled(allowed && frequency);
    m_currentEdit->setEnabled(allowed && edit1048);
    m_energyEdit->setEnabled(allowed && edit1035);
}

// Turns off the six edits only. The use-default check and Apply stay as they are, so a pen can
// still be taken off the default parameters.
void CMarkParamDlg::DisablePenFields()
{
    for (QLineEdit* e : {m_penEdit, m_speedEdit, m_frequencyEdit, m_currentEdit, m_countEdit, m_energyEdit})
        e->setEnabled(false);
}

// Makes the page show a pen: values, list selection, then enabled state. A number out of range or
// no active document leaves everything as it was. The pen is not made current by this code itself.
void CMarkParamDlg::ShowPen(int pen)
{
    if (pen < 0 || pen >= VX_LayerManager::PenCount)
        return;
    VX_LayerManager* pens = GetActiveLayerManager();
    if (!pens)
        return;
    // The members are filled before the selection moves: if SelectRow raises the row-change event,
    // OnItemchangedPenList writes the members to the edits, and they must already be those of this
    // pen.
    FillMembersFromPen(*pens, pen);
    const int selected = m_penList->GetSelectedRow();
    // The old row is deselected by itself, since a pen without a row selects no other one and
    // would leave the wrong row marked.
    if (selected >= 0 && selected != pen)
        m_penList->SelectRow(selected, false);
    if (IsListedPen(pen)) {
        m_penList->SelectRow(pen, true);
        m_penList->EnsureVisible(pen);
    }
    const auto index = static_cast<std::size_t>(pen);
    m_UseDefault = pens->GetLayerProperty()[index].m_useDefault != 0 ? 1 : 0;
    if (m_UseDefault)
        DisablePenFields();
    else
        EnablePenFields(Beamset::GetLaserType(), pens->GetMarkParameters()[index].m_bitmapFlag != 0);
    UpdateData(false);
}

// Works in two passes: the user level switches all controls alike, then the pen's own state turns
// some edits off again. A negative pen changes nothing; one beyond the last pen gets the first
// pass only.
void CMarkParamDlg::EnableByUserLevel(int pen)
{
    if (pen < 0)
        return;
    const bool enable = GetApp().m_userLevel >= 1;
    for (QWidget* w : std::initializer_list<QWidget*>{m_penEdit, m_speedEdit, m_frequencyEdit, m_currentEdit,
                                                      m_energyEdit, m_apply, m_paramFiles, m_saveAs, m_delete,
                                                      m_setDefault, m_advanced, m_countEdit, m_useDefault})
        w->setEnabled(enable);
    // The fields a pen's laser type, bitmap flag or use default keep off stay off.
    const VX_LayerManager* pens = GetActiveLayerManager();
    if (enable && pens && pen < VX_LayerManager::PenCount) {
        const auto index = static_cast<std::size_t>(pen);
        if (pens->GetLayerProperty()[index].m_useDefault)
            DisablePenFields();
        else
            EnablePenFields(Beamset::GetLaserType(), pens->GetMarkParameters()[index].m_bitmapFlag != 0);
    }
}

void CMarkParamDlg::ShowByLaserType(int laserType)
{
    // Typed values are read before the fields change, because the UpdateData at the end rewrites
    // all edits. If one holds no number, the page keeps its old arrangement.
    if (!UpdateData(true))
        return;
    ShowFieldsByLaserType(laserType);
    const VX_LayerManager* pens = GetActiveLayerManager();
    if (pens && !m_UseDefault) {
        const int pen = pens->GetCurrentLayer();
        const bool bitmap = pen >= 0 && pen < VX_LayerManager::PenCount &&
                            pens->GetMarkParameters()[std::size_t(pen)].m_bitmapFlag;
        EnablePenFields(laserType, false);
        if (bitmap) {
            // A bitmap pen shows fixed values, 5 mm/s converted to the display unit and a
            // frequency of 5. Only the members change here; the pen itself keeps its values until
            // Apply.
            m_MarkSpeed = MmToOthers(5.0);
            m_Frequency = 5.0;
            m_speedEdit->setEnabled(false);
            m_frequencyEdit->setEnabled(false);
            m_energyEdit->setEnabled(false);
        }
    }
    UpdateData(false);
}

// Re-reads the current pen after its values changed elsewhere. Unlike ShowPen it leaves the list
// selection and the enabled state alone, and it reports a pen number out of range instead of
// ignoring it.
void CMarkParamDlg::ReloadCurrentPen()
{
    const VX_LayerManager* pens = GetActiveLayerManager();
    if (!pens)
        return;
    const int pen = pens->GetCurrentLayer();
    if (pen < 0 || pen >= VX_LayerManager::PenCount) {
        AfxMessageBox(IDS_PEN_ABOVE_LARGEST);
        return;
    }
    FillMembersFromPen(*pens, pen);
    m_UseDefault = pens->GetLayerProperty()[std::size_t(pen)].m_useDefault != 0 ? 1 : 0;
    UpdateData(false);
}

void CMarkParamDlg::SetColumnTitles()
{
    m_penList->SetColumnTitle(kPenColumn, GetLanguageText(IDS_PEN_NUMBER));
    m_penList->SetColumnTitle(kColorColumn, GetLanguageText(IDS_PEN_COLOR));
    m_penList->SetColumnTitle(kOnOffColumn, GetLanguageText(IDS_PEN_ON_OFF));
    // The on/off cells hold translated words as well, so they are rewritten together with the
    // titles. Without a document there is no state to write.
    if (const VX_LayerManager* pens = GetActiveLayerManager())
        for (int pen = 0; pen < VX_LayerManager::ListedPenCount; ++pen)
            SetOnOffCell(pen, pens->GetLayerProperty()[std::size_t(pen)].m_onOff != 0);
}

void CMarkParamDlg::SetOnOffCell(int row, bool on)
{
    m_penList->SetItemText(row, kOnOffColumn, GetLanguageText(on ? IDS_PEN_ON : IDS_PEN_OFF));
}

// Brings the colour and on/off cells of the listed pens in line with the active document and then
// shows its current pen. With no document the rows keep their last contents.
void CMarkParamDlg::RefreshPenList()
{
    const VX_LayerManager* pens = GetActiveLayerManager();
    if (!pens)
        return;
    for (int pen = 0; pen < VX_LayerManager::ListedPenCount; ++pen) {
        const MarkParameterProperty& prop = pens->GetLayerProperty()[std::size_t(pen)];
        m_penList->SetCellColor(prop.m_color, pen, kColorColumn);
        SetOnOffCell(pen, prop.m_onOff != 0);
    }
    const int current = pens->GetCurrentLayer();
    SyncPenBar(current);
    ShowPen(current);
}

// --- Apply ---

int CMarkParamDlg::CheckRanges(int laserType)
{
    // One field: in range, or a message from its label and limits.
    const auto within = [](double v, double lo, double hi, const QLabel* label, int decimals) {
        if (InRange(v, lo, hi))
            return true;
        AfxMessageBox(RangeText(label, Limits(lo, hi, decimals)));
        return false;
    };
    // The member is in the display unit, so the limits of 2 and 20000 mm/s are converted too, and
    // the message names them in the unit the user types. The first field out of range ends the
    // whole check, so one message appears at a time.
    if (!within(m_MarkSpeed, MmToOthers(2.0), MmToOthers(20000.0), m_speedLabel, 6))
        return 0;
    if (m_MarkCount < 1 || m_MarkCount > 100000) {
        AfxMessageBox(RangeText(m_countLabel, QStringLiteral("1--100000")));
        return 0;
    }
    double freqMin = 0.0, freqMax = 0.0;
    Beamset::GetFrequencyLimit(&freqMin, &freqMax);
    // A frequency of 0 would divide by zero below, whatever the limits say.
    if (!(m_Frequency > 0.0) && InRange(m_Frequency, freqMin, freqMax)) {
        // Reached only when the limits themselves admit 0 or less; otherwise the normal check
        // below gives the same message.
        AfxMessageBox(RangeText(m_frequencyLabel, Limits(freqMin, freqMax, 6)));
        return 0;
    }
    if (!within(m_Frequency, freqMin, freqMax, m_frequencyLabel, 6))
        return 0;
    // A pulse may last at most one full period. With the frequency in kHz the result is in
    // microseconds: 20 kHz allows 1000 / 20 = 50 us.
    const double pulseMax = 1000.0 / m_Frequency;
    bool ok = true;
    // m_Current is judged by what the laser type makes of it: a current, a duty in percent or a
    // pulse width. Type 2 needs the energy in range as well; a type outside 0..3 gets no further
    // check.
    switch (laserType) {
    case 0:
        ok = within(m_Current, 0.0, Beamset::GetMaxCurrent(), m_currentLabel, 2);
        break;
    case 1:
        ok = within(m_Current, 1.0, 100.0, m_dutyLabel, 6);
        break;
    case 2:
        ok = within(m_Current, 0.1, pulseMax, m_pulseWidthLabel, 6) &&
             within(m_Energy, 0.1, 100.0, m_energyLabel, 6);
        break;
    case 3:
        ok = within(m_Current, 0.1, pulseMax, m_pulseWidthLabel, 6);
        break;
    default:
        break;
    }
    return ok ? 1 : 0;
}

// Stores the edits in the current pen and sends the pens to the board. False means that nothing
// was stored, as the checks all come before the first write; OnSetDefaultParam relies on this and
// goes on only after true.
bool CMarkParamDlg::OnApply()
{
    // The pens would go down into the list a run is executing.
    if (CMarkEngine* engine = GetMarkEngine(); engine && engine->IsMarking())
        return false;
    if (!UpdateData(true))
        return false;
    CLumoraDoc* doc = ActiveDoc();
    if (!doc)
        return false;
    VX_LayerManager& pens = doc->GetLayerManager();
    const int pen = pens.GetCurrentLayer();
    if (pen < 0 || pen >= VX_LayerManager::PenCount) {
        AfxMessageBox(IDS_PEN_ABOVE_LARGEST);
        return false;
    }
    const int laserType = Beamset::GetLaserType();
    if (!CheckRanges(laserType))
        return false;

    const auto index = static_cast<std::size_t>(pen);
    MarkParameters& p = pens.GetMarkParameters()[index];
    MarkParameterProperty& prop = pens.GetLayerProperty()[index];
    // The copies let the document be marked as modified only when a value really differs
    // afterwards.
    const MarkParameters before = p;
    const MarkParameterProperty propBefore = prop;
    p.m_markSpeed = OthersToMm(m_MarkSpeed);
    // Mirrors FillMembersFromPen. For type 0 the stored pulse width or duty stays untouched, and
    // the energy member is not used.
    if (laserType == 0) {
        p.m_currentOrEnergy = m_Current;
    } else {
        p.m_pulseWidthOrDuty = m_Current;
        p.m_currentOrEnergy = m_Energy;
    }
    p.m_frequency = m_Frequency;
    p.m_markCount = m_MarkCount;
    prop.m_useDefault = m_UseDefault ? 1 : 0;
    if (!(p == before) || !(prop == propBefore))
        MarkModified();
    m_PenNo = pen;

    UpdateData(false);
    // The download does not depend on a change, so pressing Apply again sends the same values once
    // more.
    GetApp().DownloadPenParameters(laserType);
    doc->ApplyLayerDpi(pen, p.m_dpi);
    return true;
}

void CMarkParamDlg::OnAdvanced()
{
    CLumoraDoc* doc = ActiveDoc();
    if (!doc)
        return;
    VX_LayerManager& pens = doc->GetLayerManager();
    const int pen = pens.GetCurrentLayer();
    if (pen < 0 || pen >= VX_LayerManager::PenCount) {
        AfxMessageBox(IDS_PEN_ABOVE_LARGEST);
        return;
    }
    // A cancel shows this pen again. ShowPen reads it from the layer manager, so numbers typed
    // into the page but not applied are replaced by the stored ones.
    const int shownBefore = m_PenNo;
    CAdvMarkParamDlg dlg(this);
    dlg.LoadFromPen(pens, pen);
    if (dlg.DoModal() != IDOK) {
        ShowPen(shownBefore);
        return;
    }
    // The dialog's OK accepts only a pen text naming a pen 0..254.
    const int chosen = dlg.PenFromText();
    // The values go to the pen named in the dialog, which need not be the one it was loaded from:
    // opened on pen 3 and confirmed with 7, it stores into pen 7.
    const int laserType = Beamset::GetLaserType();
    if (dlg.StoreIntoPen(pens, chosen, laserType))
        MarkModified();
    // The chosen pen becomes current before it is shown, so that a following Apply writes to the
    // pen on the page.
    pens.SetCurrentLayer(chosen);
    ShowPen(chosen);
    CAdvMarkParamDlg::DownloadPen(*doc, chosen, laserType);
}

// --- pen list ---

void CMarkParamDlg::OnClickPenList(int row)
{
    if (IsListedPen(row))
        ShowPen(row);
}

void CMarkParamDlg::OnItemchangedPenList(int row)
{
    VX_LayerManager* pens = GetActiveLayerManager();
    if (!pens || !IsListedPen(row))
        return;
    // From here on Apply and the parameter files work on this pen, and the pen bar is told so that
    // both show the same choice.
    pens->SetCurrentLayer(row);
    SyncPenBar(row);
    UpdateData(false);
}

void CMarkParamDlg::OnDblclkPenList(int row, int column)
{
    if (!IsListedPen(row) || GetApp().m_userLevel < 1)
        return;
    if (column == kColorColumn)
        ChangePenColor(row, false);
    else if (column == kOnOffColumn)
        TogglePen(row);
}

// Lets the user pick a pen's colour and redraws what uses it. With onlyWhenDifferent, as from the
// menu, picking the colour already in the cell ends early; a double click redraws even then.
void CMarkParamDlg::ChangePenColor(int row, bool onlyWhenDifferent)
{
    CLumoraDoc* doc = ActiveDoc();
    if (!doc)
        return;
    MarkParameterProperty& prop = doc->GetLayerManager().GetLayerProperty()[std::size_t(row)];
    QRgb colour = prop.m_color;
    if (!AfxChooseColor(prop.m_color, colour))
        return;
    if (onlyWhenDifferent && colour == m_penList->GetCellColor(row, kColorColumn))
        return;
    m_penList->SetCellColor(colour, row, kColorColumn);
    // The document counts as modified only for a new colour, while the redraw below also runs for
    // an unchanged one.
    if (colour != prop.m_color) {
        prop.m_color = colour;
        MarkModified();
    }
    doc->RedrawLayerEntities(row);
    if (auto* main = dynamic_cast<CMainFrame*>(GetApp().GetMainWnd()))
        if (CPenBarDlg* bar = main->GetPenBarDlg())
            bar->update();
}

void CMarkParamDlg::TogglePen(int row)
{
    VX_LayerManager* pens = GetActiveLayerManager();
    if (!pens)
        return;
    MarkParameterProperty& prop = pens->GetLayerProperty()[std::size_t(row)];
    // Any value but 0 counts as on, and the result is stored as exactly 0 or 1.
    prop.m_onOff = prop.m_onOff ? 0 : 1;
    SetOnOffCell(row, prop.m_onOff != 0);
    MarkModified();
}

// Switches the listed pens only; pens without a row keep their state.
void CMarkParamDlg::SetAllPens(bool on)
{
    VX_LayerManager* pens = GetActiveLayerManager();
    if (!pens)
        return;
    bool changed = false;
    for (int pen = 0; pen < VX_LayerManager::ListedPenCount; ++pen) {
        MarkParameterProperty& prop = pens->GetLayerProperty()[std::size_t(pen)];
        // The comparison has to come before the write. Once one pen differs, changed stays true,
        // so the document is marked a single time after the loop, and not at all if the pens were
        // already in that state.
        changed = changed || (prop.m_onOff != 0) != on;
        prop.m_onOff = on ? 1 : 0;
        SetOnOffCell(pen, on);
    }
    if (changed)
        MarkModified();
}

CMarkParamDlg::PopupMenuAnswerer CMarkParamDlg::SetPopupMenuAnswerer(PopupMenuAnswerer a)
{
    // The previous answerer goes back to the caller, who can install it again afterwards.
    PopupMenuAnswerer old = std::move(popupAnswerer());
    popupAnswerer() = std::move(a);
    return old;
}

void CMarkParamDlg::OnRclickPenList(int row, const QPoint& globalPos)
{
    // The menu opens only over the selected row, so its commands act on the pen the user sees
    // marked, and only from user level 1 up.
    if (GetApp().m_userLevel < 1 || !IsListedPen(row) || row != m_penList->GetSelectedRow())
        return;
    CMenu menu;
    if (!menu.LoadMenu(
            IDR_PEN_LIST_MENU, this, [](unsigned) {}, [](QMenu*) {}) ||
        menu.Popups().empty())
        return;
    TranslateMenu(menu.Popups(), IDR_PEN_LIST_MENU);
    QMenu* popup = menu.Popups().front();
    // 0 means that nothing was chosen, for instance when the popup was closed with Esc.
    unsigned command = 0;
    if (popupAnswerer())
        command = popupAnswerer()(popup);
    else if (QAction* chosen = popup->exec(globalPos))
        command = CommandIdOf(chosen);
    if (command != 0)
        OnPenMenuCommand(row, command);
}

void CMarkParamDlg::OnPenMenuCommand(int row, unsigned command)
{
    if (!IsListedPen(row))
        return;
    switch (command) {
    case ID_PEN_CHANGE_COLOR:
        ChangePenColor(row, true);
        break;
    case ID_PEN_APPLY_TO_SELECTION:
        if (CLumoraDoc* doc = ActiveDoc())
            doc->SetSelectionLayer(row);
        break;
    case ID_PEN_TOGGLE_ON_OFF:
        TogglePen(row);
        break;
    case ID_PEN_ALL_ON:
        SetAllPens(true);
        break;
    case ID_PEN_ALL_OFF:
        SetAllPens(false);
        break;
    default:
        break;
    }
}

// --- parameter library ---

QString CMarkParamDlg::ParamFolder()
{
    return QString::fromStdString(GetAppDirectory() + "parameters");
}

bool CMarkParamDlg::IsValidParamName(const QString& name)
{
    // A name is one path part of 1 to 100 characters. A separator, "." or ".." would lead out of
    // the parameter folder or name no file in it.
    if (name.isEmpty() || name.size() > kMaxNameLength || name == QLatin1String(".") ||
        name == QLatin1String(".."))
        return false;
    for (const QChar c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            return false;
    return true;
}

QString CMarkParamDlg::ParamPath(const QString& name)
{
    // An empty result means that the name was refused and the user has been told, so callers just
    // stop. The name "steel" gives "steel.par" in the parameter folder.
    if (!IsValidParamName(name)) {
        AfxMessageBox(IDS_PARAM_NAME_INVALID);
        return QString();
    }
    return ParamFolder() + QLatin1Char('/') + name + QStringLiteral(".par");
}

bool CMarkParamDlg::ReadParamFile(const QString& path)
{
    VX_LayerManager* pens = GetActiveLayerManager();
    if (!pens)
        return false;
    // Only the last suffix is dropped, so messages name "a.b.par" as "a.b", the way the list shows
    // it.
    const QString name = QFileInfo(path).completeBaseName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        AfxMessageBox(GetLanguageText(IDS_PARAM_FILE_READ_ERROR).arg(name));
        return false;
    }
    if (file.size() > kMaxParamFileSize) {
        AfxMessageBox(GetLanguageText(IDS_PARAM_FILE_DAMAGED).arg(name, QStringLiteral("file too large")));
        return false;
    }
    const QByteArray bytes = file.readAll();
    const int pen = pens->GetCurrentLayer();
    if (pen < 0 || pen >= VX_LayerManager::PenCount) {
        AfxMessageBox(IDS_PEN_ABOVE_LARGEST);
        return false;
    }
    const auto index = static_cast<std::size_t>(pen);
    // Copies of the current pen, taken before the read, show afterwards whether the file changed
    // anything.
    const MarkParameters before = pens->GetMarkParameters()[index];
    const MarkParameterProperty propBefore = pens->GetLayerProperty()[index];
    try {
        VX_Archive ar(bytes.toStdString());
        // A refused read is turned into the same exception as a format error, so both end in the
        // one message about a damaged file.
        if (!pens->ReadSingleLayer(ar, -1))
            throw VX_FormatError("no pen to read into");
    } catch (const VX_FormatError& e) {
        AfxMessageBox(GetLanguageText(IDS_PARAM_FILE_DAMAGED).arg(name, QString::fromUtf8(e.what())));
        return false;
    }
    if (!(pens->GetMarkParameters()[index] == before) || !(pens->GetLayerProperty()[index] == propBefore))
        MarkModified();
    // The read may have changed the on/off state, so the row's text is renewed; a pen without a
    // row has no cell to write.
    if (IsListedPen(pen))
        SetOnOffCell(pen, pens->GetLayerProperty()[index].m_onOff != 0);
    return true;
}

bool CMarkParamDlg::WriteParamFile(const QString& path)
{
    const VX_LayerManager* pens = GetActiveLayerManager();
    if (!pens)
        return false;
    const QString name = QFileInfo(path).completeBaseName();
    // The pen is first written to memory. If that fails, neither the folder nor the file has been
    // touched.
    VX_Archive ar;
    ar.Reserve(4096);
    if (!pens->SaveSingleLayer(ar, -1)) {
        AfxMessageBox(IDS_PEN_ABOVE_LARGEST);
        return false;
    }
    QString error;
    // This also succeeds when the folder is already there, so the first save creates it and later
    // ones pass through.
    if (!QDir().mkpath(ParamFolder())) {
        error = QStringLiteral("cannot create the folder");
    } else {
        // Written beside and renamed over the old file: a failed save keeps the old one whole.
        std::string why;
        if (!WriteFileAtomic(QFile::encodeName(path).toStdString(), ar.Buffer(), &why))
            error = QString::fromStdString(why);
    }
    if (!error.isEmpty()) {
        AfxMessageBox(GetLanguageText(IDS_PARAM_FILE_WRITE_ERROR).arg(name, error));
        return false;
    }
    return true;
}

void CMarkParamDlg::OnDropDownParamFiles()
{
    // The list is built anew from the folder, so files added or removed outside the program are
    // noticed.
    m_paramFiles->clear();
    const QStringList files =
        QDir(ParamFolder()).entryList({QStringLiteral("*.par")}, QDir::Files | QDir::Readable, QDir::Name);
    for (const QString& file : files) {
        // Takes off the four characters of the suffix: "steel.par" is listed as "steel". Titles
        // that ParamPath would refuse are left out, since choosing one could only bring up a
        // message.
        const QString title = file.chopped(4);
        if (IsValidParamName(title))
            m_paramFiles->addItem(title);
    }
}

void CMarkParamDlg::OnSelectParamFile()
{
    const QString name = m_paramFiles->currentText();
    if (name.isEmpty())
        return;
    const QString path = ParamPath(name);
    if (path.isEmpty() || !ReadParamFile(path))
        return;
    // A successful read proves that there is a layer manager and that its current pen is in range,
    // so neither is checked again. The file's values are already in the pen; this shows them and
    // sends nothing to the board.
    const VX_LayerManager* pens = GetActiveLayerManager();
    FillMembersFromPen(*pens, pens->GetCurrentLayer());
    UpdateData(false);
}

void CMarkParamDlg::OnSaveParamFile()
{
    CNameDlg dlg(this);
    if (dlg.DoModal() != IDOK || !ActiveDoc())
        return;
    const QString path = ParamPath(dlg.m_Name);
    if (path.isEmpty())
        return;
    if (QFileInfo::exists(path) && AfxMessageBox(GetLanguageText(IDS_PARAM_FILE_EXISTS).arg(dlg.m_Name),
                                                 MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // The file gets the pen as stored in the document; numbers typed into the page but not applied
    // are not part of it.
    WriteParamFile(path);
}

void CMarkParamDlg::OnDeleteParamFile()
{
    const QString name = m_paramFiles->currentText();
    if (name.isEmpty())
        return;
    const QString path = ParamPath(name);
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    if (AfxMessageBox(GetLanguageText(IDS_PARAM_FILE_DELETE).arg(name), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    if (!QFile::remove(path)) {
        AfxMessageBox(GetLanguageText(IDS_PARAM_FILE_DELETE_ERROR).arg(name));
        return;
    }
    // The entry goes only after the file is gone from the disk, so a failed delete keeps it
    // selectable. Removing it does not raise activated, so the entry that takes its place is not
    // loaded.
    m_paramFiles->removeItem(m_paramFiles->currentIndex());
}

void CMarkParamDlg::OnSetDefaultParam()
{
    // Applying first puts the typed values into the current pen, which is then written to the file
    // and copied to the other pens. If the values are refused or the file cannot be written, no
    // other pen is changed.
    if (!OnApply())
        return;
    if (!WriteParamFile(ParamPath(QLatin1String(kDefaultParamName))))
        return;
    VX_LayerManager* pens = GetActiveLayerManager();
    const auto current = static_cast<std::size_t>(pens->GetCurrentLayer());
    const MarkParameters source = pens->GetMarkParameters()[current];
    const MarkParameterProperty sourceProp = pens->GetLayerProperty()[current];
    bool changed = false;
    for (int pen = 0; pen < VX_LayerManager::ListedPenCount; ++pen) {
        const auto index = static_cast<std::size_t>(pen);
        MarkParameterProperty& prop = pens->GetLayerProperty()[index];
        // Only other pens marked to use the default follow: with pen 2 current and pens 4 and 5
        // marked, just 4 and 5 receive its values.
        if (index == current || !prop.m_useDefault)
            continue;
        MarkParameters& p = pens->GetMarkParameters()[index];
        const MarkParameterProperty propBefore = prop;
        // The parameters are copied whole, but of the properties only on/off and the wobble
        // settings, so each pen keeps its own colour and its use-default mark. Each comparison is
        // made against the state before the copy.
        changed = changed || !(p == source);
        p = source;
        prop.m_onOff = sourceProp.m_onOff;
        prop.m_wobbleEnable = sourceProp.m_wobbleEnable;
        prop.m_wobbleFrequency = sourceProp.m_wobbleFrequency;
        prop.m_wobbleAmplitude = sourceProp.m_wobbleAmplitude;
        changed = changed || !(prop == propBefore);
        SetOnOffCell(pen, prop.m_onOff != 0);
    }
    if (changed)
        MarkModified();
}

void CMarkParamDlg::OnUseDefaultParam()
{
    if (!UpdateData(true))
        return;
    // Clearing the check unlocks edits and leaves the numbers as they are; the pen's own mark
    // changes only with Apply.
    if (!m_UseDefault) {
        EnablePenFields(Beamset::GetLaserType(), false);
        return;
    }
    DisablePenFields();
    const QString path = ParamPath(QLatin1String(kDefaultParamName));
    const VX_LayerManager* pens = GetActiveLayerManager();
    // Without a default file the edits stay locked and keep their present numbers, and no message
    // appears. A file that is there but cannot be read has been reported by ReadParamFile.
    if (!pens || !QFileInfo::exists(path) || !ReadParamFile(path))
        return;
    // The read has already replaced the current pen's values, so this only brings them to the
    // page.
    FillMembersFromPen(*pens, pens->GetCurrentLayer());
    m_UseDefault = 1; // the check decides; Apply stores it
    UpdateData(false);
}
