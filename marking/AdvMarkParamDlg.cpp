/*
 * Edits one pen's marking values and writes them back to the active document's pen records. Values
 * travel from a record through the members, in the display unit, to the edits and back; members
 * such as m_MarkSpeed hold the numbers, fields such as m_markSpeed the widgets. The laser type
 * decides which of the special fields are shown, checked and stored, and the bitmap flag locks
 * some fields to fixed values. Handlers first read the edits with UpdateData(true), then work on
 * the members. Apply stores and downloads the pen, while OK only checks and closes.
 */
#include "AdvMarkParamDlg.h"

#include "PenFieldText.h"

#include <document/LumoraDoc.h>
#include <frame/AppServices.h>
#include <frame/Globals.h>
#include <resources/AdvMarkParamIds.h>
#include <resources/CommonTextIds.h>
#include <resources/PenParamIds.h>
#include <resources/Resource.h>

#include <Beamset.h>
#include <DisplayUnit.h>
#include <LanguageText.h>
#include <LanguageUi.h>
#include <MessageBox.h>
#include <NumberTextQt.h>
#include <VX_LayerManager.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <cmath>
#include <type_traits>

namespace {

// One answerer serves all dialogs of the process. It starts empty, which makes DoModal run the
// real dialog.
CAdvMarkParamDlg::Answerer& answerer()
{
    static CAdvMarkParamDlg::Answerer a;
    return a;
}

// The decimals shape only the limits in the message, not the test. The low limit has its own count
// because 0.0001 printed with two decimals would read 0.00; callers pass 5 there.
bool CheckDouble(double v, double lo, double hi, const QLabel* label, int loDecimals, int hiDecimals)
{
    if (InRange(v, lo, hi))
        return true;
    AfxMessageBox(
        RangeText(label, FormatFixedQ(lo, loDecimals) + QStringLiteral("--") + FormatFixedQ(hi, hiDecimals)));
    return false;
}

bool CheckInt(int v, int lo, int hi, const QLabel* label)
{
    if (v >= lo && v <= hi)
        return true;
    AfxMessageBox(RangeText(label, QStringLiteral("%1--%2").arg(lo).arg(hi)));
    return false;
}

// RoundToDecimals works in place on the copy. Five decimals cut the tail of a unit conversion: 500
// mm/s in inches is 19.685039..., kept as 19.68504.
double Rounded(double v)
{
    RoundToDecimals(v, 5);
    return v;
}

} // namespace

// The units follow the label and the edit, so a field vanishes whole. A hidden edit keeps its
// text, and UpdateData still parses it.
void CAdvMarkParamDlg::Field::SetVisible(bool visible) const
{
    label->setVisible(visible);
    edit->setVisible(visible);
    for (QLabel* unit : units)
        unit->setVisible(visible);
}

// Puts a label, an edit and a unit box into three neighbouring columns of the grid. The grid is
// found as the first item of the dialog's layout, so the constructor has to add it there before
// the first call.
CAdvMarkParamDlg::Field CAdvMarkParamDlg::AddField(int row, int column, const char* label, int labelId,
                                                   int editId, std::initializer_list<const char*> units)
{
    auto* grid = static_cast<QGridLayout*>(layout()->itemAt(0)->layout());
    Field f;
    f.label = WithControlId(new QLabel(QString::fromUtf8(label), this), labelId);
    f.edit = WithControlId(new QLineEdit(this), editId);
    grid->addWidget(f.label, row, column);
    grid->addWidget(f.edit, row, column + 1);
    auto* unitBox = new QHBoxLayout; // owned by the grid
    unitBox->setSpacing(0);
    // Speeds pass "mm" and "/s" as two texts: only a label that reads exactly "mm" gets the unit
    // properties, and the spacing of 0 lets the pair read as mm/s.
    for (const char* text : units) {
        auto* unit = new QLabel(QString::fromUtf8(text), this);
        if (qstrcmp(text, "mm") == 0) {
            unit->setProperty("controlId", IDC_ADV_UNIT_LABEL);
            unit->setProperty("unitLabel", true);
        }
        unitBox->addWidget(unit);
        f.units.push_back(unit);
    }
    unitBox->addStretch();
    grid->addLayout(unitBox, row, column + 2);
    return f;
}

CAdvMarkParamDlg::CAdvMarkParamDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QString::fromUtf8("高级标刻参数"));
    auto* outer = new QVBoxLayout(this);
    auto* grid = new QGridLayout; // owned by the outer layout
    outer->addLayout(grid);

    m_penLabel = WithTextId(new QLabel(this), IDS_PEN_NUMBER_LABEL);
    m_penList = WithControlId(new QComboBox(this), IDC_ADV_PEN);
    m_penList->setEditable(true);
    m_penList->setInsertPolicy(QComboBox::NoInsert);
    grid->addWidget(m_penLabel, 0, 0);
    grid->addWidget(m_penList, 0, 1);

    // Left: speeds, delays and the type-specific values; right: laser values, bitmap and wobble.
    int row = 1;
    m_markSpeed = AddField(row++, 0, "标刻速度:", IDC_ADV_MARK_SPEED_LABEL, IDC_ADV_MARK_SPEED, {"mm", "/s"});
    m_jumpSpeed = AddField(row++, 0, "跳转速度:", IDC_ADV_JUMP_SPEED_LABEL, IDC_ADV_JUMP_SPEED, {"mm", "/s"});
    m_jumpDelay = AddField(row++, 0, "跳转延时:", IDC_ADV_JUMP_DELAY_LABEL, IDC_ADV_JUMP_DELAY, {"us"});
    m_laserOnDelay =
        AddField(row++, 0, "开光延时:", IDC_ADV_LASER_ON_DELAY_LABEL, IDC_ADV_LASER_ON_DELAY, {"us"});
    m_laserOffDelay =
        AddField(row++, 0, "关光延时:", IDC_ADV_LASER_OFF_DELAY_LABEL, IDC_ADV_LASER_OFF_DELAY, {"us"});
    m_cornerDelay = AddField(row++, 0, "拐点延时:", IDC_ADV_CORNER_DELAY_LABEL, IDC_ADV_CORNER_DELAY, {"us"});
    m_cornerSuppression = AddField(row++, 0, "拐点抑制时间", IDC_ADV_CORNER_SUPPRESSION_LABEL,
                                   IDC_ADV_CORNER_SUPPRESSION, {"us"});
    m_suppressionStep = AddField(row++, 0, "抑制增量步长:", IDC_ADV_SUPPRESSION_STEP_LABEL,
                                 IDC_ADV_SUPPRESSION_STEP, {"(%)"});
    m_firstPulseSuppression = AddField(row++, 0, "首脉冲抑制宽度:", IDC_ADV_FIRST_PULSE_SUPPRESSION_LABEL,
                                       IDC_ADV_FIRST_PULSE_SUPPRESSION, {"us"});
    m_firstPulseWidth =
        AddField(row++, 0, "首脉冲宽度", IDC_ADV_FIRST_PULSE_WIDTH_LABEL, IDC_ADV_FIRST_PULSE_WIDTH, {"(%)"});
    m_markCount = AddField(row++, 0, "标刻次数:", IDC_ADV_MARK_COUNT_LABEL, IDC_ADV_MARK_COUNT, {});
    // Digits only, but an empty text passes too, so the count still depends on ParseNumber and on
    // the range check.
    m_markCount.edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_markCount.edit));

    row = 1;
    m_frequency = AddField(row++, 3, "激光频率:", IDC_ADV_FREQUENCY_LABEL, IDC_ADV_FREQUENCY, {"kHz"});
    m_pulseWidth = AddField(row++, 3, "脉冲宽度:", IDC_ADV_PULSE_WIDTH_LABEL, IDC_ADV_PULSE_WIDTH, {"us"});
    m_duty = AddField(row++, 3, "占空比：", IDC_ADV_DUTY_LABEL, IDC_ADV_DUTY, {"(%)"});
    m_current = AddField(row++, 3, "电流:", IDC_ADV_CURRENT_LABEL, IDC_ADV_CURRENT, {"A"});
    m_energy = AddField(row++, 3, "能量", IDC_ADV_ENERGY_LABEL, IDC_ADV_ENERGY, {"(%)"});
    m_bitmapCheck = WithControlId(new QCheckBox(QString::fromUtf8("是否位图"), this), IDC_ADV_BITMAP);
    grid->addWidget(m_bitmapCheck, row++, 3, 1, 3);
    m_dpi = AddField(row++, 3, "DPI:", IDC_ADV_DPI_LABEL, IDC_ADV_DPI, {});
    m_wobbleCheck =
        WithControlId(new QCheckBox(QString::fromUtf8("线性展宽使能"), this), IDC_ADV_WOBBLE_ENABLE);
    grid->addWidget(m_wobbleCheck, row++, 3, 1, 3);
    m_wobbleAmplitude =
        AddField(row++, 3, "振幅:", IDC_ADV_WOBBLE_AMPLITUDE_LABEL, IDC_ADV_WOBBLE_AMPLITUDE, {"mm"});
    m_wobbleFrequency =
        AddField(row++, 3, "频率:", IDC_ADV_WOBBLE_FREQUENCY_LABEL, IDC_ADV_WOBBLE_FREQUENCY, {"Hz"});

    auto* buttons = new QHBoxLayout; // owned by the outer layout
    buttons->addStretch();
    auto* apply = WithControlId(new QPushButton(QString::fromUtf8("应用"), this), IDC_ADV_APPLY);
    auto* ok = WithControlId(new QPushButton(QString::fromUtf8("确定"), this), IDC_ADV_OK);
    auto* cancel = WithControlId(new QPushButton(QString::fromUtf8("取消"), this), IDC_ADV_CANCEL);
    // Push buttons in a dialog are auto-default unless told otherwise, and a focused one would
    // then take Enter; this way Enter goes to OK.
    for (QPushButton* b : {apply, ok, cancel}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    ok->setDefault(true);
    outer->addLayout(buttons);

    // activated and clicked are not emitted when setCurrentIndex or setChecked runs, so UpdateData
    // can set the list and the check boxes without calling the handlers back.
    connect(m_penList, &QComboBox::activated, this, [this] { OnSelchangePen(); });
    connect(m_bitmapCheck, &QCheckBox::clicked, this, [this] { OnBitmapCheck(); });
    connect(m_wobbleCheck, &QCheckBox::clicked, this, [this] { OnWobbleCheck(); });
    connect(apply, &QPushButton::clicked, this, [this] { SavePenParams(); });
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    // Cancel does not undo an Apply made before it.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

CAdvMarkParamDlg::~CAdvMarkParamDlg() = default;

CAdvMarkParamDlg::Answerer CAdvMarkParamDlg::SetAnswerer(Answerer a)
{
    Answerer old = std::move(answerer());
    answerer() = std::move(a);
    return old;
}

// Fills the dialog and runs it, or lets the answerer act in place of the user. The result is reset
// first because the answerer path skips exec: an answerer that does not accept must yield IDCANCEL
// even if an earlier run ended with OK.
int CAdvMarkParamDlg::DoModal()
{
    setResult(QDialog::Rejected);
    OnInitDialog();
    if (answerer())
        answerer()(*this);
    else
        exec();
    return result() == QDialog::Accepted ? IDOK : IDCANCEL;
}

// Shows what the members already hold. LoadFromPen is not called here, so the values of the pen
// have to be in the members before DoModal.
bool CAdvMarkParamDlg::OnInitDialog()
{
    UpdateData(false);
    ShowByLaserType();
    ApplyBitmapState();
    TranslateDialog(this, IDD_ADV_MARK_PARAM);
    if (!GetApp().GetMainWnd())
        return false;
    TranslateUnitText(this, IDD_ADV_MARK_PARAM, 0, GetUnit() == UNIT_INCH ? 65534u : 65535u);
    m_penList->clear();
    for (int pen = 0; pen < VX_LayerManager::ListedPenCount; ++pen)
        m_penList->insertItem(pen, QString::number(pen));
    if (const VX_LayerManager* pens = GetActiveLayerManager())
        m_PenText = QString::number(pens->GetCurrentLayer());
    // Clearing and filling the list changes its edit text and selection, so the pen text is shown
    // again.
    UpdateData(false);
    return true;
}

// --- data exchange ---

bool CAdvMarkParamDlg::UpdateData(bool toMembers)
{
    // One table drives both directions: false writes the members to the widgets, true reads them
    // back. A double field missing here would be neither shown nor read. Hidden and disabled edits
    // are included, so each must hold a number.
    const auto doubles = {std::pair{&m_jumpSpeed, &m_JumpSpeed},
                          {&m_jumpDelay, &m_JumpDelay},
                          {&m_laserOnDelay, &m_LaserOnDelay},
                          {&m_suppressionStep, &m_SuppressionIncrementStep},
                          {&m_laserOffDelay, &m_LaserOffDelay},
                          {&m_firstPulseWidth, &m_FirstPulseWidth},
                          {&m_current, &m_Current},
                          {&m_cornerDelay, &m_CornerDelay},
                          {&m_cornerSuppression, &m_CornerSuppressionTime},
                          {&m_firstPulseSuppression, &m_FirstPulseSuppressionWidth},
                          {&m_energy, &m_Energy},
                          {&m_wobbleAmplitude, &m_WobbleAmplitude},
                          {&m_wobbleFrequency, &m_WobbleFrequency},
                          {&m_frequency, &m_Frequency},
                          {&m_markSpeed, &m_MarkSpeed},
                          {&m_pulseWidth, &m_PulseWidth},
                          {&m_duty, &m_Duty}};
    const auto ints = {std::pair{&m_markCount, &m_MarkCount}, {&m_dpi, &m_DPI}};
    if (!toMembers) {
        for (const auto& [field, member] : doubles)
            field->edit->setText(NumberText(*member));
        for (const auto& [field, member] : ints)
            field->edit->setText(QString::number(*member));
        m_wobbleCheck->setChecked(m_WobbleEnable != 0);
        m_bitmapCheck->setChecked(m_BitmapFlag != 0);
        // Setting the index also rewrites the edit text, and clears it for -1, when the text
        // matches no entry; the text therefore goes in last.
        m_penList->setCurrentIndex(m_penList->findText(m_PenText));
        m_penList->setEditText(m_PenText);
        return true;
    }
    // Nothing changes unless every edit holds a number.
    std::vector<double> values;
    for (const auto& [field, member] : doubles) {
        double v = 0.0;
        if (!ParseNumber(field->edit, v))
            return false;
        values.push_back(v);
    }
    int count = 0, dpi = 0;
    if (!ParseNumber(m_markCount.edit, count) || !ParseNumber(m_dpi.edit, dpi))
        return false;
    std::size_t i = 0;
    // Walks the table in the same order as the parsing loop, which is what pairs values[i] with
    // its member.
    for (const auto& [field, member] : doubles)
        *member = values[i++];
    m_MarkCount = count;
    m_DPI = dpi;
    m_WobbleEnable = m_wobbleCheck->isChecked() ? 1 : 0;
    m_BitmapFlag = m_bitmapCheck->isChecked() ? 1 : 0;
    m_PenText = m_penList->currentText().trimmed();
    return true;
}

// Gives -1 for empty text, text that is no number and pens outside the list; " 12 " gives 12 if
// that pen is listed. The result indexes the pen arrays directly, so ListedPenCount must not
// exceed PenCount.
int CAdvMarkParamDlg::PenFromText() const
{
    bool ok = false;
    const int pen = m_PenText.trimmed().toInt(&ok);
    return ok && pen >= 0 && pen < VX_LayerManager::ListedPenCount ? pen : -1;
}

bool CAdvMarkParamDlg::CheckPenText()
{
    if (PenFromText() >= 0)
        return true;
    AfxMessageBox(RangeText(m_penLabel, QStringLiteral("0--%1").arg(VX_LayerManager::ListedPenCount - 1)));
    m_penList->setFocus();
    return false;
}

// --- pen records ---

void CAdvMarkParamDlg::LoadFromPen(const VX_LayerManager& pens, int pen)
{
    // Copies a pen record into the members only; the edits change when UpdateData(false) next
    // runs. Speeds and the wobble amplitude are lengths and go to the display unit. A pen outside
    // the records leaves everything as it was.
    if (pen < 0 || pen >= VX_LayerManager::PenCount)
        return;
    const MarkParameters& p = pens.GetMarkParameters()[static_cast<std::size_t>(pen)];
    const MarkParameterProperty& prop = pens.GetLayerProperty()[static_cast<std::size_t>(pen)];
    m_PenText = QString::number(pen);
    m_WobbleAmplitude = Rounded(MmToOthers(prop.m_wobbleAmplitude));
    m_WobbleEnable = prop.m_wobbleEnable;
    m_WobbleFrequency = Rounded(prop.m_wobbleFrequency);
    m_MarkSpeed = Rounded(MmToOthers(p.m_markSpeed));
    m_JumpSpeed = Rounded(MmToOthers(p.m_jumpSpeed));
    m_Frequency = Rounded(p.m_frequency);
    m_PulseWidth = Rounded(p.m_pulseWidthOrDuty);
    // The record keeps one number for pulse width and duty, and one for current and energy. Both
    // members of a pair get it, so the hidden one holds a number too; StoreIntoPen writes back the
    // one that fits the laser type.
    m_Duty = m_PulseWidth;
    m_Current = Rounded(p.m_currentOrEnergy);
    m_Energy = m_Current;
    m_DPI = p.m_dpi;
    m_BitmapFlag = p.m_bitmapFlag;
    m_MarkCount = p.m_markCount;
    m_JumpDelay = Rounded(p.m_jumpDelay);
    m_LaserOnDelay = Rounded(p.m_laserOnDelay);
    m_CornerDelay = Rounded(p.m_cornerDelay);
    m_LaserOffDelay = Rounded(p.m_laserOffDelay);
    m_CornerSuppressionTime = Rounded(p.m_cornerSuppressionTime);
    m_FirstPulseSuppressionWidth = Rounded(p.m_firstPulseSuppressionWidth);
    m_FirstPulseWidth = Rounded(p.m_firstPulseWidth);
    m_SuppressionIncrementStep = Rounded(p.m_suppressionIncrementStep);
}

// Writes the members into the pen's record, lengths turned back into mm, and returns whether the
// record now differs. It does no range check, so CheckParams has to come first. false also stands
// for a pen outside the records.
bool CAdvMarkParamDlg::StoreIntoPen(VX_LayerManager& pens, int pen, int laserType) const
{
    if (pen < 0 || pen >= VX_LayerManager::PenCount)
        return false;
    MarkParameters& p = pens.GetMarkParameters()[static_cast<std::size_t>(pen)];
    MarkParameterProperty& prop = pens.GetLayerProperty()[static_cast<std::size_t>(pen)];
    const MarkParameters before = p;
    const MarkParameterProperty propBefore = prop;
    prop.m_useDefault = 0;
    prop.m_wobbleAmplitude = OthersToMm(m_WobbleAmplitude);
    prop.m_wobbleEnable = m_WobbleEnable;
    prop.m_wobbleFrequency = m_WobbleFrequency;
    p.m_jumpSpeed = OthersToMm(m_JumpSpeed);
    p.m_markSpeed = OthersToMm(m_MarkSpeed);
    p.m_frequency = m_Frequency;
    p.m_markCount = m_MarkCount;
    p.m_jumpDelay = m_JumpDelay;
    p.m_laserOnDelay = m_LaserOnDelay;
    p.m_laserOffDelay = m_LaserOffDelay;
    p.m_cornerDelay = m_CornerDelay;
    p.m_bitmapFlag = m_BitmapFlag;
    p.m_dpi = m_DPI;
    // The values above are stored for any laser type. The rest are written only for the type that
    // uses them, so the other values in the record survive: type 1 stores m_Duty in
    // m_pulseWidthOrDuty and leaves m_currentOrEnergy alone.
    switch (laserType) {
    case 0:
        p.m_currentOrEnergy = m_Current;
        p.m_firstPulseSuppressionWidth = m_FirstPulseSuppressionWidth;
        p.m_pulseWidthOrDuty = m_PulseWidth;
        break;
    case 1:
        p.m_cornerSuppressionTime = m_CornerSuppressionTime;
        p.m_firstPulseWidth = m_FirstPulseWidth;
        p.m_suppressionIncrementStep = m_SuppressionIncrementStep;
        p.m_pulseWidthOrDuty = m_Duty;
        break;
    case 2:
        p.m_currentOrEnergy = m_Energy;
        p.m_pulseWidthOrDuty = m_PulseWidth;
        break;
    case 3:
        p.m_currentOrEnergy = m_Current;
        p.m_pulseWidthOrDuty = m_PulseWidth;
        break;
    default:
        break;
    }
    return !(p == before) || !(prop == propBefore);
}

// Makes the pen current before anything is sent; if the manager refuses it, nothing is downloaded.
void CAdvMarkParamDlg::DownloadPen(CLumoraDoc& doc, int pen, int laserType)
{
    VX_LayerManager& pens = doc.GetLayerManager();
    if (!pens.SetCurrentLayer(pen))
        return;
    doc.ApplyLayerDpi(pen, pens.GetMarkParameters()[static_cast<std::size_t>(pen)].m_dpi);
    GetApp().DownloadSystemParameters();
    GetApp().DownloadCorrection();
    GetApp().DownloadMotorParameters();
    // The laser mode goes ahead of the pen values, and both are sent only with a connected board.
    if (GetApp().m_boardConnected) {
        GetApp().DownloadLaserMode(laserType);
        GetApp().DownloadPenParameters(laserType);
    }
}

// --- fields by laser type and bitmap flag ---

void CAdvMarkParamDlg::ShowByLaserType()
{
    // Outside types 0 to 3 is() returns true and all fields show. For a known type only one of
    // pulse width and duty shows, since both map to one stored number; of these fields, type 3
    // shows just current and pulse width.
    const int laserType = Beamset::GetLaserType();
    const bool known = laserType >= 0 && laserType <= 3;
    const auto is = [&](std::initializer_list<int> types) {
        if (!known)
            return true;
        for (int t : types)
            if (t == laserType)
                return true;
        return false;
    };
    m_current.SetVisible(is({0, 3}));
    m_firstPulseSuppression.SetVisible(is({0}));
    m_pulseWidth.SetVisible(is({0, 2, 3}));
    m_firstPulseWidth.SetVisible(is({1}));
    m_cornerSuppression.SetVisible(is({1}));
    m_suppressionStep.SetVisible(is({1}));
    m_duty.SetVisible(is({1}));
    m_energy.SetVisible(is({2}));
}

void CAdvMarkParamDlg::EnableOptionalFields(int bitmapFlag, int wobbleEnable)
{
    // Disabling stops typing only: CheckParams still tests the DPI and the wobble values when
    // their flags are off.
    m_dpi.edit->setEnabled(bitmapFlag != 0);
    m_wobbleAmplitude.edit->setEnabled(wobbleEnable != 0);
    m_wobbleFrequency.edit->setEnabled(wobbleEnable != 0);
}

// Brings the locked fields in line with the bitmap flag and refreshes all widgets. Flag set: fixed
// values. Flag clear and a pen named: the stored values, which replace anything typed into those
// fields. Flag clear and no pen: the values stay. Handlers read the edits first, because the
// refresh at the end would overwrite typed text.
void CAdvMarkParamDlg::ApplyBitmapState()
{
    if (const VX_LayerManager* pens = GetActiveLayerManager()) {
        const bool fixed = m_BitmapFlag != 0;
        const int pen = PenFromText();
        // A typed text that names no pen keeps the values shown; nothing is read through it.
        const bool reload = !fixed && pen >= 0;
        // With no pen an empty record stands in; reload is false then, so none of its values
        // reaches a member.
        const MarkParameters p =
            pen >= 0 ? pens->GetMarkParameters()[static_cast<std::size_t>(pen)] : MarkParameters{};
        // One field of the group: its fixed value and disabled while the flag is set, else the
        // pen's value and enabled.
        const auto group = [&](Field& field, double& member, double fixedValue, double stored) {
            field.edit->setEnabled(!fixed);
            if (fixed)
                member = fixedValue;
            else if (reload)
                member = stored;
        };
        const int laserType = Beamset::GetLaserType();
        switch (laserType) {
        case 0:
        case 3:
            // The speed is fixed at 5 mm/s and converted, since the member is in the display unit;
            // delays and frequency need no conversion.
            group(m_markSpeed, m_MarkSpeed, MmToOthers(5.0), MmToOthers(p.m_markSpeed));
            group(m_laserOnDelay, m_LaserOnDelay, 1.0, p.m_laserOnDelay);
            group(m_cornerDelay, m_CornerDelay, 5.0, p.m_cornerDelay);
            group(m_laserOffDelay, m_LaserOffDelay, 1.0, p.m_laserOffDelay);
            group(m_frequency, m_Frequency, 5.0, p.m_frequency);
            if (laserType == 0)
                group(m_firstPulseSuppression, m_FirstPulseSuppressionWidth, 1.0,
                      p.m_firstPulseSuppressionWidth);
            break;
        case 1:
            group(m_cornerDelay, m_CornerDelay, 5.0, p.m_cornerDelay);
            group(m_cornerSuppression, m_CornerSuppressionTime, 1.0, p.m_cornerSuppressionTime);
            group(m_frequency, m_Frequency, 5.0, p.m_frequency);
            group(m_firstPulseWidth, m_FirstPulseWidth, 100.0, p.m_firstPulseWidth);
            group(m_suppressionStep, m_SuppressionIncrementStep, 100.0, p.m_suppressionIncrementStep);
            break;
        case 2:
            group(m_cornerDelay, m_CornerDelay, 5.0, p.m_cornerDelay);
            // Bitmaps keep a free frequency here; clearing the flag still reloads it.
            if (reload)
                m_Frequency = p.m_frequency;
            break;
        default:
            break;
        }
    }
    EnableOptionalFields(m_BitmapFlag, m_WobbleEnable);
    UpdateData(false);
}

// --- checks ---

int CAdvMarkParamDlg::CheckParams(int laserType)
{
    // The chain stops at the first failure, so the user gets one message at a time. With the
    // bitmap flag clear the laser-off delay may not be below the laser-on delay: 300 on asks for
    // 300 or more off, while a negative laser-on delay leaves 0.00001 as the floor. With the flag
    // set the floor is 0.0001.
    const bool ok =
        CheckInt(m_MarkCount, 1, 100000, m_markCount.label) &&
        CheckDouble(m_MarkSpeed, MmToOthers(2.0), MmToOthers(20000.0), m_markSpeed.label, 2, 2) &&
        CheckDouble(m_JumpSpeed, MmToOthers(2.0), MmToOthers(20000.0), m_jumpSpeed.label, 2, 2) &&
        CheckDouble(m_JumpDelay, 1.0, 10000.0, m_jumpDelay.label, 2, 2) &&
        CheckDouble(m_LaserOnDelay, -500000.0, 10000.0, m_laserOnDelay.label, 2, 2) &&
        CheckDouble(m_CornerDelay, 0.0001, 8000.0, m_cornerDelay.label, 5, 2) &&
        CheckDouble(m_LaserOffDelay, m_BitmapFlag ? 0.0001 : std::max(m_LaserOnDelay, 0.00001), 20000.0,
                    m_laserOffDelay.label, 5, 2) &&
        CheckInt(m_DPI, 10, 2000, m_dpi.label) &&
        CheckDouble(m_WobbleAmplitude, MmToOthers(0.0001), MmToOthers(50.0), m_wobbleAmplitude.label, 5, 2) &&
        CheckDouble(m_WobbleFrequency, 1.0, 20000.0, m_wobbleFrequency.label, 2, 2);
    if (!ok)
        return 0;
    // An unknown type passes on the common checks alone.
    if (laserType < 0 || laserType > 3)
        return 1;

    double freqMin = 0.0, freqMax = 0.0;
    Beamset::GetFrequencyLimit(&freqMin, &freqMax);
    // The frequency divides below: a zero or negative one fails whatever the limits allow.
    const auto frequency = [&](int decimals) {
        if (m_Frequency > 0.0 && InRange(m_Frequency, freqMin, freqMax))
            return true;
        AfxMessageBox(RangeText(m_frequency.label, FormatFixedQ(freqMin, decimals) + QStringLiteral("--") +
                                                       FormatFixedQ(freqMax, decimals)));
        return false;
    };
    const double maxCurrent = Beamset::GetMaxCurrent();
    bool pass = true;
    switch (laserType) {
    case 0:
        // frequency() stands before the pulse width in the chain because the limit divides by it.
        // 1000 / kHz is the period in us: at 20 kHz the pulse may last 50. A bitmap pen of type 0
        // has the flat limit of 5000000 instead.
        pass = CheckDouble(m_Current, 0.0, maxCurrent, m_current.label, 2, 2) && frequency(2) &&
               CheckDouble(m_PulseWidth, 0.1, m_BitmapFlag ? 5000000.0 : 1000.0 / m_Frequency,
                           m_pulseWidth.label, 2, 2) &&
               CheckDouble(m_FirstPulseSuppressionWidth, 0.1, 5000000.0, m_firstPulseSuppression.label, 2, 2);
        break;
    case 1:
        pass = CheckDouble(m_CornerSuppressionTime, 0.0, 1000.0, m_cornerSuppression.label, 6, 6) &&
               frequency(6) && CheckDouble(m_Duty, 1.0, 100.0, m_duty.label, 6, 6) &&
               CheckDouble(m_FirstPulseWidth, 1.0, 100.0, m_firstPulseWidth.label, 6, 6) &&
               CheckDouble(m_SuppressionIncrementStep, 1.0, 100.0, m_suppressionStep.label, 6, 6);
        break;
    case 2:
        pass = CheckDouble(m_Energy, 1.0, 100.0, m_energy.label, 6, 6) && frequency(6) &&
               CheckDouble(m_PulseWidth, 0.03, 1000.0 / m_Frequency, m_pulseWidth.label, 6, 6);
        break;
    default: // 3
        pass = CheckDouble(m_Current, 0.001, maxCurrent, m_current.label, 3, 2) && frequency(6) &&
               CheckDouble(m_PulseWidth, 0.03, 1000.0 / m_Frequency, m_pulseWidth.label, 6, 6);
        break;
    }
    return pass ? 1 : 0;
}

// --- handlers ---

void CAdvMarkParamDlg::OnSelchangePen()
{
    if (!UpdateData(true))
        return;
    const int pen = m_penList->currentIndex();
    if (pen < 0 || pen >= VX_LayerManager::ListedPenCount)
        return;
    // m_PenText has to name the new pen before ApplyBitmapState runs, which looks the pen up by
    // that text and also writes the loaded members to the edits.
    m_PenText = QString::number(pen);
    // Every field comes from the chosen pen, bitmap pens too: nothing of the pen shown before
    // may end up stored under the new pen's number.
    if (const VX_LayerManager* pens = GetActiveLayerManager(); pens && GetApp().GetMainWnd())
        LoadFromPen(*pens, pen);
    ApplyBitmapState();
}

void CAdvMarkParamDlg::OnBitmapCheck()
{
    if (!UpdateData(true))
        return;
    ApplyBitmapState();
}

void CAdvMarkParamDlg::OnWobbleCheck()
{
    if (!UpdateData(true))
        return;
    EnableOptionalFields(m_BitmapFlag, m_WobbleEnable);
}

// Reads, checks, stores and downloads, in that order, so a value that fails a check reaches
// neither the record nor the board. The document is marked modified only when the record changed;
// the download runs either way, so Apply can send an unchanged pen again.
bool CAdvMarkParamDlg::SavePenParams()
{
    if (!UpdateData(true))
        return false;
    const int laserType = Beamset::GetLaserType();
    if (!CheckParams(laserType))
        return false;
    // Apply with a text that names no pen stores nothing and says nothing (OK tells why).
    CLumoraDoc* doc = GetActiveDoc();
    const int pen = PenFromText();
    if (!doc || pen < 0)
        return false;
    if (StoreIntoPen(doc->GetLayerManager(), pen, laserType))
        doc->SetModifiedFlag(true);
    DownloadPen(*doc, pen, laserType);
    return true;
}

// UpdateData comes first because both checks work on the members, not on the edits. Any failure
// leaves the dialog open.
void CAdvMarkParamDlg::OnOK()
{
    if (!UpdateData(true) || !CheckParams(Beamset::GetLaserType()) || !CheckPenText())
        return;
    accept();
}
