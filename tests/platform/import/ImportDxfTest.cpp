// The DXF reader: each entity kind, blocks and inserts, units, and the refusal of damaged files.
#include "ImportTestSupport.h"

#include <clocale>
#include <numbers>

using namespace Import;
using namespace ImportTest;

namespace {

/// A DXF of the entity pairs, with an optional header and blocks section.
std::string Dxf(const std::string& entities, const std::string& blocks = "", const std::string& header = "")
{
    std::string s;
    if (!header.empty())
        s += "0\nSECTION\n2\nHEADER\n" + header + "0\nENDSEC\n";
    if (!blocks.empty())
        s += "0\nSECTION\n2\nBLOCKS\n" + blocks + "0\nENDSEC\n";
    return s + "0\nSECTION\n2\nENTITIES\n" + entities + "0\nENDSEC\n0\nEOF\n";
}

// Writes twelve lines of text. std::to_string gives six decimals and no exponent, so 2e7 goes in
// as plain digits and anything finer than a millionth is lost.
std::string Line(double x1, double y1, double x2, double y2)
{
    return "0\nLINE\n8\n0\n10\n" + std::to_string(x1) + "\n20\n" + std::to_string(y1) + "\n11\n" +
           std::to_string(x2) + "\n21\n" + std::to_string(y2) + "\n";
}

// The first segment of a curve. The kind check does not stop the test, so at() is used: a shape
// without segments throws instead of reading past the end. The result refers into s, so the
// VectorResult must outlive it.
const ImSegment& Seg(const ImShape& s)
{
    EXPECT_EQ(s.m_kind, KindCurve);
    return s.m_segments.at(0);
}

} // namespace

TEST(DxfReader, LinesPointsCirclesAndArcs)
{
    const std::string dxf =
        Dxf(Line(0, 0, 10, 5) + "0\nPOINT\n8\n0\n10\n3\n20\n4\n" + "0\nCIRCLE\n8\n0\n10\n1\n20\n2\n40\n5\n" +
            "0\nARC\n8\n0\n10\n0\n20\n0\n40\n2\n50\n0\n51\n90\n" +
            "0\nCIRCLE\n8\n0\n10\n1\n20\n2\n40\n5\n210\n0\n220\n0\n230\n-1\n");
    const VectorResult r = Read(dxf, "dxf");
    // The shapes come back in file order and the checks below index them, so a wrong count has to
    // end the test here.
    ASSERT_EQ(r.m_shapes.size(), 5u);
    ExpectNear(Seg(r.m_shapes[0]).m_nodes[1].m_point, VX_Point(10, 5));
    EXPECT_EQ(r.m_shapes[1].m_kind, KindPoint);
    ExpectNear(r.m_shapes[1].m_point, VX_Point(3, 4));
    EXPECT_EQ(r.m_shapes[2].m_kind, KindEllipse);
    EXPECT_DOUBLE_EQ(r.m_shapes[2].m_ellipse.m_a, 5);
    // The file gives the arc's end as 90 degrees, the shape holds it in radians.
    EXPECT_NEAR(r.m_shapes[3].m_ellipse.m_end, std::numbers::pi / 2, 1e-12);
    // Extrusion (0, 0, -1): the object's x runs the other way.
    ExpectNear(r.m_shapes[4].m_ellipse.m_centre, VX_Point(-1, 2));
}

TEST(DxfReader, PolylineBulgesAreArcsOfAtMost45Degrees)
{
    // A closed LWPOLYLINE: a half circle (bulge 1) from (0,0) to (10,0), then straight back.
    const std::string dxf = Dxf("0\nLWPOLYLINE\n8\n0\n90\n2\n70\n1\n10\n0\n20\n0\n42\n1\n10\n10\n20\n0\n");
    const VectorResult r = Read(dxf, "dxf");
    ASSERT_EQ(r.m_shapes.size(), 1u);
    const ImSegment& s = Seg(r.m_shapes[0]);
    EXPECT_TRUE(s.m_closed);
    ASSERT_EQ(s.m_nodes.size(), 5u); // four 45-degree pieces; the closing line ends on node 0
    // Piece i runs from node i to node i + 1. Its points must lie at radius 5 around (5, 0); the
    // tolerance is wider than elsewhere because a curve piece only approximates a circle.
    for (std::size_t i = 0; i < 4; ++i)
        for (double t : {0.0, 0.3, 0.5, 1.0})
            EXPECT_NEAR((PieceAt(s, i, t) - VX_Point(5, 0)).GetLength(), 5.0, 1e-4);
    // Bulge 1 turns counter-clockwise: the half circle lies below the chord.
    EXPECT_NEAR(PieceAt(s, 1, 1.0).y, -5.0, 1e-9);
}

TEST(DxfReader, NegativeBulgesTurnClockwise)
{
    // Bulge -0.4 from (-20, 0) to (-10, 10): the arc's middle lies 0.4 half-chords left of the chord.
    const std::string dxf =
        Dxf("0\nLWPOLYLINE\n8\n0\n90\n2\n70\n0\n10\n-20\n20\n0\n42\n-0.4\n10\n-10\n20\n10\n");
    const VectorResult r = Read(dxf, "dxf");
    ASSERT_EQ(r.m_shapes.size(), 1u);
    const ImSegment& s = Seg(r.m_shapes[0]);
    // The arc spans 4 atan(0.4), about 87 degrees, so two pieces are enough to keep each below 45,
    // and the node between them is the arc's middle.
    ASSERT_EQ(s.m_nodes.size(), 3u);
    // The chord's middle is (-15, 5) and half the chord is (5, 5). Turned left and times 0.4 that
    // is (-2, 2), which leads to (-17, 7).
    ExpectNear(s.m_nodes[1].m_point, VX_Point(-17, 7), 1e-9);
    ExpectNear(s.m_nodes[2].m_point, VX_Point(-10, 10), 1e-12);
}

TEST(DxfReader, SplinesByControlPointsAreExactAndByFitPointsPassThem)
{
    // A clamped cubic of two spans: compared with the de Boor point at the knot 0.5.
    const std::string ctrl = "0\nSPLINE\n8\n0\n70\n8\n71\n3\n72\n9\n73\n5\n74\n0\n"
                             "40\n0\n40\n0\n40\n0\n40\n0\n40\n0.5\n40\n1\n40\n1\n40\n1\n40\n1\n"
                             "10\n0\n20\n0\n10\n10\n20\n10\n10\n20\n20\n0\n10\n30\n20\n10\n10\n40\n20\n0\n";
    // Declares no knots and no control points, only three fit points in groups 11 and 21, so the
    // reader has to find the curve itself.
    const std::string fit = "0\nSPLINE\n8\n0\n70\n8\n71\n3\n72\n0\n73\n0\n74\n3\n"
                            "11\n0\n21\n0\n11\n10\n21\n5\n11\n20\n21\n0\n";
    const VectorResult r = Read(Dxf(ctrl + fit), "dxf");
    ASSERT_EQ(r.m_shapes.size(), 2u);
    const ImSegment& a = Seg(r.m_shapes[0]);
    // The inner knot 0.5 splits the curve into two spans, which need three nodes.
    ASSERT_EQ(a.m_nodes.size(), 3u);
    // Knot insertion at 0.5 (multiplicity 3): the joint is the average of the neighbours'
    // thirds: P at u = 0.5 = (1/4 P1 + 1/2 P2 + 1/4 P3) = (20, 5).
    ExpectNear(a.m_nodes[1].m_point, VX_Point(20, 5), 1e-12);
    // The ends are clamped, so the first handle is the second control point, unchanged by the knot
    // insertion.
    ExpectNear(a.m_nodes[0].m_out, VX_Point(10, 10), 1e-12);
    ExpectNear(a.m_nodes[2].m_point, VX_Point(40, 0), 1e-12);
    const ImSegment& b = Seg(r.m_shapes[1]);
    ASSERT_EQ(b.m_nodes.size(), 3u);
    // Only passing through the middle fit point is checked, not the shape between the points, and
    // with a looser tolerance than the exact conversion above.
    ExpectNear(b.m_nodes[1].m_point, VX_Point(10, 5), 1e-6);
}

TEST(DxfReader, InsertsAreNestedGroupsTransformedAsTheFileSays)
{
    // Block B has its base point at (1, 0) and a line from there to (2, 0). Measured from the base
    // the line runs from (0, 0) to (1, 0), and the results below start from that. OUTER contains
    // nothing but an insert of B.
    const std::string blocks = "0\nBLOCK\n8\n0\n2\nB\n70\n0\n10\n1\n20\n0\n3\nB\n" + Line(1, 0, 2, 0) +
                               "0\nENDBLK\n8\n0\n"
                               "0\nBLOCK\n8\n0\n2\nOUTER\n70\n0\n10\n0\n20\n0\n3\nOUTER\n"
                               "0\nINSERT\n8\n0\n2\nB\n10\n0\n20\n0\n0\nENDBLK\n8\n0\n";
    const std::string ents = "0\nINSERT\n8\n0\n2\nB\n10\n5\n20\n5\n50\n90\n"                        // rotated
                             "0\nINSERT\n8\n0\n2\nB\n10\n0\n20\n0\n41\n2\n42\n0.5\n"                // scaled
                             "0\nINSERT\n8\n0\n2\nOUTER\n10\n100\n20\n0\n"                          // nested
                             "0\nINSERT\n8\n0\n2\nB\n10\n0\n20\n0\n70\n2\n71\n3\n44\n10\n45\n20\n"; // array
    const VectorResult r = Read(Dxf(ents, blocks), "dxf");
    ASSERT_EQ(r.m_shapes.size(), 4u);
    ASSERT_EQ(r.m_shapes[0].m_kind, KindGroup);
    const ImSegment& rot = Seg(r.m_shapes[0].m_group.at(0));
    // Turned by 90 degrees the line points upwards, and the insertion point (5, 5) is added after
    // the turn. Adding it before would swing the line around the origin.
    ExpectNear(rot.m_nodes[0].m_point, VX_Point(5, 5), 1e-12);
    ExpectNear(rot.m_nodes[1].m_point, VX_Point(5, 6), 1e-12);
    // The x scale of 2 takes the end (1, 0) to (2, 0). If the base point were subtracted after
    // scaling, the end would lie at 3.
    ExpectNear(Seg(r.m_shapes[1].m_group.at(0)).m_nodes[1].m_point, VX_Point(2, 0));
    const ImShape& outer = r.m_shapes[2];
    // The nesting is kept: OUTER becomes a group whose one member is again a group, not a flat
    // list of lines.
    ASSERT_EQ(outer.m_group.size(), 1u);
    ASSERT_EQ(outer.m_group[0].m_kind, KindGroup);
    ExpectNear(Seg(outer.m_group[0].m_group.at(0)).m_nodes[0].m_point, VX_Point(100, 0));
    ASSERT_EQ(r.m_shapes[3].m_group.size(), 6u);
    // Two columns 10 apart and three rows 20 apart make six copies. The last is in the second
    // column and third row, at (10, 40).
    ExpectNear(Seg(r.m_shapes[3].m_group[5]).m_nodes[0].m_point, VX_Point(10, 40));
}

TEST(DxfReader, UnitsComeFromInsunits)
{
    // Code 0 declares no unit and 99 is unknown; both are taken as millimetres. The others give
    // the size of one drawing unit in mm, such as 25.4 for an inch.
    const struct
    {
        int code;
        double mm;
    } cases[] = {{0, 1},    {1, 25.4},   {2, 304.8},  {4, 1}, {5, 10},
                 {6, 1000}, {9, 0.0254}, {13, 0.001}, {99, 1}};
    for (const auto& c : cases) {
        const VectorResult r =
            Read(Dxf(Line(0, 0, 1, 1), "", "9\n$INSUNITS\n70\n" + std::to_string(c.code) + "\n"), "dxf");
        EXPECT_DOUBLE_EQ(r.m_unit, c.mm) << c.code;
    }
}

TEST(DxfReader, DamagedAndForeignFilesAreRefusedWithTheirLine)
{
    const std::string good = Dxf(Line(0, 0, 1, 1));
    // The entities insert A, and A inserts itself. Expanding this without a check would never end.
    const std::string selfBlock = Dxf("0\nINSERT\n8\n0\n2\nA\n10\n0\n20\n0\n",
                                      "0\nBLOCK\n8\n0\n2\nA\n70\n0\n10\n0\n20\n0\n3\nA\n"
                                      "0\nINSERT\n8\n0\n2\nA\n10\n0\n20\n0\n0\nENDBLK\n8\n0\n");
    const struct
    {
        std::string bytes;
        const char* ext;
        const char* reason;
    } cases[] = {
        {good.substr(0, good.size() - 10), "dxf", "line 18: the file ends before its \"EOF\""},
        {"0\nSECTION\nxx\nENTITIES\n", "dxf", "line 3: \"xx\" is not a group code"},
        {"0\nSECTION\n2", "dxf", "line 3: the file ends after a group code"},
        {Dxf("0\nLWPOLYLINE\n8\n0\n90\n1\n10\n0\n20\n0\n10\n1\n20\n1\n"), "dxf",
         "line 6: an LWPOLYLINE has 2 vertices but declares 1"},
        {Dxf("0\nTEXT\n1\n" + std::string(3000, 'a') + "\n"), "dxf", "longer than 2049"},
        {selfBlock, "dxf", "block \"A\" inserts itself"},
        {Dxf(Line(0, 0, 2e7, 0)), "dxf", "beyond 10 km"},
        // An unclamped cubic (flattened, not converted) with a control point far out.
        {Dxf("0\nSPLINE\n8\n0\n70\n8\n71\n3\n72\n8\n73\n4\n40\n0\n40\n0\n40\n0\n40\n0\n40\n1\n"
             "40\n1\n40\n1\n40\n2\n10\n0\n20\n1\n10\n1e25\n20\n0\n10\n2\n20\n2\n10\n3\n20\n0\n"),
         "dxf", "beyond 10 km"},
        {"AutoCAD Binary DXF\r\n\x1a", "dxf", "a binary DXF"},
        {"AC1027" + std::string(100, '\0'), "dwg",
         "a DWG drawing (version AC1027) cannot be read; please save it as a DXF"},
        {"AC1015" + std::string(100, '\0'), "dxf", "version AC1015"},
        {"not a drawing", "dwg", "not a DWG drawing"},
        {Dxf("0\nLWPOLYLINE\n8\n0\n90\n2000000000\n10\n0\n20\n0\n"), "dxf",
         "line 10: an LWPOLYLINE declares \"2000000000\" vertices, more than the file holds"},
        {Dxf("0\nSPLINE\n8\n0\n71\n3\n73\n999999999999949995\n"), "dxf",
         "a count \"999999999999949995\" (group 73), more than the file holds"},
        {Dxf("0\nLEADER\n8\n0\n76\n400000000\n10\n0\n20\n0\n"), "dxf", "(group 76), more than"},
        // Degree 3 with two control points: no span to evaluate.
        {Dxf("0\nSPLINE\n8\n0\n70\n8\n71\n3\n72\n6\n73\n2\n10\n4\n20\n0\n"), "dxf",
         "knots do not match its control points"},
    };
    // Looks for the reason within the message, since some cases give only its telling part. On a
    // mismatch both texts are printed.
    for (const auto& c : cases)
        EXPECT_NE(Why(c.bytes, c.ext).find(c.reason), std::string::npos)
            << c.reason << " -> " << Why(c.bytes, c.ext);
}

TEST(DxfReader, NumbersIgnoreADecimalCommaLocale)
{
    const char* old = std::setlocale(LC_ALL, nullptr);
    // Copied because setlocale may return a pointer to storage that its next call overwrites.
    const std::string saved = old ? old : "C";
    // A null result leaves the locale as it was, so skipping here has nothing to restore.
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    const VectorResult r = Read(Dxf(Line(0.5, 1.25, 10.75, 5)), "dxf");
    // Restored before the checks: a failed ASSERT returns from the test and would leave the German
    // locale to the tests that follow.
    std::setlocale(LC_ALL, saved.c_str());
    ASSERT_EQ(r.m_shapes.size(), 1u);
    ExpectNear(Seg(r.m_shapes[0]).m_nodes[0].m_point, VX_Point(0.5, 1.25));
    ExpectNear(Seg(r.m_shapes[0]).m_nodes[1].m_point, VX_Point(10.75, 5));
}

TEST(DxfReader, TextHeightIsTheHeightOfTheCapitals)
{
    // H and E have flat tops and feet, so the box around their outlines is as high as a capital.
    // Round letters reach a little beyond it and would blur the result.
    const struct
    {
        std::string entity;
        double height;
    } cases[] = {
        {"0\nTEXT\n8\n0\n10\n0\n20\n0\n40\n5\n1\nHE\n", 5.0},
        {"0\nMTEXT\n8\n0\n10\n0\n20\n0\n40\n8\n71\n7\n1\nHE\n", 8.0},
    };
    for (const auto& c : cases) {
        const VectorResult r = Read(Dxf(c.entity), "dxf");
        VX_Group group;
        ImportShapeList(r.m_shapes, group);
        ASSERT_FALSE(group.IsEmpty());
        // The box is worked out anew from the imported entities before it is asked for.
        group.RegetBoxBorder();
        VX_Rect box;
        group.GetBox(box);
        // One percent of the height is allowed, which is 0.05 for the TEXT and 0.08 for the MTEXT.
        EXPECT_NEAR(box.ymax - box.ymin, c.height, c.height * 0.01) << c.entity;
        // The imported entities are released in each round, before the group itself goes out of
        // scope.
        group.FreeItems();
    }
}
