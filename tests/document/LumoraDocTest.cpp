// The job file: section order and guide-line lines, exact round trips in any section order, damaged files
// that open nothing, saved bytes equal to the stored text, failed saves that keep the old file.
#include <AppFixture.h>

#include <app/LumoraApp.h>
#include <document/LumoraDoc.h>
#include <frame/Globals.h>
#include <frame/MainFrame.h>
#include <resources/Resource.h>

#include <CommandLineInfo.h>
#include <DocTemplate.h>
#include <Sphere.h>
#include <VX_Archive.h>
#include <VX_Delay.h>
#include <VX_EntityIO.h>
#include <VX_Group.h>
#include <WriteFaults.h>

#include <QDir>
#include <QFile>

#include <algorithm>

namespace {

// Splits at line feeds and drops them. A final line feed adds no empty line, so "a\nb\n" gives two
// entries, while a last line without one is still kept. An empty text gives no lines.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t end = text.find('\n', pos);
        out.push_back(text.substr(pos, end - pos));
        // Without a further line feed the position moves to the end of the text, which stops the
        // loop; adding 1 to npos would wrap to 0 and start over.
        pos = end == std::string::npos ? text.size() : end + 1;
    }
    return out;
}

// Ends every line with a line feed, the last one too, so joining the result of Lines gives back
// the same text as long as that text ended in a line feed.
std::string Join(const std::vector<std::string>& lines)
{
    std::string out;
    for (const auto& l : lines)
        out += l + '\n';
    return out;
}

// An archive made without text is in storing mode, so the same Serialize call that loads a job
// writes one here. The result is the complete job text, which lets tests compare whole documents
// as strings.
std::string Store(CLumoraDoc& doc)
{
    VX_Archive ar;
    doc.Serialize(ar);
    return ar.Buffer();
}

// An archive made from a text puts Serialize in loading mode. Exceptions from damaged text pass
// through to the caller, and the tests of refused files rely on that.
void Load(CLumoraDoc& doc, const std::string& text)
{
    VX_Archive ar(text);
    doc.Serialize(ar);
}

// Puts a top-level object in both containers: the pool, which holds every object including group
// members, and the document order. It writes to them directly, so callers that need the modified
// flag set it themselves.
void AddObject(CLumoraDoc& doc, VX_Entity* e)
{
    doc.GetEntityPool().push_back(e);
    doc.GetEntityList().push_back(e);
}

// Sets only the plane coordinates of the two end points and hands the line over to the document,
// which owns it from then on.
void AddGuide(CLumoraDoc& doc, double x1, double y1, double x2, double y2)
{
    auto g = std::make_unique<GuideLine>();
    g->p1.x = x1;
    g->p1.y = y1;
    g->p2.x = x2;
    g->p2.y = y2;
    doc.GetGuideLines().push_back(std::move(g));
}

/// Index of the first line equal to text at or after from; -1 when none.
int Find(const std::vector<std::string>& lines, const std::string& text, int from = 0)
{
    for (int i = from; i < static_cast<int>(lines.size()); ++i)
        if (lines[static_cast<std::size_t>(i)] == text)
            return i;
    return -1;
}

/// The lines from "SECTION" to "ENDSEC" moved to the end of the file.
std::vector<std::string> DocInfoLast(std::vector<std::string> lines)
{
    // The first section in a stored job is DOCINFO, so the first "SECTION" line and the next
    // "ENDSEC" after it enclose exactly that block.
    const int s = Find(lines, "SECTION");
    const int e = Find(lines, "ENDSEC", s);
    // The block is copied before the erase, which moves the later lines and makes the old
    // iterators invalid. The + 1 takes the "ENDSEC" line along.
    std::vector<std::string> section(lines.begin() + s, lines.begin() + e + 1);
    lines.erase(lines.begin() + s, lines.begin() + e + 1);
    lines.insert(lines.end(), section.begin(), section.end());
    return lines;
}

// Cuts the same block as DocInfoLast but does not put it back, which gives a job without guide
// lines or serial number.
std::vector<std::string> WithoutDocInfo(std::vector<std::string> lines)
{
    const int s = Find(lines, "SECTION");
    const int e = Find(lines, "ENDSEC", s);
    lines.erase(lines.begin() + s, lines.begin() + e + 1);
    return lines;
}

// The caller gets a bare pointer and has to put it in a document or a group whose document deletes
// it. Negative delays are accepted and used by the tests.
VX_Delay* Delay(std::int64_t microseconds)
{
    DelayData d;
    d.m_delay = microseconds;
    return new VX_Delay(d);
}

/// The delays of the document order, as text.
std::string Delays(CLumoraDoc& doc)
{
    std::string out;
    for (const VX_Entity* e : doc.GetEntityList())
        if (auto* delay = dynamic_cast<const VX_Delay*>(e))
            out += std::to_string(delay->GetData().m_delay) + ";";
    return out;
}

} // namespace

// Seven lines is the least that can hold the version line, the PARAMETERS line and the five lines
// compared below. With no guide lines DOCINFO holds a single entry, "101:0", and the objects
// section follows straight after it.
TEST(JobFile, NewEmptyJobWritesTheSectionsInOrder)
{
    CLumoraDoc doc;
    const auto lines = Lines(Store(doc));
    ASSERT_GE(lines.size(), 7u);
    EXPECT_EQ(lines[0], "File Ver 3.0");
    EXPECT_EQ(lines[1], "PARAMETERS");
    const int s = Find(lines, "SECTION");
    // Later lines are reached by counting from this index, so a missing section has to end the
    // test here.
    ASSERT_GT(s, 1);
    const std::vector<std::string> docInfo(lines.begin() + s, lines.begin() + s + 5);
    EXPECT_EQ(docInfo, (std::vector<std::string>{"SECTION", "DOCINFO", "101:0", "ENDSEC", "ENTITIES"}));
}

// Code 102 opens a guide line and 103 closes it. In between, 201 and 211 are x and y of the first
// point, 202 and 212 those of the second, each with six decimals.
TEST(JobFile, GuideLineIsStoredAsSixCodeLines)
{
    CLumoraDoc doc;
    AddGuide(doc, 1.5, -2, 3, 4);
    doc.GetGuideLines().push_back(nullptr); // empty entries are skipped
    const auto lines = Lines(Store(doc));
    const int g = Find(lines, "102");
    ASSERT_GT(g, 0);
    // Seven lines are taken, one more than a guide line needs. "ENDSEC" right after "103" shows
    // that the null entry wrote nothing at all.
    const std::vector<std::string> guide(lines.begin() + g, lines.begin() + g + 7);
    EXPECT_EQ(guide, (std::vector<std::string>{"102", "201:1.500000", "211:-2.000000", "202:3.000000",
                                               "212:4.000000", "103", "ENDSEC"}));
}

// Objects must load whether the document information comes before them, after them or not at all.
// Without it the guide lines are gone and the serial falls back to 0, but both delays are still
// there.
TEST(JobFile, LoadsTheSameDocumentWhateverTheSectionOrder)
{
    CLumoraDoc original;
    // A serial other than the 0 of a new document, so a value that was not loaded shows up.
    original.SetEntitySerial(7);
    AddGuide(original, 1.5, -2, 3, 4);
    AddGuide(original, 0, 10, 100, 10);
    AddObject(original, Delay(1500));
    AddObject(original, Delay(-7));
    const auto lines = Lines(Store(original));

    struct Case
    {
        const char* name;
        std::vector<std::string> file;
        size_t guides;
        unsigned serial;
    };
    const Case cases[] = {
        {"as stored", lines, 2, 7},
        {"DOCINFO after ENTITIES", DocInfoLast(lines), 2, 7},
        {"no DOCINFO", WithoutDocInfo(lines), 0, 0},
    };
    for (const Case& c : cases) {
        CLumoraDoc loaded;
        ASSERT_NO_THROW(Load(loaded, Join(c.file))) << c.name;
        EXPECT_EQ(Delays(loaded), "1500;-7;") << c.name;
        EXPECT_EQ(loaded.GetEntityPool().size(), 2u) << c.name;
        EXPECT_EQ(loaded.GetGuideLines().size(), c.guides) << c.name;
        EXPECT_EQ(loaded.GetEntitySerial(), c.serial) << c.name;
        // Only the two cases that kept DOCINFO can be compared in full. Storing again must give
        // the original text even for the file with its sections swapped, so the writing order does
        // not depend on the reading order. The coordinates used fit into six decimals and lose
        // nothing on the way.
        if (c.guides == 2) {
            EXPECT_EQ(loaded.GetGuideLines()[0]->p1.x, 1.5);
            EXPECT_EQ(loaded.GetGuideLines()[0]->p1.y, -2.0);
            EXPECT_EQ(loaded.GetGuideLines()[1]->p2.x, 100.0);
            // The same document stores the same file again.
            EXPECT_EQ(Store(loaded), Join(lines)) << c.name;
        }
    }
}

// The outer group holds delay 1 and the inner group, which holds delay 2. After loading the pool
// must read delay, delay, inner group, outer group, so that each group comes after its own
// members. Only the outer group is in the document order, and it is the same object as the last
// one in the pool.
TEST(JobFile, NestedGroupsPutEveryMemberInThePoolBeforeItsGroup)
{
    CLumoraDoc original;
    auto* a = Delay(1);
    auto* b = Delay(2);
    auto* inner = new VX_Group;
    auto* outer = new VX_Group;
    inner->AddEntity(b);
    outer->AddEntity(a);
    outer->AddEntity(inner);
    // Members go into the pool alone. AddObject then adds the outer group to the pool and the
    // document order.
    for (VX_Entity* e :
         {static_cast<VX_Entity*>(a), static_cast<VX_Entity*>(b), static_cast<VX_Entity*>(inner)})
        original.GetEntityPool().push_back(e);
    AddObject(original, outer);

    CLumoraDoc loaded;
    Load(loaded, Store(original));
    const auto& pool = loaded.GetEntityPool();
    ASSERT_EQ(pool.size(), 4u);
    std::vector<int> types;
    for (const VX_Entity* e : pool)
        types.push_back(e->GetType());
    EXPECT_EQ(types,
              (std::vector<int>{EntityType::Delay, EntityType::Delay, EntityType::Group, EntityType::Group}));
    EXPECT_EQ(pool.back(), loaded.GetEntityList().front());
    // Both documents delete every object once when they go (the sanitizers check it).
}

// The preview list holds copies, so its entry is a different object from the selected group. A
// second rebuild replaces the first set of copies instead of adding to it, which the unchanged
// size of 1 shows.
TEST(JobFile, PreviewCopiesOfTheSelectionAreOwnedByTheList)
{
    CLumoraDoc doc;
    auto* group = new VX_Group;
    auto* member = Delay(3);
    group->AddEntity(member);
    doc.GetEntityPool().push_back(member);
    AddObject(doc, group);
    doc.GetSelectionList().push_back(group);
    doc.Rebuild3DPreview();
    ASSERT_EQ(doc.Get3DPreviewList().size(), 1u);
    EXPECT_NE(doc.Get3DPreviewList().front(), group);
    doc.Rebuild3DPreview();
    EXPECT_EQ(doc.Get3DPreviewList().size(), 1u);
    doc.Clear3DPreview();
    EXPECT_TRUE(doc.Get3DPreviewList().empty());
}

// Two documents get an equal delay, but only one gets a sphere in its work piece. Equal stored
// texts then show that the work piece adds nothing to the file.
TEST(JobFile, TheWorkPieceLivesWithTheDocumentAndStaysOutOfTheJobFile)
{
    CLumoraDoc plain;
    CLumoraDoc doc;
    EXPECT_TRUE(doc.GetPart().IsEmpty());
    doc.GetPart().AddEntity(std::make_unique<CSphere>(CPoint3D(1, 2, 3), 4));
    AddObject(plain, Delay(2));
    AddObject(doc, Delay(2));
    EXPECT_EQ(Store(doc), Store(plain));
    // The sphere goes with the document (the sanitizers check it).
}

using JobFileApp = AppFixture;

// One job takes three ways: saved through the menu, opened through the menu and opened from the
// command line. Its text is taken once after saving and compared after each opening, so any
// difference in loading appears as a difference in text.
TEST_F(JobFileApp, SaveOpenAndCommandLineGiveTheSameDocument)
{
    ASSERT_TRUE(Start());
    CLumoraDoc* doc = GetActiveDoc();
    ASSERT_NE(doc, nullptr);
    AddGuide(*doc, 1.5, -2, 3, 4);
    AddObject(*doc, Delay(42));
    // The guide line and the delay were added directly to the document's containers, so the flag
    // is set by hand. The check after the save can then show that saving clears it.
    doc->SetModifiedFlag();
    const QString path = folders.Path("job.lrj");
    // The fixture answers the next file dialog with this list. The name is given without an
    // extension, while the file is expected under "job.lrj".
    chosenFiles = {folders.Path("job")}; // the extension is added
    ASSERT_TRUE(Main()->RouteCommand(ID_FILE_SAVE));
    ASSERT_TRUE(QFile::exists(path));
    // Added by the dialog itself, so that it asks about replacing "job.lrj", not "job".
    ASSERT_EQ(fileRequests.size(), 1u);
    EXPECT_EQ(fileRequests[0].defaultSuffix, QString("lrj"));
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(doc->GetTitle(), "job.lrj");
    const std::string stored = Store(*doc);

    ASSERT_TRUE(Main()->RouteCommand(ID_FILE_CLOSE));
    Pump();
    ASSERT_EQ(GetActiveDoc(), nullptr);

    chosenFiles = {path};
    ASSERT_TRUE(Main()->RouteCommand(ID_FILE_OPEN));
    Pump();
    CLumoraDoc* opened = GetActiveDoc();
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(Store(*opened), stored);
    EXPECT_EQ(opened->GetTitle(), "job.lrj");
    // The menu items are brought up to date first, because the enabled state of the recent-file
    // entry is read from the menu itself.
    Main()->UpdateCommandUI();
    EXPECT_TRUE(Main()->GetMenu().FindCommand(ID_FILE_MRU_FILE1)->isEnabled());

    ASSERT_TRUE(Main()->RouteCommand(ID_FILE_CLOSE));
    Pump();
    CCommandLineInfo cmd;
    // The first argument is the program name, so the path has to come second.
    cmd.ParseCommandLine({"lumora", path});
    ASSERT_TRUE(theApp.ProcessShellCommand(cmd));
    Pump();
    ASSERT_NE(GetActiveDoc(), nullptr);
    EXPECT_EQ(Store(*GetActiveDoc()), stored);
    // The previous document was closed before this opening, so exactly one must be left. The empty
    // list of message boxes covers the whole run, including both closings.
    EXPECT_EQ(theApp.GetDocTemplates().front()->GetDocumentCount(), 1u);
    EXPECT_TRUE(boxes.empty());
}

// Each case damages one good job at a different place. Every one must give a single message that
// names the file, return no document and leave the number of open documents unchanged.
TEST_F(JobFileApp, DamagedFilesGiveAMessageAndOpenNothing)
{
    ASSERT_TRUE(Start());
    CLumoraDoc* doc = GetActiveDoc();
    AddGuide(*doc, 1, 2, 3, 4);
    AddObject(*doc, Delay(42));
    const auto good = Lines(Store(*doc));
    const int entities = Find(good, "ENTITIES");
    const int docinfo = Find(good, "DOCINFO");
    // Three lines after the PARAMETERS line, a line within the pen table. It is used both as a
    // place to cut and as the line to garble.
    const int pen = Find(good, "PARAMETERS") + 3;
    ASSERT_GT(entities, 0);

    // Keeps the first n lines. A cut at docinfo + 2 therefore ends after the first entry of
    // DOCINFO, before the guide line, and a cut at entities loses the ENTITIES line itself with
    // everything behind it.
    auto cut = [&](int n) { return Join(std::vector<std::string>(good.begin(), good.begin() + n)); };
    // Changes one line in a copy and leaves the rest valid. At entities + 2 that is the first line
    // of the first object, since ENTITIES and its VERSION line come before it.
    auto replaced = [&](int at, const std::string& text) {
        auto copy = good;
        copy[static_cast<std::size_t>(at)] = text;
        return Join(copy);
    };
    struct Case
    {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"empty", ""},
        {"version line only", cut(1)},
        {"cut in the pen table", cut(pen)},
        {"cut in DOCINFO", cut(docinfo + 2)},
        {"cut before the objects", cut(entities)},
        {"cut in the objects", cut(static_cast<int>(good.size()) - 2)},
        {"object section garbled", replaced(entities + 2, "OBJ x")},
        {"pen table garbled", replaced(pen, "PEN -1")},
    };
    const std::size_t openBefore = theApp.GetDocTemplates().front()->GetDocumentCount();
    for (const Case& c : cases) {
        const QString path = folders.Path("damaged.lrj");
        QFile f(path);
        // Every case uses the same path, so the old content must go first; otherwise a short case
        // would keep the tail of a longer one.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.text.data(), static_cast<qint64>(c.text.size()));
        f.close();
        // Cleared for each case so that the count of one below belongs to this file alone.
        boxes.clear();
        EXPECT_EQ(theApp.OpenDocumentFile(path), nullptr) << c.name;
        Pump();
        ASSERT_EQ(boxes.size(), 1u) << c.name;
        EXPECT_TRUE(boxes[0].text.startsWith(QString("打开文档失败。"))) << c.name;
        EXPECT_TRUE(boxes[0].text.contains("damaged.lrj")) << c.name;
        EXPECT_EQ(theApp.GetDocTemplates().front()->GetDocumentCount(), openBefore) << c.name;
    }
}

// The expected section is built from one archive per object, joined in list order, and compared
// with the end of the stored text. The file on disk must then hold the same bytes, which shows
// that saving in several rounds neither reorders nor drops objects.
TEST(JobFile, SavedBytesAreTheStoredTextInListOrderAcrossRounds)
{
    // Enough objects for several rounds of the parallel writer, and a guide line before them.
    CLumoraDoc doc;
    AddGuide(doc, 1.5, -2, 3, 4);
    std::string objects;
    for (int i = 0; i < 40000; ++i) {
        // Every delay is different, running -3, 4, 11 and so on up to 279990, so two swapped
        // objects would change the text.
        VX_Delay* d = Delay(i * 7 - 3);
        AddObject(doc, d);
        VX_Archive one;
        WriteEntityBlock(one, *d);
        objects += one.Buffer();
    }
    const std::string stored = Store(doc);
    const std::string section = "ENTITIES\nVERSION 1\n" + objects + "ENDENTITIES\n";
    // Must hold before the subtraction in the next check, because an unsigned difference would
    // wrap around if the stored text were shorter.
    ASSERT_GE(stored.size(), section.size());
    EXPECT_EQ(stored.substr(stored.size() - section.size()), section);

    TestFolders folders;
    const QString path = folders.Path("rounds.lrj");
    ASSERT_TRUE(doc.OnSaveDocument(path));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray saved = f.readAll();
    // Compared inside EXPECT_TRUE so that a mismatch does not print both long texts.
    EXPECT_TRUE(saved.toStdString() == stored);
}

// A first save succeeds and gives the bytes that must survive. Then each kind of write fault hits
// a second save, which has to return false, show the reason, keep the modified flag and leave the
// old bytes in place.
TEST_F(JobFileApp, AFailedSaveKeepsTheOldFileSaysWhyAndLeavesTheJobModified)
{
    ASSERT_TRUE(Start());
    CLumoraDoc* doc = GetActiveDoc();
    AddObject(*doc, Delay(1));
    const QString path = folders.Path("job.lrj");
    ASSERT_TRUE(doc->OnSaveDocument(path));
    const auto read = [&] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray old = read();
    // The job now differs from the file on disk, so a save that got through in spite of the fault
    // would change the bytes read back.
    AddObject(*doc, Delay(2));
    for (const WriteFaultCase& fault : kWriteFaults) {
        SCOPED_TRACE(fault.name);
        doc->SetModifiedFlag();
        boxes.clear();
        {
            // The inner block ends the fault before the file and the folder are examined, so the
            // checks themselves run without it.
            const ScopedWriteFault failing(fault);
            EXPECT_FALSE(doc->DoSave(path));
        }
        Pump();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_TRUE(boxes[0].text.startsWith(QString("保存文档失败。"))) << boxes[0].text.toStdString();
        EXPECT_TRUE(boxes[0].text.contains(fault.says)) << boxes[0].text.toStdString();
        EXPECT_TRUE(doc->IsModified());
        EXPECT_EQ(read(), old);
        // The pattern also matches names that continue after "job.lrj", so a partly written file
        // left beside the job would raise the count above 1.
        EXPECT_EQ(QDir(folders.Path()).entryList({"job.lrj*"}, QDir::Files).size(), 1);
    }
}

// The first group of cases is refused for the kind of text, the guide cases for a single value.
// CRLF line ends are the one variant that opens, and storing that job again gives the plain line
// feeds of the original.
TEST(JobFile, TextThatIsNoJobFileAndGuideLinesThatAreNotFiniteAreRefusedWithTheReason)
{
    CLumoraDoc original;
    AddGuide(original, 1, 2, 3, 4);
    AddObject(original, Delay(5));
    const std::string good = Store(original);
    // Replaces the first match in a copy of the good text. The searched text has to be present,
    // since replace throws for a position of npos.
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    // The two bytes are the little-endian UTF-16 byte order mark. Each character is then followed
    // by a zero byte, which is how ASCII text looks in that encoding.
    std::string utf16 = "\xFF\xFE";
    for (char c : good.substr(0, 40))
        utf16 += std::string(1, c) + '\0';
    std::string crOnly = good;
    std::replace(crOnly.begin(), crOnly.end(), '\n', '\r');
    std::string crlf;
    for (char c : good)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    struct Case
    {
        const char* name;
        std::string text;
        const char* says; ///< nullptr: opens
    };
    // The binary case starts with a valid version line, so that line alone does not make a job
    // file. Its string is built with a length of 5 because it contains a zero byte that would
    // otherwise end it. The last guide case writes a 1 with 309 zeros, more than the largest
    // double of about 1.8e308.
    const Case cases[] = {
        {"UTF-16", utf16, "not a job file: it is UTF-16 text"},
        {"binary", "File Ver 3.0\n\x7F" + std::string("ELF\0\1", 5) + "\nENTITIES\n",
         "not a job file: it holds binary data"},
        {"CR line ends only", crOnly, "not a job file: its lines end in CR only"},
        {"CRLF line ends", crlf, nullptr},
        {"guide at nan", replaced("201:1.000000", "201:nan"),
         "a guide line coordinate is not a finite number"},
        {"guide at inf", replaced("212:4.000000", "212:-inf"),
         "a guide line coordinate is not a finite number"},
        {"guide beyond a double", replaced("202:3.000000", "202:1" + std::string(309, '0')),
         "a guide line coordinate is not a finite number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CLumoraDoc loaded;
        if (!c.says) {
            ASSERT_NO_THROW(Load(loaded, c.text));
            EXPECT_EQ(Store(loaded), good);
            continue;
        }
        try {
            Load(loaded, c.text);
            // Reached only when the load returns normally. An exception of another type is not
            // caught here and fails the test as well, so the refusal has to be a VX_FormatError.
            ADD_FAILURE() << "opened";
        } catch (const VX_FormatError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
}
