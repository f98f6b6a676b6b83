// Depth marking on the simulated board: layers and their passes, the Z steps and the way back,
// offset contours from layer to layer, the Z speeds of "Motor", stops and Z faults.
#include "EngineFixture.h"

#include <AppDirectory.h>
#include <Axisdrv.h>
#include <IniProfile.h>
#include <Stagefit.h>
#include <VX_Ellipse.h>
#include <VX_Line.h>

#include <cmath>

namespace {
using namespace std::chrono_literals;

/// The extent of what a list marked in its first repetition.
VX_Rect Marked(const BoardListRecord& list)
{
    VX_Rect box;
    box.InitVX_Rect();
    for (const BoardCommandRecord& c : list.commands)
        if (c.repetition == 1 && c.kind == BoardCommandKind::Vector)
            for (std::size_t i = 0; i < c.x.size(); ++i)
                box.UnionVX_Rect(VX_Rect(c.x[i], c.x[i], c.y[i], c.y[i], 0, 0));
    return box;
}
} // namespace

class DepthMarkTest : public EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        // Long enough that a busy machine never lets a Z move time out before the test moves the clock.
        engine.SetZPollInterval(1ms);
        // Z 50 mm/s on the board, so that a step takes a few milliseconds of board time.
        WriteMotor("Speed", "50000");
    }
    void Depth(int layers, double step, double offset, int finishedHome = 1, int zMode = 0,
               int passFactor = 1)
    {
        CStagefitSettings s = Stagefit::GetSettings();
        s.depthMarkEnable = 1;
        s.layerCount = layers;
        s.zStep = step;
        s.layerOffset = offset;
        s.depthFinishedHome = finishedHome;
        s.zMode = zMode;
        s.passFactor = passFactor;
        ASSERT_TRUE(Stagefit::SetSettings(s));
    }
    void Direction(int direction)
    {
        CAxisdrvSettings a = Axisdrv::GetSettings();
        a.axes[2].direction = direction;
        ASSERT_TRUE(Axisdrv::SetSettings(a));
    }
    static QString Ini() { return QString::fromStdString(GetAppIniFile()); }
    static void WriteMotor(const char* key, const char* value)
    {
        ASSERT_TRUE(WritePrivateProfileString(QStringLiteral("Motor"), QString::fromLatin1(key),
                                              QString::fromLatin1(value), Ini()));
    }
    /// Puts Z at z mm from home before the run; the record starts afterwards.
    void PlaceZ(double z)
    {
        ASSERT_TRUE(Board::StartStepMotor_Z(float(z - board->AxisPosition(2)), 100000, 1000, 10));
        board->AdvanceClock(1000);
        board->ClearRecords();
    }
    /// The distances of the Z moves the board was given, in order.
    std::vector<double> ZMoves() const
    {
        std::vector<double> out;
        for (const BoardCallRecord& c : board->Calls())
            if (c.name == "StartStepMotor_Z")
                out.push_back(std::stod(c.args));
        return out;
    }
    static void ExpectMoves(const std::vector<double>& got, const std::vector<double>& want)
    {
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < want.size(); ++i)
            EXPECT_NEAR(got[i], want[i], 1e-6) << "move " << i;
    }
};

TEST_F(DepthMarkTest, LayersStepZInTheMotorsDirectionAndReturnToTheStartHeight)
{
    struct Case
    {
        const char* what;
        int direction;
        int layers;
        double startZ;
        std::vector<double> moves;
    } cases[] = {
        {"direction 1: layers toward home, back up", 1, 3, 5.0, {-0.1, -0.1, 0.2}},
        {"direction 0: the same moves inverted", 0, 3, 0.0, {0.1, 0.1, -0.2}},
        {"one layer: no Z move at all", 0, 1, 0.0, {}},
        {"no layer: nothing is marked and the run still ends", 0, 0, 0.0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Clear();
        AddRect(-10, -10, 20, 20, 0);
        Depth(c.layers, 0.1, 0.0);
        Direction(c.direction);
        PlaceZ(c.startZ);
        ASSERT_EQ(Mark(), 1);
        EXPECT_EQ(reporter.timerId, ID_TIMER_DEPTHTIME);
        RunToEnd();
        ExpectMoves(ZMoves(), c.moves);
        EXPECT_EQ(board->Lists().size(), std::size_t(c.layers));
        EXPECT_NEAR(board->AxisPosition(2), c.startZ, 1e-5);
        EXPECT_TRUE(reporter.messages.empty());
    }
}

TEST_F(DepthMarkTest, EachLayerMarksThePreviousContoursOffset)
{
    const auto square = [] {
        RectangleData d;
        d.m_corners = {VX_Point{-10, 10}, VX_Point{-10, -10}, VX_Point{10, 10}, VX_Point{10, -10}};
        return static_cast<VX_Entity*>(new VX_Rectangle(d));
    };
    const auto circle = [] {
        return static_cast<VX_Entity*>(new VX_Ellipse(EllipseData{0, 5, 5, 0, 0, {0, 0}}));
    };
    const auto line = [] { return static_cast<VX_Entity*>(new VX_Line(VX_Point(-8, 0), VX_Point(8, 0))); };
    struct Case
    {
        const char* what;
        std::function<VX_Entity*()> make;
        double offset;
        double halfWidth0; ///< half the marked width of layer 1
        double change;     ///< of the half width per layer
    } cases[] = {
        {"a square insets", square, 0.5, 10.0, -0.5},
        {"a circle shrinks", circle, 0.5, 5.0, -0.5},
        {"a negative offset grows it", circle, -0.5, 5.0, 0.5},
        {"a tiny offset keeps the contours", square, 0.00001, 10.0, 0.0},
        {"a line stays", line, 0.5, 8.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Clear();
        Add(c.make());
        Depth(4, 0.2, c.offset);
        board->ClearRecords();
        ASSERT_EQ(Mark(), 1);
        RunToEnd();
        const std::vector<BoardListRecord> lists = board->Lists();
        ASSERT_EQ(lists.size(), 4u);
        for (std::size_t k = 0; k < lists.size(); ++k) {
            const VX_Rect box = Marked(lists[k]);
            const double half = c.halfWidth0 + double(k) * c.change;
            // Round contours are chords of the circle: within the chord tolerance.
            EXPECT_NEAR(box.xmax, half, 0.01) << "layer " << k + 1;
            EXPECT_NEAR(box.xmin, -half, 0.01) << "layer " << k + 1;
        }
    }
}

TEST_F(DepthMarkTest, EveryLayerMarksPassFactorTimesTheCountOfTheRunsStart)
{
    AddRect(-10, -10, 20, 20, 0);
    settings.overallCount = 2;
    Depth(3, 0.1, 0.5, 1, 0, 3);
    ASSERT_EQ(Mark(), 1);
    RunToEnd();
    const std::vector<BoardListRecord> lists = board->Lists();
    ASSERT_EQ(lists.size(), 3u);
    for (const BoardListRecord& list : lists)
        EXPECT_EQ(list.repetitions, 6);
}

TEST_F(DepthMarkTest, MotorSectionGivesTheZSpeedsAndASpeedUpTimeOfZeroBecomesOne)
{
    AddRect(-10, -10, 20, 20, 0);
    Depth(2, 0.1, 0.0);
    WriteMotor("SpeedUpTime", "0");
    ASSERT_EQ(Mark(), 1);
    RunToEnd();
    ASSERT_EQ(CountCalls("StartStepMotor_Z", "0.1 50000 8000 1"), 1);
    EXPECT_EQ(GetPrivateProfileString(QStringLiteral("Motor"), QStringLiteral("SpeedUpTime"), {}, Ini()),
              QStringLiteral("1"));
    EXPECT_EQ(GetPrivateProfileString(QStringLiteral("Motor"), QStringLiteral("StartSpeed"), {}, Ini()),
              QStringLiteral("8000"));
}

TEST_F(DepthMarkTest, ZModeOneMovesTheLayersCopiesInZAndNotTheAxis)
{
    AddRect(-10, -10, 20, 20, 0);
    Depth(3, 0.1, 0.5, 1, 1);
    std::vector<double> heights;
    engine.SetLayerObserver([&](int, const VX_EntityList& layer) {
        VX_Rect box;
        layer.front()->GetBox(box);
        heights.push_back(box.zmin);
    });
    ASSERT_EQ(Mark(), 1);
    RunToEnd();
    ASSERT_EQ(heights.size(), 3u);
    for (std::size_t k = 0; k < heights.size(); ++k)
        EXPECT_NEAR(heights[k], -0.1 * double(k), 1e-9) << "layer " << k + 1;
    EXPECT_TRUE(ZMoves().empty());
    // The document's object is never moved.
    VX_Rect box;
    objects.front()->GetBox(box);
    EXPECT_EQ(box.zmin, 0.0);
}

TEST_F(DepthMarkTest, StopInTheThirdLayerEndsTheRunAndZGoesBackByTheStepsMade)
{
    AddRect(-10, -10, 20, 20, 0);
    SetPen(0, 50.0); // a pass takes 1.6 s of board time
    settings.overallCount = 50;
    Depth(5, 0.1, 0.0, 0);
    std::atomic<int> layer{-1};
    engine.SetLayerObserver([&](int i, const VX_EntityList&) { layer = i; });
    // Z is already back when the end of the run is told, so no run can start while it moves.
    double zAtEnd = -1.0;
    struct EndReporter : FakeReporter
    {
        using FakeReporter::FakeReporter;
        std::function<void()> atEnd;
        void OnMarkEnd(int id) override
        {
            atEnd();
            FakeReporter::OnMarkEnd(id);
        }
    } endReporter(engine);
    endReporter.atEnd = [&] { zAtEnd = board->AxisPosition(2); };
    engine.SetReporter(&endReporter);
    ASSERT_EQ(Mark(), 1);
    for (int i = 0; i < 40000 && layer < 2; ++i) {
        board->AdvanceClock(50.0);
        std::this_thread::sleep_for(20us);
    }
    ASSERT_EQ(layer, 2);
    board->AdvanceClock(100.0);
    // The worker takes Z back while the stop waits for it: the board's time goes on meanwhile.
    std::atomic<bool> ticking{true};
    std::thread ticker([&] {
        while (ticking) {
            board->AdvanceClock(5.0);
            std::this_thread::sleep_for(50us);
        }
    });
    engine.StopRun();
    ticking = false;
    ticker.join();
    RunToEnd();
    engine.SetReporter(&reporter);
    ExpectMoves(ZMoves(), {0.1, 0.1, -0.2});
    // The stopped list was closed before Z went back.
    const std::vector<BoardCallRecord> calls = board->Calls();
    const auto firstOf = [&](const char* name, const char* args) {
        return std::find_if(calls.begin(), calls.end(), [&](const BoardCallRecord& c) {
            return c.name == name && (!args || c.args.rfind(args, 0) == 0);
        });
    };
    EXPECT_LT(firstOf("StopMark", nullptr), firstOf("StartStepMotor_Z", "-0.2"));
    EXPECT_EQ(board->Lists().size(), 3u);
    EXPECT_TRUE(board->Lists().back().stopped);
    EXPECT_NEAR(zAtEnd, 0.0, 1e-5);
    EXPECT_TRUE(endReporter.messages.empty());
}

TEST_F(DepthMarkTest, AZAxisFaultEndsTheRunWithItsMessage)
{
    AddRect(-10, -10, 20, 20, 0);
    // Z at home with direction 1 steps toward home: the first step is refused.
    Depth(3, 0.1, 0.0);
    Direction(1);
    ASSERT_EQ(Mark(), 1);
    RunToEnd();
    EXPECT_EQ(board->Lists().size(), 1u);
    EXPECT_TRUE(ZMoves().empty());
    EXPECT_EQ(reporter.messages, std::vector<MarkMessage>{MarkMessage::ZAxisAtHome});

    // An axis that never arrives (the board's clock stands still) is stopped after its time.
    // The clock runs only while the layer's list is open: a tick that landed after the step
    // began would move the axis.
    reporter.messages.clear();
    Direction(0);
    board->ClearRecords();
    ASSERT_EQ(Mark(), 1);
    for (int i = 0; i < 40000 && ZMoves().empty(); ++i) {
        if (!board->IsMarkEnd())
            board->AdvanceClock(5.0);
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(20us);
    }
    ASSERT_EQ(ZMoves().size(), 1u);
    // The engine times the move out by its own polls on the real clock, which a loaded machine
    // stretches: waited for by the clock, not by a count of short sleeps.
    for (const auto deadline = std::chrono::steady_clock::now() + 30s;
         engine.IsMarking() && std::chrono::steady_clock::now() < deadline;) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(200us);
    }
    ASSERT_FALSE(engine.IsMarking());
    EXPECT_EQ(CountCalls("StopStepMotor_Z"), 1);
    EXPECT_EQ(board->Lists().size(), 1u);
    EXPECT_EQ(reporter.messages, std::vector<MarkMessage>{MarkMessage::ZAxisTimedOut});
}

TEST_F(DepthMarkTest, AStopDuringAZStepStopsTheAxisAndTakesItBack)
{
    AddRect(-10, -10, 20, 20, 0);
    Depth(3, 0.5, 0.0);
    WriteMotor("Speed", "10"); // 0.01 mm/s: the step takes 50 s
    ASSERT_EQ(Mark(), 1);
    for (int i = 0; i < 40000 && ZMoves().empty(); ++i) {
        board->AdvanceClock(5.0);
        std::this_thread::sleep_for(20us);
    }
    ASSERT_EQ(ZMoves().size(), 1u);
    board->AdvanceClock(2000.0); // 0.02 mm on
    std::atomic<bool> ticking{true};
    std::thread ticker([&] {
        while (ticking) {
            board->AdvanceClock(100.0);
            std::this_thread::sleep_for(50us);
        }
    });
    engine.StopRun();
    ticking = false;
    ticker.join();
    // The way back takes seconds of board time; the time-out counts polls, which are short here,
    // so the board's clock runs fast.
    RunToEnd(1000.0);
    EXPECT_EQ(CountCalls("StopStepMotor_Z"), 1);
    EXPECT_EQ(board->Lists().size(), 1u);
    const std::vector<double> moves = ZMoves();
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_LT(moves[1], -0.01);
    EXPECT_GT(moves[1], -0.1) << "back by what it moved, not by the step";
    EXPECT_NEAR(board->AxisPosition(2), 0.0, 1e-4);
}
