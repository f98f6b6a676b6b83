#pragma once
// Test support for runs on the simulated board (virtual clock): the application started with
// the board, the engine with short polls, the mark panel, and helpers that add objects, set
// pens, start runs through the panel's controls and move board time on until a run ended.

#include <AppFixture.h>

#include <app/LumoraApp.h>
#include <document/LumoraDoc.h>
#include <engine/MarkEngine.h>
#include <frame/Globals.h>
#include <frame/MainFrame.h>
#include <marking/MarkDlg.h>
#include <marking/MarkPanelDlg.h>

#include <AppDirectory.h>
#include <BoardApi.h>
#include <DeviceSettings.h>
#include <Hostcfg.h>
#include <MarkParameterProperty.h>
#include <MarkParameters.h>
#include <SimBoard.h>
#include <VX_LayerManager.h>
#include <VX_Rectangle.h>

#include <QCoreApplication>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

class MarkRunFixture : public AppFixture
{
protected:
    void SetUp() override
    {
        using namespace std::chrono_literals;
        AppFixture::SetUp();
        LoadDeviceSettings(QString::fromStdString(GetAppDirectory())); // this test's own settings files
        CSimBoard::Settings s;
        s.virtualClock = true;
        board = std::make_shared<CSimBoard>(s);
        Board::SetMarkBoard(board);
        ASSERT_TRUE(Start());
        ASSERT_EQ(theApp.m_boardConnected, 1);
        doc = GetActiveDoc();
        ASSERT_NE(doc, nullptr);
        engine = GetMarkEngine();
        engine->SetPollIntervals(50us, 50us);
        engine->SetStopWait(5s);
        engine->m_BusySignal = 1;
        CMarkDlg::SetModalRunner([](CMarkDlg&) {});
        panel = GetMarkReporter()->GetMarkPanel();
        ASSERT_NE(panel, nullptr);
        panel->m_OverallCount = 1;
        panel->m_Continuous = 0;
        panel->m_RealPathPreview = 0;
        SetPen(0, 500.0);
    }
    void TearDown() override
    {
        if (engine) {
            if (engine->IsMarking()) {
                engine->StopRun();
                RunToEnd();
            }
            engine->StopPreview();
            GetMarkReporter()->SetContentRefresh({});
            engine->m_BusySignal = 0;
            engine->m_ReadySignal = 0;
            engine->m_EndSignal = 0;
            engine->m_EndPulseWidth = 10;
        }
        g_bListenEnabled = 1;
        SetSafetyMarking(0);
        CMarkDlg::SetModalRunner({});
        AppFixture::TearDown();
        Board::SetMarkBoard(nullptr);
    }

    static void SetSafetyMarking(int on)
    {
        CHostcfgSettings s = Hostcfg::GetSettings();
        s.safetyMarkState = on;
        Hostcfg::SetSettings(s);
    }
    /// The run settings set on the panel's members go to its controls, which a Mark reads.
    int Mark()
    {
        panel->UpdateData(false);
        return engine->Mark();
    }
    void TogglePreview()
    {
        panel->UpdateData(false);
        engine->TogglePreview();
    }
    VX_Rectangle* AddRect(double x, double y, double w, double h, int pen)
    {
        RectangleData d;
        d.m_corners = {VX_Point{x, y + h}, VX_Point{x, y}, VX_Point{x + w, y + h}, VX_Point{x + w, y}};
        auto* r = new VX_Rectangle(d);
        doc->RegisterNewEntity(r, 45);
        r->SetLayer(pen, 0);
        doc->ClearSelection();
        return r;
    }
    void SetPen(int pen, double speed, int markCount = 1, int on = 1)
    {
        MarkParameters& p = doc->GetLayerManager().GetMarkParameters()[static_cast<std::size_t>(pen)];
        p.m_markSpeed = speed;
        p.m_jumpSpeed = 100000.0;
        p.m_markCount = markCount;
        doc->GetLayerManager().GetLayerProperty()[static_cast<std::size_t>(pen)].m_onOff = on;
    }
    /// Moves board time on and lets the worker and the queued calls run until the run ended.
    void RunToEnd(double stepMs = 5.0)
    {
        using namespace std::chrono_literals;
        for (int i = 0; i < 40000 && engine->IsMarking(); ++i) {
            board->AdvanceClock(stepMs);
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(20us);
        }
        ASSERT_FALSE(engine->IsMarking());
    }
    /// Lets events run (and board time pass) until the condition holds; false after about 3 s.
    bool WaitFor(const std::function<bool()>& condition, double stepMs = 1.0)
    {
        using namespace std::chrono_literals;
        const auto deadline = std::chrono::steady_clock::now() + 3s;
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            board->AdvanceClock(stepMs);
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(200us);
        }
        return true;
    }
    int CountCalls(const std::string& name, const std::string& args = {}) const
    {
        int n = 0;
        for (const BoardCallRecord& c : board->Calls())
            n += c.name == name && (args.empty() || c.args == args);
        return n;
    }

    std::shared_ptr<CSimBoard> board;
    CLumoraDoc* doc = nullptr;
    CMarkEngine* engine = nullptr;
    CMarkPanelDlg* panel = nullptr;
};
