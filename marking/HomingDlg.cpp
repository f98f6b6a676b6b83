/*
 * Starts a homing move on one axis from the constructor, then lets a repeating timer read the home
 * flags until the axis arrives, the tick limit runs out or the button is pressed. These endings go
 * through StopAxis, whose m_started and m_stopped flags let a single stop command through per
 * dialog, so the destructor can call it again.
 */
#include "HomingDlg.h"

#include <resources/MachineIds.h>

#include <Axisdrv.h>
#include <BoardApi.h>
#include <LanguageText.h>
#include <LanguageUi.h>
#include <MessageBox.h>

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

const char* const kAxisLetters[] = {"", "X", "Y", "Z"};
constexpr double kMinTimeoutSeconds = 5.0;

bool ValidAxis(int axis)
{
    return axis >= 1 && axis <= 3;
}

} // namespace

CHomingDlg::CHomingDlg(int axis, QWidget* parent) : QDialog(parent), m_axis(axis), m_timer(new QTimer(this))
{
    setWindowTitle(QStringLiteral("回零"));
    const QString letter = QLatin1String(ValidAxis(axis) ? kAxisLetters[axis] : "");
    auto* text =
        WithControlId(new QLabel(GetLanguageText(IDS_HOMING_RUNNING).arg(letter), this), IDC_HOMING_TEXT);
    auto* stop = WithControlId(new QPushButton(QStringLiteral("停止"), this), IDC_HOMING_STOP);
    connect(stop, &QPushButton::clicked, this, [this] { OnOK(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(stop);
    m_timer->setInterval(kTimerPeriodMs);
    connect(m_timer, &QTimer::timeout, this, [this] { OnTimer(); });
    TranslateDialog(this, IDD_HOMING);
    OnInitDialog();
}

// Closing by the window frame passes through neither OnTimer nor OnOK, so the axis is stopped
// here.
CHomingDlg::~CHomingDlg()
{
    m_timer->stop();
    StopAxis();
}

void CHomingDlg::OnInitDialog()
{
    if (!ValidAxis(m_axis) || m_started)
        return;
    m_started = true;
    float speed = 0.0f, space = 0.0f;
    Axisdrv::GetMotorHomeSpeed(m_axis - 1, &speed);
    Axisdrv::GetMotorWorkSpace(m_axis - 1, &space);
    // A travel of 300 at speed 50 gives 2 * 300 / 50 = 12 s, or 120 ticks; a speed of 0 is not
    // divided by and gets the minimum of 5 s, 50 ticks.
    const double seconds =
        std::max(kMinTimeoutSeconds, speed > 0.0f ? 2.0 * double(space) / double(speed) : kMinTimeoutSeconds);
    m_timeoutTicks = static_cast<int>(std::ceil(seconds * 1000.0 / kTimerPeriodMs));
    const int s = static_cast<int>(speed);
    if (m_axis == 1)
        Board::ReturnHome_X(s);
    else if (m_axis == 2)
        Board::ReturnHome_Y(s);
    else
        Board::ReturnHome_Z(s);
    m_timer->start();
}

void CHomingDlg::OnTimer()
{
    if (!ValidAxis(m_axis))
        return;
    std::uint8_t flags[4] = {0, 0, 0, 0};
    Board::GetStepMotorHomeStatus(&flags[0], &flags[1], &flags[2], &flags[3]);
    if (flags[m_axis - 1]) {
        // Stop before zeroing, so the counter is cleared on an axis already told to stand still.
        m_timer->stop();
        StopAxis();
        Board::StepMotorZeroCounter(m_axis - 1);
        accept();
        return;
    }
    if (++m_ticks < m_timeoutTicks)
        return;
    // The timer goes first: a message box with its own event loop would otherwise let further
    // ticks in.
    m_timer->stop();
    StopAxis();
    AfxMessageBox(GetLanguageText(IDS_HOMING_TIMEOUT)
                      .arg(QLatin1String(kAxisLetters[m_axis]))
                      .arg(m_timeoutTicks * kTimerPeriodMs / 1000.0, 0, 'f', 1),
                  MB_ICONWARNING);
    reject();
}

void CHomingDlg::OnOK()
{
    StopAxis();
    reject();
}

void CHomingDlg::StopAxis()
{
    if (!m_started || m_stopped)
        return;
    m_stopped = true;
    if (m_axis == 1)
        Board::StopStepMotor_X();
    else if (m_axis == 2)
        Board::StopStepMotor_Y();
    else if (m_axis == 3)
        Board::StopStepMotor_Z();
}
