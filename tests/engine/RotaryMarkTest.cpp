// Rotary marking on the simulated board: the R rotations and their compensation, the work area
// and its segments, the order of the pieces, what a pass marks where, and the frame preview.
#include "EngineFixture.h"

#include <Beamset.h>
#include <Stagefit.h>
#include <VX_Delay.h>
#include <VX_Dib.h>
#include <VX_Line.h>

#include <QImage>

#include <cmath>
#include <numbers>

namespace {
using namespace std::chrono_literals;

// Reads the axis turns out of one executed list, in the order they ran and in degrees. Commands of
// later repetitions are left out, so a list the board repeats still gives its turns once, and the
// number of entries can be compared with the number of segments.
std::vector<double> Rotations(const BoardListRecord& list)
{
    std::vector<double> out;
    for (const BoardCommandRecord& c : list.commands)
        if (c.repetition == 1 && c.kind == BoardCommandKind::AxisR)
            out.push_back(c.amount[0]);
    return out;
}
} // namespace

class RotaryMarkTest : public EngineFixture
{
protected:
    // The base values for the tests here that start a whole run: half the circumference of a 100
    // mm workpiece is 157.08 mm of arc, so the work area reaches from -78.54 to 78.54. Segments of
    // 20 mm cut it into seven full ones and a last one of 17.08 mm. Finishing at home adds one
    // turn back at the end of a pass. Tests change single values through Rotary().
    void SetUp() override
    {
        EngineFixture::SetUp();
        CStagefitSettings s = Stagefit::GetSettings();
        s.rotateMarkEnable = 1;
        s.workpieceDiameter = 100.0;
        s.rotateAngleRange = 180;
        s.segmentWidth = 20.0;
        s.workpieceHeight = 50.0;
        s.rotateSplitType = 0;
        s.rotateFinishedHome = 1;
        ASSERT_TRUE(Stagefit::SetSettings(s));
    }
    // Reads the current settings, lets the caller change some and stores them again, so values not
    // named by the caller keep what SetUp or an earlier call gave them. The fatal assertion needs
    // a function returning void, and it leaves only this helper, not the calling test.
    void Rotary(const std::function<void(CStagefitSettings&)>& change)
    {
        CStagefitSettings s = Stagefit::GetSettings();
        change(s);
        ASSERT_TRUE(Stagefit::SetSettings(s));
    }
    /// The rotations and delays the requests add to one list, as the board executed them.
    std::vector<BoardCommandRecord> Requests(const CMarkEngine::RotarySettings& r,
                                             const std::function<void()>& requests)
    {
        // The order matters: the rotary run begins before the list is opened, the requests come
        // between the start of the data thread and the end of the data, and the clock then runs on
        // so that the board executes what was sent. Without that advance there would be no
        // executed commands to read.
        board->ClearRecords();
        engine.SetRotarySettings(r);
        engine.BeginRotaryRun();
        Board::ReadyMark();
        Board::StartReadDataThread();
        requests();
        Board::WriteDataEnd();
        board->AdvanceClock(100000);
        std::vector<BoardCommandRecord> out;
        // The records are held in a local vector so that the list walked below stays alive during
        // the loop.
        const std::vector<BoardListRecord> lists = board->Lists();
        for (const BoardCommandRecord& c : lists.back().commands)
            if (c.kind == BoardCommandKind::AxisR || c.kind == BoardCommandKind::Delay)
                out.push_back(c);
        return out;
    }
};

// The function takes an arc in mm and a diameter and gives degrees. A turn past 180 degrees either
// way is replaced by the shorter one to the same angle: -200 + 360 = 160 and 200 - 360 = -160.
// Exactly 180 is kept as it is and does not become -180.
TEST(RotaryDegrees, StepsComeWithinAHalfTurnEitherWay)
{
    const double mmPerDegree = 100.0 * std::numbers::pi / 360.0; // d = 100: half the arc per degree
    const struct
    {
        double degrees;
        float sent;
    } cases[] = {{10.0, 10.0f}, {-30.0, -30.0f}, {-200.0, 160.0f}, {200.0, -160.0f}, {180.0, 180.0f}};
    for (const auto& c : cases)
        EXPECT_NEAR(CMarkEngine::RotaryDegrees(c.degrees * mmPerDegree, 100.0), c.sent, 1e-3) << c.degrees;
    // A second diameter shows that the arc is scaled by it: 10 mm on a circumference of 157.08 mm
    // is 10 / 157.08 * 360 = 22.918 degrees.
    EXPECT_NEAR(CMarkEngine::RotaryDegrees(10.0, 50.0), 22.918312f, 1e-5);
}

TEST_F(RotaryMarkTest, RotationsAreRelativeCompensatedOnReversalAndFollowedByTheDelay)
{
    // With a diameter of 50 mm, 1 mm of arc is 2.2918 degrees, so the compensation of 0.5 mm adds
    // 1.1459 degrees to a turn that reverses the direction.
    CMarkEngine::RotarySettings r;
    r.diameter = 50.0;
    r.compensation = 0.5;
    r.delay = 5;
    const std::vector<BoardCommandRecord> sent = Requests(r, [&] {
        engine.RotateAxisCommand(3.0);           // the first request only records
        engine.RotateAxisCommand(13.0);          // 10 mm on
        engine.RotateAxisCommand(13.000005);     // too small: nothing, no delay
        engine.RotateAxisCommand(3.0);           // reverses: 10.5 mm back
        engine.RotateAxisCommand(3.0 - 87.2665); // -200 degrees go as +160, a reversal again
        engine.RotateAxisTo();                   // back to 3 mm, without delay
    });
    // Three turns with a delay after each make six commands, and the turn back without a delay is
    // the seventh. The first request and the tiny one leave no trace; a delay sent for either
    // would change the count.
    ASSERT_EQ(sent.size(), 7u);
    // The expected turns: 10 mm forward without compensation, 10.5 mm back, and 160 degrees plus
    // 1.1459. In the third, the request is for a negative arc, but the turn sent is positive after
    // a negative one. The direction of the turn as sent therefore decides on the compensation, not
    // the sign of the request.
    const double degrees[] = {22.918312, -24.064227, 160.0 + 0.5 * 2.0 / 50.0 * 180.0 / std::numbers::pi};
    // Even entries are the turns and odd ones the delays behind them. The delay of 5 in the
    // settings arrives as 5000 in the command.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(sent[std::size_t(2 * i)].kind, BoardCommandKind::AxisR);
        EXPECT_NEAR(sent[std::size_t(2 * i)].amount[0], degrees[i], 1e-3) << i;
        EXPECT_EQ(sent[std::size_t(2 * i + 1)].kind, BoardCommandKind::Delay);
        EXPECT_EQ(sent[std::size_t(2 * i + 1)].value, 5000);
    }
    // Back by +200 degrees of arc, sent as -160: a reversal, compensated.
    EXPECT_EQ(sent[6].kind, BoardCommandKind::AxisR);
    EXPECT_NEAR(sent[6].amount[0], -160.0 - 0.5 * 2.0 / 50.0 * 180.0 / std::numbers::pi, 1e-3);
    // The position follows the requested arc only. Neither the compensation nor the full circle
    // taken off the long turns is counted in it, or it would drift away from the 3 mm of the first
    // request.
    EXPECT_NEAR(engine.GetRotatePosition(), 3.0, 1e-9);
}

TEST_F(RotaryMarkTest, WorkAreaAndSegmentsOfTheCut)
{
    // A quarter of the circumference, 314.16 / 4 = 78.54 mm, laid evenly about zero gives the area
    // from -39.27 to 39.27.
    CMarkEngine::RotarySettings r;
    r.diameter = 100.0;
    r.angleRange = 90;
    r.segmentWidth = 30.0;
    r.height = 50.0;
    const VX_Rect area = CMarkEngine::RotaryWorkArea(r);
    EXPECT_NEAR(area.xmin, -39.269908, 1e-6);
    EXPECT_NEAR(area.xmax, 39.269908, 1e-6);
    // The rectangle runs from -30 to 30 and so has content in each of the three expected segments.
    AddRect(-30, -5, 60, 10, 0);
    engine.SetRotarySettings(r);
    engine.SetTileSource(&objects);
    engine.SplitRotateSegments();
    const std::vector<CTileLayout::Tile>& tiles = engine.GetTileLayout().Tiles();
    // Segments are laid from the left edge in full widths of 30 mm, and the last takes what
    // remains: 20.73 to 39.27, or 18.54 mm. They share their edges, so no strip of the area is
    // left out or covered twice.
    const double edges[][2] = {{-39.27, -9.27}, {-9.27, 20.73}, {20.73, 39.27}};
    ASSERT_EQ(tiles.size(), 3u);
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        EXPECT_NEAR(tiles[i].box.xmin, edges[i][0], 0.005) << i;
        EXPECT_NEAR(tiles[i].box.xmax, edges[i][1], 0.005) << i;
    }
    engine.ClearTileLists();
}

TEST_F(RotaryMarkTest, ObjectModeMarksColumnsUpThenDownAndPerformsNoCommand)
{
    // The objects stand in two columns with their centres at x = -20 and x = 20. In this mode the
    // axis brings each column under the head as a whole, so a column of three needs no turn
    // between its pieces.
    Rotary([](CStagefitSettings& s) { s.rotateSplitType = 1; });
    // Added out of order; two columns of three, and a delay the run does not perform.
    for (const double y : {10.0, -10.0, 0.0})
        AddRect(-21, y - 1, 2, 2, 0);
    for (const double y : {-10.0, 10.0, 0.0})
        AddRect(19, y - 1, 2, 2, 0);
    Add(new VX_Delay(DelayData{1000}));
    ASSERT_EQ(Mark(), 1);
    RunToEnd();
    ASSERT_EQ(board->Lists().size(), 1u);
    std::vector<double> ys;
    int delays = 0;
    const BoardListRecord list = board->Lists()[0];
    for (const BoardCommandRecord& c : list.commands) {
        // The middle between the lowest and highest y of an outline is the centre of its square,
        // whichever corner the marking starts from.
        if (c.kind == BoardCommandKind::Vector)
            ys.push_back(
                (*std::min_element(c.y.begin(), c.y.end()) + *std::max_element(c.y.begin(), c.y.end())) / 2);
        delays += c.kind == BoardCommandKind::Delay;
    }
    // The second column is taken from the top, where the first one ended, which makes the way
    // between the columns shorter.
    const std::vector<double> order = {-10, 0, 10, 10, 0, -10};
    ASSERT_EQ(ys.size(), order.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        EXPECT_NEAR(ys[i], order[i], 1e-9) << i;
    EXPECT_EQ(delays, 0);
    // One rotation between the columns, 40 mm of arc, and back at the end.
    const std::vector<double> turns = Rotations(board->Lists()[0]);
    // The 40 mm from one column to the next are 2 * 40 / 100 rad, or 45.84 degrees. More turns
    // than these two would mean that the axis also moved within a column.
    ASSERT_EQ(turns.size(), 2u);
    EXPECT_NEAR(turns[0], 2.0 * 40.0 / 100.0 * 180.0 / std::numbers::pi, 1e-3);
    EXPECT_NEAR(turns[1], -turns[0], 1e-3);
}

TEST_F(RotaryMarkTest, SegmentModeTurnsTheAxisUnderEverySegmentAndMarksTheJobRoundIt)
{
    // The line spans the whole work area, so every segment has something to mark. The square from
    // -15 to 15 crosses the segment edge at x = 1.46 and is cut there.
    Add(new VX_Line(VX_Point(-78.5398, 0), VX_Point(78.5398, 0)));
    AddRect(-15, -15, 30, 30, 0);
    settings.overallCount = 2;
    ASSERT_EQ(Mark(), 1);
    RunToEnd();
    // Every pass is cut and sent anew: two lists.
    const std::vector<BoardListRecord> lists = board->Lists();
    ASSERT_EQ(lists.size(), 2u);
    for (const BoardListRecord& list : lists) {
        const std::vector<double> turns = Rotations(list);
        // Eight segments need seven turns between them, and the eighth turn goes home.
        ASSERT_EQ(turns.size(), 8u);
        double total = 0.0;
        for (std::size_t i = 0; i < 7; ++i) {
            // Turns go from centre to centre. Between full segments that is 20 mm, or 22.9183
            // degrees; to the narrow last one it is 10 + 8.54 = 18.54 mm, or 21.2451 degrees.
            EXPECT_NEAR(turns[i], i < 6 ? 22.9183 : 21.2451, 0.0001) << i;
            total += turns[i];
        }
        EXPECT_NEAR(total, 158.7549, 0.001);
        EXPECT_NEAR(turns[7], -total, 0.001);
        // Each marked point, with the arc turned so far, lies on the job's paths.
        double turned = 0.0;
        // Adds up the marked parts of the long line. Lying on the paths is not enough as a check,
        // since a part left out or marked twice would pass it.
        double lineLength = 0.0;
        for (const BoardCommandRecord& c : list.commands) {
            if (c.kind == BoardCommandKind::AxisR)
                turned += c.amount[0];
            if (c.kind != BoardCommandKind::Vector)
                continue;
            // The centre of the first segment is at -78.5398 + 10 = -68.5398, and half the
            // diameter times the angle in radians is the arc turned since. Adding this to a board
            // x gives back the x in the job. After the first turn of 22.9183 degrees, for
            // instance, the board's zero is at -48.5398.
            const double arc = -68.5398 + turned * std::numbers::pi * 100.0 / 360.0;
            for (std::size_t i = 0; i < c.x.size(); ++i) {
                // A piece may not reach beyond half a segment width or half the workpiece height,
                // as the head marks around the centre of the segment.
                EXPECT_LE(std::fabs(c.x[i]), 10.0 + 1e-6);
                EXPECT_LE(std::fabs(c.y[i]), 25.0 + 1e-6);
                const double x = c.x[i] + arc, y = c.y[i];
                const bool onLine = std::fabs(y) < 0.001 && std::fabs(x) <= 78.5398 + 0.001;
                const bool onSquare = (std::fabs(std::fabs(x) - 15.0) < 0.001 && std::fabs(y) <= 15.001) ||
                                      (std::fabs(std::fabs(y) - 15.0) < 0.001 && std::fabs(x) <= 15.001);
                EXPECT_TRUE(onLine || onSquare) << x << " " << y;
            }
            // Both ends at y = 0 pick out the line. The square is cut on its top and bottom sides,
            // so its pieces end at y = 15 or -15 and are not counted.
            if (std::fabs(c.y.front()) < 0.001 && std::fabs(c.y.back()) < 0.001)
                lineLength += std::fabs(c.x.back() - c.x.front());
        }
        EXPECT_NEAR(lineLength, 2 * 78.5398, 0.001) << "the line is marked once, whole";
    }
}

TEST_F(RotaryMarkTest, BothModesMarkWithTheRotaryRatioAndAngleCorrection)
{
    // The ratio stretches along x and the angle is applied after it: the 4 mm square becomes 8 x 4
    // mm, and turned by 90 degrees 4 x 8 mm. Turning first would leave the long side along x.
    struct Case
    {
        const char* what;
        int splitType;
        double angle;
        double halfX, halfY; ///< of the marked square
    } cases[] = {
        {"segments, ratio 2", 0, 0.0, 4.0, 2.0},
        {"segments, ratio 2, turned 90 degrees", 0, 90.0, 2.0, 4.0},
        {"objects, ratio 2", 1, 0.0, 4.0, 2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Clear();
        board->ClearRecords();
        Rotary([&](CStagefitSettings& s) {
            s.rotateSplitType = c.splitType;
            s.rotateRatio = 2.0;
            s.rotateCorrectAngle = c.angle;
        });
        // A 4 mm square at the centre of the first segment, 10 mm inside the work area.
        AddRect(-25.0 * std::numbers::pi + 10.0 - 2, -2, 4, 4, 0);
        ASSERT_EQ(Mark(), 1);
        RunToEnd();
        // The extent of the marked points is gathered in board coordinates. The square is centred
        // under the head in both modes, so the expected box is symmetric about zero.
        VX_Rect box;
        box.InitVX_Rect();
        const std::vector<BoardListRecord> lists = board->Lists();
        for (const BoardCommandRecord& cmd : lists.back().commands)
            if (cmd.kind == BoardCommandKind::Vector)
                for (std::size_t i = 0; i < cmd.x.size(); ++i)
                    box.UnionVX_Rect(VX_Rect(cmd.x[i], cmd.x[i], cmd.y[i], cmd.y[i], 0, 0));
        EXPECT_NEAR(box.xmin, -c.halfX, 1e-6);
        EXPECT_NEAR(box.xmax, c.halfX, 1e-6);
        EXPECT_NEAR(box.ymin, -c.halfY, 1e-6);
        EXPECT_NEAR(box.ymax, c.halfY, 1e-6);
    }
}

TEST_F(RotaryMarkTest, PreviewTracesTheFirstPiecesFrameAndARestartSendsAnEditedOne)
{
    Add(new VX_Line(VX_Point(-78.5398, 0), VX_Point(78.5398, 0)));
    AddRect(-15, -15, 30, 30, 0);
    // A stop left from an earlier run does not cut the preview short.
    g_bStopRequest = 1;
    TogglePreview();
    ASSERT_TRUE(engine.IsPreviewing());
    board->AdvanceClock(100);
    ASSERT_EQ(board->Lists().size(), 1u);
    const BoardListRecord preview = board->Lists()[0];
    EXPECT_TRUE(preview.preview);
    EXPECT_TRUE(Rotations(preview).empty());
    // Takes the x of the first two corners and the y of the first and third, which is enough to
    // know the width and height of the frame. An empty result means that the list has no vectors,
    // hence the size checks before it is indexed.
    const auto frame = [](const BoardListRecord& list) {
        for (const BoardCommandRecord& c : list.commands)
            if (c.kind == BoardCommandKind::Vector)
                return std::vector<double>{c.x[0], c.x[1], c.y[0], c.y[2]};
        return std::vector<double>{};
    };
    const std::vector<double> first = frame(preview);
    ASSERT_EQ(first.size(), 4u);
    // The first segment holds only the line's part from -78.54 to -58.54. The frame encloses that
    // content and not the segment, so it is 20 mm wide and has no height.
    EXPECT_NEAR(first[0], -10.0, 1e-4);
    EXPECT_NEAR(first[1], 10.0, 1e-4);
    EXPECT_NEAR(first[2], 0.0, 1e-9);
    EXPECT_NEAR(first[3], 0.0, 1e-9);

    // An unchanged job keeps the running frame; an edited one gets its own.
    engine.RestartPreview(Job());
    board->AdvanceClock(100);
    EXPECT_EQ(board->Lists().size(), 1u);
    Clear();
    AddRect(-70, -5, 4, 10, 0);
    engine.RestartPreview(Job());
    board->AdvanceClock(100);
    ASSERT_EQ(board->Lists().size(), 2u);
    const std::vector<double> edited = frame(board->Lists()[1]);
    ASSERT_EQ(edited.size(), 4u);
    // The new rectangle lies from -70 to -66, still in the first segment, and its frame has its
    // own width of 4 mm. The first corner is at the top, y = 5.
    EXPECT_NEAR(edited[1] - edited[0], 4.0, 1e-6);
    EXPECT_NEAR(edited[2], 5.0, 1e-6);
}

TEST_F(RotaryMarkTest, ABitmapMarksAsInNormalModeWithItsOwnSettingsAndBackRowShift)
{
    // The laser settings are kept here and put back at the end, because Beamset holds them outside
    // the fixture.
    const CBeamsetSettings laser = Beamset::GetSettings();
    CBeamsetSettings grey = laser;
    grey.laserType = 1;
    ASSERT_TRUE(Beamset::SetSettings(grey));
    Rotary([](CStagefitSettings& s) { s.rotateSplitType = 1; });
    const auto bitmap = [](double x) {
        // The grey values run from 20 to 20 + 9 * 23 = 227, so they fit a byte and no two pixels
        // are alike. Exchanged rows or pixels would therefore show up in the powers. Rows are
        // written through scanLine, since QImage pads a row of 6 bytes to 8.
        QImage image(6, 4, QImage::Format_Grayscale8);
        for (int y = 0; y < 4; ++y)
            for (int i = 0; i < 6; ++i)
                image.scanLine(y)[i] = static_cast<uchar>(20 + 9 * (y * 6 + i));
        auto* dib = new VX_Dib;
        dib->Attach(image);
        dib->SetDPI(300);
        dib->SetBrightness(-10);
        dib->SetShowGray(1);
        dib->SetDibMarkMode(5); // rows both ways, the back rows shifted
        dib->Move(x, 0.0, 0.0);
        return dib;
    };
    // Puts the x, y and powers of each bitmap command of the last list into one row of numbers, so
    // the two runs can be compared value by value. Reading the last list makes clearing the
    // records between the runs unnecessary.
    const auto marked = [&] {
        std::vector<std::vector<double>> rows;
        const std::vector<BoardListRecord> lists = board->Lists();
        for (const BoardCommandRecord& c : lists.back().commands)
            if (c.kind == BoardCommandKind::Bitmap) {
                std::vector<double> row = c.x;
                row.insert(row.end(), c.y.begin(), c.y.end());
                row.insert(row.end(), c.powers.begin(), c.powers.end());
                rows.push_back(std::move(row));
            }
        return rows;
    };
    Add(bitmap(30.0));
    ASSERT_EQ(Mark(), 1);
    RunToEnd();
    const std::vector<std::vector<double>> rotary = marked();

    // The same bitmap where the turned axis puts it, marked in normal mode.
    Rotary([](CStagefitSettings& s) { s.rotateMarkEnable = 0; });
    Clear();
    // The reference is moved by its own box centre to x = 0, because the rotary run turns the
    // centre of the object under the head.
    VX_Dib* flat = bitmap(30.0);
    Add(flat);
    VX_Rect box;
    flat->GetBox(box);
    flat->Move(-(box.xmin + box.xmax) / 2.0, 0.0, 0.0);
    ASSERT_EQ(Mark(), 1);
    RunToEnd();
    const std::vector<std::vector<double>> normal = marked();
    // Two runs that mark nothing would compare as equal, so the reference must have rows.
    ASSERT_FALSE(normal.empty());
    ASSERT_EQ(rotary.size(), normal.size());
    for (std::size_t r = 0; r < normal.size(); ++r) {
        ASSERT_EQ(rotary[r].size(), normal[r].size()) << r;
        for (std::size_t i = 0; i < normal[r].size(); ++i)
            EXPECT_NEAR(rotary[r][i], normal[r][i], 1e-9) << r << " " << i;
    }
    ASSERT_TRUE(Beamset::SetSettings(laser));
}
