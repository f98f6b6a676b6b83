// The HPGL, DST, STL and AI readers: the shapes they give, and the reason they refuse damaged files.
#include "ImportTestSupport.h"

#include <link.h>

#include <cstring>
#include <map>

using namespace Import;
using namespace ImportTest;

namespace {

// Uses EXPECT because the ASSERT macros return without a value and do not compile in a function
// that returns one. The reference points into the shape, so the VectorResult must outlive it.
const ImSegment& OnlySegment(const ImShape& s)
{
    EXPECT_EQ(s.m_kind, KindCurve);
    EXPECT_EQ(s.m_segments.size(), 1u);
    return s.m_segments.front();
}

} // namespace

// --- HPGL ---

TEST(HpglReader, PenDownRunsBecomeCurvesOnTheirPens)
{
    // The first run starts at the pen-up position (0,0) and has three nodes. The second starts at
    // (800,0), and PR adds to the current position: (800,40), then (840,40). Raising the pen ends
    // a run.
    const VectorResult r = Read("IN;SP1;PU0,0;PD400,0,400,400;PU;SP4;PA800,0;PD;PR0,40,40,0;PU;", "plt");
    // Coordinates stay in plotter units, and m_unit gives the millimetres of one unit; the nodes
    // below are therefore compared with the numbers in the file.
    EXPECT_DOUBLE_EQ(r.m_unit, 0.025);
    ASSERT_EQ(r.m_shapes.size(), 2u);
    const ImSegment& a = OnlySegment(r.m_shapes[0]);
    ASSERT_EQ(a.m_nodes.size(), 3u);
    ExpectNear(a.m_nodes[2].m_point, VX_Point(400, 400));
    // Pens count from zero in the shapes: SP1 gives 0 and SP4 gives 3.
    EXPECT_EQ(r.m_shapes[0].m_pen, 0);
    const ImSegment& b = OnlySegment(r.m_shapes[1]);
    ASSERT_EQ(b.m_nodes.size(), 3u);
    ExpectNear(b.m_nodes[2].m_point, VX_Point(840, 40));
    EXPECT_EQ(r.m_shapes[1].m_pen, 3);
}

TEST(HpglReader, CirclesArcsAndRectangles)
{
    // CI and EA draw although the pen is up. CI also leaves the position at its centre, so the arc
    // starts at (100,0). EA takes the opposite corner as an absolute point.
    const VectorResult r = Read("IN;PA100,0;CI50;PD;AA0,0,90;PU;PA0,0;EA20,10;", "plt");
    ASSERT_EQ(r.m_shapes.size(), 3u);
    EXPECT_EQ(r.m_shapes[0].m_kind, KindEllipse);
    EXPECT_DOUBLE_EQ(r.m_shapes[0].m_ellipse.m_a, 50);
    ExpectNear(r.m_shapes[0].m_ellipse.m_centre, VX_Point(100, 0));
    // The quarter arc from (100, 0) about the origin ends at (0, 100) and passes 45 degrees.
    const ImSegment& arc = OnlySegment(r.m_shapes[1]);
    ExpectNear(arc.m_nodes.back().m_point, VX_Point(0, 100));
    // The end of the first piece is at 45 degrees, so a quarter arc is made of two pieces.
    ExpectNear(PieceAt(arc, 0, 1.0),
               VX_Point(100 * std::cos(std::numbers::pi / 4), 100 * std::sin(std::numbers::pi / 4)), 1e-9);
    const ImSegment& rect = OnlySegment(r.m_shapes[2]);
    EXPECT_TRUE(rect.m_closed);
    ExpectNear(rect.m_nodes[2].m_point, VX_Point(20, 10));

    // An arc of any number of turns draws one circle (eight pieces), not billions.
    const VectorResult huge = Read("IN;PA100,0;PD;AA0,0,1222222222222222000;PU;", "plt");
    ASSERT_EQ(huge.m_shapes.size(), 1u);
    // Eight pieces in an open run need nine nodes, one more than the pieces.
    EXPECT_EQ(OnlySegment(huge.m_shapes[0]).m_nodes.size(), 9u);
}

TEST(HpglReader, LabelsLineTypesAndEscapesAreSkipped)
{
    // The label's text contains PD, which must not lower the pen; the label runs to the \x03
    // character. DT* then makes * the terminator, so the second label ends after X. Only the last
    // PD draws, from the origin to (10,10).
    const VectorResult r = Read("\x1b.(;\x1b.I81;;17:IN;LT2,4;LBHELLO PD\x03;DT*;LBX*;PD10,10;", "plt");
    ASSERT_EQ(r.m_shapes.size(), 1u);
    ExpectNear(OnlySegment(r.m_shapes[0]).m_nodes[1].m_point, VX_Point(10, 10));
}

TEST(HpglReader, DamagedFilesAreRefusedWithTheOffset)
{
    // Offsets count from zero: in the first case # is byte 8. A command that lacks parameters is
    // reported at its first letter, byte 3. 1e400 has the form of a number but overflows a double,
    // and it is reported by line.
    const struct
    {
        const char* bytes;
        const char* reason;
    } cases[] = {
        {"IN;PD10,#;", "at byte 8: a parameter is not a number"},
        {"IN;\xff\xfe", "at byte 3: unexpected byte 255"},
        {"IN;CI;", "at byte 3: CI needs 1 parameters"},
        {"IN;P", "at byte 3: a command needs two letters"},
        {"IN;PD1e400,0;", "line 1: \"1e400\" is not a finite number"},
    };
    for (const auto& c : cases)
        EXPECT_NE(Why(c.bytes, "plt").find(c.reason), std::string::npos)
            << c.bytes << " -> " << Why(c.bytes, "plt");
}

// --- DST ---

namespace {

/// One DST record from the format's bit table (balanced ternary digits of dx and dy).
std::string DstRecord(int dx, int dy, unsigned char flags = 0)
{
    // The two low bits of the third byte are set in every record built here, and the flags for
    // jumps and colour changes are added to them.
    unsigned char b[3] = {0, 0, static_cast<unsigned char>(0x03 | flags)};
    struct Bit
    {
        int weight;
        int byte;
        int xPlus, xMinus, yPlus, yMinus;
    };
    // Weights run from large to small, and the loop depends on that order. Together they reach 81
    // + 27 + 9 + 3 + 1 = 121, so dx and dy must lie within -121 and 121.
    const Bit bits[] = {
        {81, 2, 2, 3, 5, 4}, {27, 1, 2, 3, 5, 4}, {9, 0, 2, 3, 5, 4}, {3, 1, 0, 1, 7, 6}, {1, 0, 0, 1, 7, 6}};
    for (const Bit& t : bits) {
        // A digit is used when the rest is more than the smaller weights can make up: 81 / 2 is
        // 40, which equals 27 + 9 + 3 + 1. For dx = 100 this gives +81 (rest 19), +27 (rest -8),
        // -9 (rest 1), nothing for 3, and +1.
        if (dx > t.weight / 2)
            b[t.byte] |= 1 << t.xPlus, dx -= t.weight;
        else if (dx < -t.weight / 2)
            b[t.byte] |= 1 << t.xMinus, dx += t.weight;
        if (dy > t.weight / 2)
            b[t.byte] |= 1 << t.yPlus, dy -= t.weight;
        else if (dy < -t.weight / 2)
            b[t.byte] |= 1 << t.yMinus, dy += t.weight;
    }
    // The length is given because a record may contain zero bytes.
    return std::string(reinterpret_cast<char*>(b), 3);
}

/// A DST file of the moves, its header giving the extents of the stitches.
std::string DstFile(const std::vector<std::array<int, 3>>& moves)
{
    // The extents start at zero, so the origin counts as a point of the design even when no move
    // returns to it.
    int x = 0, y = 0, minX = 0, maxX = 0, minY = 0, maxY = 0;
    std::string body;
    for (const auto& m : moves) {
        body += DstRecord(m[0], m[1], static_cast<unsigned char>(m[2]));
        x += m[0], y += m[1];
        minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y),
        maxY = std::max(maxY, y);
    }
    // The end record begins with two zero bytes; without the length the string would be empty.
    body += std::string("\0\0\xf3", 3);
    char header[512];
    std::memset(header, ' ', sizeof header);
    // The extents to the left and below are written as positive sizes, hence the minus signs.
    const int n = std::snprintf(header, sizeof header,
                                "LA:test            \rST:%7zu\rCO:  0\r+X:%5d\r-X:%5d\r+Y:%5d\r-Y:%5d\r",
                                moves.size(), maxX, -minX, maxY, -minY);
    // snprintf ends its text with a NUL; a space takes its place, so the header is padded with
    // blanks throughout.
    header[n] = ' ';
    return std::string(header, 512) + body;
}

// The key must be present and three characters long, such as "+X:". atoi skips the blanks that pad
// the number and stops at the carriage return after it.
int HeaderValue(const std::string& file, const char* key)
{
    return std::atoi(file.c_str() + file.find(key) + 3);
}

} // namespace

TEST(DstReader, StitchesJumpsAndColourChanges)
{
    // The positions are (100,0), (100,121), a jump to (50,71), (-71,76), a colour change at
    // (-64,76) and (-104,76). The jump splits the first two shapes, and the colour change starts
    // the third on pen 1.
    const std::string file =
        DstFile({{100, 0, 0}, {0, 121, 0}, {-50, -50, 0x80}, {-121, 5, 0}, {7, 0, 0xc0}, {-40, 0, 0}});
    const VectorResult r = Read(file, "dst");
    EXPECT_DOUBLE_EQ(r.m_unit, 0.1);
    ASSERT_EQ(r.m_shapes.size(), 3u);
    EXPECT_EQ(r.m_shapes[0].m_segments[0].m_nodes.size(), 3u);
    ExpectNear(r.m_shapes[0].m_segments[0].m_nodes[2].m_point, VX_Point(100, 121));
    ExpectNear(r.m_shapes[1].m_segments[0].m_nodes[0].m_point, VX_Point(50, 71));
    EXPECT_EQ(r.m_shapes[1].m_pen, 0);
    EXPECT_EQ(r.m_shapes[2].m_pen, 1);
    // The stitched points reach the header's extents.
    double maxX = 0, maxY = 0, minX = 0;
    for (const ImShape& s : r.m_shapes)
        for (const ImNode& n : s.m_segments[0].m_nodes)
            maxX = std::max(maxX, n.m_point.x), maxY = std::max(maxY, n.m_point.y),
            minX = std::min(minX, n.m_point.x);
    // Exact comparison works since the nodes hold whole file units, not millimetres. Here the
    // header says 100 for +X, 121 for +Y and 104 for -X.
    EXPECT_EQ(maxX, HeaderValue(file, "+X:"));
    EXPECT_EQ(maxY, HeaderValue(file, "+Y:"));
    EXPECT_EQ(-minX, HeaderValue(file, "-X:"));
}

TEST(DstReader, DamagedFilesAreRefused)
{
    const std::string good = DstFile({{10, 10, 0}, {10, 0, 0}});
    std::string badRecord = good;
    // Clears the third byte of the first record, and with it the two low bits that DstRecord sets
    // each time.
    badRecord[512 + 2] = 0x00;
    EXPECT_NE(Why(good.substr(0, 300), "dst").find("shorter than the 512-byte"), std::string::npos);
    EXPECT_NE(Why("XX" + good.substr(2), "dst").find("\"LA:\""), std::string::npos);
    EXPECT_NE(Why(badRecord, "dst").find("at byte 512: not a DST stitch record"), std::string::npos);
    // One whole record and one byte of the next remain. The reported offset is the start of the
    // cut record, 512 + 3.
    EXPECT_NE(Why(good.substr(0, 512 + 4), "dst").find("at byte 515: the file ends inside"),
              std::string::npos);
}

// --- STL ---

namespace {

// Two triangles for each side of the cube, as indexes into CubeCorners. Corners 0 to 3 are the
// bottom at z = 0, and 4 to 7 the top at z = 10.
const int CubeFaces[12][3] = {{0, 1, 2}, {0, 2, 3}, {4, 6, 5}, {4, 7, 6}, {0, 4, 5}, {0, 5, 1},
                              {1, 5, 6}, {1, 6, 2}, {2, 6, 7}, {2, 7, 3}, {3, 7, 4}, {3, 4, 0}};
const float CubeCorners[8][3] = {{0, 0, 0},  {10, 0, 0},  {10, 10, 0},  {0, 10, 0},
                                 {0, 0, 10}, {10, 0, 10}, {10, 10, 10}, {0, 10, 10}};

// The binary layout is an 80-byte header, a 32-bit facet count, then 50 bytes a facet: a 12-byte
// normal, three 12-byte corners and 2 attribute bytes. The normals are zero, so the reader cannot
// take the facets' direction from them.
std::string BinaryCube()
{
    std::string s(80, 'x');
    const std::uint32_t n = 12;
    s.append(reinterpret_cast<const char*>(&n), 4);
    for (const auto& f : CubeFaces) {
        s.append(12, '\0');
        for (int v : f)
            s.append(reinterpret_cast<const char*>(CubeCorners[v]), 12);
        s.append(2, '\0');
    }
    return s;
}

std::string AsciiCube()
{
    std::string s = "solid cube\n";
    for (const auto& f : CubeFaces) {
        s += "  facet normal 0 0 0\n    outer loop\n";
        for (int v : f)
            s += "      vertex " + std::to_string(CubeCorners[v][0]) + " " +
                 std::to_string(CubeCorners[v][1]) + " " + std::to_string(CubeCorners[v][2]) + "\n";
        s += "    endloop\n  endfacet\n";
    }
    return s + "endsolid cube\n";
}

} // namespace

TEST(StlReader, ACubeSeenFromAboveIsItsSquare)
{
    // Both encodings hold the same facets, so the same checks must pass for either.
    for (const std::string& file : {BinaryCube(), AsciiCube()}) {
        const VectorResult r = Read(file, "stl");
        ASSERT_EQ(r.m_shapes.size(), 1u);
        const ImSegment& s = r.m_shapes[0].m_segments[0];
        EXPECT_TRUE(s.m_closed);
        double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
        for (const ImNode& n : s.m_nodes) {
            minX = std::min(minX, n.m_point.x), maxX = std::max(maxX, n.m_point.x);
            minY = std::min(minY, n.m_point.y), maxY = std::max(maxY, n.m_point.y);
            EXPECT_EQ(n.m_point.z, 0);
        }
        EXPECT_NEAR(maxX - minX, 10, 1e-6);
        EXPECT_NEAR(maxY - minY, 10, 1e-6);
        // Four corners, with room for one repeat of the first. A diagonal between two triangles
        // must not appear, and neither must the bottom square as a second shape.
        EXPECT_LE(s.m_nodes.size(), 5u);
    }
}

TEST(StlReader, DamagedFilesAreRefusedWithTheLine)
{
    std::string wrongCount = BinaryCube();
    // Byte 80 is the lowest byte of the count; 13 facets no longer fit the length of a file that
    // holds 12.
    wrongCount[80] = 13;
    std::string nan = AsciiCube();
    nan.replace(nan.find("vertex ") + 7, 1, "nan");
    EXPECT_NE(Why(wrongCount, "stl").find("facet count does not match"), std::string::npos);
    // 200 characters end shortly after the first facet, long before endsolid.
    EXPECT_NE(Why(AsciiCube().substr(0, 200), "stl").find("ends inside the solid"), std::string::npos);
    EXPECT_NE(Why(nan, "stl").find("line 4: a vertex coordinate is not a number"), std::string::npos);
}

// --- AI ---

TEST(AiReader, PostScriptPathsGroupsAndSmoothOperators)
{
    // Only the u ... U group may give shapes. The operators in the prolog, in the braces and after
    // the trailer must draw nothing, and the last path ends in N, which paints nothing.
    const std::string ai = "%!PS-Adobe-3.0\n%%BeginProlog\n/m {moveto} def 1 2 m\n%%EndProlog\n"
                           "(a string with ) m l) pop {0 0 m 9 9 l} pop\n"
                           "u\n0 0 m\n72 0 L\n72 72 l\nf\n"
                           "144 0 m 144 72 216 72 216 0 C S\nU\n"
                           "0 100 m 10 110 20 100 v N\n%%Trailer\n0 0 m 5 5 l S\n";
    const VectorResult r = Read(ai, "ai");
    // One PostScript point is 1/72 inch, here in millimetres.
    EXPECT_DOUBLE_EQ(r.m_unit, 25.4 / 72);
    ASSERT_EQ(r.m_shapes.size(), 1u);
    const ImShape& g = r.m_shapes[0];
    ASSERT_EQ(g.m_kind, KindGroup);
    ASSERT_EQ(g.m_group.size(), 2u);
    const ImSegment& square = OnlySegment(g.m_group[0]);
    // The fill operator f closes the path without a fourth node: the three points and the closed
    // flag are enough.
    EXPECT_TRUE(square.m_closed);
    EXPECT_EQ(square.m_nodes.size(), 3u);
    const ImSegment& curve = OnlySegment(g.m_group[1]);
    ASSERT_EQ(curve.m_nodes.size(), 2u);
    // Kind 1 marks the piece that ends at this node as cubic. Its control points are the out point
    // of the node before and the in point of this one.
    EXPECT_EQ(curve.m_nodes[1].m_kind, 1);
    ExpectNear(curve.m_nodes[0].m_out, VX_Point(144, 72));
    ExpectNear(curve.m_nodes[1].m_in, VX_Point(216, 72));
}

TEST(AiReader, PdfPagesWithTransformsAndForms)
{
    // The matrix doubles and then shifts by 10, so (0,0) becomes (10,10) and (10,0) becomes
    // (30,10). Q undoes it before the form is drawn. The text and the clipping rectangle give no
    // shapes, so two remain.
    const std::string pdf =
        Pdf("q 2 0 0 2 10 10 cm 0 0 m 10 0 l S Q BT /F0 12 Tf (x) Tj ET 0 0 5 5 re W n /F1 Do",
            {"0 0 m 0 20 l 20 20 20 0 y S"});
    const VectorResult r = Read(pdf, "ai");
    ASSERT_EQ(r.m_shapes.size(), 2u);
    const ImSegment& line = OnlySegment(r.m_shapes[0]);
    ExpectNear(line.m_nodes[0].m_point, VX_Point(10, 10));
    ExpectNear(line.m_nodes[1].m_point, VX_Point(30, 10));
    const ImSegment& form = OnlySegment(r.m_shapes[1]);
    ExpectNear(form.m_nodes[0].m_point, VX_Point(100, 0));
    ExpectNear(form.m_nodes[2].m_point, VX_Point(120, 0));
    // The y operator gives only the first control point; the second coincides with the end point,
    // so m_in equals m_point.
    ExpectNear(form.m_nodes[2].m_in, VX_Point(120, 0));
}

namespace {

bool QpdfLoaded()
{
    bool found = false;
    // dl_iterate_phdr takes a plain C callback, so the lambda captures nothing and reports through
    // the data pointer. Returning 0 lets the walk go on to the next loaded object.
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            if (info->dlpi_name && std::strstr(info->dlpi_name, "libqpdf"))
                *static_cast<bool*>(data) = true;
            return 0;
        },
        &found);
    return found;
}

} // namespace

TEST(AiReader, QpdfLoadsWithTheFirstPdfFileAndItsStopsPassThrough)
{
    // Run alone (as ctest runs it) the process has not read a PDF before.
    const bool before = QpdfLoaded();
    EXPECT_EQ(Read("%!PS\n0 0 m 10 0 l S\n", "ai").m_shapes.size(), 1u);
    // If another test in this process has read a PDF, the library is already loaded and the check
    // would say nothing about the PostScript reader.
    if (!before) {
        EXPECT_FALSE(QpdfLoaded()) << "the PostScript reader loads qpdf";
    }
    std::string content;
    for (int i = 0; i < 20000; ++i)
        content += "0 0 m 1 1 l S\n";
    const std::string pdf = Pdf(content, {});
    EXPECT_EQ(Read(pdf, "ai").m_shapes.size(), 20000u);
    EXPECT_TRUE(QpdfLoaded());
    // A cancel noticed by the interpreter between two of the module's operators ends the read.
    ImportProgress progress;
    progress.Cancel();
    // The cancel has to come out as ImportCancelled itself, and not turned into the reason for an
    // unreadable PDF.
    EXPECT_THROW(ReadVectorBytes(pdf, "ai", EllipseToDot{}, &progress), ImportCancelled);
}

TEST(AiReader, DamagedFilesAreRefused)
{
    // The form's content draws the form again, so following it would never end; the reader has to
    // notice the loop.
    EXPECT_NE(Why(Pdf("/F1 Do", {"/F1 Do"}, true), "ai").find("draws itself"), std::string::npos);
    EXPECT_NE(Why("%PDF-1.4\ngarbage", "ai").find("the PDF cannot be read"), std::string::npos);
    EXPECT_NE(Why("%!PS\n0 0 m (open", "ai").find("line 2: a string opened"), std::string::npos);
    EXPECT_NE(Why("%!PS\n{ 0 0 m", "ai").find("a procedure opened"), std::string::npos);
    EXPECT_NE(Why("hello", "ai").find("neither a PostScript"), std::string::npos);
    std::string preview = "\xc5\xd0\xd3\xc6" + std::string(26, '\0');
    // The string is only 30 bytes long, so a PostScript part that starts at byte 100 and is 100
    // bytes long lies outside it.
    preview[4] = 100;
    preview[8] = 100;
    EXPECT_NE(Why(preview, "ai").find("points past the end"), std::string::npos);
}
