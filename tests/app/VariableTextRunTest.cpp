// Runs of a job with variable text in the started program: "SN" and a serial number marked by
// external starts give consecutive numbers, each list the outline of its number, the saved job
// going on where it stopped and a stop mid-mark counting that mark; a failing peer stops the run
// with its message once the run has ended, as does a peer module that cannot be loaded. The soak (CTest label
// "soak") repeats it many times and watches memory, the pool and the undo stack.
#include <MarkRunFixture.h>

#include <HostPeers.h>
#include <VX_SerialText.h>
#include <VX_StaticText.h>
#include <VX_TcpIpText.h>
#include <VX_Text.h>

#include <QFile>
#include <QTcpServer>

#include <cmath>
#include <fstream>

namespace {
using namespace std::chrono_literals;

class VariableTextRun : public MarkRunFixture
{
protected:
    void SetUp() override
    {
        MarkRunFixture::SetUp();
        SetPen(0, 20000.0);
    }
    VX_Text* AddSerialText(std::unique_ptr<VX_VariableText> extra = nullptr)
    {
        VX_VariableTextList items;
        items.push_back(std::make_unique<VX_StaticText>("SN"));
        tagSerialTextData serial;
        serial.m_currentDigits = {0, 0, 0, 1};
        auto item = std::make_unique<VX_SerialText>();
        item->SetData(serial);
        items.push_back(std::move(item));
        if (extra)
            items.push_back(std::move(extra));
        tagVXLOGFONT font;
        font.m_variableText = 1;
        auto* t = new VX_Text(font, VX_Point(-20, 0, 0), QString());
        t->SetVariableTextItems(items);
        doc->RegisterNewEntity(t, 35);
        doc->ClearSelection();
        return t;
    }
    /// One run started by the external start input, to its end.
    void ExternalStart()
    {
        board->PressStart();
        ASSERT_TRUE(WaitFor([&] { return engine->IsMarking(); }));
        RunToEnd(0.5);
        ASSERT_TRUE(WaitFor([&] { return CountCalls("ResetStartStopSignal") > 0 && !engine->IsMarking(); }));
    }
    /// Marks the job once, which must stop before anything reaches the board and before the
    /// text advances; the message shown at the end (empty when none was).
    QString RunStoppedBeforeMarking(const VX_Text* text)
    {
        EXPECT_EQ(Mark(), 1);
        RunToEnd();
        for (const BoardListRecord& list : board->Lists())
            EXPECT_TRUE(Marked(list).empty()) << "nothing reached the board";
        EXPECT_EQ(text->GetTextContent().left(6), "SN0001") << "nothing advanced";
        EXPECT_FALSE(boxes.empty());
        return boxes.empty() ? QString() : boxes.back().text;
    }
    /// The laser vectors of a list, as points.
    static std::vector<VX_Point> Marked(const BoardListRecord& list)
    {
        std::vector<VX_Point> points;
        for (const BoardCommandRecord& c : list.commands)
            if (c.kind == BoardCommandKind::Vector && c.repetition == 1)
                for (size_t i = 0; i < c.x.size(); ++i)
                    points.emplace_back(c.x[i], c.y[i], 0.0);
        return points;
    }
    /// The outline of a static text with the same font and place showing `content`.
    static std::vector<VX_Point> Outline(const VX_Text& like, const QString& content)
    {
        tagVXLOGFONT font;
        like.GetTextProperty(font);
        font.m_variableText = 0;
        VX_Text t(font, VX_Point(-20, 0, 0), content);
        VX_PolylineList path;
        t.GetEntityPath(path);
        std::vector<VX_Point> points;
        for (const VX_Polyline& pl : path)
            for (const VX_Point& p : pl.Points())
                points.push_back(p);
        return points;
    }
    static bool Same(const std::vector<VX_Point>& a, const std::vector<VX_Point>& b)
    {
        if (a.size() != b.size() || a.empty())
            return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (std::fabs(a[i].x - b[i].x) > 1e-3 || std::fabs(a[i].y - b[i].y) > 1e-3)
                return false;
        return true;
    }
};

TEST_F(VariableTextRun, ExternalStartsMarkConsecutiveNumbersAndTheJobGoesOn)
{
    VX_Text* text = AddSerialText();
    for (int i = 0; i < 5; ++i)
        ExternalStart();
    const std::vector<BoardListRecord> lists = board->Lists();
    ASSERT_EQ(lists.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(Same(Marked(lists[static_cast<size_t>(i)]),
                         Outline(*text, QStringLiteral("SN%1").arg(i + 1, 4, 10, QLatin1Char('0')))))
            << "mark " << i + 1;
    }
    EXPECT_EQ(text->GetTextContent(), "SN0006");
    EXPECT_TRUE(doc->IsModified());
    // Preview neither advances nor asks.
    TogglePreview();
    WaitFor([&] { return engine->IsPreviewing(); });
    engine->StopPreview();
    EXPECT_EQ(text->GetTextContent(), "SN0006");

    // A stop while 0006 is marked counts that mark.
    SetPen(0, 5.0);
    board->PressStart();
    ASSERT_TRUE(WaitFor([&] { return engine->IsMarking() && board->Lists().back().startNs >= 0; }));
    engine->StopRun();
    RunToEnd();
    EXPECT_EQ(text->GetTextContent(), "SN0007");
}

TEST_F(VariableTextRun, ASilentPeerStopsTheRunWithItsMessageAfterTheEnd)
{
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    auto tcp = std::make_unique<VX_TcpIpText>();
    tagTcpIpTextData d;
    d.m_port = silent.serverPort();
    tcp->SetData(d);
    VX_Text* text = AddSerialText(std::move(tcp));
    panel->m_OverallCount = 3;
    const QString shown = RunStoppedBeforeMarking(text);
    EXPECT_TRUE(shown.contains(QStringLiteral("127.0.0.1:%1").arg(d.m_port))) << shown.toStdString();
    EXPECT_TRUE(shown.contains("TcpIp Text 3"));
}

TEST_F(VariableTextRun, AMissingPeerModuleStopsTheRunWithItsReason)
{
    SetHostModulePathForTest(QStringLiteral("/nonexistent/lumora-hosts.so"));
    auto tcp = std::make_unique<VX_TcpIpText>();
    tagTcpIpTextData d;
    d.m_port = 4000;
    tcp->SetData(d);
    const QString shown = RunStoppedBeforeMarking(AddSerialText(std::move(tcp)));
    EXPECT_TRUE(shown.contains("127.0.0.1:4000") && shown.contains("module cannot be loaded") &&
                shown.contains("/nonexistent/lumora-hosts.so"))
        << shown.toStdString();
}

/// Resident memory in kB.
long ResidentKb()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key)
        if (key == "VmRSS:") {
            long kb = 0;
            status >> kb;
            return kb;
        }
    return 0;
}

TEST_F(VariableTextRun, Soak)
{
    const int marks = qEnvironmentVariableIntValue("LUMORA_SOAK_MARKS");
    if (marks <= 0)
        GTEST_SKIP() << "set LUMORA_SOAK_MARKS (CTest label soak)";
    VX_Text* text = AddSerialText();
    tagSerialTextData serial;
    static_cast<const VX_SerialText&>(*text->GetVariableTextItems()[1]).GetData(serial);
    serial.m_maximumDigits = {9, 9, 9, 9, 9};
    serial.m_currentDigits = {0, 0, 0, 0, 1};
    VX_VariableTextList items = CopyVariableTextList(text->GetVariableTextItems());
    static_cast<VX_SerialText&>(*items[1]).SetData(serial);
    text->SetVariableTextItems(items);
    const std::size_t undos = doc->GetUndoManager().GetUndoCount();
    const std::size_t objects = doc->GetEntityList().size();
    const int early = std::min(1000, marks / 3);
    long rssEarly = 0;
    int checked = 0;
    for (int i = 1; i <= marks; ++i) {
        ExternalStart();
        if (i % 50 == 0 || i == marks) { // the board keeps the last 200 lists
            for (const BoardListRecord& list : board->Lists()) {
                ++checked;
                ASSERT_TRUE(Same(Marked(list), Outline(*text, QStringLiteral("SN%1").arg(checked, 5, 10,
                                                                                         QLatin1Char('0')))))
                    << "mark " << checked;
            }
            board->ClearRecords();
        }
        if (i == early)
            rssEarly = ResidentKb();
    }
    EXPECT_EQ(checked, marks) << "every mark a list, in order";
    EXPECT_EQ(text->GetTextContent(), QStringLiteral("SN%1").arg(marks + 1, 5, 10, QLatin1Char('0')));
    EXPECT_EQ(doc->GetUndoManager().GetUndoCount(), undos);
    EXPECT_EQ(doc->GetEntityList().size(), objects);
    const long rssEnd = ResidentKb();
    RecordProperty("rss_early_kb", static_cast<int>(rssEarly));
    RecordProperty("rss_end_kb", static_cast<int>(rssEnd));
    std::printf("resident memory: %ld kB at mark %d, %ld kB at mark %d\n", rssEarly, early, rssEnd, marks);
    if (marks >= 3000) {
        EXPECT_LE(rssEnd - rssEarly, 2048);
    }
}

} // namespace
