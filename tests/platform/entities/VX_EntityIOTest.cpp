// The object section stores every core kind bit-exact and refuses damaged input cleanly,
// leaving the list as it was; a large section is read window by window.
#include "GeometrySamples.h"

#include "VX_Archive.h"
#include "VX_Dot.h"
#include "VX_EntityIO.h"
#include "VX_Group.h"
#include "VX_Line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// Writes the list as section text. Most tests compare these texts, since equal text means that
// every stored field is equal. The writer puts the "ENTITIES" line in itself, while a reader
// expects its caller to have consumed that line already.
std::string Store(VX_EntityList& list)
{
    VX_Archive ar;
    SerializeEntityList(ar, list);
    return ar.Buffer();
}

// Loads a stored section; the caller owns what the list receives.
void Load(const std::string& text, VX_EntityList& list)
{
    VX_Archive ar(text);
    std::string_view first;
    ASSERT_TRUE(ar.ReadString(first));
    ASSERT_EQ(first, "ENTITIES");
    SerializeEntityList(ar, list);
}

// Only for lists whose objects were made with new or by the reader. Lists that borrow from samples
// or from the stack must not come here.
void Free(VX_EntityList& list)
{
    for (VX_Entity* e : list)
        delete e;
    list.clear();
}

// The samples, dressed with every base field.
std::vector<GeometrySample> DressedSamples()
{
    std::vector<GeometrySample> s = MakeGeometrySamples();
    int k = 0;
    for (GeometrySample& g : s) {
        VX_Entity& e = *g.entity;
        e.InitId();
        // Leading and trailing spaces must survive: the name is free text at the end of its line.
        e.SetEntityName(QString::fromUtf8("  名字 %1\\n ").arg(k));
        // The layer stays within 0 to 255, and the colour differs from sample to sample.
        e.SetLayer(k % 256, qRgb(k, 2 * k, 255 - k));
        e.SetAlignType(k % 3);
        // Steps such as 0.1 * k and -1/3 have no exact binary form, so they survive only if enough
        // digits are written. Sample 1 gets 2 by 2 copies, which is the "ARRAY 2 2" that the
        // damage test looks for.
        e.SetArrayInfo(1 + k % 3, 2, 0.1 * k, -1.0 / 3.0);
        e.SetMarkMode(k % 2);
        e.Rotate(VX_Point(0.1, 0.2), 0.1 + k, 0);
        // Odd samples get a fill and even ones none, so both forms are stored. The slot is k % 3:
        // sample 1 uses slot 1, sample 3 slot 0 and sample 5 slot 2.
        if (k % 2) {
            FillData fd;
            fd.m_fillMode = 2;
            fd.m_angle = 1.0 / 7.0;
            fd.m_pen = 3;
            e.SetFillProperty(k % 3, fd);
            // The line is put in directly instead of being hatched, so the test chooses its
            // values. 1e-300 and -5e300 lie near the two ends of the double range.
            e.GetFillPathList(k % 3)->push_back(VX_Polyline({{0.1, 0.2, 0.3}, {1e-300, -5e300, 0}}));
        }
        // Comes after the rotation and the array settings, so that the box is worked out from the
        // final shape.
        e.CalculateBorder();
        ++k;
    }
    return s;
}

} // namespace

// Checks the round trip twice. Storing the loaded list again must give the same text, and the
// getters are then compared one by one, because a field that was never written would be missing
// from both texts without a difference.
TEST(VX_EntityIO, EveryKindRoundTripsBitExact)
{
    std::vector<GeometrySample> samples = DressedSamples();
    VX_EntityList list;
    // The list only borrows the objects; the samples keep owning them.
    for (GeometrySample& g : samples)
        list.push_back(g.entity.get());
    const std::string first = Store(list);

    VX_EntityList loaded;
    Load(first, loaded);
    // Must stop the test on a mismatch, since the loop below advances one iterator per sample
    // without testing for the end.
    ASSERT_EQ(loaded.size(), samples.size());
    EXPECT_EQ(Store(loaded), first);

    auto it = loaded.begin();
    for (GeometrySample& g : samples) {
        SCOPED_TRACE(g.name);
        const VX_Entity& a = *g.entity;
        const VX_Entity& b = **it++;
        EXPECT_EQ(b.GetType(), a.GetType());
        EXPECT_EQ(b.GetId(), a.GetId());
        EXPECT_EQ(b.GetEntityName(), a.GetEntityName());
        EXPECT_EQ(b.GetLayerID(), a.GetLayerID());
        EXPECT_EQ(b.GetColor(), a.GetColor());
        EXPECT_EQ(b.GetRotateBasePt(), a.GetRotateBasePt());
        EXPECT_EQ(b.GetMarkMode(), a.GetMarkMode());
        EXPECT_EQ(b.GetAlignType(), a.GetAlignType());
        VX_PolylineList pa, pb;
        a.GetEntityPath(pa);
        b.GetEntityPath(pb);
        // Stops here when the counts differ, because the loop indexes both lists with the same i.
        ASSERT_EQ(pa.size(), pb.size());
        for (std::size_t i = 0; i < pa.size(); ++i)
            EXPECT_EQ(pa[i].Points(), pb[i].Points());
        for (int f = 0; f < VX_FillCount; ++f) {
            FillData fa, fb;
            // Compares whether the slot has a fill as well as its settings. For an empty slot both
            // records must still come out equal.
            EXPECT_EQ(a.GetFillProperty(f, fa), b.GetFillProperty(f, fb));
            EXPECT_EQ(fa, fb);
        }
        VX_Rect ba, bb;
        a.GetBox(ba);
        b.GetBox(bb);
        EXPECT_EQ(ba.xmin, bb.xmin);
        EXPECT_EQ(ba.ymax, bb.ymax);
    }
    Free(loaded);
}

TEST(VX_EntityIO, CopyFromRestoresEveryKindInPlace)
{
    std::vector<GeometrySample> samples = DressedSamples();
    for (GeometrySample& g : samples) {
        SCOPED_TRACE(g.name);
        VX_Entity& live = *g.entity;
        // The list points at the live object itself, so both calls of Store describe the same
        // object before and after.
        VX_EntityList one{&live};
        const std::string before = Store(one);
        const std::unique_ptr<VX_Entity> saved = live.Clone();
        // The changes touch the geometry and the array settings, and the factor -3 also mirrors.
        // CopyFrom has to undo them all for the texts to match.
        live.Scale(VX_Point(1, 1), 2, -3, 1);
        live.Lean(0, VX_Point(), 0.25, 0);
        live.SetArrayInfo(2, 3, 1, 1);
        live.CopyFrom(*saved);
        EXPECT_EQ(Store(one), before);
    }
}

// Large sections are written and read by several threads: the text and the objects must be
// exactly those of one thread, and damage must still be reported at its own line.
TEST(VX_EntityIO, LargeSectionsReadAndWriteAsOneThreadWould)
{
    constexpr int kObjects = 9000;
    std::vector<std::unique_ptr<VX_Entity>> objects;
    VX_EntityList list;
    // The expected text is put together by hand: the head, each block written in turn into one
    // archive, then the end line. It gives a reference that does not depend on how Store divides
    // the work.
    std::string expected = "ENTITIES\nVERSION 1\n";
    {
        VX_Archive blocks;
        for (int i = 0; i < kObjects; ++i) {
            // Nine of the 9000 objects are lines (7, 1007, up to 8007) among dots, so the blocks
            // differ in kind and length.
            if (i % 1000 == 7) {
                objects.push_back(std::make_unique<VX_Line>(VX_Point(i, 0.1), VX_Point(0.3, -i / 7.0)));
            } else {
                objects.push_back(std::make_unique<VX_Dot>(DotData{{i * 0.1, -1.0 / (i + 1), 0.0}}));
            }
            objects.back()->SetEntityName(QString::number(i));
            list.push_back(objects.back().get());
            WriteEntityBlock(blocks, *objects.back());
        }
        expected += blocks.Buffer() + "ENDENTITIES\n";
    }
    const std::string text = Store(list);
    ASSERT_EQ(text, expected);

    VX_EntityList loaded;
    VX_Archive in(text + "PARAMETERS\n");
    std::string_view head;
    ASSERT_TRUE(in.ReadString(head));
    SerializeEntityList(in, loaded);
    EXPECT_EQ(in.ReadRequired(), "PARAMETERS"); // the reader stops right after its section
    ASSERT_EQ(loaded.size(), static_cast<std::size_t>(kObjects));
    int i = 0;
    // The names were numbered in list order, so this also shows that the objects come back in
    // their original order.
    for (const VX_Entity* e : loaded)
        EXPECT_EQ(e->GetEntityName(), QString::number(i++));
    EXPECT_EQ(Store(loaded), text);
    Free(loaded);

    // Damage deep inside: the error names the damaged line, and nothing is added.
    const std::size_t at = text.find("NAME 6543\n");
    ASSERT_NE(at, std::string::npos);
    // Counts the line ends before the name, which is the zero-based index of the NAME line. Its
    // number counted from one is therefore this value plus one.
    const std::size_t lineOfObj = static_cast<std::size_t>(std::count(text.begin(), text.begin() + at, '\n'));
    std::string damaged = text;
    // Searching backwards from the name finds the start of the same object's block.
    const std::size_t objLine = damaged.rfind("OBJ ", at);
    // The x goes in front of the kind number, so the kind no longer reads as a number.
    damaged.replace(objLine, 4, "OBJ x");
    VX_Archive ar(damaged);
    std::string_view first;
    ASSERT_TRUE(ar.ReadString(first));
    VX_EntityList none;
    try {
        SerializeEntityList(ar, none);
        FAIL() << "damage was not noticed";
    } catch (const VX_FormatError& err) {
        const std::string what = err.what();
        EXPECT_NE(what.find("(line "), std::string::npos) << what;
        // The "OBJ" line stands a few lines above the name.
        std::size_t line = 0;
        // Takes the digits between "(line " and the closing bracket; 6 is the length of "(line ".
        ASSERT_TRUE(VX_Archive::ParseInt(
            what.substr(what.find("(line ") + 6, what.find(')') - what.find("(line ") - 6), line));
        // The reported number may lie from ten lines above the count up to the NAME line itself. A
        // number counted from the start of one thread's share of the text would fall far outside
        // that range.
        EXPECT_LE(line, lineOfObj + 1);
        EXPECT_GE(line, lineOfObj - 10);
    }
    EXPECT_TRUE(none.empty());
}

TEST(VX_EntityIO, SectionEndsOnItsOwnLineAndSkipsUnknownFields)
{
    VX_Line line(VX_Point(1, 2), VX_Point(3, 4));
    VX_EntityList list{&line};
    std::string text = Store(list);
    // "ENDENTITIES" and its line end make 12 characters.
    ASSERT_EQ(text.substr(text.size() - 12), "ENDENTITIES\n");
    // A later version's extra field and nested block are skipped.
    std::size_t end = text.find("\nEND\n");
    // Inserted just before the END line of the stored object. Block 99 holds block 98, so the
    // reader must pair each END with its own OBJ: the two inserted ones close 98 and 99, and the
    // original one still closes the line.
    text.insert(end + 1, "FUTURE 1 2 3\nOBJ 99\nNAME x\nOBJ 98\nEND\nEND\n");
    text += "PARAMETERS\n";
    VX_Archive ar(text);
    std::string_view l;
    ar.ReadString(l);
    VX_EntityList loaded;
    SerializeEntityList(ar, loaded);
    ASSERT_EQ(loaded.size(), 1u);
    // The cast holds because the list has exactly one object and it was stored as a line.
    EXPECT_EQ(static_cast<VX_Line*>(loaded.front())->GetPoints()[1], VX_Point(3, 4));
    // The skipped blocks must not make the reader stop early or run into the next section.
    EXPECT_EQ(ar.ReadRequired(), "PARAMETERS");
    Free(loaded);
}

TEST(VX_EntityIO, DamagedInputIsRefusedAndNothingIsAdded)
{
    std::vector<GeometrySample> samples = DressedSamples();
    VX_EntityList list;
    for (GeometrySample& g : samples)
        list.push_back(g.entity.get());
    const std::string good = Store(list);

    std::vector<std::string> damaged;
    // Every truncation at a line end.
    for (std::size_t pos = good.find('\n'); pos + 1 < good.size(); pos = good.find('\n', pos + 1))
        damaged.push_back(good.substr(0, pos + 1));
    // Changes the first match in a copy of the good text. If the pattern is not there, the
    // expectation fails and names it, so a changed file form cannot quietly turn a case into
    // undamaged input.
    auto replaced = [&good](const std::string& from, const std::string& to) {
        std::string s = good;
        std::size_t at = s.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? s : s.replace(at, from.size(), to);
    };
    damaged.push_back(replaced("VERSION 1", "VERSION 2"));
    damaged.push_back(replaced("VERSION 1", "VERSION x"));
    damaged.push_back(replaced("PL 4 ", "PL 5 "));                    // a count larger than its values
    damaged.push_back(replaced("PL 4 ", "PL 3 "));                    // and smaller
    // Twenty digits, more than a 64-bit integer can hold.
    damaged.push_back(replaced("PL 4 ", "PL 99999999999999999999 ")); // huge
    damaged.push_back(replaced("PL 4 ", "PL -1 "));
    damaged.push_back(replaced("ROTBASE ", "ROTBASE zero ")); // not a number
    // Words that common number parsers accept, or that overflow a double as 1e999 does, must be
    // refused as well as plain text.
    damaged.push_back(replaced("ROTBASE ", "ROTBASE nan "));
    damaged.push_back(replaced("ROTBASE ", "ROTBASE -inf "));
    damaged.push_back(replaced("ROTBASE ", "ROTBASE 1e999 "));
    damaged.push_back(replaced("OBJ 2", "OBJ 77")); // unknown kind
    damaged.push_back(replaced("OBJ 2", "OBJ"));
    // One above the highest layer number.
    damaged.push_back(replaced("LAYER 1", "LAYER 256"));
    damaged.push_back(replaced("ARRAY 2 2", "ARRAY 0 2"));
    // Each count fits an int, but their product, 10,000,000,000, does not fit 32 bits.
    damaged.push_back(replaced("ARRAY 2 2", "ARRAY 100000 100000"));
    damaged.push_back(replaced("REGULAR 0 5", "VERTICES 1 0 0 0"));
    damaged.push_back(replaced("NODES 0 3", "NODES 0 4"));
    damaged.push_back(replaced("REGULAR 0 5", "REGULAR 0 2"));
    damaged.push_back(replaced("ELLIPSE 0 12", "ELLIPSE 0 -12"));
    damaged.push_back(replaced("ENDENTITIES\n", ""));
    damaged.push_back(std::string("ENTITIES\nVERSION 1\n") + std::string(100, 'O') + "\n");
    // Nesting without end must not exhaust the stack.
    std::string deep = "ENTITIES\nVERSION 1\n";
    for (int i = 0; i < 100000; ++i)
        deep += "OBJ 99\n";
    damaged.push_back(deep);

    for (const std::string& text : damaged) {
        // Stands for what the list held before. It lives on the stack, so a failed read must
        // neither drop it from the list nor delete it.
        VX_Dot keep;
        VX_EntityList target{&keep};
        VX_Archive ar(text);
        std::string_view l;
        ar.ReadString(l);
        EXPECT_THROW(SerializeEntityList(ar, target), VX_FormatError)
            << text.substr(text.size() > 80 ? text.size() - 80 : 0);
        ASSERT_EQ(target.size(), 1u);
        EXPECT_EQ(target.front(), &keep);
    }
}

TEST(VX_EntityIO, DamageAfterAGroupFreesTheGroupsMembers)
{
    // Run under the leak checker: the group read before the damage must take its members along.
    VX_Group group;
    group.AddEntity(new VX_Dot(DotData{{1, 2, 0}}));
    VX_Line line(VX_Point(0, 0), VX_Point(1, 1));
    VX_EntityList list{&group, &line};
    std::string text = Store(list);
    // The text is already stored, so the dot made with new can be released here.
    group.FreeItems();
    // The last "PL 2 " belongs to the line, which is stored after the group. The group has thus
    // been read completely when the wrong count is met.
    std::size_t at = text.rfind("PL 2 ");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 5, "PL 9 ");
    VX_EntityList target;
    VX_Archive ar(text);
    std::string_view l;
    ar.ReadString(l);
    EXPECT_THROW(SerializeEntityList(ar, target), VX_FormatError);
    EXPECT_TRUE(target.empty());
}

TEST(VX_EntityIO, AReaderOfALargeSectionGivesTheTextBackWindowByWindow)
{
    // About 20 MB: three windows of the parallel reader.
    VX_EntityList list;
    for (int i = 0; i < 5000; ++i) {
        std::vector<VX_Point> points;
        // Quotients and square roots need many digits, which makes the text large with few
        // objects.
        for (int k = 0; k < 100; ++k)
            points.emplace_back(i + k / 70.0, std::sqrt(k + i * 1e-3), 0.0);
        list.push_back(new VX_Line(std::move(points)));
    }
    const std::string text = Store(list);
    // Guards the test itself: with a shorter text the section might fit into fewer windows and the
    // checks below would show little.
    ASSERT_GT(text.size(), std::size_t{17} << 20);

    struct Range
    {
        std::size_t begin, end;
    };
    // Reads one section and notes each range the archive releases. It returns nothing because
    // ASSERT_TRUE leaves the function with a plain return.
    const auto load = [&](const std::string& section, std::vector<Range>& released, VX_EntityList& into) {
        VX_Archive ar(std::string_view(section), 0);
        ar.SetReleaseHook([&](std::size_t b, std::size_t e) { released.push_back({b, e}); });
        std::string_view first;
        ASSERT_TRUE(ar.ReadString(first));
        SerializeEntityList(ar, into);
    };
    std::vector<Range> released;
    VX_EntityList loaded;
    load(text, released, loaded);
    EXPECT_EQ(Store(loaded), text);
    // At least two ranges are needed for the loop below to compare neighbours.
    ASSERT_GE(released.size(), 2u);
    // Each range starts where the one before it ended, so no text is released twice and none is
    // left out between windows.
    for (std::size_t i = 1; i < released.size(); ++i)
        EXPECT_EQ(released[i].begin, released[i - 1].end);
    EXPECT_LE(released.back().end, text.size());
    Free(loaded);

    // Damage in the last window: what was read before it goes, and the line is named.
    std::string damaged = text;
    damaged.replace(damaged.rfind("OBJ "), 4, "OBJ x");
    // The vector still holds the ranges of the good read.
    released.clear();
    VX_EntityList none;
    try {
        load(damaged, released, none);
        // ADD_FAILURE lets the test go on, where FAIL would return at once and skip the Free at
        // the end.
        ADD_FAILURE() << "damage was not noticed";
    } catch (const VX_FormatError& err) {
        EXPECT_NE(std::string(err.what()).find("(line "), std::string::npos) << err.what();
    }
    EXPECT_TRUE(none.empty());
    Free(list);
}
