// Shape records to objects, and files to one object: units, size limits, placing, circles to points.
#include "ImportTestSupport.h"

#include "VX_ArcText.h"
#include "VX_Bezier.h"
#include "VX_Dib.h"
#include "VX_Dot.h"
#include "VX_Ellipse.h"
#include "VX_Group.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

using namespace Import;
using namespace ImportTest;

namespace {

// The destructor frees the group's items, so a test that a failed ASSERT leaves early still
// releases the entities that ImportShapeList put into the group.
struct Owned
{
    VX_Group group;
    ~Owned() { group.FreeItems(); }
};

// Makes a shape with one segment of straight pieces. Tests that need several segments in one shape
// build extra shapes with it and take over their m_segments[0].
ImShape Curve(std::vector<VX_Point> pts, bool closed = false, int pen = 0)
{
    ImSegment s;
    for (const VX_Point& p : pts)
        s.m_nodes.push_back(StraightNode(p));
    s.m_closed = closed;
    return CurveShape(std::move(s), pen);
}

// Writes by explicit size, so bytes after a NUL are kept. The QFile is closed as it goes out of
// scope, so the content is on disk before the caller passes the path to an import.
QString WriteFile(const QTemporaryDir& dir, const QString& name, const std::string& bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
    return path;
}

VX_Rect BoxOf(const VX_Entity& e)
{
    VX_Rect b;
    e.GetBox(b);
    return b;
}

} // namespace

TEST(ImportShapeList, CurvesDropNearNodesAndShortSegments)
{
    ImShape c = Curve({{0, 0}, {0, 0.000001}, {10, 0}});
    // The two nodes are 0.000001 apart, so one of them is dropped; a segment of one node draws
    // nothing and goes too. That is why the entity ends up with two segments from three.
    c.m_segments.push_back(Curve({{5, 5}, {5, 5.000001}}).m_segments[0]); // collapses to one node
    // Closed, with its last node repeating the first. The repeat is dropped and the closed flag
    // draws the last side, which leaves (0,0), (10,0) and (10,10).
    c.m_segments.push_back(Curve({{0, 0}, {10, 0}, {10, 10}, {0, 0}}, true).m_segments[0]);
    ImShape two = Curve({{0, 0}, {1, 0}, {2, 0}});
    two.m_twoNode = true;
    Owned o;
    // The third record has a single node and makes no object, so three records give two entities.
    ImportShapeList({c, two, Curve({{1, 1}})}, o.group);
    ASSERT_EQ(o.group.Count(), 2);
    const auto* bez = dynamic_cast<const VX_Bezier*>(o.group.GetEntityList().front());
    ASSERT_NE(bez, nullptr);
    ASSERT_EQ(bez->GetSize(), 2);
    EXPECT_EQ(bez->GetAt(0)->GetSize(), 2);
    EXPECT_EQ(bez->GetAt(1)->GetSize(), 3);
    EXPECT_TRUE(bez->GetAt(1)->IsClosed());
    const auto* twoNode = dynamic_cast<const VX_Bezier*>(o.group.GetEntityList().back());
    EXPECT_EQ(twoNode->GetAt(0)->GetSize(), 2);
}

TEST(ImportShapeList, ALargeListMadeOnThreadsKeepsTheOrderOfOne)
{
    // Large enough for several threads and rounds; the records are taken (and freed) as made.
    constexpr int Count = 300000;
    ImShapeList records;
    records.reserve(Count);
    // Record i is an upright line at x = i * 0.001, on pen i % 5 and of one of two heights. No two
    // records share an x, so entities that change places show up in the node comparison below.
    for (int i = 0; i < Count; ++i)
        records.push_back(Curve({{i * 0.001, 1}, {i * 0.001, i % 3 == 0 ? 3.0 : 2.0}}, false, i % 5));
    // A gap in the middle of the list, at 150000: the order must hold across a record that yields
    // nothing, and 299999 entities remain.
    records[Count / 2] = Curve({{0, 0}}); // makes no object
    Owned one, many;
    // This call must come before the moving one: it leaves the records in place, while the call
    // after it empties the list.
    ImportShapeList(records, one.group);
    ImportShapeList(std::move(records), many.group);
    EXPECT_TRUE(records.empty());
    ASSERT_EQ(many.group.Count(), Count - 1);
    ASSERT_EQ(one.group.Count(), Count - 1);
    // Both lists are walked in step. The equal counts asserted above keep this second iterator
    // from running past its end.
    auto a = one.group.GetEntityList().begin();
    for (VX_Entity* e : many.group.GetEntityList()) {
        const auto* ours = dynamic_cast<const VX_Bezier*>(e);
        const auto* theirs = dynamic_cast<const VX_Bezier*>(*a++);
        ASSERT_TRUE(ours && theirs);
        ASSERT_EQ(ours->GetLayerID(), theirs->GetLayerID());
        ASSERT_EQ(ours->GetAt(0)->GetNodes(), theirs->GetAt(0)->GetNodes());
        ASSERT_EQ(BoxOf(*ours).ymax, BoxOf(*theirs).ymax);
    }
}

TEST(ImportShapeList, KindsPensGroupsAndText)
{
    ImShape dot;
    dot.m_kind = KindPoint;
    dot.m_point = VX_Point(1, 2);
    dot.m_onTime = 7;
    dot.m_pen = 3;
    ImShape ellipse;
    ellipse.m_kind = KindEllipse;
    // Half axes of 4 and 2. With the angle of pi / 2 radians set below, the box is 2 * 2 = 4 wide
    // and 2 * 4 = 8 high.
    ellipse.m_ellipse.m_a = 4;
    ellipse.m_ellipse.m_b = 2;
    ellipse.m_ellipse.m_centre = VX_Point(10, 0);
    ellipse.m_angle = std::numbers::pi / 2;
    ImShape group;
    group.m_kind = KindGroup;
    // The member has pen 5 while the group record sets none, so the check at the end shows that a
    // nested shape keeps its own pen as its layer.
    group.m_group = {Curve({{0, 0}, {1, 1}}, false, 5)};
    ImShape emptyGroup;
    emptyGroup.m_kind = KindGroup;
    ImShape unknown;
    unknown.m_kind = 3;
    Owned o;
    // The group without members and the record of a kind with no matching object are both passed
    // over without an error: five records give three entities, in the order of the records.
    ImportShapeList({dot, ellipse, group, emptyGroup, unknown}, o.group);
    ASSERT_EQ(o.group.Count(), 3);
    auto it = o.group.GetEntityList().begin();
    const auto* d = dynamic_cast<const VX_Dot*>(*it++);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->GetOnLaserTime(), 7u);
    EXPECT_EQ(d->GetLayerID(), 3);
    const VX_Rect eb = BoxOf(**it++);
    EXPECT_NEAR(eb.Width(), 4, 1e-9); // turned a quarter: the long axis stands upright
    EXPECT_NEAR(eb.ymax - eb.ymin, 8, 1e-9);
    const auto* g = dynamic_cast<const VX_Group*>(*it);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->GetEntityList().front()->GetLayerID(), 5);
}

TEST(ImportShapeList, TextAlignmentPutsTheBoxOnThePosition)
{
    // The box is set against y = 50: alignment 1 puts its top there, 5 its middle and 8 its
    // bottom. Alignment 2 leaves the text where a directly built VX_ArcText of the same font and
    // position has it.
    for (int align : {1, 2, 5, 8}) {
        ImShape t;
        t.m_kind = KindText;
        t.m_textRecord->m_text = "Hi";
        t.m_textRecord->m_position = VX_Point(0, 50);
        t.m_textRecord->m_align = align;
        // Declared inside the loop, so each alignment starts with an empty group and frees its
        // text at the end of the pass.
        Owned o;
        ImportShapeList({t}, o.group);
        ASSERT_EQ(o.group.Count(), 1);
        const VX_Rect b = BoxOf(*o.group.GetEntityList().front());
        // The reference for alignment 2. Its border has to be calculated before its box is read.
        VX_ArcText plain(t.m_textRecord->m_font, t.m_textRecord->m_position, "Hi");
        plain.CalculateBorder();
        const VX_Rect p = BoxOf(plain);
        if (align == 1)
            EXPECT_NEAR(b.ymax, 50, 1e-9);
        else if (align == 5)
            EXPECT_NEAR((b.ymin + b.ymax) / 2, 50, 1e-9);
        else if (align == 8)
            EXPECT_NEAR(b.ymin, 50, 1e-9);
        else
            EXPECT_NEAR(b.ymin, p.ymin, 1e-9);
    }
}

TEST(ImportFile, UnitsLimitsAndPlacing)
{
    QTemporaryDir dir;
    // The setting is shared state and not an argument of ImportFileByExtension, so the test sets
    // it itself and does not depend on what an earlier test left.
    SetEllipseToDot(false, 0.1, 10, 1);
    // A PLT in plotter units: 400 units are 10 mm.
    const QString plt = WriteFile(dir, "a.PLT", "IN;PU400,400;PD800,400,800,800;");
    // Not centred, so the drawing keeps its place: the line runs from 400 to 800 units, and at
    // 0.025 mm a unit that is x = 10 to 20 mm.
    FileImport a = ImportFileByExtension(plt, "PLT", false);
    ASSERT_NE(a.m_object, nullptr) << a.m_reason;
    VX_Rect b = BoxOf(*a.m_object);
    EXPECT_NEAR(b.xmin, 10, 1e-9);
    EXPECT_NEAR(b.Width(), 10, 1e-9);
    // The object is a group here, and its items are freed through it by hand because no Owned
    // holds them.
    static_cast<VX_Group&>(*a.m_object).FreeItems();

    // A 300 x 100 mm DXF with an aim width and length of 200 becomes 200 x 100.
    const std::string dxf =
        "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n300\n21\n100\n0\nENDSEC\n0\nEOF\n";
    const QString path = WriteFile(dir, "b.dxf", dxf);
    const QString ini =
        WriteFile(dir, "Lumora.ini", "[DxfImport]\nAimWidth=200\nAimLength=200\nAimHeight=0\n");
    // The axes are limited separately: the width shrinks from 300 to 200, while the length of 100
    // is already below its aim and is not stretched. The aims come from the ini file whose path is
    // passed last.
    FileImport c = ImportFileByExtension(path, "dxf", true, ini);
    ASSERT_NE(c.m_object, nullptr) << c.m_reason;
    b = BoxOf(*c.m_object);
    EXPECT_NEAR(b.Width(), 200, 1e-9);
    EXPECT_NEAR(b.ymax - b.ymin, 100, 1e-9);
    EXPECT_NEAR(b.xmin + b.xmax, 0, 1e-9); // placed at the centre
    static_cast<VX_Group&>(*c.m_object).FreeItems();
}

TEST(ImportFile, SmallCirclesBecomeDotsWithScaledOnTime)
{
    QTemporaryDir dir;
    // Circles of radius 1 and 2 plotter units (0.05 and 0.1 mm across) and one of 40 (2 mm).
    const QString plt = WriteFile(dir, "c.plt", "IN;PA0,0;CI1;PA100,0;CI2;PA200,0;CI40;");
    // Circles up to 0.1 mm across become dots, and the on time at that limit is 10. The last
    // argument is 2 here instead of the 1 used by the other calls, and the on times checked below
    // go with it.
    SetEllipseToDot(true, 0.1, 10, 2);
    FileImport r = ImportFileByExtension(plt, "plt", false);
    // Set back to 1 before the first ASSERT, since a failed ASSERT returns at once and would leave
    // the value 2 to later tests in the same process.
    SetEllipseToDot(true, 0.1, 10, 1);
    ASSERT_NE(r.m_object, nullptr);
    const auto& list = static_cast<VX_Group&>(*r.m_object).GetEntityList();
    ASSERT_EQ(list.size(), 3u);
    auto it = list.begin();
    const auto* small = dynamic_cast<const VX_Dot*>(*it++);
    const auto* edge = dynamic_cast<const VX_Dot*>(*it++);
    ASSERT_NE(small, nullptr);
    ASSERT_NE(edge, nullptr);
    // At 0.05 mm, half the limit, the on time is 6, halfway between 2 and 10.
    EXPECT_EQ(small->GetOnLaserTime(), 6u);
    // A circle exactly at the limit still becomes a dot, with the full on time. It sits at 100
    // units, which is 2.5 mm.
    EXPECT_EQ(edge->GetOnLaserTime(), 10u);
    EXPECT_NEAR(edge->GetPosition().x, 2.5, 1e-9);
    EXPECT_NE(dynamic_cast<const VX_Ellipse*>(*it), nullptr);
    static_cast<VX_Group&>(*r.m_object).FreeItems();
}

TEST(ImportFile, ImagesBecomeBitmapsWithTheirCornerAtTheOrigin)
{
    QTemporaryDir dir;
    QImage img(20, 10, QImage::Format_RGB32);
    img.fill(Qt::white);
    // 254 / 0.0254 / 10 is 1000 pixels a metre. Adding 0.5 before the cast rounds to the nearest
    // whole number, so a quotient a hair under 1000 is not cut to 999.
    img.setDotsPerMeterX(static_cast<int>(254 / 0.0254 / 10 + 0.5)); // 25.4 dpi: 1 mm a pixel
    img.setDotsPerMeterY(img.dotsPerMeterX());
    for (const char* ext : {"bmp", "png", "jpg"}) {
        const QString path = dir.filePath(QString("i.") + ext);
        ASSERT_TRUE(img.save(path));
        FileImport r = ImportFileByExtension(path, ext, false);
        ASSERT_NE(r.m_object, nullptr) << ext << r.m_reason;
        ASSERT_EQ(r.m_object->GetType(), EntityType::Bitmap);
        const VX_Rect b = BoxOf(*r.m_object);
        EXPECT_NEAR(b.xmin, 0, 1e-9) << ext;
        EXPECT_NEAR(b.ymin, 0, 1e-9) << ext;
        // Only a positive width is asked for here; the next test checks exact sizes, with the
        // resolution given by the caller.
        EXPECT_GT(b.Width(), 0);
    }
}

TEST(ImportFile, APensResolutionSizesTheBitmap)
{
    // 400 x 300 pixels at 254 DPI are 40 x 30 mm, whatever the file says.
    QTemporaryDir dir;
    QImage img(400, 300, QImage::Format_RGB32);
    img.fill(Qt::gray);
    const QString path = dir.filePath("photo.png");
    ASSERT_TRUE(img.save(path));
    for (const bool centre : {false, true}) {
        // The last argument is the resolution in DPI: 400 / 254 * 25.4 = 40 mm and 300 / 254 *
        // 25.4 = 30 mm. The arguments before it must be spelled out to reach it.
        FileImport r = ImportFileByExtension(path, "png", centre, {}, nullptr, Limits::MaxFileBytes, 254.0);
        ASSERT_NE(r.m_object, nullptr) << r.m_reason;
        const VX_Rect b = BoxOf(*r.m_object);
        EXPECT_NEAR(b.Width(), 40.0, 1e-9);
        EXPECT_NEAR(b.ymax - b.ymin, 30.0, 1e-9);
        // A centred 40 x 30 box starts at (-20, -15); otherwise its lower left corner is at the
        // origin.
        EXPECT_NEAR(b.xmin, centre ? -20.0 : 0.0, 1e-9);
        EXPECT_NEAR(b.ymin, centre ? -15.0 : 0.0, 1e-9);
    }
}

TEST(ImportFile, BadFilesGiveAReasonAndNoObject)
{
    QTemporaryDir dir;
    const struct
    {
        const char* name;
        // A std::string and not a char pointer, because the DWG case holds NUL bytes that would
        // end a C string.
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"empty.plt", "", "no shape"},
        {"only-moves.plt", "IN;PU10,10;", "no shape"},
        {"drawing.dwg", "AC1018" + std::string(64, '\0'), "version AC1018"},
        {"pic.png", "not a png", ""},
        {"x.doc", "hello", "not read"},
    };
    for (const auto& c : cases) {
        const QString path = WriteFile(dir, c.name, c.bytes);
        // The reader is picked by the suffix alone, so each case's name decides which reader has
        // to refuse the bytes.
        FileImport r = ImportFileByExtension(path, QFileInfo(path).suffix(), true);
        EXPECT_EQ(r.m_object, nullptr) << c.name;
        EXPECT_FALSE(r.m_reason.empty()) << c.name;
        EXPECT_NE(r.m_reason.find(c.reason), std::string::npos) << c.name << ": " << r.m_reason;
    }
    // A path that does not exist comes back as a result without an object, like a damaged file,
    // and not as an exception.
    FileImport missing = ImportFileByExtension(dir.filePath("none.dxf"), "dxf", true);
    EXPECT_EQ(missing.m_object, nullptr);
    // The last argument lowers the size limit to 1024 bytes, so a file of 2048 is enough to be
    // refused.
    FileImport big = ImportFileByExtension(WriteFile(dir, "big.plt", std::string(2048, ';')), "plt", true, {},
                                           nullptr, 1024);
    EXPECT_NE(big.m_reason.find("larger than"), std::string::npos);
}

TEST(ImportFile, CancelStopsTheReaderAndGivesNothing)
{
    std::string plt = "IN;PD";
    // 200000 pairs make a long parameter list, so a reader that looks at the progress only now and
    // then still comes to a check.
    for (int i = 0; i < 200000; ++i)
        plt += "1,1,";
    plt += "2,2;";
    ImportProgress progress;
    progress.Cancel();
    // The reader reports a cancel by throwing ImportCancelled, which keeps it apart from a damaged
    // file and its reason.
    EXPECT_THROW(ReadVectorBytes(plt, "plt", EllipseToDot{}, &progress), ImportCancelled);
}

TEST(ImportFile, FilterListsEveryExtensionInBothCases)
{
    // Both cases are needed because file name patterns can be case-sensitive: "*.dxf" then does
    // not show "A.DXF". QString::contains compares with case by default, so the two checks are
    // distinct.
    const QString f = GetFilterString();
    for (const char* ext : {"dxf", "plt", "ai", "dst", "dwg", "stl", "bmp", "jpg", "jpe", "jpeg", "gif"}) {
        EXPECT_TRUE(f.contains(QString("*.") + ext)) << ext;
        EXPECT_TRUE(f.contains(QString("*.") + QString(ext).toUpper())) << ext;
    }
}

TEST(ImportShapeList, NodesOnAStraightRunAreRemoved)
{
    // With cubicAt set, the piece that ends at that node is marked as cubic; its control points
    // stay on the line, so only the kind sets it apart from a straight run.
    auto curve = [](std::vector<VX_Point> points, bool closed, int cubicAt = -1) {
        ImSegment seg;
        for (const VX_Point& p : points)
            seg.m_nodes.push_back(StraightNode(p));
        if (cubicAt >= 0)
            seg.m_nodes[static_cast<std::size_t>(cubicAt)].m_kind = 1; // its control points on the line
        seg.m_closed = closed;
        return CurveShape(std::move(seg), 0);
    };
    // A node goes only if it lies on the line and between its neighbours. In the out and back case
    // (2,0) is on the line but is the turning point, and dropping it would shorten the drawing
    // from 2 to 1. The offsets 1e-7 and 0.001 lie on either side of the tolerance.
    const struct
    {
        ImShape shape;
        int nodes;
    } cases[] = {
        {curve({{0, 0}, {1, 0}, {2, 0}, {2, 1}}, false), 3},
        {curve({{0, 0}, {1, 1e-7}, {2, 0}}, false), 2},             // within the tolerance
        {curve({{0, 0}, {1, 0.001}, {2, 0}}, false), 3},            // a real bend
        {curve({{0, 0}, {2, 0}, {1, 0}}, false), 3},                // out and back
        {curve({{0, 0}, {1, 0}, {2, 0}}, false, 1), 3},             // a cubic piece stays as drawn
        {curve({{1, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}}, true), 4}, // the first node on the closing run
    };
    for (const auto& c : cases) {
        Owned o;
        ImportShapeList({c.shape}, o.group);
        ASSERT_EQ(o.group.Count(), 1);
        const auto* bezier = dynamic_cast<const VX_Bezier*>(o.group.GetEntityList().front());
        ASSERT_NE(bezier, nullptr);
        // The loop variable is a reference into the array, so the pointer difference is the index
        // of the failing case.
        EXPECT_EQ(bezier->GetAt(0)->GetSize(), c.nodes) << &c - cases;
    }
}
