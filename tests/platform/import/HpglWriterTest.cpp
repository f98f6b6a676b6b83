// The HPGL export text: per object LT and SP lines, "%.f" coordinates at 40 units per mm, dots
// and nested containers; and that an exported file reads back to the same points and pens.
#include "HpglWriter.h"
#include "ImportTestSupport.h"

#include "VX_Dib.h"
#include "VX_Dot.h"
#include "VX_Group.h"
#include "VX_Line.h"
#include "VX_Text.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <random>

using namespace Import;

namespace {
// Appends each object's text in list order on the calling thread. The large-job test below takes
// this plain concatenation as the reference for ExportPlt.
std::string Export(const std::vector<const VX_Entity*>& objects)
{
    std::string out;
    for (const VX_Entity* e : objects)
        ExportPltObject(out, *e);
    return out;
}
} // namespace

TEST(HpglWriter, LinesDotsBitmapsAndGroups)
{
    EXPECT_EQ(Export({}), "");
    VX_Line line(VX_Point(0, 0), VX_Point(10, 5));
    EXPECT_EQ(Export({&line}), "LT;\r\nSP1;\r\nPU0 0;\r\nPD400 200;\r\n");
    VX_Dot dot(DotData{VX_Point(1, 2)});
    // At 40 units per mm the point (1, 2) is 40 80. A dot is drawn as a tiny stroke: the pen goes
    // down one unit to the right, 41 80, three times, and back to 40 80.
    EXPECT_EQ(Export({&dot}), "LT;\r\nSP1;\r\nPU40 80;\r\nPD41 80;\r\nPD41 80;\r\nPD41 80;\r\nPD40 80;\r\n");
    VX_Dib dib;
    // Pens count from 1 and layers from 0, so layer 2 selects SP3. A bitmap has no strokes, which
    // leaves only the two header lines.
    dib.SetLayer(2, 0);
    EXPECT_EQ(Export({&dib}), "LT;\r\nSP3;\r\n");

    VX_Group outer, inner;
    auto* d = new VX_Dot(DotData{VX_Point(0, 0)});
    auto* l = new VX_Line(VX_Point(0, 0), VX_Point(1, 0));
    l->SetLayer(7, 0);
    inner.AddEntity(l);
    outer.AddEntity(d);
    outer.AddEntity(&inner);
    // The header is written once for the top-level object: outer's layer 3 gives SP4, and no
    // second SP line comes for the line set to layer 7 inside inner.
    outer.SetLayer(3, 0);
    EXPECT_EQ(Export({&outer}),
              "LT;\r\nSP4;\r\nPU0 0;\r\nPD1 0;\r\nPD1 0;\r\nPD1 0;\r\nPD0 0;\r\nPU0 0;\r\nPD40 0;\r\n");
    // Both groups let go of their entities before the deletes. The test owns the dot and the line,
    // and inner lives on the stack, so nothing may be freed through a group.
    outer.Clear();
    inner.Clear();
    delete d;
    delete l;
}

TEST(HpglWriter, CoordinatesRoundAsPrintfDoes)
{
    // Times 40 these are 0.5, 1.5, 2.5, -0.3 and -400. Ties go to the even neighbour, hence 0, 2
    // and 2, and a small negative value keeps its sign as -0.
    const struct
    {
        double mm;
        const char* text;
    } cases[] = {{0.0125, "0"}, {0.0375, "2"}, {0.0625, "2"}, {-0.0075, "-0"}, {-10, "-400"}};
    for (const auto& c : cases) {
        VX_Line line(VX_Point(c.mm, 0), VX_Point(c.mm, 0));
        EXPECT_EQ(Export({&line}),
                  std::string("LT;\r\nSP1;\r\nPU") + c.text + " 0;\r\nPD" + c.text + " 0;\r\n")
            << c.mm;
    }
}

TEST(HpglWriter, RoundedNumbersAreWhatPrintfWrites)
{
    const double nan = std::numeric_limits<double>::quiet_NaN(),
                 inf = std::numeric_limits<double>::infinity();
    // Chosen around the places where a fast integer path differs from printf: ties, the double
    // just below 0.5, values near 2^52 where fractions end, values outside 32 and 64 bit integers,
    // signed zeros, NaNs and infinities.
    std::vector<double> values{0.5,
                               1.5,
                               2.5,
                               -0.5,
                               -2.5,
                               -0.0,
                               0.49999999999999994,
                               1e15,
                               -1e15,
                               4503599627370495.5,
                               4503599627370496.0,
                               9007199254740993.0,
                               1e20,
                               -1e300,
                               nan,
                               -nan,
                               inf,
                               -inf,
                               2147483648.5,
                               -9.2233720368547758e18};
    std::mt19937_64 rng(5);
    std::uniform_real_distribution<double> any(-1e7, 1e7);
    for (int i = 0; i < 20000; ++i) {
        values.push_back(any(rng));
        // Below 1e7 a double holds a half exactly, so each of these is a true tie.
        values.push_back(std::round(any(rng)) + 0.5); // ties
    }
    for (const double v : values) {
        std::string got;
        AppendRounded(got, v);
        // The longest value, -1e300, takes a sign, 301 digits and the closing zero, which fits.
        char want[400];
        std::snprintf(want, sizeof want, "%.f", v);
        ASSERT_EQ(got, want) << v;
    }
}

TEST(HpglWriter, ALargeJobStreamsTheSameTextAsOneObjectAfterAnother)
{
    // Plain lines (formatted by several threads) and the same with one text among them (one thread).
    std::vector<std::unique_ptr<VX_Entity>> owned;
    std::vector<const VX_Entity*> lines;
    for (int i = 0; i < 9000; ++i) {
        owned.push_back(std::make_unique<VX_Line>(VX_Point(i * 0.01, 1), VX_Point(-i * 0.02, 0.5)));
        owned.back()->SetLayer(i % 7, 0);
        lines.push_back(owned.back().get());
    }
    VX_Text text;
    std::vector<const VX_Entity*> mixed = lines;
    // The text sits in the middle, so there are 4500 lines on either side whose order must
    // survive.
    mixed.insert(mixed.begin() + 4500, &text);
    for (const auto* job : {&lines, &mixed}) {
        EXPECT_EQ(ExportPlt(*job), Export(*job));
        // A refused piece stops the stream.
        int pieces = 0;
        // The callback returns false on its first call. StreamPlt must report that and not call
        // again, or pieces would reach 2.
        EXPECT_FALSE(StreamPlt(*job, [&](std::string_view) { return ++pieces < 1; }));
        EXPECT_EQ(pieces, 1);
    }
}

TEST(HpglWriter, ExportReadsBackToTheSamePointsAndPens)
{
    VX_Line a(VX_Point(0, 0), VX_Point(10, 5));
    VX_Line b(VX_Point(-3, 2), VX_Point(4, -1));
    b.SetLayer(3, 0);
    const VectorResult r = ImportTest::Read(Export({&a, &b}), "plt");
    ASSERT_EQ(r.m_shapes.size(), 2u);
    // Multiplying by m_unit brings the reader's points to millimetres, where they compare with the
    // line that was exported.
    ImportTest::ExpectNear(r.m_shapes[0].m_segments[0].m_nodes[1].m_point * r.m_unit, VX_Point(10, 5), 1e-12);
    ImportTest::ExpectNear(r.m_shapes[1].m_segments[0].m_nodes[0].m_point * r.m_unit, VX_Point(-3, 2), 1e-12);
    EXPECT_EQ(r.m_shapes[0].m_pen, 0);
    EXPECT_EQ(r.m_shapes[1].m_pen, 3);
}
