// Document files: atomic saves that leave the old file on failure, loads that report damage, the save
// question.
#include <TestApplication.h>

#include <Document.h>
#include <FrameworkIds.h>
#include <MessageBox.h>
#include <VX_Archive.h>

#include <LanguageText.h>

#include <QFile>

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

// A document of plain lines that can fail halfway on demand: "boom" throws while storing and "bad"
// while loading, in both cases after the lines before it have gone through.
class LinesDoc : public CDocument
{
public:
    void Serialize(VX_Archive& ar) override
    {
        if (ar.IsStoring()) {
            for (const std::string& l : lines) {
                if (l == "boom")
                    throw std::runtime_error("cannot store");
                ar.WriteString(l);
            }
        } else {
            // Loading replaces the old lines instead of adding to them.
            lines.clear();
            std::string_view l;
            while (ar.ReadString(l)) {
                if (l == "bad")
                    throw VX_FormatError("bad line");
                // The string_view does not own its characters, so each line is copied before the
                // next read.
                lines.emplace_back(l);
            }
        }
    }
    std::vector<std::string> lines;
};

class DocumentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureApplication();
        static const LanguageTextEntry texts[] = {{AFX_IDP_FAILED_TO_OPEN_DOC, "open failed"},
                                                  {AFX_IDP_FAILED_TO_SAVE_DOC, "save failed"},
                                                  {AFX_IDP_ASK_TO_SAVE, "save %1?"}};
        InitLanguageText(texts);
        // The answerer stands in for the user and reads answer at the time of each question, so a
        // test can change it between calls. It holds a pointer to the fixture, which is why
        // TearDown has to take it out again.
        SetMessageBoxAnswerer([this](const MessageBoxRequest& r) {
            asked.push_back(r.text);
            return answer;
        });
    }
    void TearDown() override { SetMessageBoxAnswerer({}); }
    QByteArray read(const QString& path)
    {
        QFile f(path);
        // The marker tells a file that cannot be opened from one that is empty.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    TestFolders folders;
    std::vector<QString> asked;
    int answer = IDOK;
};

} // namespace

TEST_F(DocumentTest, SaveAndLoadRoundTrip)
{
    LinesDoc doc;
    doc.lines = {"a", "b"};
    doc.SetModifiedFlag();
    const QString path = folders.Path("job.lrj");
    ASSERT_TRUE(doc.OnSaveDocument(path));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(read(path), "a\nb\n");
    LinesDoc loaded;
    ASSERT_TRUE(loaded.OnOpenDocument(path));
    EXPECT_EQ(loaded.lines, doc.lines);
    EXPECT_TRUE(asked.empty());
}

TEST_F(DocumentTest, FailedSavesSayWhyAndKeepTheOldFile)
{
    const QString path = folders.Path("job.lrj");
    LinesDoc doc;
    doc.lines = {"old"};
    ASSERT_TRUE(doc.OnSaveDocument(path));

    // "new" is written before "boom" throws. The old content can survive only if the save does not
    // write straight into the existing file.
    doc.lines = {"new", "boom"};
    doc.SetModifiedFlag();
    EXPECT_FALSE(doc.OnSaveDocument(path));
    EXPECT_FALSE(doc.OnSaveDocument(folders.Path("no/such/folder/job.lrj")));
    EXPECT_EQ(read(path), "old\n");
    // Neither failed save may clear the flag, or the changes could be dropped without a question.
    EXPECT_TRUE(doc.IsModified());
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_TRUE(asked[0].startsWith("save failed\n") && asked[0].contains("cannot store"));
    EXPECT_TRUE(asked[1].startsWith("save failed\n"));
}

TEST_F(DocumentTest, FailedLoadsSayWhy)
{
    const QString damaged = folders.Path("damaged.lrj");
    QFile f(damaged);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("a\nbad\n");
    f.close();
    LinesDoc doc;
    // The damage sits in the second line, so the load fails after "a" has already been read.
    EXPECT_FALSE(doc.OnOpenDocument(damaged));
    EXPECT_FALSE(doc.OnOpenDocument(folders.Path("missing.lrj")));
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_TRUE(asked[0].startsWith("open failed\n") && asked[0].contains("bad line"));
    EXPECT_TRUE(asked[1].startsWith("open failed\n") && asked[1].contains("missing.lrj"));
}

TEST_F(DocumentTest, SaveModifiedAnswers)
{
    struct Case
    {
        int answer;
        bool goOn;
        bool saved;
    };
    // Yes saves and goes on, No goes on without saving, Cancel does neither.
    const Case cases[] = {{IDYES, true, true}, {IDNO, true, false}, {IDCANCEL, false, false}};
    for (const Case& c : cases) {
        LinesDoc doc;
        doc.SetTitle("Mark1");
        doc.SetPathName(folders.Path("m.lrj"), false);
        // The path is the same in all cases, so a file saved by an earlier one must go first or
        // the existence check would prove nothing.
        QFile::remove(folders.Path("m.lrj"));
        doc.lines = {"x"};
        doc.SetModifiedFlag();
        answer = c.answer;
        asked.clear();
        EXPECT_EQ(doc.SaveModified(), c.goOn) << c.answer;
        EXPECT_EQ(QFile::exists(folders.Path("m.lrj")), c.saved) << c.answer;
        ASSERT_EQ(asked.size(), 1u);
        // The question names the file from the path, not the title "Mark1".
        EXPECT_EQ(asked[0], "save m.lrj?");
    }
    // A document without changes may go on at once, with no question asked.
    LinesDoc clean;
    asked.clear();
    EXPECT_TRUE(clean.SaveModified());
    EXPECT_TRUE(asked.empty());
}
