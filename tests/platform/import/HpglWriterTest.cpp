// The HPGL export text: per object LT and SP lines, "%.f" coordinates at 40 units per mm, dots
// and nested containers; and that an exported file reads back to the same points and pens.
#include "HpglWriter.h"
#include "ImportTestSupport.h"

#include "VX_Dib.h"
#include "VX_Dot.h"
#include "VX_Group.h"
#include "VX_Line.h"

using namespace Import;

namespace {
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
    EXPECT_EQ(Export({&dot}), "LT;\r\nSP1;\r\nPU40 80;\r\nPD41 80;\r\nPD41 80;\r\nPD41 80;\r\nPD40 80;\r\n");
    VX_Dib dib;
    dib.SetLayer(2, 0);
    EXPECT_EQ(Export({&dib}), "LT;\r\nSP3;\r\n");

    VX_Group outer, inner;
    auto* d = new VX_Dot(DotData{VX_Point(0, 0)});
    auto* l = new VX_Line(VX_Point(0, 0), VX_Point(1, 0));
    l->SetLayer(7, 0);
    inner.AddEntity(l);
    outer.AddEntity(d);
    outer.AddEntity(&inner);
    outer.SetLayer(3, 0);
    EXPECT_EQ(Export({&outer}),
              "LT;\r\nSP4;\r\nPU0 0;\r\nPD1 0;\r\nPD1 0;\r\nPD1 0;\r\nPD0 0;\r\nPU0 0;\r\nPD40 0;\r\n");
    outer.Clear();
    inner.Clear();
    delete d;
    delete l;
}

TEST(HpglWriter, CoordinatesRoundAsPrintfDoes)
{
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

TEST(HpglWriter, ExportReadsBackToTheSamePointsAndPens)
{
    VX_Line a(VX_Point(0, 0), VX_Point(10, 5));
    VX_Line b(VX_Point(-3, 2), VX_Point(4, -1));
    b.SetLayer(3, 0);
    const VectorResult r = ImportTest::Read(Export({&a, &b}), "plt");
    ASSERT_EQ(r.m_shapes.size(), 2u);
    ImportTest::ExpectNear(r.m_shapes[0].m_segments[0].m_nodes[1].m_point * r.m_unit, VX_Point(10, 5), 1e-12);
    ImportTest::ExpectNear(r.m_shapes[1].m_segments[0].m_nodes[0].m_point * r.m_unit, VX_Point(-3, 2), 1e-12);
    EXPECT_EQ(r.m_shapes[0].m_pen, 0);
    EXPECT_EQ(r.m_shapes[1].m_pen, 3);
}
