#include "MarkPanelDlg.h"

#include "MarkEngine.h"

#include <app/Globals.h>
#include <app/LumoraApp.h>
#include <frame/MainFrame.h>

#include <BoardApi.h>

#include <QTimer>

#include <algorithm>
#include <cinttypes>
#include <cstdio>

namespace {
constexpr int kTimerPeriodMs = 20;
constexpr int kTotalTimePane = 2;
constexpr int kLastTimePane = 3;
} // namespace

CMarkPanelDlg::CMarkPanelDlg(QObject* parent) : QObject(parent)
{
    m_timer = new QTimer(this); // child: owned by the panel
    m_timer->setInterval(kTimerPeriodMs);
    QObject::connect(m_timer, &QTimer::timeout, this, [this] { OnTimer(m_timerId); });
}

bool CMarkPanelDlg::UpdateData(bool) { return true; }

void CMarkPanelDlg::EnableMarkButtons(bool enable) { m_buttonsEnabled = enable && theApp.m_boardConnected; }

void CMarkPanelDlg::OnMarkProgress(unsigned n)
{
    // The remaining count stops at 0 rather than wrapping to a huge number.
    m_RemainCount -= std::min(n, m_RemainCount);
    m_MarkCounter += n;
}

void CMarkPanelDlg::SetTimer(int timerId)
{
    m_timerId = timerId;
    m_timer->start();
}

void CMarkPanelDlg::KillTimer(int timerId)
{
    if (timerId == m_timerId)
        m_timer->stop();
}

void CMarkPanelDlg::OnTimer(int timerId)
{
    if (m_busy)
        return;
    m_busy = true;
    CMarkEngine* engine = GetMarkEngine();
    if (engine && timerId != ID_TIMER_DEPTHTIME) {
        const std::uint64_t last = std::uint64_t(Board::GetMarkTime()) + m_AccumulatedPassTime;
        ShowMarkTimes(engine->GetTotalMarkTime() + last, last);
    }
    m_busy = false;
}

void CMarkPanelDlg::OnMarkEnd(int timerId)
{
    KillTimer(timerId);
    CMarkEngine* engine = GetMarkEngine();
    if (!engine)
        return;
    if (timerId != ID_TIMER_DEPTHTIME)
        engine->AddMarkTimes(Board::GetMarkTime() + m_AccumulatedPassTime);
    ShowMarkTimes(engine->GetTotalMarkTime(), engine->GetLastMarkTime());
    EnableMarkButtons(true);
    engine->EndMark();
}

void CMarkPanelDlg::OnClearCounter()
{
    m_MarkCounter = 0;
    m_RemainCount = 0;
}

QString CMarkPanelDlg::FormatMarkTime(std::uint64_t ms)
{
    char text[64];
    std::snprintf(text, sizeof text, "%" PRIu64 ":%02d:%02d:%03d", ms / 3600000, int(ms / 60000 % 60),
                  int(ms / 1000 % 60), int(ms % 1000));
    return QString::fromLatin1(text);
}

void CMarkPanelDlg::ShowMarkTimes(std::uint64_t total, std::uint64_t last)
{
    WM_SET_PANE_TEXT(kTotalTimePane, QStringLiteral("Total Time: ") + FormatMarkTime(total));
    WM_SET_PANE_TEXT(kLastTimePane, QStringLiteral("Last Time: ") + FormatMarkTime(last));
}
