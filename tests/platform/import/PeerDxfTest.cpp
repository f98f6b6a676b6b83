// DXF drawings written by a peer program (ezdxf, when installed) import onto ezdxf's own
// flattening within 0.002 mm both ways, inserts included.
#include "ImportTestSupport.h"

#include "VX_Group.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

using namespace Import;

namespace {

using Polyline = std::vector<VX_Point>;

std::vector<Polyline> ReadFlattening(const QString& path)
{
    std::vector<Polyline> out(1);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray& line : f.readAll().split('\n')) {
        const QList<QByteArray> xy = line.trimmed().split(' ');
        if (xy.size() == 2)
            out.back().emplace_back(xy[0].toDouble(), xy[1].toDouble());
        else if (!out.back().empty())
            out.emplace_back();
    }
    if (out.back().empty())
        out.pop_back();
    return out;
}

double DistanceToPolylines(const VX_Point& p, const std::vector<Polyline>& lines)
{
    double best = 1e300;
    for (const Polyline& l : lines)
        for (std::size_t i = 0; i + 1 < l.size(); ++i) {
            const VX_Point d = l[i + 1] - l[i];
            const double len2 = d.x * d.x + d.y * d.y;
            double t = len2 > 0 ? ((p.x - l[i].x) * d.x + (p.y - l[i].y) * d.y) / len2 : 0;
            t = std::clamp(t, 0.0, 1.0);
            best = std::min(best, std::hypot(p.x - l[i].x - t * d.x, p.y - l[i].y - t * d.y));
        }
    return best;
}

/// The largest distance of a vertex of a to the polylines of b.
double OneWay(const std::vector<Polyline>& a, const std::vector<Polyline>& b)
{
    double worst = 0;
    for (const Polyline& l : a)
        for (const VX_Point& p : l)
            worst = std::max(worst, DistanceToPolylines(p, b));
    return worst;
}

} // namespace

TEST(PeerDxf, EzdxfDrawingsMatchItsFlatteningBothWays)
{
    QProcess probe;
    probe.start("/usr/bin/python3", {"-c", "import ezdxf"});
    if (!probe.waitForFinished(20000) || probe.exitCode() != 0)
        GTEST_SKIP() << "python3-ezdxf is not installed";
    QTemporaryDir dir;
    QProcess make;
    make.start("/usr/bin/python3",
               {LUMORA_SOURCE_DIR "/tests/platform/import/peer/make_peer_dxf.py", dir.path()});
    ASSERT_TRUE(make.waitForFinished(60000));
    ASSERT_EQ(make.exitCode(), 0) << make.readAllStandardError().toStdString();

    for (const char* name : {"peer_r2018", "peer_r12"}) {
        QFile f(dir.filePath(QString(name) + ".dxf"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        const VectorResult r = ImportTest::Read(bytes.toStdString(), "dxf");
        VX_Group group;
        ImportShapeList(r.m_shapes, group);
        VX_PolylineList paths;
        group.GetEntityPath(paths, 0.0005);
        group.FreeItems();
        std::vector<Polyline> ours;
        for (const VX_Polyline& p : paths)
            ours.push_back(p.Points());
        const std::vector<Polyline> theirs = ReadFlattening(dir.filePath(QString(name) + ".txt"));
        ASSERT_FALSE(theirs.empty());
        EXPECT_LT(OneWay(theirs, ours), 0.002) << name << ": a peer vertex lies off our curves";
        EXPECT_LT(OneWay(ours, theirs), 0.002) << name << ": one of our vertices lies off the peer's curves";
    }
}
