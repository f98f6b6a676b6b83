// AI files made from one PostScript drawing by pstoedit, ghostscript and cairo import onto its
// coordinates within 0.002 mm; STL meshes written by numpy-stl import as their plan outline.
#include "ImportTestSupport.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <numbers>

using namespace Import;

namespace {

using ImportTest::OneWay;
using ImportTest::Polyline;

/// The drawing, in points: a closed triangle, a cubic curve and a 50 x 40 rectangle.
const char* const Drawing = "%!PS-Adobe-3.0\n%%BoundingBox: 0 0 300 300\n"
                            "newpath 72 72 moveto 144 72 lineto 144 144 lineto closepath stroke\n"
                            "newpath 150 150 moveto 160 200 210 200 220 150 curveto stroke\n"
                            "newpath 30 200 50 40 rectstroke\nshowpage\n";

/// The same drawing flattened finely, in mm.
std::vector<Polyline> DrawingInMm()
{
    // A point is 1/72 inch, so 72 points become 25.4 mm.
    const double k = 25.4 / 72;
    auto pt = [k](double x, double y) { return VX_Point(x * k, y * k); };
    std::vector<Polyline> out;
    // The first point is repeated at the end because distances are measured to the pieces between
    // consecutive points; without it the closing side would be missing.
    out.push_back({pt(72, 72), pt(144, 72), pt(144, 144), pt(72, 72)});
    Polyline curve;
    // The Bezier formula at 401 places; t = 0.5 gives (185, 187.5) in points. The chords stray
    // from the true curve by about 0.0001 mm, far less than the 0.002 mm allowed.
    for (int i = 0; i <= 400; ++i) {
        const double t = i / 400.0, u = 1 - t;
        curve.push_back(pt(u * u * u * 150 + 3 * u * u * t * 160 + 3 * u * t * t * 210 + t * t * t * 220,
                           u * u * u * 150 + 3 * u * u * t * 200 + 3 * u * t * t * 200 + t * t * t * 150));
    }
    out.push_back(curve);
    out.push_back({pt(30, 200), pt(80, 200), pt(80, 240), pt(30, 240), pt(30, 200)});
    return out;
}

// False covers a program that does not start, runs over 60 seconds, crashes or returns a code
// other than 0. The exit status is checked first because the code means nothing after a crash.
bool RunTool(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// A file that cannot be opened gives the same empty string as an empty one.
std::string Bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
}

} // namespace

TEST(PeerAi, PstoeditGhostscriptAndCairoFilesMatchTheDrawing)
{
    QTemporaryDir dir;
    const QString ps = dir.filePath("drawing.ps");
    {
        // The block ends the life of f, which writes out and closes the script before any tool
        // opens it.
        QFile f(ps);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Drawing);
    }
    struct Maker
    {
        const char* m_name;
        QString m_tool;
        QStringList m_args;
    };
    // Unlike the other two makers, this script is passed its output path alone and not the
    // PostScript file.
    const QString cairo = LUMORA_SOURCE_DIR "/tests/platform/import/peer/make_peer_cairo.py";
    const Maker makers[] = {
        {"pstoedit", "pstoedit", {"-f", "ps2ai", ps, dir.filePath("pstoedit.ai")}},
        {"ps2pdf", "ps2pdf", {ps, dir.filePath("ps2pdf.ai")}},
        {"cairo", "/usr/bin/python3", {cairo, dir.filePath("cairo.ai")}},
    };
    const std::vector<Polyline> drawing = DrawingInMm();
    int made = 0;
    for (const Maker& m : makers) {
        SCOPED_TRACE(m.m_name);
        // The output path has to be the last argument of each maker, since it is taken from there.
        const QString out = m.m_args.last();
        // A tool that is present but fails is passed over too, just like a missing one.
        if (QStandardPaths::findExecutable(m.m_tool).isEmpty() || !RunTool(m.m_tool, m.m_args) ||
            !QFile::exists(out))
            continue; // the peer tool (or python3-cairo) is not installed
        ++made;
        const VectorResult r = ImportTest::Read(Bytes(out), "ai");
        // The chord applies before the unit does, so it is measured in the units of the records.
        const std::vector<Polyline> ours = ImportTest::Flattened(r.m_shapes, r.m_unit, 0.0005);
        ASSERT_FALSE(ours.empty());
        // Both directions are needed: this one finds parts of the drawing that we lost, the next
        // one finds curves that we added.
        EXPECT_LT(OneWay(drawing, ours), 0.002) << "a point of the drawing lies off our curves";
        EXPECT_LT(OneWay(ours, drawing), 0.002) << "one of our vertices lies off the drawing";
    }
    // One working tool is enough for the test to count as run.
    if (made == 0)
        GTEST_SKIP() << "none of pstoedit, ps2pdf and python3-cairo is installed";
}

TEST(PeerStl, CubeIsASquareAndSphereACircleBinaryAndAscii)
{
    QTemporaryDir dir;
    if (!RunTool("/usr/bin/python3", {"-c", "import stl"}))
        GTEST_SKIP() << "python3-stl is not installed";
    // Once the module is known to import, a failing script is an error and no longer a reason to
    // skip.
    ASSERT_TRUE(RunTool("/usr/bin/python3",
                        {LUMORA_SOURCE_DIR "/tests/platform/import/peer/make_peer_stl.py", dir.path()}));
    for (const char* form : {"binary", "ascii"}) {
        SCOPED_TRACE(form);
        const VectorResult cube =
            ImportTest::Read(Bytes(dir.filePath(QString("cube-%1.stl").arg(form))), "stl");
        const std::vector<Polyline> square = ImportTest::Flattened(cube.m_shapes, 1.0, 0.001);
        const std::vector<Polyline> expected = {
            {VX_Point(0, 0), VX_Point(10, 0), VX_Point(10, 10), VX_Point(0, 10), VX_Point(0, 0)}};
        // The cube's faces must come out as one outline, not as one for each face or triangle.
        ASSERT_EQ(square.size(), 1u);
        EXPECT_LT(OneWay(square, expected), 1e-6);
        EXPECT_LT(OneWay(expected, square), 1e-6);

        const VectorResult sphere =
            ImportTest::Read(Bytes(dir.filePath(QString("sphere-%1.stl").arg(form))), "stl");
        const std::vector<Polyline> circle = ImportTest::Flattened(sphere.m_shapes, 1.0, 0.001);
        ASSERT_EQ(circle.size(), 1u);
        // The equator of a 48-sided sphere of radius 5: between the inner and outer radius.
        double lo = 1e9, hi = 0;
        for (const VX_Point& p : circle[0]) {
            lo = std::min(lo, std::hypot(p.x, p.y));
            hi = std::max(hi, std::hypot(p.x, p.y));
        }
        EXPECT_NEAR(hi, 5.0, 1e-5); // vertices are stored as 32-bit floats
        // The middle of a side of a regular 48-gon is nearest to the centre, at 5 cos(pi/48),
        // about 4.9893. No vertex of the outline may lie closer than that, apart from the rounding
        // of the floats.
        EXPECT_GT(lo, 5.0 * std::cos(std::numbers::pi / 48) - 1e-5);
    }
}
