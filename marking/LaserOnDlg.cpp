/*
 * Fires the laser at a fixed point with values typed by the user and afterwards puts the job's
 * settings back on the board. OnLaserOn reads and checks the fields, stores them in the profile,
 * has DownloadLaserOnParams load the pens and move the scanner, and switches the laser on last.
 * OnLaserOff and the destructor both go through RestoreBoard, which undoes this. The pens are
 * borrowed from the job, so leaving without RestoreBoard would let marking run with laser-on
 * values.
 */
#include "LaserOnDlg.h"

#include "PenFieldText.h"

#include <frame/AppServices.h>
#include <frame/MainFrame.h>
#include <resources/MachineIds.h>

#include <Beamset.h>
#include <BoardApi.h>
#include <DisplayUnit.h>
#include <LanguageUi.h>
#include <Lenscal.h>
#include <MessageBox.h>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int kLaserOnPens = 10;
const QString kSection = QStringLiteral("CurrentSettings");

/// The on-time in µs of one period for the duty.
double OnTime(double frequency, double duty)
{
    // At 20 kHz a period is 1000 / 20 = 50 µs, so a duty of 10 % gives 5 µs. The frequency must be
    // above 0.
    return 1000.0 / frequency * duty * 0.01;
}

/// System, correction, motors and laser mode as the settings hold them; the laser type.
int DownloadScannerSettings()
{
    // The type is read once and returned, so the pen values sent next match the laser mode
    // downloaded here.
    const int laserType = Beamset::GetLaserType();
    CAppServices& app = GetApp();
    app.DownloadSystemParameters();
    app.DownloadCorrection();
    app.DownloadMotorParameters();
    app.DownloadLaserMode(laserType);
    return laserType;
}

} // namespace

// The type decides how the inputs are used: types 0 and 3 turn the energy into a current through
// CorrectCurrent, while 1 and 2 pass it on unchanged. Type 1 takes the duty itself as pulse value,
// the others the on-time: 20 kHz and 10 % give 10 for type 1 and 5 for type 2. On false the
// caller's pen is untouched.
bool LaserOnPenValues(int laserType, double frequency, double duty, double energy, BoardPenParameters& pen)
{
    double current = energy;
    double pulse = 0.0;
    switch (laserType) {
    case 0:
    case 3:
        if (!Beamset::CorrectCurrent(energy, &current))
            return false;
        pulse = OnTime(frequency, duty);
        break;
    case 1:
        pulse = duty;
        break;
    case 2:
        pulse = OnTime(frequency, duty);
        break;
    default:
        return false;
    }
    // Starting from a fresh record keeps values from an earlier use of the caller's pen out of the
    // fields not set below.
    pen = BoardPenParameters{};
    pen.markSpeed = 500.0f;
    pen.jumpSpeed = 2000.0f;
    pen.jumpDelay = 400.0f;
    pen.cornerDelay = 50.0f;
    pen.laserOnDelay = 100.0f;
    pen.laserOffDelay = 200.0f;
    pen.cornerSuppression = 20.0f;
    pen.frequency = static_cast<float>(frequency);
    pen.current = static_cast<float>(current);
    pen.firstPulseSuppression = 100.0f;
    pen.pulseWidth = static_cast<float>(pulse);
    pen.firstPulseWidth = 10.0f;
    pen.suppressionStep = 10.0f;
    pen.dotSpacing = 0.1f;
    return true;
}

CLaserOnDlg::CLaserOnDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("开激光"));
    auto* grid = new QGridLayout;
    int row = 0;
    auto field = [&](const char* label, unsigned labelId, unsigned editId, bool length) {
        auto* l = WithControlId(new QLabel(QString::fromUtf8(label), this), labelId);
        auto* e = WithControlId(new QLineEdit(this), editId);
        l->setBuddy(e);
        grid->addWidget(l, row, 0);
        grid->addWidget(e, row, 1);
        if (length) {
            // The unit label takes the field label's id plus 10, so those ids must stay free for
            // it.
            auto* unit = WithControlId(new QLabel(QStringLiteral("mm"), this), labelId + 10);
            unit->setProperty("unitLabel", true);
            grid->addWidget(unit, row, 2);
        }
        ++row;
        return std::pair{l, e};
    };
    m_xEdit = field("X", IDC_LASER_LABEL_X, IDC_LASER_X, true).second;
    m_yEdit = field("Y", IDC_LASER_LABEL_Y, IDC_LASER_Y, true).second;
    std::tie(m_frequencyLabel, m_frequencyEdit) =
        field("频率(kHz)", IDC_LASER_LABEL_FREQUENCY, IDC_LASER_FREQUENCY, false);
    std::tie(m_dutyLabel, m_dutyEdit) = field("占空比(%)", IDC_LASER_LABEL_DUTY, IDC_LASER_DUTY, false);
    std::tie(m_energyLabel, m_energyEdit) = field("能量(%)", IDC_LASER_LABEL_ENERGY, IDC_LASER_ENERGY, false);
    m_onButton = WithControlId(new QPushButton(QStringLiteral("开激光"), this), IDC_LASER_ON);
    m_offButton = WithControlId(new QPushButton(QStringLiteral("关激光"), this), IDC_LASER_OFF);
    m_offButton->setEnabled(false);
    // Push buttons in a dialog are auto-default, so Enter in an edit could otherwise press one and
    // fire the laser.
    m_onButton->setAutoDefault(false);
    m_offButton->setAutoDefault(false);
    connect(m_onButton, &QPushButton::clicked, this, [this] { OnLaserOn(); });
    connect(m_offButton, &QPushButton::clicked, this, [this] { OnLaserOff(); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_onButton);
    buttons->addWidget(m_offButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    TranslateDialog(this, IDD_LASER_ON);
    ApplyUnitLabels(this, IDD_LASER_ON);
    if (GetApp().GetMainWnd())
        ShowSelectionInfo();
}

CLaserOnDlg::~CLaserOnDlg()
{
    // Closing always leaves the laser off and the board as the job wants it.
    RestoreBoard();
    if (GetApp().GetMainWnd())
        ShowSelectionInfo();
}

void CLaserOnDlg::UpdateFields()
{
    m_xEdit->setText(NumberText(m_X));
    m_yEdit->setText(NumberText(m_Y));
    m_frequencyEdit->setText(NumberText(m_Frequency));
    m_energyEdit->setText(NumberText(m_Energy));
    m_dutyEdit->setText(NumberText(m_Duty));
}

// Parses into locals first, so one unreadable field leaves the members as they were.
bool CLaserOnDlg::ReadFields()
{
    double x = 0, y = 0, f = 0, e = 0, d = 0;
    if (!ParseNumber(m_xEdit, x) || !ParseNumber(m_yEdit, y) || !ParseNumber(m_frequencyEdit, f) ||
        !ParseNumber(m_energyEdit, e) || !ParseNumber(m_dutyEdit, d))
        return false;
    m_X = x;
    m_Y = y;
    m_Frequency = f;
    m_Energy = e;
    m_Duty = d;
    return true;
}

// Stops at the first value out of range. The table holds references, so the reset reaches the
// member as well as the edit, and the user has to press the button again to fire with it.
bool CLaserOnDlg::CheckRanges()
{
    struct
    {
        double& value;
        double low, high;
        bool lowAllowed; ///< a frequency of 0 would divide the pulse value by zero
        double reset;
        QLabel* label;
        QLineEdit* edit;
    } checks[] = {
        {m_Energy, 0.0, 100.0, true, 8.0, m_energyLabel, m_energyEdit},
        {m_Duty, 0.0, 100.0, true, 8.0, m_dutyLabel, m_dutyEdit},
        {m_Frequency, 0.0, 500.0, false, 5.0, m_frequencyLabel, m_frequencyEdit},
    };
    for (auto& c : checks) {
        // A frequency of 0 lies within 0 to 500 but is still refused and reset to 5, because its
        // lower limit is excluded.
        if (InRange(c.value, c.low, c.high) && (c.lowAllowed || c.value > c.low))
            continue;
        AfxMessageBox(
            RangeText(c.label, QStringLiteral("%1--%2").arg(c.low, 0, 'f', 2).arg(c.high, 0, 'f', 2)));
        c.value = c.reset;
        c.edit->setText(NumberText(c.reset));
        return false;
    }
    return true;
}

bool CLaserOnDlg::OnLaserOn()
{
    if (!ReadFields() || !CheckRanges())
        return false;
    CAppServices& app = GetApp();
    // Stored before the position check, so the values are kept even when the point is refused.
    // Lengths go in as millimetres and stay valid when the display unit changes.
    app.WriteProfileDouble(kSection, QStringLiteral("LaserOnFrequency"), m_Frequency);
    app.WriteProfileDouble(kSection, QStringLiteral("LaserOnRate"), m_Duty);
    app.WriteProfileDouble(kSection, QStringLiteral("LaserOnEnergy"), m_Energy);
    app.WriteProfileDouble(kSection, QStringLiteral("LaserOnX"), OthersToMm(m_X));
    app.WriteProfileDouble(kSection, QStringLiteral("LaserOnY"), OthersToMm(m_Y));
    if (!DownloadLaserOnParams())
        return false;
    m_onButton->setEnabled(false);
    m_offButton->setEnabled(true);
    // Comes after the pens and the move, so the laser does not fire with job settings or on the
    // way to the point.
    Board::LaserSignalOn();
    m_firing = true;
    return true;
}

bool CLaserOnDlg::DownloadLaserOnParams()
{
    double fieldX = 110.0, fieldY = 110.0;
    int flag1 = 0, flag2 = 0, flag3 = 0;
    Lenscal::ReadSystemPara(&fieldX, &fieldY, &flag1, &flag2, &flag3);
    // The point must lie in the field centred on the origin; compared in millimetres.
    const double x = OthersToMm(m_X), y = OthersToMm(m_Y);
    // A field of 110 mm allows 55 mm either side, the edge included. The negated comparison also
    // refuses a value that is not a number.
    if (!(std::fabs(x) * 2.0 <= fieldX && std::fabs(y) * 2.0 <= fieldY)) {
        AfxMessageBox(IDS_OUT_OF_RANGE);
        return false;
    }
    const int laserType = DownloadScannerSettings();
    CAppServices& app = GetApp();
    BoardPenParameters pen;
    if (LaserOnPenValues(laserType, m_Frequency, m_Duty, m_Energy, pen))
        for (int i = 0; i < kLaserOnPens; ++i)
            Board::SetMarkParameter(i, 1, 0, pen);
    // The ten pens have to be filled before this download; marking then starts from pen 0, one of
    // them.
    if (app.m_boardConnected) {
        Board::DownloadMarkParameters();
        Board::SetFirstMarkParameter(0);
    }
    Board::Goto_XY(x, y);
    return true;
}

void CLaserOnDlg::OnLaserOff()
{
    m_onButton->setEnabled(true);
    m_offButton->setEnabled(false);
    RestoreBoard();
}

void CLaserOnDlg::RestoreBoard()
{
    // The laser goes off before the downloads, so settings do not change under a firing beam; the
    // pen download then replaces the laser-on values.
    Board::LaserSignalOff();
    m_firing = false;
    const int laserType = DownloadScannerSettings();
    CAppServices& app = GetApp();
    app.DownloadPenParameters(laserType);
}
