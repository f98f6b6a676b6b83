// Drawing then marking: a rectangle drawn with the mouse marks on the simulated board as one
// closed polyline of four vectors at its pen's speed; a text placed with the text tool marks
// its glyph outlines, Chinese included.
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
#include <VX_Text.h>

#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;

class DrawAndMark : public ToolFixture
{
protected:
    void SetUp() override
    {
        LoadDeviceSettings(QString::fromStdString(GetAppDirectory())); // this test's own settings files
        CSimBoard::Settings s;
        s.virtualClock = true;
        board = std::make_shared<CSimBoard>(s);
        Board::SetMarkBoard(board);
        ToolFixture::SetUp();
        engine = GetMarkEngine();
        engine->SetPollIntervals(50us, 50us);
        engine->SetStopWait(5s);
        CMarkDlg::SetModalRunner([](CMarkDlg&) {});
        CMarkPanelDlg* panel = GetMarkReporter()->GetMarkPanel();
        ASSERT_NE(panel, nullptr);
        panel->m_OverallCount = 1;
        panel->m_Continuous = 0;
        panel->m_RealPathPreview = 0;
    }
    void TearDown() override
    {
        if (engine && engine->IsMarking())
            engine->StopRun();
        CMarkDlg::SetModalRunner({});
        ToolFixture::TearDown();
        Board::SetMarkBoard(nullptr);
    }

    /// Marks the job once with pen 0 on and fast, and gives the vectors of the record.
    std::vector<BoardCommandRecord> MarkVectors()
    {
        const int pen = doc->GetLayerManager().GetCurrentLayer();
        MarkParameters& p = doc->GetLayerManager().GetMarkParameters()[static_cast<std::size_t>(pen)];
        p.m_markSpeed = 5000.0;
        p.m_jumpSpeed = 100000.0;
        p.m_markCount = 1;
        doc->GetLayerManager().GetLayerProperty()[static_cast<std::size_t>(pen)].m_onOff = 1;
        std::vector<BoardCommandRecord> vectors;
        EXPECT_EQ(engine->Mark(), 1);
        for (int i = 0; i < 40000 && engine->IsMarking(); ++i) {
            board->AdvanceClock(5.0);
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(20us);
        }
        EXPECT_FALSE(engine->IsMarking());
        for (const BoardListRecord& list : board->Lists())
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
    std::vector<const BoardCommandRecord*> vectors;
    for (const BoardCommandRecord& c : lists[0].commands)
        if (c.kind == BoardCommandKind::Vector)
            vectors.push_back(&c);
    ASSERT_EQ(vectors.size(), 1u);
    EXPECT_EQ(vectors[0]->x.size(), 5u);
    EXPECT_EQ(vectors[0]->pen, pen);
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
    ASSERT_GT(outline.size(), 20u);

    // Every outline is marked once as one vector run through its points.
    const std::vector<BoardCommandRecord> vectors = MarkVectors();
    ASSERT_EQ(vectors.size(), outline.size());
    std::vector<bool> used(outline.size(), false);
    for (const BoardCommandRecord& v : vectors) {
        bool found = false;
        for (size_t i = 0; i < outline.size() && !found; ++i) {
            const auto& pts = outline[i].Points();
            if (used[i] || pts.size() != v.x.size())
                continue;
            bool same = true;
            for (size_t k = 0; k < pts.size() && same; ++k)
                same = std::abs(pts[k].x - v.x[k]) < 1e-4 && std::abs(pts[k].y - v.y[k]) < 1e-4;
            found = used[i] = same;
        }
        EXPECT_TRUE(found) << "a vector that is no outline, starting at " << v.x.front() << ", "
                           << v.y.front();
    }
}

} // namespace
