// Split marking on the simulated XY table: table moves with clamp and reversal play, the run's
// stream (table moves between the tiles' data, every point inside the field, the job rebuilt
// exactly from points and moves), passes, stops, the preview's frame and its restart.
#include "EngineFixture.h"

#include <Axisdrv.h>
#include <Lenscal.h>
#include <Stagefit.h>
#include <VX_Dib.h>
#include <VX_Dot.h>
#include <VX_Ellipse.h>
#include <VX_Line.h>

#include <QImage>

#include <cmath>
#include <sstream>

namespace {
using namespace std::chrono_literals;

/// A vector in job coordinates: its points plus the table moves before it.
struct JobVector
{
    // Tells which object of the job the vector belongs to, as AcceptanceJob gives each object a
    // pen of its own.
    int pen;
    std::vector<VX_Point> points;
};
} // namespace

// Runs split jobs on a field of 100 x 100 mm, in which board coordinates go from -50 to 50. A
// table travel of 200 mm along X and none along Y gives a job range from -50 to 250 in x: three
// tiles in one row, with the table at 0, 100 and 200. Tests that need another table change `stage`
// and call ApplyStage() before they mark.
class SplitMarkTest : public EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        CLenscalSettings lens = Lenscal::GetSettings();
        lens.fieldX = lens.fieldY = 100.0;
        ASSERT_TRUE(Lenscal::SetSettings(lens));
        CAxisdrvSettings axes = Axisdrv::GetSettings();
        // The travel of the motor has to cover the 200 mm of workspace set below, or the run is
        // refused.
        axes.axes[0].workSpace = 200.0;
        ASSERT_TRUE(Axisdrv::SetSettings(axes));
        stage = Stagefit::GetSettings();
        stage.splitMarkEnable = 1;
        stage.splitSizeX = stage.splitSizeY = 100.0;
        stage.workspaceX = 200.0;
        stage.workspaceY = 0.0;
        stage.splitType = 0;
        stage.finishedHome = 1;
        ApplyStage();
        g_bStopRequest = 0;
    }
    void TearDown() override
    {
        EngineFixture::TearDown();
        // Stagefit holds the settings outside the fixture, so split marking is switched off again
        // for the tests that follow.
        CStagefitSettings off = Stagefit::GetSettings();
        off.splitMarkEnable = 0;
        Stagefit::SetSettings(off);
    }
    void ApplyStage() { ASSERT_TRUE(Stagefit::SetSettings(stage)); }

    /// The job: a hatched 300 x 100 mm rectangle (fill, then outline), a long line, a
    /// circle, a line on the border x = 150 and a 20 x 10 mm bitmap from x = 40 to 60.
    void AcceptanceJob()
    {
        VX_Rectangle* r = AddRect(-50, -50, 300, 100, 1);
        r->SetMarkMode(1);
        HatchFill(r, 1);
        Add(new VX_Line(VX_Point(-50, 0), VX_Point(250, 0)));
        objects.back()->SetLayer(2, 0);
        EllipseData e;
        e.m_a = e.m_b = 20.0;
        e.m_end = 2 * M_PI;
        e.m_centre = VX_Point(50, 0);
        Add(new VX_Ellipse(e, EntityType::Ellipse));
        objects.back()->SetLayer(3, 0);
        Add(new VX_Line(VX_Point(150, -40), VX_Point(150, 40)));
        objects.back()->SetLayer(4, 0);
        Add(BlackBitmap(40, 5));
        objects.back()->SetLayer(5, 0);
        for (int pen = 1; pen <= 5; ++pen)
            SetPen(pen, 2000.0);
    }
    // The table moves as executed, relative and in order, with the move home among them if there
    // was one.
    std::vector<std::pair<double, double>> TableMoves(const BoardListRecord& list) const
    {
        std::vector<std::pair<double, double>> moves;
        for (const BoardCommandRecord& c : list.commands)
            if (c.kind == BoardCommandKind::AxisXY)
                moves.emplace_back(c.amount[0], c.amount[1]);
        return moves;
    }
    // Undoes the split: the table moves so far are added to each point, which gives its place in
    // the job. With the table at 200, a board x of 50 is job x 250. The commands must be walked in
    // order, since a vector counts only the moves before it. On the way it checks that no point
    // leaves the field of 50 mm either way.
    std::vector<JobVector> JobVectors(const BoardListRecord& list) const
    {
        std::vector<JobVector> out;
        double gx = 0.0, gy = 0.0;
        for (const BoardCommandRecord& c : list.commands) {
            if (c.kind == BoardCommandKind::AxisXY) {
                gx += c.amount[0];
                gy += c.amount[1];
            } else if (c.kind == BoardCommandKind::Vector) {
                JobVector v{c.pen, {}};
                for (std::size_t i = 0; i < c.x.size(); ++i) {
                    EXPECT_LE(std::fabs(c.x[i]), 50.0 + 1e-9);
                    EXPECT_LE(std::fabs(c.y[i]), 50.0 + 1e-9);
                    v.points.emplace_back(c.x[i] + gx, c.y[i] + gy, 0.0);
                }
                out.push_back(std::move(v));
            }
        }
        return out;
    }
    /// The relative table moves the engine sent (dx, dy).
    std::vector<std::pair<double, double>> SentMoves() const
    {
        std::vector<std::pair<double, double>> moves;
        for (const BoardCallRecord& c : board->Calls())
            if (c.name == "MoveStepMotorCommand_XY") {
                // The arguments of the call are start x, start y, end x and end y, so the distance
                // is the difference. Calls are read here and not executed commands, so a move
                // counts although its list has not run.
                std::istringstream in(c.args);
                double x0, y0, x1, y1;
                in >> x0 >> y0 >> x1 >> y1;
                moves.emplace_back(x1 - x0, y1 - y0);
            }
        return moves;
    }

    CStagefitSettings stage;
};

TEST_F(SplitMarkTest, TableMovesAreClampedAndTakeUpTheReversalPlay)
{
    const struct
    {
        const char* name;
        // `play` is the extra distance sent when an axis reverses, and `lastNegative` is 1 when
        // the move before the first one asked went in the negative direction.
        double start, travel, play;
        int lastNegative;
        std::vector<double> asked;
        std::vector<double> sent;
    } cases[] = {
        {"play", 50, 100, 0.02, 0, {5, -5, -3, 1}, {5, -5.02, -3, 1.02}},
        {"first move after start-up", 50, 100, 0.02, 1, {5}, {5.02}},
        {"too small to send", 50, 100, 0.0, 1, {0.000000005}, {}},
        {"beyond the travel", 10, 100, 0.0, 1, {200}, {90}},
        {"below zero", 10, 100, 0.0, 1, {-30}, {-10}},
    };
    engine.MoveTableXY(1.0, 0.0);
    EXPECT_EQ(engine.GetRefusedCommands(), 1) << "no list open: the board refused the move";
    // Opens the list that takes the moves of the remaining test; StopMark at the end closes it.
    Board::ReadyMark();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        board->ClearRecords();
        CMarkEngine::TableSettings t;
        t.travelX = c.travel;
        t.xCorrect[1] = c.play;
        // Settings, position and directions are set anew for each case, because the engine keeps
        // them from the case before.
        engine.SetTable(t);
        engine.SetTablePosition(VX_Point(c.start, 0, 0));
        engine.SetLastDirections(c.lastNegative, 1);
        for (double d : c.asked)
            engine.MoveTableXY(d, 0.0);
        const auto moves = SentMoves();
        // The count is checked before the moves are indexed. In the case of the tiny distance it
        // is the whole check: nothing may be sent.
        ASSERT_EQ(moves.size(), c.sent.size());
        for (std::size_t i = 0; i < moves.size(); ++i) {
            EXPECT_NEAR(moves[i].first, c.sent[i], 1e-9) << "move " << i;
            EXPECT_EQ(moves[i].second, 0.0);
        }
        // The play sent to the motor is not travel of the table, and the position has to stay
        // within the range whatever was asked.
        EXPECT_GE(engine.GetTablePosition().x, 0.0);
        EXPECT_LE(engine.GetTablePosition().x, c.travel);
    }
    // Home, even from home, is one move; an axis that is not fitted is sent no distance.
    board->ClearRecords();
    CMarkEngine::TableSettings t;
    t.motorY = 0;
    engine.SetTable(t);
    engine.SetTablePosition(VX_Point(0, 0, 0));
    engine.MoveTableHome();
    engine.MoveTableXY(30.0, 30.0);
    // Unlike a distance of zero asked of MoveTableXY, the way home is sent even when it is 0, 0.
    // The second move keeps its x of 30, while the y of the missing axis becomes 0.
    ASSERT_EQ(SentMoves().size(), 2u);
    EXPECT_EQ(SentMoves()[0], std::make_pair(0.0, 0.0));
    EXPECT_EQ(SentMoves()[1], std::make_pair(30.0, 0.0));
    EXPECT_EQ(engine.GetTablePosition().y, 0.0) << "no travel along an axis that is not fitted";
    Board::StopMark();
}

TEST_F(SplitMarkTest, AGridRunMarksEveryTileInOneStreamAndRebuildsTheJob)
{
    AcceptanceJob();
    // What the bitmap marks with split off, moved into the field.
    std::size_t alone = 0;
    {
        CStagefitSettings off = stage;
        off.splitMarkEnable = 0;
        ASSERT_TRUE(Stagefit::SetSettings(off));
        // The job is set aside while the bitmap stands alone in `objects`. The new bitmap is
        // handed to `owned`, which keeps it alive after `objects` is put back.
        VX_EntityList all = objects;
        objects = {BlackBitmap(20, 5)};
        owned.emplace_back(objects.back());
        objects.back()->SetLayer(5, 0);
        ASSERT_EQ(Mark(), 1);
        RunToEnd();
        const std::vector<BoardListRecord> lists = board->Lists();
        // A command without points of its own counts as one dot, so that it is not lost from the
        // sum. The same count is used for the split run below.
        for (const BoardCommandRecord& c : lists.back().commands)
            alone += c.kind == BoardCommandKind::Point || c.kind == BoardCommandKind::Bitmap
                         ? std::max<std::size_t>(c.x.size(), 1)
                         : 0;
        objects = all;
        ApplyStage();
        // Without this the list of the reference run would remain and the run below would not be
        // the only one.
        board->ClearRecords();
    }
    ASSERT_EQ(Mark(), 1);
    RunToEnd();
    ASSERT_EQ(board->Lists().size(), 1u);
    const std::vector<BoardListRecord> lists = board->Lists();
    const BoardListRecord& list = lists[0];
    EXPECT_FALSE(list.stopped);
    // Two steps of a field width, then 200 mm home in one move.
    const std::vector<std::pair<double, double>> expected{{100, 0}, {100, 0}, {-200, 0}};
    EXPECT_EQ(TableMoves(list), expected);

    std::size_t dots = 0;
    for (const BoardCommandRecord& c : list.commands)
        dots += c.kind == BoardCommandKind::Point || c.kind == BoardCommandKind::Bitmap
                    ? std::max<std::size_t>(c.x.size(), 1)
                    : 0;
    EXPECT_EQ(dots, alone) << "the bitmap's pieces mark its dots once";

    const std::vector<JobVector> vectors = JobVectors(list);
    // Each object is measured by its pen: lengths show whether something was left out or marked
    // twice, and piece ends show where the cuts fell.
    double longLine = 0.0, border = 0.0, hatch = 0.0;
    std::vector<double> lineEnds, circleEnds;
    for (const JobVector& v : vectors) {
        const VX_Polyline p(v.points);
        if (v.pen == 2) {
            longLine += p.Length();
            lineEnds.push_back(p.Front().x);
            lineEnds.push_back(p.Back().x);
            for (const VX_Point& q : v.points)
                EXPECT_NEAR(q.y, 0.0, 1e-9);
        } else if (v.pen == 4) {
            border += p.Length();
            EXPECT_NEAR(p.Front().x, 150.0, 0.001);
        } else if (v.pen == 3) {
            circleEnds.push_back(p.Front().x);
            circleEnds.push_back(p.Back().x);
        } else if (v.pen == 1) {
            hatch += p.Length(); // the fill and the rectangle's 800 mm outline
        }
    }
    EXPECT_NEAR(longLine, 300.0, 0.001);
    std::sort(lineEnds.begin(), lineEnds.end());
    // Sorted, the ends no longer depend on the order or direction of the pieces. Each inner border
    // appears twice, as the end of one piece and the start of the next.
    const std::vector<double> ends{-50, 50, 50, 150, 150, 250};
    ASSERT_EQ(lineEnds.size(), ends.size()) << "the long line in three pieces";
    for (std::size_t i = 0; i < ends.size(); ++i)
        EXPECT_NEAR(lineEnds[i], ends[i], 0.001);
    // The line lies on the edge of both the second and the third tile. Marked in both it would
    // measure 160 mm.
    EXPECT_NEAR(border, 80.0, 0.001) << "the line on the border once";
    // Two arcs with both ends on the border. The point where the closed circle starts adds no
    // ends, as the parts on either side of it stay joined.
    ASSERT_EQ(circleEnds.size(), 4u) << "the circle cut at x = 50 only";
    for (double x : circleEnds)
        EXPECT_NEAR(x, 50.0, 0.001);
    // The length is compared with the fill of the uncut rectangle plus its outline, 2 * (300 +
    // 100) = 800 mm. The rectangle is the first object the job adds, hence owned.front().
    VX_PolylineList fill;
    owned.front()->GetFillPath(0, fill);
    double fillLength = 0.0;
    for (const VX_Polyline& p : fill)
        fillLength += p.Length();
    EXPECT_NEAR(hatch, fillLength + 800.0, 0.01) << "each hatch line and the outline covered once";
}

TEST_F(SplitMarkTest, ARangeOfTwoAndAHalfTilesMarksEveryPieceInsideTheFieldOnBothRows)
{
    // Backward rows visit the tiles of forward rows: the narrow tile stays at x max.
    stage.workspaceX = 150.0;
    stage.workspaceY = 100.0;
    ApplyStage();
    CAxisdrvSettings axes = Axisdrv::GetSettings();
    axes.axes[1].workSpace = 100.0;
    ASSERT_TRUE(Axisdrv::SetSettings(axes));
    VX_Rectangle* r = AddRect(-50, -50, 250, 200, 1);
    HatchFill(r, 1, 2.0);
    ASSERT_EQ(Mark(), 1);
    RunToEnd();
    const std::vector<BoardListRecord> lists = board->Lists();
    ASSERT_EQ(lists.size(), 1u);
    // The first row goes up to x = 150, the table changes rows there, and the second row comes
    // back with the same steps reversed. It ends at x = 0, so only the 100 mm along y remain for
    // the way home.
    const std::vector<std::pair<double, double>> moves{{100, 0}, {50, 0},   {0, 100},
                                                       {-50, 0}, {-100, 0}, {0, -100}};
    EXPECT_EQ(TableMoves(lists[0]), moves);
    double marked = 0.0;
    for (const JobVector& v : JobVectors(lists[0])) // every point within the field
        marked += VX_Polyline(v.points).Length();
    VX_PolylineList fill;
    r->GetFillPath(0, fill);
    double expected = 0.0; // mark mode 0 with a fill: the fill stands for the outline
    for (const VX_Polyline& p : fill)
        expected += p.Length();
    EXPECT_NEAR(marked, expected, 0.01);
}

TEST_F(SplitMarkTest, EveryPassIsItsOwnStreamWithTheSameMoves)
{
    AcceptanceJob();
    // Three passes must give three lists with one repetition each, not one list that the board
    // repeats. The table is home after a pass, so the next starts from the same place and has the
    // same moves.
    settings.overallCount = 3;
    ASSERT_EQ(Mark(), 1);
    RunToEnd();
    ASSERT_EQ(board->Lists().size(), 3u);
    const std::vector<BoardListRecord> lists = board->Lists();
    for (const BoardListRecord& list : lists) {
        EXPECT_EQ(list.repetitions, 1);
        EXPECT_EQ(TableMoves(list), TableMoves(lists[0]));
    }
}

TEST_F(SplitMarkTest, AStopInTheSecondTileMarksNothingOfTheThird)
{
    AcceptanceJob();
    ASSERT_EQ(Mark(), 1);
    // Board time on until the table has made its first move.
    for (int i = 0; i < 20000 && engine.IsMarking(); ++i) {
        board->AdvanceClock(20.0);
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(200us); // the worker cuts and sends meanwhile
        const auto lists = board->Lists();
        if (!lists.empty() && TableMoves(lists[0]).size() == 1)
            break;
    }
    engine.StopRun();
    RunToEnd();
    ASSERT_EQ(board->Lists().size(), 1u);
    const std::vector<BoardListRecord> lists = board->Lists();
    const BoardListRecord& list = lists[0];
    EXPECT_TRUE(list.stopped);
    // The stop also drops the way home: the first step remains the only move.
    EXPECT_EQ(TableMoves(list).size(), 1u);
    // After one move the field covers x from 50 to 150, so a point beyond 150 could only come from
    // the third tile.
    for (const JobVector& v : JobVectors(list))
        for (const VX_Point& p : v.points)
            EXPECT_LE(p.x, 150.0 + 1e-9);
    EXPECT_EQ(board->Outputs() & 1, 0) << "Busy off";
    EXPECT_EQ(engine.GetOwnedCount(), 0u);
}

TEST_F(SplitMarkTest, ObjectModeWithHomeType1StartsAtTheFirstHeadAndEndsThere)
{
    stage.splitType = 1;
    ApplyStage();
    CHostcfgSettings host = Hostcfg::GetSettings();
    host.homeType = 1;
    ASSERT_TRUE(Hostcfg::SetSettings(host));
    // The centre of the line is at x = 110, and in this mode the table brings that centre under
    // the head instead of a tile. The start of the line at x = 100 is then at -10 on the board.
    Add(new VX_Line(VX_Point(100, 0), VX_Point(120, 0)));
    ASSERT_EQ(Mark(), 1);
    RunToEnd();
    // Put back before the checks that follow, so that one of them ending the test does not leave
    // the changed type behind.
    host.homeType = 0;
    Hostcfg::SetSettings(host);
    ASSERT_EQ(board->Lists().size(), 1u);
    const std::vector<BoardListRecord> lists = board->Lists();
    const auto& cmds = lists[0].commands;
    ASSERT_FALSE(cmds.empty());
    EXPECT_EQ(TableMoves(lists[0]), (std::vector<std::pair<double, double>>{{110, 0}, {-110, 0}}));
    std::vector<const BoardCommandRecord*> jumps;
    for (const BoardCommandRecord& c : cmds)
        if (c.kind == BoardCommandKind::Jump)
            jumps.push_back(&c);
    // At least two, so that the first and the last are different jumps. Both are expected at the
    // start of the line and not at the centre of the field.
    ASSERT_GE(jumps.size(), 2u);
    EXPECT_NEAR(jumps.front()->x[0], -10.0, 1e-9) << "the head relative to the object's centre";
    EXPECT_NEAR(jumps.back()->x[0], -10.0, 1e-9);
}

TEST_F(SplitMarkTest, PreviewTracesTheFirstTilesFrameAndARestartOfTheSameJobSendsNothing)
{
    AcceptanceJob();
    TogglePreview();
    ASSERT_TRUE(engine.IsPreviewing());
    // Board time and Qt events are advanced in turn, as the preview may need both before its list
    // has run.
    for (int i = 0; i < 50; ++i) {
        board->AdvanceClock(5.0);
        QCoreApplication::processEvents();
    }
    ASSERT_EQ(board->Lists().size(), 1u);
    const std::vector<BoardListRecord> lists = board->Lists();
    const BoardListRecord& list = lists[0];
    EXPECT_TRUE(list.preview);
    EXPECT_TRUE(TableMoves(list).empty()) << "the preview does not move the table";
    const BoardCommandRecord* frame = nullptr;
    for (const BoardCommandRecord& c : list.commands)
        if (c.kind == BoardCommandKind::Vector)
            frame = &c;
    ASSERT_NE(frame, nullptr);
    // Five points are a closed rectangle, the last corner being the first again. The job fills the
    // first tile, so its frame is the whole field.
    ASSERT_EQ(frame->x.size(), 5u);
    EXPECT_EQ(*std::min_element(frame->x.begin(), frame->x.end()), -50.0);
    EXPECT_EQ(*std::max_element(frame->x.begin(), frame->x.end()), 50.0);
    EXPECT_EQ(*std::min_element(frame->y.begin(), frame->y.end()), -50.0);
    EXPECT_EQ(*std::max_element(frame->y.begin(), frame->y.end()), 50.0);
    EXPECT_EQ(engine.GetOwnedCount(), 0u);

    // Only calls made after this count are looked at. The number of calls is used because a resend
    // that did not lead to a new list would still be seen here.
    const std::size_t calls = board->Calls().size();
    engine.RestartPreview(Job());
    EXPECT_TRUE(engine.IsPreviewing());
    const std::vector<BoardCallRecord> after = board->Calls();
    for (std::size_t i = calls; i < after.size(); ++i)
        EXPECT_EQ(after[i].name, "GetLaserAndScannerStatus") << "an unchanged job sends nothing";
    EXPECT_EQ(engine.GetOwnedCount(), 0u);
    TogglePreview();
    EXPECT_FALSE(engine.IsPreviewing());
}

TEST_F(SplitMarkTest, ATravelTheMotorCannotMakeIsRefusedBeforeAnythingIsSent)
{
    AcceptanceJob();
    // The motor reaches 200 mm. The first case asks for 250 mm of travel; the second stays at the
    // limit of 200 but puts home at 220, so only the home position can be the reason for the
    // refusal.
    const struct
    {
        const char* name;
        double travelX, homeX;
        MarkMessage message;
    } cases[] = {{"travel", 250, 0, MarkMessage::TableTravelTooLong},
                 {"home", 200, 220, MarkMessage::TableHomeOutside}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        stage.workspaceX = c.travelX;
        stage.tableHomeX = c.homeX;
        ApplyStage();
        reporter.messages.clear();
        EXPECT_EQ(Mark(), 0);
        TogglePreview();
        EXPECT_FALSE(engine.IsPreviewing());
        // Marking and preview each report the reason once, which makes two equal messages. They
        // are cleared before each case, so none is carried over.
        EXPECT_EQ(reporter.messages, (std::vector<MarkMessage>{c.message, c.message}));
        EXPECT_TRUE(board->Lists().empty());
    }
}

TEST_F(SplitMarkTest, AnAxisThatIsNotFittedGivesOneTileAlongIt)
{
    // With the motor fitted, 100 mm of travel would take the range in y up to 150. Without it the
    // range ends at 50, the edge of the field, and the rectangle from 40 to 60 is refused as a
    // whole, with nothing sent.
    stage.workspaceY = 100.0;
    stage.motorYEnable = 0;
    ApplyStage();
    AddRect(0, 40, 10, 20, 0); // reaches y = 60: beyond the one tile along Y
    EXPECT_EQ(Mark(), 0);
    EXPECT_TRUE(reporter.Shown(MarkMessage::OutOfMarkRange));
    EXPECT_TRUE(board->Lists().empty());
}
