// The multi-file queue: files marked in order with their counts, a bad file or a stop ending
// it, the queue file read back alike.
#include <engine/JobQueue.h>

#include <TempFolder.h>

#include <gtest/gtest.h>

#include <QFile>

#include <set>

namespace {

/// Reads every file but those named bad; each job holds a list whose address tells the file.
class FakeLoader : public CJobLoader
{
public:
    bool Load(const QString& path, MarkJob& job) override
    {
        // Recorded before the check for a bad file, so loads lists attempts, failed ones included.
        loads.push_back(path);
        if (bad.count(path))
            return false;
        // Both pointers lead to the loader's own member, so the loader must outlive the use of a
        // job it has filled.
        job.objects = job.runObjects = &list;
        return true;
    }
    void Release() override { ++releases; }
    std::vector<QString> loads;
    std::set<QString> bad;
    VX_EntityList list;
    int releases = 0;
};

// Holds the state of one run at a time. The closures from Runner() capture this, so the engine
// must stay alive and in place while the queue can still call them.
struct FakeEngine
{
    std::vector<int> counts; ///< the count of each run started
    bool running = false;
    bool stopped = false;
    int finished = 0;
    CJobQueue::Runner Runner()
    {
        CJobQueue::Runner r;
        r.mark = [this](const MarkJob& job) {
            // -1 stands for a job without settings, so a missing pointer shows up as a wrong count
            // instead of a crash.
            counts.push_back(job.settings ? job.settings->overallCount : -1);
            running = true;
            // Cleared for each run, or the stop of an earlier one would be read as its own.
            stopped = false;
            return true;
        };
        r.running = [this] { return running; };
        r.stopped = [this] { return stopped; };
        r.stop = [this] {
            running = false;
            stopped = true;
        };
        r.finished = [this] { ++finished; };
        return r;
    }
    // Polls once after the end, since Poll() is where the queue notices it. The stopped flag is
    // left alone: a test that wants a stopped run sets it first.
    void EndRun(CJobQueue& q)
    {
        running = false;
        q.Poll();
    }
};

} // namespace

TEST(JobQueue, MarksTheFilesInOrderWithTheirCounts)
{
    CJobQueue q;
    ASSERT_TRUE(q.Add("a.lrj", 2));
    ASSERT_TRUE(q.Add("b.lrj", 1));
    FakeLoader loader;
    FakeEngine engine;
    ASSERT_TRUE(q.Start(loader, engine.Runner()));
    EXPECT_FALSE(q.Add("c.lrj")); // not while it runs
    q.Poll();                     // the first run still goes
    EXPECT_EQ(engine.counts, std::vector<int>{2});
    // The first end moves the queue on to b.lrj with count 1; the second finds no file left and
    // makes it Done. The finished callback belongs to the queue, not to a file, so it is called
    // once.
    engine.EndRun(q);
    engine.EndRun(q);
    EXPECT_EQ(loader.loads, (std::vector<QString>{"a.lrj", "b.lrj"}));
    EXPECT_EQ(engine.counts, (std::vector<int>{2, 1}));
    EXPECT_EQ(q.GetState(), CJobQueue::State::Done);
    EXPECT_EQ(engine.finished, 1);
    EXPECT_EQ(loader.releases, 1);
}

TEST(JobQueue, AStopOrAnUnreadableFileEndsIt)
{
    struct
    {
        const char* name;
        bool externalStop; ///< the run ends stopped (external stop input, mark dialog)
        bool queueStop;    ///< the window's Stop
        bool badSecond;
        CJobQueue::State state;
        std::size_t runs;
    } cases[] = {
        {"external stop in the first", true, false, false, CJobQueue::State::Stopped, 1},
        {"Stop in the first", false, true, false, CJobQueue::State::Stopped, 1},
        {"second unreadable", false, false, true, CJobQueue::State::Failed, 1},
    };
    for (const auto& c : cases) {
        CJobQueue q;
        q.Add("a.lrj", 3);
        q.Add("b.lrj", 1);
        q.Add("c.lrj", 1);
        FakeLoader loader;
        if (c.badSecond)
            loader.bad = {"b.lrj"};
        FakeEngine engine;
        q.Start(loader, engine.Runner());
        if (c.externalStop) {
            // Must come before EndRun(), whose Poll() reads it: with the flag still false the run
            // would count as completed and b.lrj would start.
            engine.stopped = true;
            engine.EndRun(q);
        } else if (c.queueStop) {
            q.Stop();
            q.Poll();
        } else {
            // Here a.lrj ends normally and this Poll() goes on to b.lrj, whose load fails. The
            // queue ends there, and c.lrj is not marked in its place.
            engine.EndRun(q);
        }
        EXPECT_EQ(q.GetState(), c.state) << c.name;
        EXPECT_EQ(engine.counts.size(), c.runs) << c.name;
        EXPECT_EQ(q.FailedPath(), c.badSecond ? QString("b.lrj") : QString()) << c.name;
        EXPECT_EQ(engine.finished, 1) << c.name;
    }
}

TEST(JobQueue, LimitsAndTheQueueFile)
{
    CJobQueue q;
    EXPECT_FALSE(q.Add("a.lrj", 0));
    EXPECT_FALSE(q.Add("a.lrj", CJobQueue::kMaxCount + 1));
    ASSERT_TRUE(q.Add("a.lrj", CJobQueue::kMaxCount));
    ASSERT_TRUE(q.Add("dir/b c.lrj", 7));
    // Entry 1 goes up one place, so the saved file must hold "b c.lrj" first. The top entry cannot
    // go higher, and the call answers false.
    EXPECT_TRUE(q.Move(1, -1));
    EXPECT_FALSE(q.Move(0, -1));
    TempFolder dir;
    const QString file = QString::fromStdString(dir.File("JobQueue.ini"));
    ASSERT_TRUE(q.Save(file));
    CJobQueue back;
    back.Load(file);
    ASSERT_EQ(back.Entries().size(), 2u);
    EXPECT_EQ(back.Entries()[0].path, "dir/b c.lrj");
    EXPECT_EQ(back.Entries()[0].count, 7);
    EXPECT_EQ(back.Entries()[1].count, CJobQueue::kMaxCount);
    // Entries with a count outside its range or no file are left out.
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("[JobQueue]\nFiles=3\nFile1=a.lrj\nCount1=0\nFile2=\nCount2=1\nFile3=c.lrj\nCount3=4\n");
    }
    // Loading again replaces the two entries already held. The first in the file fails on its
    // count, the second on its empty path, so c.lrj ends up at index 0.
    back.Load(file);
    ASSERT_EQ(back.Entries().size(), 1u);
    EXPECT_EQ(back.Entries()[0].path, "c.lrj");
    CJobQueue full;
    // The same path is accepted repeatedly, so it is the number of entries that refuses the last
    // Add.
    for (int i = 0; i < CJobQueue::kMaxEntries; ++i)
        ASSERT_TRUE(full.Add("x.lrj"));
    EXPECT_FALSE(full.Add("y.lrj"));
}
