// The mark panel: the count check, counts and times of counted, pass-by-pass and looped runs,
// the Preview and Mark buttons without a board, and the preview stopped with the panel.
#include <MarkRunFixture.h>

#include <frame/MainFrame.h>
#include <properties/GeneralPage.h>
#include <resources/MarkIds.h>

#include <FrameworkIds.h>
#include <Stagefit.h>
#include <StatusBar.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include <cstdint>

namespace {
/// Board time of every list the run made, in whole ms as the board reports each.
std::uint64_t ListMs(const std::vector<BoardListRecord>& lists)
{
    // Each list is cut to whole ms before it is added. Two lists of 1.6 ms give 1 + 1 = 2, where
    // dividing the summed ns would give 3 and miss the engine's figure.
    std::uint64_t ms = 0;
    for (const BoardListRecord& l : lists)
        ms += static_cast<std::uint64_t>((l.endNs - l.startNs) / 1000000);
    return ms;
}
} // namespace

TEST(MarkPanelTime, HoursAreNotLimitedAndTheRestIsPadded)
{
    // 3723004 is 3600000 + 2 * 60000 + 3 * 1000 + 4, hence 1:02:03:004. The last case is
    // 4294967296 ms, or 1193 h with 167296 ms left, which is 2 min, 47 s and 296 ms; cut to 32
    // bits it would print as zero.
    const struct
    {
        std::uint64_t ms;
        const char* text;
    } cases[] = {{0, "0:00:00:000"},
                 {3723004, "1:02:03:004"},
                 {360000000, "100:00:00:000"},
                 {59999, "0:00:59:999"},
                 {std::uint64_t(1) << 32, "1193:02:47:296"}}; // beyond 32 bits
    for (const auto& c : cases)
        EXPECT_EQ(CMarkPanelDlg::FormatMarkTime(c.ms), QString::fromLatin1(c.text)) << c.ms;
}

class MarkPanelTest : public MarkRunFixture
{
protected:
    QLineEdit* Edit(int id) const { return FindControl<QLineEdit>(panel, id); }
    QPushButton* Button(int id) const { return FindControl<QPushButton>(panel, id); }
    QString Pane(int pane) const { return Main()->GetStatusBar()->GetPaneText(pane); }
};

TEST_F(MarkPanelTest, CountOutsideTheRangeOrNoNumberIsRefusedBeforeAnyRun)
{
    AddRect(0, 0, 10, 5, 0);
    // Text that reads as an integer outside 1 to 10000000 gets this message, "-3" included. Text
    // that is no integer, such as "abc" or an empty field, gets the other one.
    const QString range = QStringLiteral("整体标刻次数: 的范围是:1--10000000");
    const QString integer = QStringLiteral("整体标刻次数: 请输入一个整数。");
    const struct
    {
        const char* text;
        const QString& message;
    } cases[] = {{"0", range}, {"10000001", range}, {"-3", range}, {"abc", integer}, {"", integer}};
    for (const auto& c : cases) {
        // Emptied for each case, so that a size of 1 proves one box per click and boxes[0] belongs
        // to this case.
        boxes.clear();
        Edit(IDC_OVERALL_COUNT)->setText(QString::fromLatin1(c.text));
        Button(IDC_PANEL_MARK)->click();
        ASSERT_EQ(boxes.size(), 1u) << c.text;
        EXPECT_EQ(boxes[0].text, c.message) << c.text;
        EXPECT_FALSE(engine->IsMarking()) << c.text;
        EXPECT_TRUE(board->Lists().empty()) << c.text;
    }
    boxes.clear();
    // The upper limit itself is allowed, while 10000001 was refused above. No board time is moved
    // on before the checks, so the full count still remains.
    Edit(IDC_OVERALL_COUNT)->setText(QStringLiteral("10000000"));
    Button(IDC_PANEL_MARK)->click();
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(engine->IsMarking()) << "the largest count marks";
    EXPECT_EQ(Edit(IDC_REMAIN_COUNT)->text(), QStringLiteral("10000000"));
}

TEST_F(MarkPanelTest, PassByPassRunCountsEachPassAndSumsTheBoardTimesOfItsPasses)
{
    AddRect(0, 0, 10, 5, 0);
    // Setting vary to 1 makes the run go pass by pass with a list for each, so a count of 3 gives
    // three lists. Without the refresh the board repeats a single list.
    GetMarkReporter()->SetContentRefresh({[](bool, int& vary) {
                                              vary = 1;
                                              return true;
                                          },
                                          {}});
    // The total carries on from earlier runs, so the test compares against its value before this
    // one.
    const std::uint64_t totalBefore = engine->GetTotalMarkTime();
    panel->m_OverallCount = 3;
    ASSERT_EQ(Mark(), 1);
    // The remaining count starts at the overall count and falls as the counter rises: 3 and 0 at
    // the start, 0 and 3 at the end.
    EXPECT_EQ(panel->m_RemainCount, 3u);
    EXPECT_EQ(engine->GetLastMarkTime(), 0u) << "the last time starts again with the run";
    RunToEnd();
    const std::vector<BoardListRecord> lists = board->Lists();
    ASSERT_EQ(lists.size(), 3u) << "one list per pass";
    EXPECT_EQ(panel->m_MarkCounter, 3u);
    EXPECT_EQ(panel->m_RemainCount, 0u);
    EXPECT_EQ(Edit(IDC_MARK_COUNTER)->text(), QStringLiteral("3"));
    EXPECT_EQ(Edit(IDC_REMAIN_COUNT)->text(), QStringLiteral("0"));
    // Without this check the next comparison would also pass if both sides were 0. The last time
    // covers all three passes, not just the final one.
    EXPECT_GT(engine->GetLastMarkTime(), 0u);
    EXPECT_EQ(engine->GetLastMarkTime(), ListMs(lists));
    EXPECT_EQ(engine->GetTotalMarkTime(), totalBefore + engine->GetLastMarkTime());
    EXPECT_EQ(Pane(3),
              QStringLiteral("Last Time: ") + CMarkPanelDlg::FormatMarkTime(engine->GetLastMarkTime()));
    EXPECT_EQ(Pane(2),
              QStringLiteral("Total Time: ") + CMarkPanelDlg::FormatMarkTime(engine->GetTotalMarkTime()));
    EXPECT_TRUE(panel->AreMarkButtonsEnabled());
}

TEST_F(MarkPanelTest, CountedRunCountsItsRepetitionsAndTheTotalGrowsOverRuns)
{
    AddRect(0, 0, 10, 5, 0);
    panel->m_OverallCount = 3;
    const std::uint64_t totalBefore = engine->GetTotalMarkTime();
    ASSERT_EQ(Mark(), 1);
    EXPECT_FALSE(panel->AreMarkButtonsEnabled()) << "off while the run goes";
    EXPECT_TRUE(panel->IsTimerActive());
    RunToEnd();
    EXPECT_FALSE(panel->IsTimerActive());
    ASSERT_EQ(board->Lists().size(), 1u) << "one list repeated by the board";
    EXPECT_EQ(panel->m_MarkCounter, 3u);
    EXPECT_EQ(panel->m_RemainCount, 0u);
    // Kept here because the next run starts the last time again from 0, while the total must hold
    // both runs.
    const std::uint64_t first = engine->GetLastMarkTime();
    EXPECT_EQ(first, ListMs(board->Lists()));

    ASSERT_EQ(Mark(), 1);
    RunToEnd();
    // The second run adds its 3 to the 3 already counted. The remaining count belongs to one run,
    // so it was set anew and is back at 0.
    EXPECT_EQ(panel->m_MarkCounter, 6u) << "the counter grows over runs until cleared";
    EXPECT_EQ(panel->m_RemainCount, 0u);
    EXPECT_EQ(engine->GetTotalMarkTime(), totalBefore + first + engine->GetLastMarkTime());
    Button(IDC_CLEAR_COUNTER)->click();
    EXPECT_EQ(panel->m_MarkCounter, 0u);
    EXPECT_EQ(Edit(IDC_MARK_COUNTER)->text(), QStringLiteral("0"));
}

TEST_F(MarkPanelTest, LoopCheckMarksUntilStopAndClearingKeepsCounting)
{
    AddRect(0, 0, 10, 5, 0);
    FindControl<QCheckBox>(panel, IDC_CONTINUOUS_MARK)->setChecked(true);
    Button(IDC_PANEL_MARK)->click();
    ASSERT_TRUE(engine->IsMarking());
    // Some passes must be counted before the clearing, or a button that does nothing would go
    // unnoticed.
    ASSERT_TRUE(WaitFor([&] { return panel->m_MarkCounter >= 3; }, 5.0));
    Button(IDC_CLEAR_COUNTER)->click();
    EXPECT_EQ(panel->m_RemainCount, 0u);
    ASSERT_TRUE(WaitFor([&] { return panel->m_MarkCounter >= 2; }, 5.0))
        << "progress adds to the cleared counter";
    // A looped run has no number of passes to count down from. Progress must leave the 0 alone, as
    // taking passes off it would go below zero.
    EXPECT_EQ(panel->m_RemainCount, 0u) << "the remaining count stays at 0";
    EXPECT_TRUE(engine->IsMarking());
    GetMarkReporter()->GetMarkDlg().OnStopMark();
    RunToEnd();
    EXPECT_TRUE(board->Lists().back().stopped);
}

TEST_F(MarkPanelTest, ButtonsStayOffWithoutABoard)
{
    // Shows that the request works while a board is there, so the refusals below come from the
    // disconnection.
    panel->EnableMarkButtons(true);
    EXPECT_TRUE(panel->AreMarkButtonsEnabled());
    theApp.DisconnectBoard();
    EXPECT_FALSE(panel->AreMarkButtonsEnabled()) << "the disconnection turns them off";
    // EnableMarkButtons(true) is a request: it takes effect while a board is connected and a job
    // is open.
    panel->EnableMarkButtons(true);
    EXPECT_FALSE(panel->AreMarkButtonsEnabled()) << "and they stay off whatever is asked";
}

TEST_F(MarkPanelTest, WithNoJobOpenTheButtonsAreOffAndNoSelectionIsShown)
{
    // Pane 0 and the property page need something to show first, or finding them empty after the
    // close would prove nothing.
    doc->SelectEntity(AddRect(0, 0, 10, 5, 0), true);
    doc->OnSelectionChanged();
    ShowSelectionInfo();
    ASSERT_FALSE(Pane(0).isEmpty());
    ASSERT_TRUE(panel->AreMarkButtonsEnabled());
    CGeneralPage* general = nullptr;
    // Once a page is found it is carried through the remaining turns, so the first match wins.
    for (QWidget* w : Main()->findChildren<QWidget*>())
        general = general ? general : dynamic_cast<CGeneralPage*>(w);
    ASSERT_NE(general, nullptr);
    // What the page shows when it is shown (it loads on each showing).
    const auto shown = [general] {
        general->LoadFromSelection();
        QStringList texts;
        for (const QLineEdit* edit : general->findChildren<QLineEdit*>())
            texts << edit->text();
        return texts.join(' ');
    };
    // The rectangle from 0,0 to 10,5 has its centre at 5, 2.5 and a size of 10 by 5; both z values
    // are 0. The order follows the page's child edits.
    ASSERT_EQ(shown(), "5 2.5 0 10 5 0");

    // With the flag cleared, the close has no unsaved change to ask about.
    doc->SetModifiedFlag(false);
    ASSERT_TRUE(Main()->RouteCommand(ID_FILE_CLOSE));
    // The fixture's pointer would dangle once the job is closed. It is set again after the new job
    // has opened.
    doc = nullptr;
    ASSERT_TRUE(WaitFor([&] { return GetActiveDoc() == nullptr; }));
    Pump();
    EXPECT_FALSE(panel->AreMarkButtonsEnabled());
    EXPECT_TRUE(Pane(0).isEmpty()) << Pane(0).toStdString();
    // The property page shows the closed job's position and size no more.
    EXPECT_EQ(shown(), "0 0 0 0 0 0");
    panel->EnableMarkButtons(true); // a run's end or a board plugged in
    EXPECT_FALSE(panel->AreMarkButtonsEnabled()) << "still nothing to mark";

    ASSERT_TRUE(Main()->RouteCommand(ID_FILE_NEW));
    ASSERT_TRUE(WaitFor([&] { return GetActiveDoc() != nullptr; }));
    doc = GetActiveDoc();
    Pump();
    // Opening a job turns the buttons on by itself; the test makes no request for it here.
    EXPECT_TRUE(panel->AreMarkButtonsEnabled());
}

TEST_F(MarkPanelTest, PreviewButtonTogglesAndAPanelThatGoesAwayStopsThePreview)
{
    AddRect(0, 0, 10, 5, 0);
    Button(IDC_PANEL_PREVIEW)->click();
    EXPECT_TRUE(engine->IsPreviewing());
    Button(IDC_PANEL_PREVIEW)->click();
    EXPECT_FALSE(engine->IsPreviewing());

    Button(IDC_PANEL_PREVIEW)->click();
    ASSERT_TRUE(engine->IsPreviewing());
    // A second panel is created and destroyed at once, so its destructor does the stopping and the
    // fixture's own panel stays alive. The preview belongs to the engine, which is why a panel
    // that did not start it can end it.
    delete new CMarkPanelDlg(Main());
    EXPECT_FALSE(engine->IsPreviewing());
    EXPECT_TRUE(board->Lists().back().stopped);
}

TEST_F(MarkPanelTest, TimerTicksShowTheRunningTimesAndADepthTickAddsWallClockTime)
{
    AddRect(0, 0, 50, 50, 0);
    SetPen(0, 100.0);
    ASSERT_EQ(Mark(), 1);
    ASSERT_TRUE(WaitFor([&] { return Board::GetMarkTime() >= 100; }, 5.0));
    // Board time must stand still between this reading and the check, or the pane would show a
    // later time. The wait below therefore has a limit of 0.0.
    const QString shown = QStringLiteral("Last Time: ") + CMarkPanelDlg::FormatMarkTime(Board::GetMarkTime());
    EXPECT_TRUE(WaitFor([&] { return Pane(3) == shown; }, 0.0)) << "the 20 ms tick shows the board's time";
    EXPECT_EQ(engine->GetLastMarkTime(), 0u) << "a tick of a board-timed run only shows";
    GetMarkReporter()->GetMarkDlg().OnStopMark();
    RunToEnd();

    const std::uint64_t last = engine->GetLastMarkTime();
    const std::uint64_t total = engine->GetTotalMarkTime();
    // Moving the start back by 1500 ms imitates a depth run of that length without waiting. The
    // tick adds the time since m_StartTick to both the last and the total time, then sets
    // m_StartTick to now so that the next tick does not add the same span again.
    panel->m_StartTick = CMarkPanelDlg::TickCount() - 1500;
    panel->OnTimer(ID_TIMER_DEPTHTIME);
    EXPECT_NEAR(double(engine->GetLastMarkTime() - last), 1500.0, 100.0);
    // Both times must grow by the very same amount, so this check needs no tolerance.
    EXPECT_EQ(engine->GetTotalMarkTime() - total, engine->GetLastMarkTime() - last);
    EXPECT_NEAR(double(panel->m_StartTick), double(CMarkPanelDlg::TickCount()), 100.0);
}

TEST_F(MarkPanelTest, ADepthRunIsTimedByTheWallClockFromItsStart)
{
    AddRect(0, 0, 50, 50, 0);
    SetPen(0, 100.0); // 2 s of board time
    CStagefitSettings s = Stagefit::GetSettings();
    s.depthMarkEnable = 1;
    s.layerCount = 1;
    ASSERT_TRUE(Stagefit::SetSettings(s));
    // Zero is far from any current tick, so a value near begun shows that the run itself set the
    // start.
    panel->m_StartTick = 0;
    const std::int64_t begun = CMarkPanelDlg::TickCount();
    ASSERT_EQ(Mark(), 1);
    EXPECT_TRUE(panel->IsTimerActive());
    EXPECT_NEAR(double(panel->m_StartTick), double(begun), 100.0);
    RunToEnd();
    // begun was taken before Mark() and this is taken after the end, so took is an upper bound for
    // the run. The simulated 2 s pass in less real time, which exposes a run timed by the board.
    const std::int64_t took = CMarkPanelDlg::TickCount() - begun;
    EXPECT_FALSE(panel->IsTimerActive());
    EXPECT_LE(engine->GetLastMarkTime(), std::uint64_t(took)) << "not the board's 2 s";
    // Switched off again because the settings outlive this test.
    s.depthMarkEnable = 0;
    ASSERT_TRUE(Stagefit::SetSettings(s));
}
