// Our DXF reader gives exactly the records of dxflib's own reader, and several of ours at once
// exactly the records of one.
#include "ImportTestSupport.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

using namespace Import;

namespace {

// Seventeen significant digits are enough to tell two different finite doubles apart, so equal
// text means equal values, not merely close ones. The trailing space keeps neighbouring numbers
// from running together.
void Put(std::string& out, double v)
{
    char b[32];
    std::snprintf(b, sizeof b, "%.17g ", v);
    out += b;
}

void Put(std::string& out, const VX_Point& p)
{
    Put(out, p.x), Put(out, p.y), Put(out, p.z);
}

/// Every field of the records, in order, so that two lists compare exactly.
void Dump(std::string& out, const ImShapeList& shapes)
{
    // Each record is enclosed in brackets and its group is dumped inside them by recursion. A
    // shape nested in a group therefore gives other text than the same shape standing beside it.
    for (const ImShape& s : shapes) {
        out += "[" + std::to_string(s.m_kind) + " " + std::to_string(s.m_pen) + " " +
               std::to_string(s.m_onTime) + " ";
        Put(out, s.m_point);
        for (const ImSegment& seg : s.m_segments) {
            out += seg.m_closed ? "c" : "o";
            for (const ImNode& n : seg.m_nodes) {
                Put(out, n.m_point), Put(out, n.m_in), Put(out, n.m_out);
                out += std::to_string(n.m_kind) + std::to_string(n.m_smooth);
            }
        }
        const EllipseData& e = s.m_ellipse;
        out += std::to_string(e.m_kind);
        Put(out, e.m_a), Put(out, e.m_b), Put(out, e.m_start), Put(out, e.m_end), Put(out, e.m_centre);
        Put(out, s.m_angle);
        // The text record is read for each shape whatever its kind, so the dump relies on a reader
        // giving every record one.
        out += s.m_textRecord->m_text.toStdString();
        Put(out, s.m_textRecord->m_position), Put(out, s.m_textRecord->m_angle),
            Put(out, s.m_textRecord->m_font.m_height);
        Dump(out, s.m_group);
        out += "]\n";
    }
}

// Fixed notation with six decimals, so the drawing holds no exponents: 3.1 becomes 3.100000.
std::string Num(double v)
{
    char b[32];
    std::snprintf(b, sizeof b, "%.6f", v);
    return b;
}

/// About 750 kB of mixed entities, mostly long old-style POLYLINEs (so that a cut between a
/// POLYLINE and its VERTEXes would show), with a header, a block and inserts of it.
std::string MixedDxf(const std::string& lastEntity = "")
{
    // $INSUNITS 4 means millimetres in DXF, which is why the first test expects a unit of 1.0.
    std::string s = "0\nSECTION\n2\nHEADER\n9\n$INSUNITS\n70\n4\n0\nENDSEC\n";
    // Block B has its base point at (1, 1) rather than the origin, so each insert of it has to
    // take the base point into account as well as its own scale and turn.
    s +=
        "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nB\n70\n0\n10\n1\n20\n1\n30\n0\n3\nB\n"
        "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n3\n21\n1\n0\nCIRCLE\n8\n0\n10\n2\n20\n2\n40\n0.5\n0\nENDBLK\n8\n0\n"
        "0\nENDSEC\n";
    s += "0\nSECTION\n2\nENTITIES\n";
    // Each round writes 150 VERTEX entities, 22500 in all. They make up most of the bytes, so a
    // cut is likely to fall inside a POLYLINE.
    for (int i = 0; i < 150; ++i) {
        // A grid of 20 columns: i = 47 lies in column 7 of row 2, at x = 21.7 and y = 5.4.
        const double x = (i % 20) * 3.1, y = (i / 20) * 2.7;
        s += "0\nLINE\n8\n0\n10\n" + Num(x) + "\n20\n" + Num(y) + "\n11\n" + Num(x + 1) + "\n21\n" +
             Num(y + 0.5) + "\n";
        // The flag in group 70 alternates, so open and closed polylines both occur.
        s += "0\nPOLYLINE\n8\n0\n66\n1\n70\n" + std::to_string(i % 2) + "\n";
        // Every seventh vertex, from k = 0 to 147, carries a bulge of 0.3. Arcs and straight
        // pieces are thus mixed within one polyline.
        for (int k = 0; k < 150; ++k)
            s += "0\nVERTEX\n8\n0\n10\n" + Num(x + k * 0.01) + "\n20\n" + Num(y + (k % 3) * 0.1) + "\n42\n" +
                 (k % 7 == 0 ? "0.3" : "0") + "\n";
        s += "0\nSEQEND\n8\n0\n";
        // Group 42 follows the first vertex alone, so just the first of the three sides is an arc.
        s += "0\nLWPOLYLINE\n8\n0\n90\n3\n70\n1\n10\n" + Num(x) + "\n20\n" + Num(y) + "\n42\n-0.5\n10\n" +
             Num(x + 2) + "\n20\n" + Num(y) + "\n10\n" + Num(x + 1) + "\n20\n" + Num(y + 1) + "\n";
        s += "0\nARC\n8\n0\n10\n" + Num(x) + "\n20\n" + Num(y) + "\n40\n1.5\n50\n" + Num(i % 360) +
             "\n51\n270\n";
        // The extrusion direction (0, 0, -1) mirrors the circle's x coordinate: a centre written
        // at x = 3.1 lies at -3.1 in the drawing.
        s += "0\nCIRCLE\n8\n0\n10\n" + Num(x) + "\n20\n" + Num(y) + "\n40\n0.7\n210\n0\n220\n0\n230\n-1\n";
        s += "0\nINSERT\n8\n0\n2\nB\n10\n" + Num(x) + "\n20\n" + Num(y) + "\n41\n2\n42\n0.5\n50\n45\n";
        s +=
            "0\nTEXT\n8\n0\n10\n" + Num(x) + "\n20\n" + Num(y) + "\n40\n2.5\n1\nT" + std::to_string(i) + "\n";
        // Group 67 set to 1 puts an entity in paper space, so every other point belongs there and
        // the rest to model space.
        s += "0\nPOINT\n8\n0\n67\n" + std::to_string(i % 2) + "\n10\n" + Num(x) + "\n20\n" + Num(y) + "\n";
    }
    // The extra entity comes after all the others, so a reader meets the bad one behind a long run
    // of good ones.
    s += lastEntity;
    return s + "0\nENDSEC\n0\nEOF\n";
}

// The records are dumped only once the read has returned, so after a failure m_records stays empty
// and m_failure holds the reason.
struct Outcome
{
    std::string m_records;
    std::string m_failure;
    double m_unit = 0;
};

/// readers 0: dxflib's reader.
Outcome ReadWith(const std::string& bytes, unsigned readers)
{
    Outcome o;
    try {
        // Each read gets a budget of its own, so what one run uses cannot influence the next one
        // compared with it.
        ImportBudget budget;
        const ImShapeList shapes = readers == 0 ? ReadDxfWithDxflib(bytes, budget, o.m_unit)
                                                : ReadDxf(bytes, budget, o.m_unit, readers);
        Dump(o.m_records, shapes);
    } catch (const ImportFailure& e) {
        o.m_failure = e.what();
    }
    return o;
}

} // namespace

TEST(ParallelDxf, SeveralReadersGiveTheRecordsOfOne)
{
    // A cubic spline with 4 control points needs 4 + 3 + 1 = 8 knots, and 8 are given. Their order
    // is the fault: 0 0 0 0 1 0.5 1 1 falls from 1 to 0.5.
    const std::string bad =
        "0\nSPLINE\n8\n0\n70\n8\n71\n3\n72\n8\n73\n4\n40\n0\n40\n0\n40\n0\n40\n0\n40\n1\n40\n0.5\n"
        "40\n1\n40\n1\n10\n0\n20\n0\n10\n1\n20\n1\n10\n2\n20\n0\n10\n3\n20\n1\n";
    for (const std::string& file : {MixedDxf(), MixedDxf(bad)}) {
        ASSERT_GT(file.size(), 8u * (64u << 10)); // several places to cut
        const Outcome one = ReadWith(file, 1);
        for (unsigned readers : {2u, 3u, 8u}) {
            SCOPED_TRACE(readers);
            const Outcome many = ReadWith(file, readers);
            EXPECT_EQ(many.m_failure, one.m_failure);
            EXPECT_EQ(many.m_unit, one.m_unit);
            EXPECT_TRUE(many.m_records == one.m_records); // megabytes: no diff printed
        }
        // The size tells the two files apart: the one with the bad spline is longer by that
        // entity.
        if (file.size() == MixedDxf().size()) {
            EXPECT_TRUE(one.m_failure.empty()) << one.m_failure;
            EXPECT_EQ(one.m_unit, 1.0);
        } else {
            EXPECT_EQ(one.m_failure, "a spline's knots decrease");
        }
    }
}

TEST(ParallelDxf, AMappedFileReadInStretchesGivesTheRecordsOfTheBytes)
{
    // Over 4 MiB a reader: each of the two pieces is read in several stretches, and the pages of each are
    // handed back once read.
    std::string file = "0\nSECTION\n2\nENTITIES\n";
    // Nine MiB split between two readers leaves about 4.5 MiB for each, just over the 4 MiB needed
    // here.
    for (int i = 0; file.size() < (9u << 20); ++i) {
        const double x = (i % 1000) * 0.1, y = (i / 1000) * 0.1;
        file += "0\nLINE\n8\n0\n10\n" + Num(x) + "\n20\n" + Num(y) + "\n11\n" + Num(x + 1) + "\n21\n" +
                Num(y + 0.5) + "\n";
        if (i % 500 == 0)
            file += "0\nLWPOLYLINE\n8\n0\n90\n2\n70\n0\n10\n" + Num(x) + "\n20\n" + Num(y) +
                    "\n42\n0.5\n10\n" + Num(x + 2) + "\n20\n" + Num(y) + "\n";
    }
    file += "0\nENDSEC\n0\nEOF\n";
    QTemporaryDir dir;
    QFile f(dir.filePath("lines.dxf"));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_EQ(f.write(file.data(), static_cast<qint64>(file.size())), static_cast<qint64>(file.size()));
    // A mapping shows what has reached the file, not what QFile still buffers, so the flush must
    // come before the map.
    ASSERT_TRUE(f.flush());
    // The mapping belongs to f and ends when f is closed. It must stay open until the last
    // comparison of bytes.
    const uchar* mapped = f.map(0, f.size());
    ASSERT_NE(mapped, nullptr);
    const std::string_view bytes(reinterpret_cast<const char*>(mapped), file.size());

    Outcome fromMap;
    ImportBudget budget;
    // ReadDxf is called directly because ReadWith does not pass the last argument. A refusal is
    // not caught here and fails the test by its exception.
    Dump(fromMap.m_records, ReadDxf(bytes, budget, fromMap.m_unit, 2, true));
    const Outcome fromMemory = ReadWith(file, 1);
    EXPECT_TRUE(fromMemory.m_failure.empty()) << fromMemory.m_failure;
    EXPECT_FALSE(fromMap.m_records.empty());
    EXPECT_TRUE(fromMap.m_records == fromMemory.m_records); // megabytes: no diff printed
    // The pages handed back read as the file again.
    EXPECT_TRUE(bytes == file);
}

TEST(ParallelDxf, OurReaderGivesTheRecordsOfDxflib)
{
    std::vector<std::string> files = {MixedDxf()};
    QProcess probe;
    // Without ezdxf the test is not skipped: it then compares the built-in drawing alone.
    probe.start("/usr/bin/python3", {"-c", "import ezdxf"});
    QTemporaryDir dir;
    if (probe.waitForFinished(20000) && probe.exitCode() == 0) {
        // Every kind ezdxf writes, inserts of nested blocks among them.
        const QString path = dir.filePath("mixed.dxf");
        QProcess make;
        make.start("/usr/bin/python3", {LUMORA_SOURCE_DIR "/bench/make_mixed_dxf.py", "240", path});
        ASSERT_TRUE(make.waitForFinished(60000));
        ASSERT_EQ(make.exitCode(), 0) << make.readAllStandardError().toStdString();
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        files.push_back(f.readAll().toStdString());
    }
    for (const std::string& file : files) {
        const Outcome reference = ReadWith(file, 0);
        ASSERT_TRUE(reference.m_failure.empty()) << reference.m_failure;
        // Two empty dumps would compare equal, so the reference must hold something.
        ASSERT_FALSE(reference.m_records.empty());
        for (unsigned readers : {1u, 4u}) {
            const Outcome ours = ReadWith(file, readers);
            EXPECT_EQ(ours.m_failure, "");
            EXPECT_EQ(ours.m_unit, reference.m_unit);
            if (file.size() < 100000)
                EXPECT_EQ(ours.m_records, reference.m_records);
            else
                EXPECT_TRUE(ours.m_records == reference.m_records); // megabytes: no diff printed
        }
    }
}
