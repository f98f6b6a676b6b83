// An HPGL file with absolute and relative moves, a circle, an arc and two pens lies within
// 0.05 mm of hp2xx's flattening of it (when hp2xx is installed), pen by pen. hp2xx moves the
// drawing's lower-left corner to the origin, so both are compared from their corners.
#include "ImportTestSupport.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

using namespace Import;

TEST(HpglPeer, ReadsOntoHp2xxFlatteningPenByPen)
{
    QTemporaryDir dir;
    const std::string plt = "IN;SP1;PA0,0;PD;PA400,0;PR0,400,-400,0;PU;PA1000,1000;CI200;"
                            "SP2;PA2000,0;PD;AA2000,500,120;PR100,-50;PU;PA-300,-300;PD-100,-300;PU;";
    QFile in(dir.filePath("in.plt"));
    ASSERT_TRUE(in.open(QIODevice::WriteOnly));
    in.write(plt.data(), static_cast<qint64>(plt.size()));
    in.close();
    QProcess hp2xx;
    hp2xx.start("hp2xx", {"-q", "-t", "-m", "hpgl", "-f", dir.filePath("out.plt"), dir.filePath("in.plt")});
    if (!hp2xx.waitForFinished(20000) || hp2xx.exitStatus() != QProcess::NormalExit || hp2xx.exitCode() != 0)
        GTEST_SKIP() << "hp2xx is not installed";
    QFile out(dir.filePath("out.plt"));
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    VectorResult theirs = ImportTest::Read(out.readAll().toStdString(), "plt");
    VectorResult ours = ImportTest::Read(plt, "plt");
    for (VectorResult* r : {&theirs, &ours}) {
        double minX = 1e300, minY = 1e300;
        for (const auto& line : ImportTest::Flattened(r->m_shapes, 1.0, 0.01))
            for (const VX_Point& p : line)
                minX = std::min(minX, p.x), minY = std::min(minY, p.y);
        for (ImShape& s : r->m_shapes)
            TransformShape(s, VX_Matrix::Translation(-minX, -minY, 0));
    }
    for (int pen : {0, 1}) {
        ImShapeList a, b;
        for (const ImShape& s : ours.m_shapes)
            if (s.m_pen == pen)
                a.push_back(s);
        for (const ImShape& s : theirs.m_shapes)
            if (s.m_pen == pen)
                b.push_back(s);
        ASSERT_FALSE(a.empty());
        ASSERT_FALSE(b.empty()) << pen;
        const auto fa = ImportTest::Flattened(a, 0.025, 0.001);
        const auto fb = ImportTest::Flattened(b, 0.025, 0.001);
        EXPECT_LT(ImportTest::OneWay(fa, fb), 0.05) << "pen " << pen;
        EXPECT_LT(ImportTest::OneWay(fb, fa), 0.05) << "pen " << pen;
    }
}
