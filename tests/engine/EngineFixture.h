#pragma once
// Test support for the engine alone on the simulated board (virtual clock): a program folder of
// its own, the board connection, a job of objects and pens the test owns, and a reporter that
// records what the engine reports. A QCoreApplication carries the queued calls; no display.

#include <engine/BoardConnection.h>
#include <engine/MarkEngine.h>
#include <engine/MarkJob.h>
#include <engine/MarkReporter.h>

#include <TempFolder.h>

#include <AppDirectory.h>
#include <BoardApi.h>
#include <DeviceSettings.h>
#include <Hostcfg.h>
#include <MarkParameterProperty.h>
#include <MarkParameters.h>
#include <SimBoard.h>
#include <VX_Dib.h>
#include <VX_LayerManager.h>
#include <VX_Rectangle.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

/// Records the engine's reports; the end of a run takes the times and closes the run on the
/// test's thread, as the mark panel and the mark dialog do.
class FakeReporter : public MarkReporter
{
public:
    explicit FakeReporter(CMarkEngine& engine) : m_engine(engine) {}

    bool TakeMarkJob(MarkJob&) override { return false; }
    int Message(MarkMessage message, const QStringList& args) override
    {
        messages.push_back(message);
        arguments.push_back(args);
        return 1;
    }
    void ShowStatus(MarkStatus status) override { statuses.push_back(status); }
    void ShowToolPrompt() override { ++prompts; }
    void EnableMarkButtons(bool) override {}
    void OnRunStarted(int overallCount) override
    {
        passTime = 0;
        remain = static_cast<unsigned>(std::max(0, overallCount));
    }
    void OnRunAborted() override {}
    void RunMarkDialog() override {}
    /// What the mark dialog asks of the engine at the end of a run: the last counter advance
    /// and Busy off.
    void OnRunFinished() override
    {
        ++finished;
        m_engine.CheckVariableContents();
        m_engine.SetOutputBit(m_engine.m_BusySignal, false);
    }
    void OnMarkProgress(unsigned n) override
    {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [this, n] {
                remain -= std::min(n, remain);
                marks += n;
            },
            Qt::QueuedConnection);
    }
    void OnPassTime(unsigned ms) override
    {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [this, ms] { passTime += ms; }, Qt::QueuedConnection);
    }
    void OnMarkEnd(int) override
    {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [this] {
                m_engine.AddMarkTimes(std::uint64_t(Board::GetMarkTime()) + passTime);
                m_engine.EndMark();
            },
            Qt::QueuedConnection);
    }
    bool IsMarkDialogShown() const override { return false; }
    void CancelMarkDialog() override {}
    void ExternalStart() override {}
    void OnFillsTurned() override { ++fillsTurned; }

    bool Shown(MarkMessage m) const
    {
        return std::find(messages.begin(), messages.end(), m) != messages.end();
    }

    std::vector<MarkMessage> messages;
    std::vector<QStringList> arguments; ///< of each message
    std::vector<MarkStatus> statuses;
    int prompts = 0;
    int finished = 0;
    int fillsTurned = 0;
    unsigned marks = 0;
    unsigned remain = 0;
    std::uint64_t passTime = 0;

private:
    CMarkEngine& m_engine;
};

class EngineFixture : public ::testing::Test
{
protected:
    EngineFixture()
    {
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char name[] = "engine_tests";
            static char* argv[] = {name, nullptr};
            new QCoreApplication(argc, argv); // lives for the process
        }
    }
    void SetUp() override
    {
        using namespace std::chrono_literals;
        qputenv("LUMORA_HOME", QByteArray::fromStdString(home.Path()));
        LoadDeviceSettings(QString::fromStdString(GetAppDirectory()));
        CSimBoard::Settings s;
        s.virtualClock = true;
        board = std::make_shared<CSimBoard>(s);
        Board::SetMarkBoard(board);
        ASSERT_TRUE(connection.ConnectBoard(nullptr));
        ASSERT_TRUE(connection.IsConnected());
        engine.SetReporter(&reporter);
        engine.SetPollIntervals(50us, 50us);
        engine.SetStopWait(5s);
        engine.m_BusySignal = 1;
        SetPen(0, 500.0);
    }
    void TearDown() override
    {
        if (engine.IsMarking()) {
            engine.StopRun();
            RunToEnd();
        }
        engine.StopPreview();
        engine.SetReporter(nullptr);
        connection.DisconnectBoard();
        Board::SetMarkBoard(nullptr);
        qunsetenv("LUMORA_HOME");
    }

    /// The job as the user interface would take it now.
    MarkJob Job() const
    {
        MarkJob job;
        job.objects = &objects;
        job.runObjects = &objects;
        job.pens = const_cast<VX_LayerManager*>(&pens);
        job.settings = settings;
        job.refresh = refresh;
        return job;
    }
    int Mark() { return engine.Mark(Job()); }
    void TogglePreview() { engine.TogglePreview(Job()); }

    VX_Rectangle* AddRect(double x, double y, double w, double h, int pen)
    {
        RectangleData d;
        d.m_corners = {VX_Point{x, y + h}, VX_Point{x, y}, VX_Point{x + w, y + h}, VX_Point{x + w, y}};
        auto* r = new VX_Rectangle(d);
        Add(r);
        r->SetLayer(pen, 0);
        return r;
    }
    /// A line fill at 0 degrees in its own pen.
    static void HatchFill(VX_Entity* e, int pen, double spacing = 1.0)
    {
        FillData d;
        d.m_fillMode = 1;
        d.m_lineSpacing = spacing;
        d.m_pen = pen;
        e->SetFill(0, d);
    }
    /// A black 200 x 100 pixel bitmap of 0.1 mm pixels with its top-left corner at (x, y).
    static VX_Dib* BlackBitmap(double x, double y)
    {
        QImage image(200, 100, QImage::Format_Grayscale8);
        image.fill(0);
        auto* dib = new VX_Dib;
        dib->Attach(image);
        dib->SetDPI(254.0);
        dib->Move(x, y, 0.0);
        return dib;
    }
    void Add(VX_Entity* e)
    {
        owned.emplace_back(e);
        objects.push_back(e);
    }
    void Clear()
    {
        objects.clear();
        owned.clear();
    }
    void SetPen(int pen, double speed, int markCount = 1, int on = 1)
    {
        MarkParameters& p = pens.GetMarkParameters()[static_cast<std::size_t>(pen)];
        p.m_markSpeed = speed;
        p.m_jumpSpeed = 100000.0;
        p.m_markCount = markCount;
        pens.GetLayerProperty()[static_cast<std::size_t>(pen)].m_onOff = on;
    }
    /// Moves board time on and lets the worker and the queued calls run until the run ended.
    void RunToEnd(double stepMs = 5.0)
    {
        using namespace std::chrono_literals;
        for (int i = 0; i < 40000 && engine.IsMarking(); ++i) {
            board->AdvanceClock(stepMs);
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(20us);
        }
        ASSERT_FALSE(engine.IsMarking());
    }
    int CountCalls(const std::string& name, const std::string& args = {}) const
    {
        int n = 0;
        for (const BoardCallRecord& c : board->Calls())
            n += c.name == name && (args.empty() || c.args == args);
        return n;
    }

    TempFolder home;
    std::shared_ptr<CSimBoard> board;
    BoardConnection connection;
    CMarkEngine engine{connection};
    FakeReporter reporter{engine};
    VX_LayerManager pens;
    VX_EntityList objects;
    std::vector<std::unique_ptr<VX_Entity>> owned;
    MarkPanelSettings settings;
    ContentRefresh refresh;
};
