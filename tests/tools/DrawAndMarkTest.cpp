// Drawing then marking: a rectangle drawn with the mouse marks on the simulated board as one
// closed polyline of four vectors at its pen's speed.
#include "ToolFixture.h"

#include <engine/MarkEngine.h>
#include <marking/MarkDlg.h>
#include <marking/MarkPanelDlg.h>

#include <AppDirectory.h>
#include <BoardApi.h>
#include <DeviceSettings.h>
#include <MarkParameterProperty.h>
#include <MarkParameters.h>
#include <SimBoard.h>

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

} // namespace
