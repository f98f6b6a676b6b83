// Counters advance exactly once for every pass that reached the board: after it, or at the run's
// end when it was the last, stopped or faulted; never for a pass stopped or refused before it
// started. Varying contents are built pass by pass from the first pass.

#include "EngineFixture.h"

namespace {

class OncePerMark : public EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        refresh = ContentRefresh{[this](bool, int& vary) {
                                     ++before;
                                     vary = 1;
                                     if (stopInRefresh == before)
                                         engine.StopRun();
                                     return failAt != before;
                                 },
                                 [this](bool) {
                                     ++after;
                                     return true;
                                 }};
    }
    int before = 0, after = 0;
    int failAt = 0;        ///< the refresh of this pass fails (0: none)
    int stopInRefresh = 0; ///< a stop arrives during the refresh of this pass
};

TEST_F(OncePerMark, PassesStopsAndRefusals)
{
    const struct
    {
        const char* what;
        int passes;
        int failAt, stopInRefresh;
        bool outOfRange, laserFault;
        int advances;
    } cases[] = {
        {"three passes", 3, 0, 0, false, false, 3},
        {"refresh of the first pass fails", 3, 1, 0, false, false, 0},
        {"refresh of the third pass fails", 3, 3, 0, false, false, 2},
        {"stop during the first refresh", 3, 0, 1, false, false, 0},
        {"stop during the second refresh", 3, 0, 2, false, false, 1},
        {"refused range", 3, 0, 0, true, false, 0},
        {"scanner fault at the start", 3, 0, 0, false, true, 0},
    };
    for (const auto& c : cases) {
        Clear();
        AddRect(c.outOfRange ? 50 : 0, 0, 10, 5, 0);
        before = after = 0;
        failAt = c.failAt;
        stopInRefresh = c.stopInRefresh;
        board->SetScannerFault(c.laserFault);
        settings.overallCount = c.passes;
        const std::size_t lists = board->Lists().size();
        if (Mark() == 1)
            RunToEnd();
        EXPECT_EQ(after, c.advances) << c.what;
        if (!c.failAt && !c.stopInRefresh && !c.outOfRange && !c.laserFault) {
            EXPECT_EQ(board->Lists().size() - lists, 3u) << "built pass by pass";
        }
    }
    board->SetScannerFault(false);
}

TEST_F(OncePerMark, AStoppedPassAdvancesOnceAtTheEnd)
{
    AddRect(0, 0, 40, 40, 0);
    SetPen(0, 50.0); // slow: the pass is still marking when the stop comes
    settings.overallCount = 5;
    ASSERT_EQ(Mark(), 1);
    // Into the second pass: its refresh ran and the board marks it.
    for (int i = 0, into = 0; i < 20000 && into < 50; ++i) {
        board->AdvanceClock(5.0);
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::microseconds(50));
        into += before >= 2;
    }
    ASSERT_EQ(before, 2);
    ASSERT_TRUE(engine.IsMarking());
    engine.StopRun();
    RunToEnd();
    EXPECT_EQ(after, 2) << "the first pass, and the second that was stopped on the board";
}

} // namespace
