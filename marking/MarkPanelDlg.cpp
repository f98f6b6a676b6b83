/*
 * Builds the marking panel and moves the run settings between its controls and public members,
 * which OnMark range-checks before it calls the engine. While a run goes on, a 20 ms timer adds up
 * its time, from the board or, for the depth timer id, from a steady clock, and passes it to the
 * main frame. OnMarkProgress moves the two counters meanwhile. OnMarkEnd stops the timer, books
 * the time with the engine, enables the buttons and then ends the run, in that order.
 */
#include "MarkPanelDlg.h"

#include "MarkRunReporter.h"

#include <engine/MarkEngine.h>

#include <LogFile.h>
#include <frame/AppServices.h>
#include <frame/Globals.h>
#include <frame/MainFrame.h>
#include <resources/MarkIds.h>
#include <resources/PenParamIds.h>
#include <resources/Resource.h>

#include <BoardApi.h>
#include <LanguageText.h>
#include <LanguageUi.h>
#include <MessageBox.h>

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>

namespace {
constexpr int kTimerPeriodMs = 20;

template <typename T> T* Make(QWidget* parent, int id, const char* text)
{
    auto* w = new T(QString::fromUtf8(text), parent); // owned by the panel
    w->setProperty("controlId", id);
    return w;
}

QLineEdit* MakeEdit(QWidget* parent, int id, bool readOnly)
{
    auto* edit = new QLineEdit(parent); // owned by the panel
    edit->setProperty("controlId", id);
    edit->setReadOnly(readOnly);
    return edit;
}

QString Unsigned(unsigned value)
{
    return QString::number(value);
}
} // namespace

CMarkPanelDlg::CMarkPanelDlg(QWidget* parent) : QWidget(parent)
{
    setProperty("dialogId", IDD_MARK_PANEL);
    m_countLabel = Make<QLabel>(this, IDC_OVERALL_COUNT_LABEL, "整体标刻次数:");
    m_countEdit = MakeEdit(this, IDC_OVERALL_COUNT, false);
    m_continuousCheck = Make<QCheckBox>(this, IDC_CONTINUOUS_MARK, "循环标刻");
    m_selectedCheck = Make<QCheckBox>(this, IDC_SELECTED_ONLY, "选择加工");
    auto* counterLabel = Make<QLabel>(this, IDC_MARK_COUNTER_LABEL, "打标计数:");
    m_counterEdit = MakeEdit(this, IDC_MARK_COUNTER, true);
    auto* clearButton = Make<QPushButton>(this, IDC_CLEAR_COUNTER, "清零");
    auto* remainLabel = Make<QLabel>(this, IDC_REMAIN_COUNT_LABEL, "剩余计次:");
    m_remainEdit = MakeEdit(this, IDC_REMAIN_COUNT, true);
    m_previewButton = Make<QPushButton>(this, IDC_PANEL_PREVIEW, "预览(F1)");
    m_markButton = Make<QPushButton>(this, IDC_PANEL_MARK, "标刻(F2)");
    m_realPathCheck = Make<QCheckBox>(this, IDC_REAL_PATH_PREVIEW, "按照实际路径预览");

    auto* grid = new QGridLayout(this); // owned by the panel
    grid->addWidget(m_countLabel, 0, 0);
    grid->addWidget(m_countEdit, 0, 1);
    grid->addWidget(m_continuousCheck, 1, 0);
    grid->addWidget(m_selectedCheck, 1, 1);
    grid->addWidget(counterLabel, 2, 0);
    grid->addWidget(m_counterEdit, 2, 1);
    grid->addWidget(clearButton, 2, 2);
    grid->addWidget(remainLabel, 3, 0);
    grid->addWidget(m_remainEdit, 3, 1);
    grid->addWidget(m_previewButton, 4, 0);
    grid->addWidget(m_markButton, 4, 1);
    grid->addWidget(m_realPathCheck, 5, 0, 1, 3);
    grid->setRowStretch(6, 1);

    // Enter in the count edit is meant to read the controls through OnOK; inside a dialog an
    // auto-default button could be clicked by the same key.
    for (QPushButton* b : {clearButton, m_previewButton, m_markButton})
        b->setAutoDefault(false);
    connect(clearButton, &QPushButton::clicked, this, [this] { OnClearCounter(); });
    connect(m_previewButton, &QPushButton::clicked, this, [this] { OnPreview(); });
    connect(m_markButton, &QPushButton::clicked, this, [this] { OnMark(); });
    connect(m_countEdit, &QLineEdit::returnPressed, this, [this] { OnOK(); });

    m_timer = new QTimer(this); // owned by the panel
    m_timer->setInterval(kTimerPeriodMs);
    // The id is read when the timer fires, so one QTimer serves whichever id SetTimer was given
    // last.
    connect(m_timer, &QTimer::timeout, this, [this] { OnTimer(m_timerId); });

    TranslateDialog(this, IDD_MARK_PANEL);
    UpdateData(false);
}

CMarkPanelDlg::~CMarkPanelDlg()
{
    OnDestroy();
}

bool CMarkPanelDlg::UpdateData(bool toMembers)
{
    if (!toMembers) {
        m_countEdit->setText(QString::number(m_OverallCount));
        m_continuousCheck->setChecked(m_Continuous != 0);
        m_selectedCheck->setChecked(m_SelectedOnly != 0);
        m_counterEdit->setText(Unsigned(m_MarkCounter));
        m_remainEdit->setText(Unsigned(m_RemainCount));
        m_realPathCheck->setChecked(m_RealPathPreview != 0);
        return true;
    }
    bool ok = false;
    // Empty text, "1.5" or a number too large for an int fails here and leaves the members as they
    // were. A 0 or a negative count passes; OnMark checks the range.
    const int count = m_countEdit->text().trimmed().toInt(&ok);
    if (!ok) {
        AfxMessageBox(m_countLabel->text() + QLatin1Char(' ') + GetLanguageText(IDS_ENTER_INTEGER));
        m_countEdit->setFocus();
        m_countEdit->selectAll();
        return false;
    }
    m_OverallCount = count;
    m_Continuous = m_continuousCheck->isChecked() ? 1 : 0;
    m_SelectedOnly = m_selectedCheck->isChecked() ? 1 : 0;
    m_RealPathPreview = m_realPathCheck->isChecked() ? 1 : 0;
    return true;
}

void CMarkPanelDlg::EnableMarkButtons(bool enable)
{
    // Without a job the buttons have nothing to preview or mark.
    const bool on = enable && GetApp().m_boardConnected && GetActiveDoc();
    m_previewButton->setEnabled(on);
    m_markButton->setEnabled(on);
}

bool CMarkPanelDlg::AreMarkButtonsEnabled() const
{
    return m_markButton->isEnabled() && m_previewButton->isEnabled();
}

void CMarkPanelDlg::OnMark()
{
    if (!UpdateData(true))
        return;
    if (m_OverallCount < kMinOverallCount || m_OverallCount > kMaxOverallCount) {
        AfxMessageBox(CountRangeMessage());
        return;
    }
    if (CMarkEngine* engine = GetMarkEngine())
        engine->Mark();
}

QString CMarkPanelDlg::CountRangeMessage() const
{
    // Both texts go in with one arg call, so a "%2" inside the label is not taken for the place of
    // the second text.
    return QStringLiteral("%1 %2%3--%4")
        .arg(m_countLabel->text(), GetLanguageText(IDS_RANGE_IS))
        .arg(kMinOverallCount)
        .arg(kMaxOverallCount);
}

void CMarkPanelDlg::OnPreview()
{
    if (CMarkEngine* engine = GetMarkEngine())
        engine->TogglePreview();
}

void CMarkPanelDlg::OnOK()
{
    UpdateData(true);
}

void CMarkPanelDlg::OnMarkProgress(unsigned n)
{
    // The remaining count stops at 0 rather than wrapping to a huge number.
    m_RemainCount -= std::min(n, m_RemainCount);
    // The counter takes the full n even when fewer were left: with n = 3 and 2 remaining, it rises
    // by 3 and the remaining count becomes 0.
    m_MarkCounter += n;
    m_counterEdit->setText(Unsigned(m_MarkCounter));
    m_remainEdit->setText(Unsigned(m_RemainCount));
}

void CMarkPanelDlg::SetTimer(int timerId)
{
    // Forgets the longest time of the previous run. m_StartTick and m_AccumulatedPassTime are the
    // caller's to set: AddDepthTick measures its first interval from m_StartTick.
    m_timerId = timerId;
    m_RunTimeSeen = 0;
    m_timer->start();
}

void CMarkPanelDlg::KillTimer(int timerId)
{
    // A request for another id leaves the timer running.
    if (timerId == m_timerId)
        m_timer->stop();
}

bool CMarkPanelDlg::IsTimerActive() const
{
    return m_timer->isActive();
}

std::int64_t CMarkPanelDlg::TickCount()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void CMarkPanelDlg::AddDepthTick()
{
    // The intervals join without a gap, because each call starts where the last one ended: ticks
    // at 1000 and 1020 add 20 ms, and the call from OnMarkEnd adds the rest.
    const std::int64_t now = TickCount();
    const std::int64_t delta = now - m_StartTick;
    m_StartTick = now;
    if (CMarkEngine* engine = GetMarkEngine(); engine && delta > 0)
        engine->AddDepthTime(static_cast<std::uint64_t>(delta));
}

void CMarkPanelDlg::OnTimer(int timerId)
{
    // A tick that fires inside a nested event loop while another is at work is dropped. Each way
    // out below has to clear m_busy, or the times would stand still from then on.
    if (m_busy)
        return;
    m_busy = true;
    CMarkEngine* engine = GetMarkEngine();
    // The tick keeps what the operator is typing: a count that is no number yet is not read
    // (and no message is shown every 20 ms) and the controls are not rewritten.
    bool ok = false;
    const int count = m_countEdit->text().trimmed().toInt(&ok);
    // A depth run loses no time through a skipped tick, since the next AddDepthTick covers the
    // longer interval.
    if (!ok || !engine) {
        m_busy = false;
        return;
    }
    m_OverallCount = count;
    if (timerId == ID_TIMER_DEPTHTIME) {
        AddDepthTick();
        ShowMarkTimes(engine->GetTotalMarkTime(), engine->GetLastMarkTime());
    } else {
        // The running time is only added for display; OnMarkEnd books it once. With a booked total
        // of 60000, finished passes of 3000 and 1500 on the board, the panes get 64500 and 4500.
        const std::uint64_t last = std::uint64_t(Board::GetMarkTime()) + m_AccumulatedPassTime;
        m_RunTimeSeen = std::max(m_RunTimeSeen, last);
        ShowMarkTimes(engine->GetTotalMarkTime() + last, last);
    }
    m_counterEdit->setText(Unsigned(m_MarkCounter));
    m_remainEdit->setText(Unsigned(m_RemainCount));
    m_busy = false;
}

void CMarkPanelDlg::OnMarkEnd(int timerId)
{
    KillTimer(timerId);
    CMarkEngine* engine = GetMarkEngine();
    if (!engine)
        return;
    // A depth run has booked its time tick by tick, so only the last interval is missing; other
    // runs book their whole time now.
    if (timerId == ID_TIMER_DEPTHTIME)
        AddDepthTick();
    else
        engine->AddMarkTimes(RunTime(*engine));
    const QString total = FormatMarkTime(engine->GetTotalMarkTime());
    const QString last = FormatMarkTime(engine->GetLastMarkTime());
    ShowMarkTimes(engine->GetTotalMarkTime(), engine->GetLastMarkTime());
    EnableMarkButtons(true);
    engine->EndMark();
    if (CMarkEngine::LogKindOn(4))
        g_LogFile.Write("Total mark time:%s, Last mark time:%s, Mark times:%u", total.toUtf8().constData(),
                        last.toUtf8().constData(), m_MarkCounter);
}

std::uint64_t CMarkPanelDlg::RunTime(const CMarkEngine& engine) const
{
    const std::uint64_t board = std::uint64_t(Board::GetMarkTime()) + m_AccumulatedPassTime;
    // A board that went away no longer tells the time of the run: the last one it told stays.
    const bool lost = !GetApp().m_boardConnected || engine.GetRunEnd() == CMarkEngine::RunEnd::BoardLost;
    // If the board reads 0 after it was lost and the last tick saw 4500, the run counts as 4500
    // ms.
    return lost ? std::max(board, m_RunTimeSeen) : board;
}

void CMarkPanelDlg::OnClearCounter()
{
    // Reads the controls first, so that writing them back below keeps changed settings. With no
    // integer in the count edit, nothing is cleared.
    if (!UpdateData(true))
        return;
    m_MarkCounter = 0;
    m_RemainCount = 0;
    UpdateData(false);
}

void CMarkPanelDlg::OnDestroy()
{
    // Called from the destructor, so the engine and the reporter let go of the panel while its
    // child widgets still exist.
    CMarkEngine* engine = GetMarkEngine();
    if (engine && engine->IsPreviewing())
        engine->StopPreview();
    if (CMarkRunReporter* reporter = GetMarkReporter())
        reporter->ForgetMarkPanel(this);
}

void CMarkPanelDlg::closeEvent(QCloseEvent* event)
{
    // The panel lives as long as the main frame; closing it only reads the controls.
    OnOK();
    event->ignore();
}

QString CMarkPanelDlg::FormatMarkTime(std::uint64_t ms)
{
    // Hours are not wrapped, the other parts are: 3725042 ms gives "1:02:05:042". Even the largest
    // 64-bit count fits the buffer.
    char text[64];
    std::snprintf(text, sizeof text, "%" PRIu64 ":%02d:%02d:%03d", ms / 3600000, int(ms / 60000 % 60),
                  int(ms / 1000 % 60), int(ms % 1000));
    return QString::fromLatin1(text);
}

void CMarkPanelDlg::ShowMarkTimes(std::uint64_t total, std::uint64_t last)
{
    if (auto* main = dynamic_cast<CMainFrame*>(GetApp().GetMainWnd()))
        main->ShowMarkTimes(FormatMarkTime(total), FormatMarkTime(last));
}
