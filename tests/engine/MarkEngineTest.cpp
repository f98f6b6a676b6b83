// The engine alone on the simulated board, given a job snapshot and a recording reporter: checks,
// pens, array orders, fills, counted and pass-by-pass runs, previews, stops and what it reports.
#include "EngineFixture.h"

#include <Beamset.h>
#include <VX_Barcode.h>
#include <VX_Delay.h>
#include <VX_Dib.h>

#include <QImage>

#include <cmath>
#include <memory>
#include <optional>

namespace {
using namespace std::chrono_literals;

// A recorded board command cut down to what the tests compare: its kind, its pen, how many points
// it has and where the first one lies.
struct Cmd
{
    BoardCommandKind kind;
    int pen;
    std::size_t points;
    double x0, y0;
};
} // namespace

class MarkEngineTest : public EngineFixture
{
protected:
    /// Waits (real time) until the board holds n lists or the worker is done.
    void Settle()
    {
        // A fixed 200 rounds of at least 200 µs each, so 40 ms or more of real time. Events are
        // processed in between because the worker may be waiting for this thread; the board's
        // simulated clock is not moved.
        for (int i = 0; i < 200; ++i) {
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(200us);
        }
    }
    // Gives the commands of one repetition without the jumps. A list the board repeats records its
    // commands again for each pass, so without the filter the expected sizes would depend on how
    // long the board has run.
    std::vector<Cmd> Commands(const BoardListRecord& list, int repetition = 1) const
    {
        std::vector<Cmd> out;
        // A Pen command carries the pen it selects in its value, whereas the others carry the pen
        // they are marked with. Commands without points get 0, 0 as their start.
        for (const BoardCommandRecord& c : list.commands)
            if (c.repetition == repetition && c.kind != BoardCommandKind::Jump)
                out.push_back({c.kind, c.kind == BoardCommandKind::Pen ? c.value : c.pen, c.x.size(),
                               c.x.empty() ? 0.0 : c.x[0], c.y.empty() ? 0.0 : c.y[0]});
        return out;
    }
};

TEST_F(MarkEngineTest, PensChangePerObjectAndEachMarksAtItsSpeed)
{
    AddRect(-10, -10, 10, 5, 1); // 30 mm around
    AddRect(5, 5, 10, 5, 2);
    SetPen(1, 100.0);
    SetPen(2, 200.0);
    ASSERT_EQ(Mark(), 1);
    EXPECT_EQ(board->Outputs() & 1, 1) << "Busy on while marking";
    RunToEnd();

    const std::vector<BoardListRecord> lists = board->Lists();
    ASSERT_EQ(lists.size(), 1u);
    const BoardListRecord& list = lists[0];
    EXPECT_FALSE(list.preview);
    const std::vector<Cmd> cmds = Commands(list);
    ASSERT_EQ(cmds.size(), 4u);
    EXPECT_EQ(cmds[0].kind, BoardCommandKind::Pen);
    EXPECT_EQ(cmds[0].pen, 1);
    EXPECT_EQ(cmds[1].kind, BoardCommandKind::Vector);
    EXPECT_EQ(cmds[1].points, 5u) << "a rectangle is one closed polyline of four vectors";
    EXPECT_EQ(cmds[2].pen, 2);
    EXPECT_EQ(cmds[3].kind, BoardCommandKind::Vector);

    // Times come from the board's simulated clock, so they do not depend on the speed of the test
    // machine: 30 mm take 0.3 s at 100 mm/s and 0.15 s at 200 mm/s.
    std::vector<double> seconds;
    for (const BoardCommandRecord& c : list.commands)
        if (c.kind == BoardCommandKind::Vector)
            seconds.push_back((c.endNs - c.startNs) * 1e-9);
    ASSERT_EQ(seconds.size(), 2u);
    EXPECT_NEAR(seconds[0], 30.0 / 100.0, 0.002); // delays are a fraction of a millisecond
    EXPECT_NEAR(seconds[1], 30.0 / 200.0, 0.002);
    EXPECT_EQ(board->Outputs() & 1, 0) << "Busy off after the run";
    EXPECT_EQ(reporter.marks, 1u);
    // The two outlines together take about 450 ms, so the time reported must cover both and not
    // just the longer one, which is 300 ms.
    EXPECT_GT(engine.GetLastMarkTime(), 400u);
}

TEST_F(MarkEngineTest, SwitchedOffPenSkipsItsObjectsButNotItsCommands)
{
    AddRect(0, 0, 10, 5, 3);
    auto* delay = new VX_Delay(DelayData{250});
    Add(delay);
    // The delay is put on the same pen as the first rectangle. Otherwise it would pass without
    // showing that a switched-off pen leaves commands in the list.
    delay->SetLayer(3, 0);
    AddRect(0, 0, 5, 5, 4);
    SetPen(3, 500.0, 1, 0);
    SetPen(4, 500.0);
    ASSERT_EQ(Mark(), 1);
    RunToEnd();
    ASSERT_EQ(board->Lists().size(), 1u);
    const std::vector<Cmd> cmds = Commands(board->Lists()[0]);
    // Of pen 3 only the delay remains: its rectangle is gone, and so is the pen change that would
    // have preceded it.
    ASSERT_EQ(cmds.size(), 3u);
    EXPECT_EQ(cmds[0].kind, BoardCommandKind::Delay);
    EXPECT_EQ(cmds[1].kind, BoardCommandKind::Pen);
    EXPECT_EQ(cmds[1].pen, 4);
    EXPECT_EQ(cmds[2].kind, BoardCommandKind::Vector);
}

TEST(MarkEngineArrayOrder, AlignTypesOneToFourOnThreeByTwo)
{
    using O = std::vector<std::pair<int, int>>;
    // Pairs are column, row. Type 1 goes along the rows and turns back at each end, type 2 does
    // the same along the columns; types 3 and 4 start each row or column from the same side. A
    // type outside 1 to 4 gives an empty order.
    const struct
    {
        int align;
        O order;
    } cases[] = {
        {1, {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {1, 1}, {0, 1}}},
        {2, {{0, 0}, {0, 1}, {1, 1}, {1, 0}, {2, 0}, {2, 1}}},
        {3, {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}}},
        {4, {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}}},
        {0, {}},
        {5, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CMarkEngine::ArrayOrder(c.align, 3, 2), c.order) << "align " << c.align;
    // A single copy is the object itself, whatever its align type.
    EXPECT_EQ(CMarkEngine::ArrayOrder(0, 1, 1), (O{{0, 0}}));
}

TEST_F(MarkEngineTest, ArrayCopiesAreMarkedInTheirOrderAtTheirOffsets)
{
    VX_Rectangle* r = AddRect(0, 0, 2, 2, 0);
    r->SetArrayInfo(3, 2, 10.0, 20.0);
    r->SetAlignType(1);
    // Where the outline starts is up to the rectangle's path, so the offsets are measured from
    // that point and not from the corner given to AddRect.
    const double x0 = [&] {
        VX_PolylineList path;
        r->GetEntityPath(path);
        return path.front().Front().x;
    }();
    ASSERT_EQ(Mark(), 1);
    RunToEnd();
    const std::vector<Cmd> cmds = Commands(board->Lists().at(0));
    // One vector for each of the 3 x 2 copies. That leaves no room for a pen change, as the whole
    // job uses pen 0.
    ASSERT_EQ(cmds.size(), 6u);
    // With a column step of 10 and a row step of 20, type 1 visits 0, 10, 20 in the first row and
    // comes back 20, 10, 0 in the second.
    const double expectX[] = {0, 10, 20, 20, 10, 0};
    const double expectDy[] = {0, 0, 0, 20, 20, 20};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_NEAR(cmds[i].x0 - x0, expectX[i], 1e-9) << i;
        EXPECT_NEAR(cmds[i].y0 - cmds[0].y0, expectDy[i], 1e-9) << i;
    }
}

TEST_F(MarkEngineTest, FillsGoBeforeOrAfterTheOutlineByMarkMode)
{
    // Outline: one vector of 5 points; the fill: one hatch line of 2 points.
    const struct
    {
        // Mode 0 marks the fill alone, 1 the fill and then the outline, 2 the outline and then the
        // fill, 3 the outline alone. The point counts 2 and 5 tell the two apart.
        int mode;
        std::vector<std::size_t> points;
    } cases[] = {{0, {2}}, {1, {2, 5}}, {2, {5, 2}}, {3, {5}}};
    VX_Rectangle* r = AddRect(0, 0, 10, 10, 0);
    // The slot is filled by hand with a finished path of one line, so the result does not depend
    // on how hatch lines are computed.
    VX_Entity::FillSlot* slot = r->GetFillSlot(0);
    ASSERT_NE(slot, nullptr);
    slot->m_exists = true;
    slot->m_data.m_fillMode = 1;
    slot->m_data.m_pen = 0;
    slot->m_path = {VX_Polyline({VX_Point{0, 5, 0}, VX_Point{10, 5, 0}})};
    for (const auto& c : cases) {
        r->SetMarkMode(c.mode);
        // The board keeps the lists of earlier runs, so each case looks for one more than before
        // and reads the last.
        const std::size_t before = board->Lists().size();
        ASSERT_EQ(Mark(), 1);
        RunToEnd();
        ASSERT_EQ(board->Lists().size(), before + 1);
        std::vector<std::size_t> points;
        for (const Cmd& cmd : Commands(board->Lists().back()))
            if (cmd.kind == BoardCommandKind::Vector)
                points.push_back(cmd.points);
        EXPECT_EQ(points, c.points) << "mark mode " << c.mode;
    }
}

TEST_F(MarkEngineTest, AutoRotatingFillTurnsPassByPassAndTheJobHearsIt)
{
    VX_Rectangle* r = AddRect(0, 0, 10, 10, 1);
    // Three passes. With one mark per step the fill turns by 30 degrees after each of them.
    SetPen(1, 500.0, 3);
    FillData d;
    d.m_fillMode = 1;
    d.m_angle = 45.0;
    d.m_pen = 1;
    d.m_autoRotate = 1;
    d.m_rotationAngle = 30.0;
    d.m_marksPerStep = 1;
    r->SetFill(0, d);
    ASSERT_EQ(Mark(), 1);
    RunToEnd();
    // Each pass marks its own lines: the angle of every pass's first vector.
    std::vector<double> angles;
    for (const BoardListRecord& list : board->Lists())
        for (const BoardCommandRecord& c : list.commands)
            if (c.kind == BoardCommandKind::Vector && c.pen == 1 && c.x.size() == 2) {
                const double a = std::atan2(c.y[1] - c.y[0], c.x[1] - c.x[0]) * 180.0 / M_PI;
                // Successive lines at the same angle count once. Three entries therefore mean one
                // angle per pass, with the lines of a pass all drawn in the same direction; a line
                // drawn backwards would differ by 180 degrees and add an entry.
                if (angles.empty() || std::abs(angles.back() - a) > 1e-6)
                    angles.push_back(a);
            }
    ASSERT_EQ(angles.size(), 3u);
    EXPECT_NEAR(angles[0], 45.0, 1e-6);
    EXPECT_NEAR(angles[1], 75.0, 1e-6);
    EXPECT_NEAR(angles[2], 105.0, 1e-6);
    FillData after;
    ASSERT_TRUE(r->GetFillProperty(0, after));
    // The job keeps the angle for the next pass, 45 + 3 x 30 = 135, not the 105 of the last one
    // marked. The reporter is told once for the run, not after each turn.
    EXPECT_DOUBLE_EQ(after.m_angle, 135.0);
    EXPECT_EQ(reporter.fillsTurned, 1);
}

TEST(MarkEngineModeChoice, PassByPassOnlyWhenTheBoardCannotRepeatThePass)
{
    // Varying contents force separate passes whichever pass it is. Energy adjustment does so for
    // the first pass only, after which the board can repeat. The data limit itself is still
    // allowed; one more is too much.
    const struct
    {
        const char* what;
        int vary;
        std::uint64_t produced;
        int energy;
        bool first;
        bool passByPass;
    } cases[] = {
        {"constant", 0, 1000, 0, true, false},
        {"variable text", 1, 1000, 0, false, true},
        {"energy adjustment, first pass", 0, 1000, 1, true, true},
        {"energy adjustment, later pass", 0, 1000, 1, false, false},
        {"data at 2^25", 0, kMaxRepeatedData, 0, true, false},
        {"data above 2^25", 0, kMaxRepeatedData + 1, 0, true, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CMarkEngine::ChoosePassByPass(c.vary, c.produced, c.energy, c.first), c.passByPass)
            << c.what;
}

TEST_F(MarkEngineTest, ConstantContentsAreOneListRepeatedAndCountedOncePerPass)
{
    AddRect(0, 0, 10, 5, 0);
    settings.overallCount = 5;
    ASSERT_EQ(Mark(), 1);
    RunToEnd();
    ASSERT_EQ(board->Lists().size(), 1u);
    // The five passes are the board's own repetitions of a single list, yet the reporter still
    // counts each of them and ends with none remaining.
    EXPECT_EQ(board->Lists()[0].repetitions, 5);
    EXPECT_EQ(CountCalls("SetOverallMarkCounts", "5"), 1);
    EXPECT_EQ(reporter.marks, 5u);
    EXPECT_EQ(reporter.remain, 0u);
}

TEST_F(MarkEngineTest, VaryingContentsAreSentPassByPass)
{
    AddRect(0, 0, 10, 5, 0);
    int before = 0, after = 0;
    // Called before each pass. Setting vary tells the engine that this pass may differ from the
    // last, so it cannot let the board repeat one list.
    refresh = ContentRefresh{[&](bool, int& vary) {
                                 ++before;
                                 vary = 1;
                                 return true;
                             },
                             [&](bool) {
                                 ++after;
                                 return true;
                             }};
    settings.overallCount = 5;
    ASSERT_EQ(Mark(), 1);
    RunToEnd();
    // The same count of five as for constant contents, but now with a list of its own for each
    // pass. Both callbacks must come out at five: one call too few would leave a serial number
    // behind, one too many would skip one.
    EXPECT_EQ(board->Lists().size(), 5u);
    EXPECT_EQ(before, 5);
    EXPECT_EQ(after, 5) << "counters advance once per pass, the last at the run's end";
    EXPECT_EQ(reporter.marks, 5u);
    EXPECT_EQ(reporter.remain, 0u);
}

TEST_F(MarkEngineTest, ContinuousRunRepeatsUntilStopped)
{
    AddRect(0, 0, 10, 5, 0);
    settings.continuous = 1;
    ASSERT_EQ(Mark(), 1);
    // Moves the simulated clock by 200 x 5 ms, enough for several passes of this small outline,
    // with short real pauses in which the worker can follow.
    for (int i = 0; i < 200; ++i) {
        board->AdvanceClock(5.0);
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(50us);
    }
    EXPECT_TRUE(engine.IsMarking());
    // A continuous run is given to the board as count 0, so 0 must not reach it from a counted
    // run; there it is refused as out of range.
    EXPECT_EQ(CountCalls("SetOverallMarkCounts", "0"), 1);
    engine.StopRun();
    RunToEnd();
    EXPECT_TRUE(board->Lists().back().stopped);
    EXPECT_GT(reporter.marks, 1u);
}

TEST_F(MarkEngineTest, RangeTestAllowsTheBorderAndATinyExcess)
{
    const struct
    {
        double beyond;
        bool marks;
    } cases[] = {{0.0, true}, {0.000009, true}, {0.00002, false}};
    // The right edge lies at 45 + 10 + beyond. An excess of 0.000009 mm is let through as rounding
    // and 0.00002 mm is refused, so the tolerance lies between the two.
    for (const auto& c : cases) {
        Clear();
        AddRect(45.0, 0.0, 10.0 + c.beyond, 5.0, 0); // the field is 110 mm: its border at 55
        reporter.messages.clear();
        const std::size_t lists = board->Lists().size();
        ASSERT_EQ(Mark(), c.marks ? 1 : 0);
        RunToEnd();
        EXPECT_EQ(reporter.Shown(MarkMessage::OutOfMarkRange), !c.marks) << c.beyond;
        // A refused run may not leave any marking command behind, so a new list alone does not
        // count as marked.
        const bool marked = board->Lists().size() > lists && !Commands(board->Lists().back()).empty();
        EXPECT_EQ(marked, c.marks) << c.beyond;
        EXPECT_EQ(board->Outputs() & 1, 0);
    }
}

TEST_F(MarkEngineTest, EveryCheckBeforeARunComesBeforeAnythingReachesTheBoard)
{
    const struct
    {
        const char* what;
        std::function<void()> arrange;
        MarkMessage message;
    } cases[] = {
        {"beyond the field", [&] { AddRect(50, 0, 10, 5, 0); }, MarkMessage::OutOfMarkRange},
        {"empty job", [] {}, MarkMessage::NoMarkObject},
        {"count 0",
         [&] {
             AddRect(0, 0, 10, 5, 0);
             settings.overallCount = 0;
         },
         MarkMessage::CountOutOfRange},
        {"code that cannot be encoded",
         [&] {
             tagVXLOGBARCODE rec;
             rec.m_codeType = 12; // EAN-13 takes digits only
             AddRect(0, 0, 10, 5, 0);
             Add(new VX_Barcode(tagVXLOGFONT(), rec, VX_Point(), QStringLiteral("ABC")));
         },
         MarkMessage::BarcodeNotEncodable},
        {"bitmap too large",
         [&] {
             auto* dib = new VX_Dib;
             QImage image(4, 4, QImage::Format_Grayscale8);
             image.fill(0);
             dib->Attach(image);
             dib->SetDPI(300.0);
             // Four pixels at 300 DPI are 0.34 mm wide, and 140 times that is 47.4 mm. At 20000
             // DPI this makes about 37,300 dots in a line, so the size in dots is what fails and
             // not the field.
             dib->Scale(VX_Point(), 140.0, 1.0, 1.0); // 47 mm, in the field: 37,000 dots at the pen's DPI
             pens.GetMarkParameters()[0].m_dpi = 20000;
             Add(dib);
         },
         MarkMessage::BitmapTooLarge},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Settings and pen resolution are put back for each case, since a case may change them and
        // would otherwise cause the failure of the next.
        Clear();
        settings = MarkPanelSettings();
        pens.GetMarkParameters()[0].m_dpi = MarkParameters().m_dpi;
        c.arrange();
        reporter.messages.clear();
        // Counts calls of every kind, so even a status query before the check would fail the
        // comparison below.
        const std::size_t calls = board->Calls().size();
        EXPECT_EQ(Mark(), 0);
        RunToEnd();
        // Compares the whole list of messages: the failed check is reported once, and no second
        // message follows it.
        EXPECT_EQ(reporter.messages, std::vector<MarkMessage>{c.message});
        EXPECT_EQ(board->Calls().size(), calls) << board->Calls().back().name;
    }
    EXPECT_TRUE(board->Lists().empty());
}

TEST_F(MarkEngineTest, FailedChecksShowTheirMessageAndStartNothing)
{
    const struct
    {
        const char* what;
        std::function<void()> arrange;
        // Empty where the run is refused without a message, as with a status that cannot be read.
        std::optional<MarkMessage> message;
    } cases[] = {
        {"status unreadable", [&] { board->SetStatusUnreadable(true); }, std::nullopt},
        {"laser fault", [&] { board->SetLaserFault(true); }, MarkMessage::LaserStateError},
        {"scanner fault", [&] { board->SetScannerFault(true); }, MarkMessage::ScannerStateError},
    };
    AddRect(0, 0, 10, 5, 0);
    // The Beamset settings are not part of the fixture and would carry over into other tests, so
    // they are saved here and put back below.
    const CBeamsetSettings saved = Beamset::GetSettings();
    CBeamsetSettings laser = saved;
    laser.laserType = 2; // the laser state is checked for types 2 and 3
    ASSERT_TRUE(Beamset::SetSettings(laser));
    for (const auto& c : cases) {
        // All three conditions are cleared first, so that each case meets its own fault alone.
        board->SetStatusUnreadable(false);
        board->SetLaserFault(false);
        board->SetScannerFault(false);
        c.arrange();
        reporter.messages.clear();
        EXPECT_EQ(Mark(), 0) << c.what;
        TogglePreview();
        EXPECT_FALSE(engine.IsPreviewing()) << c.what;
        // Marking and previewing go through the same check, so a fault is shown twice, once for
        // each attempt.
        EXPECT_EQ(reporter.messages.size(), c.message ? 2u : 0u) << c.what;
        if (c.message) {
            EXPECT_TRUE(reporter.Shown(*c.message)) << c.what;
        }
    }
    // The last case leaves this fault set. It has to go before the empty job is tried, or its
    // message would come instead of NoMarkObject.
    board->SetScannerFault(false);
    Beamset::SetSettings(saved);
    Clear();
    reporter.messages.clear();
    EXPECT_EQ(Mark(), 0);
    EXPECT_TRUE(reporter.Shown(MarkMessage::NoMarkObject));
    EXPECT_TRUE(board->Lists().empty());
    EXPECT_FALSE(engine.IsMarking());
    EXPECT_EQ(board->Outputs() & 1, 0);
}

TEST_F(MarkEngineTest, PreviewTracesTheFrameOrTheContoursWithThePointerPen)
{
    AddRect(0, 0, 10, 5, 1);
    AddRect(20, 0, 10, 5, 2);
    SetPen(2, 500.0, 1, 0); // switched off: previews still show it
    TogglePreview();
    ASSERT_TRUE(engine.IsPreviewing());
    board->AdvanceClock(500.0);
    ASSERT_EQ(board->Lists().size(), 1u);
    EXPECT_TRUE(board->Lists()[0].preview);
    EXPECT_EQ(board->Downloads().firstPen, 255);
    std::vector<Cmd> cmds = Commands(board->Lists()[0]);
    ASSERT_EQ(cmds.size(), 1u) << "one frame around both";
    EXPECT_EQ(cmds[0].points, 5u);
    EXPECT_EQ(cmds[0].pen, 255);
    // The two rectangles together span 0 to 30 in x and 0 to 5 in y; the frame starts at the
    // corner with the smallest x and the largest y.
    EXPECT_DOUBLE_EQ(cmds[0].x0, 0.0);
    EXPECT_DOUBLE_EQ(cmds[0].y0, 5.0);
    EXPECT_GE(board->Lists()[0].repetitions, 2) << "the board repeats the frame";
    TogglePreview();
    EXPECT_FALSE(engine.IsPreviewing());
    EXPECT_TRUE(board->Lists()[0].stopped);

    settings.realPathPreview = 1;
    TogglePreview();
    ASSERT_TRUE(engine.IsPreviewing());
    settings.realPathPreview = 0; // stopping follows the kind that was started
    // Real time lets the engine hand over the contours, clock time lets the board run them. The
    // loop ends once the newest list has begun a pass, because Commands() finds nothing before
    // that; 50 rounds are the limit.
    for (int i = 0; i < 50 && board->Lists().back().repetitions < 1; ++i) {
        Settle();
        board->AdvanceClock(20.0);
    }
    cmds = Commands(board->Lists().back());
    // The objects have pens 1 and 2, but a preview draws both with the pointer pen, so no pen
    // command appears between them.
    ASSERT_EQ(cmds.size(), 2u) << "each outline, no pen changes";
    for (const Cmd& c : cmds) {
        EXPECT_EQ(c.kind, BoardCommandKind::Vector);
        EXPECT_EQ(c.pen, 255);
    }
    TogglePreview();
    EXPECT_FALSE(engine.IsPreviewing());
    EXPECT_TRUE(board->Lists().back().stopped);
}

TEST_F(MarkEngineTest, StopDuringARunEndsItAtOnceWithTheLaserOff)
{
    AddRect(0, 0, 50, 50, 0);
    SetPen(0, 10.0, 1); // 20 s
    ASSERT_EQ(Mark(), 1);
    // Brings the run to about 1 s of its 20 s (200 mm at 10 mm/s), so the stop falls in the middle
    // of the outline.
    for (int i = 0; i < 100; ++i) {
        board->AdvanceClock(10.0);
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(50us);
    }
    ASSERT_TRUE(engine.IsMarking());
    const std::int64_t stopAt = board->NowNs();
    engine.StopRun();
    RunToEnd();
    const BoardListRecord list = board->Lists().back();
    EXPECT_TRUE(list.stopped);
    // Measured on the board's clock: the list must end within 100 ms of the stop, although some 19
    // s of marking were still to come.
    EXPECT_LE(list.endNs - stopAt, 100'000'000);
    EXPECT_FALSE(board->IsLaserSignalOn());
    EXPECT_EQ(board->Outputs() & 1, 0) << "Busy off";
}

TEST_F(MarkEngineTest, StopWhileTheWorkerWaitsForTheContentRefreshDoesNotHang)
{
    AddRect(0, 0, 10, 5, 0);
    bool refreshed = false;
    // The worker asks for this refresh, but it runs on the test's thread when that processes
    // events. The flag shows whether it ran at all.
    refresh = ContentRefresh{[&](bool, int&) {
                                 refreshed = true;
                                 return true;
                             },
                             {}};
    ASSERT_EQ(Mark(), 1);
    // No events run: the worker's refresh request waits on this thread.
    std::this_thread::sleep_for(20ms);
    const auto t0 = std::chrono::steady_clock::now();
    engine.StopRun();
    // StopRun() is called on the very thread the worker is waiting for. If it waited for the
    // worker without releasing that request, neither could go on.
    EXPECT_LT(std::chrono::steady_clock::now() - t0, 1s);
    RunToEnd();
    // RunToEnd() processes events, so the request left in the queue gets its chance here and must
    // be dropped.
    EXPECT_FALSE(refreshed) << "an abandoned refresh does not run";
    EXPECT_EQ(board->Outputs() & 1, 0);

    // A stop that comes while the refresh runs is remembered and ends the run before its pass.
    refresh = ContentRefresh{[&](bool, int&) {
                                 engine.StopRun();
                                 return true;
                             },
                             {}};
    const std::size_t lists = board->Lists().size();
    ASSERT_EQ(Mark(), 1);
    RunToEnd();
    // Either outcome is right: no list was opened, or one was opened and closed without a marking
    // command.
    EXPECT_TRUE(board->Lists().size() == lists || Commands(board->Lists().back()).empty());
}

TEST_F(MarkEngineTest, BitmapLinesByLaserType)
{
    // One line of four pixels; the walk gives black full energy and white none.
    const struct
    {
        int laserType;
        std::vector<int> pixels;          ///< grey of each pixel
        int dots;                         ///< MarkCommand_Point calls
        std::vector<std::size_t> bitmaps; ///< points of each MarkCommand_Bitmap
    } cases[] = {
        {0, {0, 255, 128, 0}, 2, {}},     // only pixels above the level of entry 5 (127)
        {1, {0, 255, 128, 0}, 0, {4}},    // the range between the first and last powered dot
        {1, {255, 0, 255, 255}, 0, {1}},  // a one-dot range sends that dot
        {2, {255, 255, 255, 255}, 0, {}}, // nothing powered: nothing sent
    };
    const CBeamsetSettings saved = Beamset::GetSettings();
    for (const auto& c : cases) {
        Clear();
        QImage image(4, 1, QImage::Format_Grayscale8);
        for (int i = 0; i < 4; ++i)
            image.setPixel(i, 0, qRgb(c.pixels[i], c.pixels[i], c.pixels[i]));
        auto* dib = new VX_Dib;
        dib->Attach(image);
        Add(dib);
        CBeamsetSettings laser = saved;
        laser.laserType = c.laserType;
        ASSERT_TRUE(Beamset::SetSettings(laser));
        const std::size_t before = board->Lists().size();
        ASSERT_EQ(Mark(), 1) << c.laserType;
        RunToEnd();
        // A line with nothing powered still yields a list; it just holds no dots or bitmap
        // commands.
        ASSERT_EQ(board->Lists().size(), before + 1);
        int dots = 0;
        std::vector<std::size_t> bitmaps;
        for (const Cmd& cmd : Commands(board->Lists().back())) {
            dots += cmd.kind == BoardCommandKind::Point;
            if (cmd.kind == BoardCommandKind::Bitmap)
                bitmaps.push_back(cmd.points);
        }
        EXPECT_EQ(dots, c.dots) << c.laserType;
        EXPECT_EQ(bitmaps, c.bitmaps) << c.laserType;
    }
    Beamset::SetSettings(saved);
}

TEST_F(MarkEngineTest, QrCodeInDotModeMarksPointsOnlyForItsModules)
{
    tagVXLOGBARCODE rec;
    rec.m_codeType = 23;
    auto* code = new VX_Barcode(tagVXLOGFONT(), rec, VX_Point(), QStringLiteral("Lumora-0001"));
    Add(code);
    VX_PolylineList outline;
    code->GetEntityPath(outline);
    // Before dot mode is set the code does have an outline, so finding no vectors later means that
    // they were left out, not that there were none.
    ASSERT_FALSE(outline.empty());
    tagLogBarMarkType mark;
    code->GetMarkType(mark);
    mark.m_moduleMarking = 1;
    // A spacing of 0 gives a single dot in the middle of each dark module instead of several
    // spread over it.
    mark.m_dotSpacing = 0.0;
    mark.m_laserOnTime = 30;
    code->SetMarkType(mark);
    VX_PolylineList dots;
    int time = 0;
    ASSERT_TRUE(code->GetEntityPoints(dots, time));

    ASSERT_EQ(Mark(), 1);
    RunToEnd();
    ASSERT_FALSE(board->Lists().empty());
    std::size_t points = 0, vectors = 0;
    for (const Cmd& cmd : Commands(board->Lists().back())) {
        points += cmd.kind == BoardCommandKind::Point;
        vectors += cmd.kind == BoardCommandKind::Vector;
    }
    EXPECT_EQ(points, dots.size()); // one centre dot per dark module
    EXPECT_EQ(vectors, 0u);         // no outline marked over the dots
}

TEST_F(MarkEngineTest, BitmapMarksItsProcessedPictureAtThePensResolution)
{
    // Eight pixels at 300 DPI, black on the left half; marked on laser type 1 (grey power).
    const struct
    {
        int invert;
        int penDpi;
        std::size_t dots;
        // Half a dot in from the edge, as dots sit at their centres: 0.042 mm at 300 DPI and 0.085
        // mm at 150 DPI. Inverted, four white pixels come first, so it is 4.5 dots or 0.381 mm.
        double firstX; ///< mm from the left edge of the first dot sent
    } cases[] = {
        {0, 300, 4, 0.5 * 25.4 / 300}, // the black half
        {1, 300, 4, 4.5 * 25.4 / 300}, // inverted: the right half
        {0, 150, 2, 0.5 * 25.4 / 150}, // half the dots over the same 8 pixels' width
    };
    const CBeamsetSettings saved = Beamset::GetSettings();
    CBeamsetSettings laser = saved;
    laser.laserType = 1;
    ASSERT_TRUE(Beamset::SetSettings(laser));
    for (const auto& c : cases) {
        Clear();
        QImage image(8, 1, QImage::Format_Grayscale8);
        for (int i = 0; i < 8; ++i)
            image.scanLine(0)[i] = i < 4 ? 0 : 255;
        auto* dib = new VX_Dib;
        dib->Attach(image);
        dib->SetShowGray(1);
        dib->SetShowReverse(c.invert);
        Add(dib);
        pens.GetMarkParameters()[0].m_dpi = c.penDpi;
        // The placement maps the picture's origin into the field, so the offsets hold wherever the
        // bitmap is put.
        const double left = dib->GetPlacement().Apply(VX_Point()).x;
        const std::size_t before = board->Lists().size();
        ASSERT_EQ(Mark(), 1);
        RunToEnd();
        ASSERT_EQ(board->Lists().size(), before + 1);
        std::vector<Cmd> bitmaps;
        for (const Cmd& cmd : Commands(board->Lists().back()))
            if (cmd.kind == BoardCommandKind::Bitmap)
                bitmaps.push_back(cmd);
        // The powered half is one unbroken range and goes out as one command; the white half adds
        // no points to it.
        ASSERT_EQ(bitmaps.size(), 1u) << c.invert << " " << c.penDpi;
        EXPECT_EQ(bitmaps[0].points, c.dots) << c.invert << " " << c.penDpi;
        EXPECT_NEAR(bitmaps[0].x0 - left, c.firstX, 1e-6) << c.invert << " " << c.penDpi;
    }
    pens.GetMarkParameters()[0].m_dpi = 300;
    Beamset::SetSettings(saved);
}

TEST_F(MarkEngineTest, ReporterHearsTheStatusTheRemainingCountAndTheEndOfARun)
{
    AddRect(0, 0, 10, 5, 0);
    settings.overallCount = 3;
    ASSERT_EQ(Mark(), 1);
    // Reported by Mark() itself, before the board's clock has moved, so the display starts at the
    // full count.
    EXPECT_EQ(reporter.remain, 3u);
    RunToEnd();
    EXPECT_EQ(reporter.statuses, std::vector<MarkStatus>{MarkStatus::Marking});
    EXPECT_EQ(reporter.finished, 1);
    EXPECT_EQ(reporter.remain, 0u);

    TogglePreview();
    ASSERT_TRUE(engine.IsPreviewing());
    TogglePreview();
    // Stopping sends no further status: the last one is still that of the preview, and it is the
    // prompt that tells the reporter it is over. The marking run before added no prompt, hence the
    // count of 1.
    EXPECT_EQ(reporter.statuses.back(), MarkStatus::PointerPreview);
    EXPECT_EQ(reporter.prompts, 1) << "the tool's prompt comes back when the preview stops";
}
