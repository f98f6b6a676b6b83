// Drawing then marking: shapes drawn with the mouse mark on the simulated board through their
// points (a rectangle at its pen's speed), points hold the laser for their time in µs, and a
// text placed with the text tool marks its glyph outlines, Chinese included.
#include "ToolFixture.h"

#include <engine/MarkEngine.h>
#include <marking/MarkDlg.h>
#include <marking/MarkPanelDlg.h>
#include <tools/InputTextDlg.h>

#include <AppDirectory.h>
#include <BoardApi.h>
#include <DeviceSettings.h>
#include <MarkParameterProperty.h>
#include <MarkParameters.h>
#include <SimBoard.h>
#include <VX_Archive.h>
#include <VX_Dot.h>
#include <VX_EntityIO.h>
#include <VX_Text.h>

#include <chrono>
#include <cmath>
#include <numbers>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Runs the mark engine against a simulated board with a virtual clock. The test thread starts a
// run, then pushes the clock on until the engine reports the end, and reads the commands with
// their start and end times from the board's record.
class DrawAndMark : public ToolFixture
{
protected:
    void SetUp() override
    {
        LoadDeviceSettings(QString::fromStdString(GetAppDirectory())); // this test's own settings files
        CSimBoard::Settings s;
        s.virtualClock = true;
        board = std::make_shared<CSimBoard>(s);
        // The board is in place before the base SetUp, so whatever that starts already meets it.
        // TearDown goes the other way: the run is stopped first and the board is taken away last.
        Board::SetMarkBoard(board);
        ToolFixture::SetUp();
        engine = GetMarkEngine();
        engine->SetPollIntervals(50us, 50us);
        engine->SetStopWait(5s);
        // The runner returns at once, so the mark dialog does not hold the thread that has to
        // advance the clock.
        CMarkDlg::SetModalRunner([](CMarkDlg&) {});
        CMarkPanelDlg* panel = GetMarkReporter()->GetMarkPanel();
        ASSERT_NE(panel, nullptr);
        // One pass without repeating, so the wait for the end can finish and a run adds one list.
        panel->m_OverallCount = 1;
        panel->m_Continuous = 0;
        panel->m_RealPathPreview = 0;
    }
    void TearDown() override
    {
        // TearDown also runs after a SetUp that stopped at a failed ASSERT, so the engine may
        // still be null.
        if (engine && engine->IsMarking())
            engine->StopRun();
        CMarkDlg::SetModalRunner({});
        ToolFixture::TearDown();
        Board::SetMarkBoard(nullptr);
    }

    /// Marks the job and waits for the end; the board's one list.
    std::vector<BoardListRecord> MarkAndWait()
    {
        EXPECT_EQ(engine->Mark(), 1);
        // The limit turns a run that never ends into a failed check instead of a hanging test.
        // Each round moves the board's time on, delivers waiting Qt events and sleeps a little so
        // other threads get their turn; 40000 sleeps of 20 µs are at least 0.8 s.
        for (int i = 0; i < 40000 && engine->IsMarking(); ++i) {
            board->AdvanceClock(5.0);
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(20us);
        }
        EXPECT_FALSE(engine->IsMarking());
        // The record also holds the lists of earlier runs, so a test that marks more than once
        // reads the last one.
        return board->Lists();
    }
    /// The current pen marks once and jumps in no time, so a point's board time is its own.
    void PenOn()
    {
        // The index of the current layer is also the pen number. The parameters are taken by
        // reference, so the changes reach the document.
        const int pen = doc->GetLayerManager().GetCurrentLayer();
        MarkParameters& p = doc->GetLayerManager().GetMarkParameters()[static_cast<std::size_t>(pen)];
        p.m_markCount = 1;
        p.m_jumpSpeed = 1e9;
        p.m_jumpDelay = 0.0;
        doc->GetLayerManager().GetLayerProperty()[static_cast<std::size_t>(pen)].m_onOff = 1;
    }
    /// Marks the job once with the current pen on and fast, and gives the vectors of the record.
    std::vector<BoardCommandRecord> MarkVectors()
    {
        const int pen = doc->GetLayerManager().GetCurrentLayer();
        MarkParameters& p = doc->GetLayerManager().GetMarkParameters()[static_cast<std::size_t>(pen)];
        p.m_markSpeed = 5000.0;
        p.m_jumpSpeed = 100000.0;
        p.m_markCount = 1;
        doc->GetLayerManager().GetLayerProperty()[static_cast<std::size_t>(pen)].m_onOff = 1;
        std::vector<BoardCommandRecord> vectors;
        // Goes through every list on record, so it suits a test that marks once; a second run
        // would give the first one's vectors again. Commands of other kinds are left out.
        for (const BoardListRecord& list : MarkAndWait())
            for (const BoardCommandRecord& c : list.commands)
                if (c.kind == BoardCommandKind::Vector)
                    vectors.push_back(c);
        return vectors;
    }

    std::shared_ptr<CSimBoard> board;
    CMarkEngine* engine = nullptr;
};

TEST_F(DrawAndMark, ADrawnRectangleMarksAsFourVectorsAtItsPensSpeed)
{
    ASSERT_EQ(theApp.m_boardConnected, 1);
    SetGrid(1.0);
    lview->SetSnapToGrid(1);
    const int pen = doc->GetLayerManager().GetCurrentLayer();
    MarkParameters& p = doc->GetLayerManager().GetMarkParameters()[static_cast<std::size_t>(pen)];
    p.m_markSpeed = 500.0;
    p.m_jumpSpeed = 100000.0;
    p.m_markCount = 1;
    doc->GetLayerManager().GetLayerProperty()[static_cast<std::size_t>(pen)].m_onOff = 1;

    lview->OnDrawRectangle();
    Drag(P(0, 0), P(20, 10));
    ASSERT_EQ(doc->GetEntityList().size(), 1u);

    ASSERT_EQ(engine->Mark(), 1);
    for (int i = 0; i < 40000 && engine->IsMarking(); ++i) {
        board->AdvanceClock(5.0);
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(20us);
    }
    ASSERT_FALSE(engine->IsMarking());
    const std::vector<BoardListRecord> lists = board->Lists();
    ASSERT_EQ(lists.size(), 1u);
    // These pointers lead into the lists copy above, which must therefore stay unchanged while
    // they are used.
    std::vector<const BoardCommandRecord*> vectors;
    for (const BoardCommandRecord& c : lists[0].commands)
        if (c.kind == BoardCommandKind::Vector)
            vectors.push_back(&c);
    // The rectangle is one vector command with five points, the first corner repeated at the end,
    // which makes its four sides.
    ASSERT_EQ(vectors.size(), 1u);
    EXPECT_EQ(vectors[0]->x.size(), 5u);
    EXPECT_EQ(vectors[0]->pen, pen);
    // The outline is 2 x (20 + 10) = 60 mm, so at 500 mm/s it takes 0.12 s. The factor 1e-9 turns
    // the board's nanoseconds into seconds; 2 ms of difference are allowed.
    EXPECT_NEAR((vectors[0]->endNs - vectors[0]->startNs) * 1e-9, 60.0 / 500.0, 0.002);
}

TEST_F(DrawAndMark, APlacedTextMarksItsGlyphOutlines)
{
    CInputTextDlg::SetAnswerer([](QString& text) {
        text = QString::fromUtf8("Lumora\n激光 2026");
        return IDOK;
    });
    SetGrid(1.0);
    lview->SetSnapToGrid(1);
    lview->OnDrawText();
    Click(P(-30, 20)); // the text is some 50 mm wide: inside the field
    CInputTextDlg::SetAnswerer({});
    ASSERT_EQ(doc->GetEntityList().size(), 1u);
    VX_PolylineList outline;
    static_cast<VX_Text*>(doc->GetEntityList().front())->GetOutlineList(outline);
    // Without this check a text that gave no outlines would pass, as zero vectors would match zero
    // outlines.
    ASSERT_GT(outline.size(), 20u);

    // Every outline is marked once as one vector run through its points.
    const std::vector<BoardCommandRecord> vectors = MarkVectors();
    ASSERT_EQ(vectors.size(), outline.size());
    // An outline can be claimed once only. As the counts are equal, finding one for each vector
    // means that none is left out or marked twice, even when two glyphs have the same shape.
    std::vector<bool> used(outline.size(), false);
    for (const BoardCommandRecord& v : vectors) {
        bool found = false;
        for (size_t i = 0; i < outline.size() && !found; ++i) {
            const auto& pts = outline[i].Points();
            if (used[i] || pts.size() != v.x.size())
                continue;
            bool same = true;
            // Points are compared in order and must agree within 0.0001 in X and Y, so an outline
            // marked backwards or from another start point does not match.
            for (size_t k = 0; k < pts.size() && same; ++k)
                same = std::abs(pts[k].x - v.x[k]) < 1e-4 && std::abs(pts[k].y - v.y[k]) < 1e-4;
            found = used[i] = same;
        }
        EXPECT_TRUE(found) << "a vector that is no outline, starting at " << v.x.front() << ", "
                           << v.y.front();
    }
}

} // namespace

TEST_F(DrawAndMark, PointsHoldTheLaserForTheirTimeInMicroseconds)
{
    ASSERT_EQ(theApp.m_boardConnected, 1);
    SetGrid(1.0);
    lview->SetSnapToGrid(1);
    PenOn();
    lview->OnDrawPoint();
    Click(P(5, 5));
    ASSERT_EQ(doc->GetEntityList().size(), 1u);
    auto* dot = dynamic_cast<VX_Dot*>(doc->GetEntityList().front());
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(dot->GetOnLaserTime(), 1000u);

    // A job file that holds 0 (the dot-energy ramp can give it) reads back as written.
    VX_Archive out;
    // The dot is written as text and its time is changed there: " 1000" is five characters and
    // becomes " 0", with the line end left in place. The search includes that line end, so a
    // longer number starting with 1000 is not hit.
    WriteEntityBlock(out, *dot);
    std::string text = out.Buffer();
    const std::size_t at = text.find(" 1000\n");
    ASSERT_NE(at, std::string::npos) << text;
    text.replace(at, 5, " 0");
    VX_Archive in(text);
    std::string_view objLine;
    // ReadEntityBlock takes the block's first line as an argument, so it is read from the archive
    // beforehand.
    ASSERT_TRUE(in.ReadString(objLine));
    const std::unique_ptr<VX_Entity> read = ReadEntityBlock(in, objLine);
    ASSERT_NE(dynamic_cast<VX_Dot*>(read.get()), nullptr) << text;
    EXPECT_EQ(dynamic_cast<VX_Dot*>(read.get())->GetOnLaserTime(), 0u);

    struct Case
    {
        const char* name;
        std::uint32_t us;
        double ms;
    };
    // The same point is marked twice: 1000 µs must hold the laser for 1 ms, and 500 µs for 0.5 ms.
    const Case cases[] = {{"tool-drawn point", VX_Dot::kDefaultOnLaserTime, 1.0},
                          {"set to 500 us", 500, 0.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dot->SetOnLaserTime(c.us);
        // Lists pile up over the cases, so the run is checked by one more list than before, and
        // its commands are taken from the last.
        const std::size_t before = board->Lists().size();
        const std::vector<BoardListRecord> lists = MarkAndWait();
        ASSERT_EQ(lists.size(), before + 1);
        const BoardCommandRecord* point = nullptr;
        for (const BoardCommandRecord& r : lists.back().commands)
            if (r.kind == BoardCommandKind::Point)
                point = &r;
        ASSERT_NE(point, nullptr);
        EXPECT_DOUBLE_EQ(point->x[0], 5.0);
        EXPECT_DOUBLE_EQ(point->y[0], 5.0);
        EXPECT_EQ(point->value, static_cast<int>(c.us));
        // The factor 1e-6 turns nanoseconds into milliseconds, so the tolerance of 0.001 is 1 µs.
        EXPECT_NEAR((point->endNs - point->startNs) * 1e-6, c.ms, 0.001);
    }
}

TEST_F(DrawAndMark, ALineAPentagonAndAnArcMarkThroughTheirPoints)
{
    ASSERT_EQ(theApp.m_boardConnected, 1);
    SetGrid(1.0);
    lview->SetSnapToGrid(1);
    PenOn();
    lview->OnDrawLine();
    Click(P(0, 0));
    Click(P(30, 0));
    Click(P(30, 20));
    // The right button ends the line after its three points; without it the line would still be
    // open when the polygon tool starts.
    Send(QEvent::MouseButtonPress, P(0, 0), Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    lview->OnDrawPolygon();
    // The drag spans a box 40 wide and 20 high. The pentagon's first corner is the middle of its
    // top edge, (20, 20), as checked below.
    Drag(P(0, 20), P(40, 0));
    lview->OnDrawArc();
    // The first click is the centre, the second sets the radius 10 and the start angle 0. The
    // third gives only the direction of the end: it lies 20 from the centre, yet the arc ends at
    // 90 degrees with radius 10.
    Click(P(0, 0));
    Click(P(10, 0));
    Click(P(0, 20));
    ASSERT_EQ(doc->GetEntityList().size(), 3u);

    const std::vector<BoardListRecord> lists = MarkAndWait();
    ASSERT_FALSE(lists.empty());
    std::vector<const BoardCommandRecord*> vectors;
    for (const BoardCommandRecord& c : lists.back().commands)
        if (c.kind == BoardCommandKind::Vector)
            vectors.push_back(&c);
    // The vectors come in the order the shapes were drawn: line, pentagon, arc.
    ASSERT_EQ(vectors.size(), 3u);
    EXPECT_EQ(vectors[0]->x, (std::vector<double>{0, 30, 30}));
    EXPECT_EQ(vectors[0]->y, (std::vector<double>{0, 0, 20}));
    // Five corners and the first one again to close the shape.
    ASSERT_EQ(vectors[1]->x.size(), 6u) << "a closed pentagon";
    EXPECT_DOUBLE_EQ(vectors[1]->x.front(), vectors[1]->x.back());
    EXPECT_DOUBLE_EQ(vectors[1]->y.front(), vectors[1]->y.back());
    EXPECT_NEAR(vectors[1]->x[0], 20.0, 1e-9);
    EXPECT_NEAR(vectors[1]->y[0], 20.0, 1e-9);
    const BoardCommandRecord& arc = *vectors[2];
    ASSERT_GE(arc.x.size(), 3u);
    // Starts below the first angle, 0, so the first point passes too. The arc stays between 0 and
    // 90 degrees, where atan2 does not jump, so growing angles mean counter-clockwise.
    double last = -1.0;
    for (std::size_t i = 0; i < arc.x.size(); ++i) {
        EXPECT_NEAR(std::hypot(arc.x[i], arc.y[i]), 10.0, 0.001) << i;
        const double a = std::atan2(arc.y[i], arc.x[i]);
        EXPECT_GT(a, last - 1e-9) << "counter-clockwise";
        last = a;
    }
    EXPECT_NEAR(std::atan2(arc.y.front(), arc.x.front()), 0.0, 1e-6);
    EXPECT_NEAR(std::atan2(arc.y.back(), arc.x.back()), std::numbers::pi / 2, 1e-6);
}
