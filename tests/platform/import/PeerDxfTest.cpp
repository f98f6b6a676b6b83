// DXF drawings written by a peer program (ezdxf, when installed) import onto ezdxf's own
// flattening within 0.002 mm both ways, inserts included, and its splines by fit points within
// 0.05 mm.
#include "ImportTestSupport.h"

#include "VX_Group.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

using namespace Import;

namespace {

using ImportTest::OneWay;
using ImportTest::Polyline;

// Each line of two numbers adds a point to the last polyline. Any other line ends that polyline,
// and several such lines in a row add no empty ones because a new one is begun only after a point.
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
    // The last polyline may have been begun without receiving a point. Dropping it also makes a
    // file without points return an empty list.
    if (out.back().empty())
        out.pop_back();
    return out;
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
    // With ezdxf present, a failing script is an error and not a reason to skip.
    ASSERT_EQ(make.exitCode(), 0) << make.readAllStandardError().toStdString();

    const struct
    {
        const char* name;
        double tolerance; ///< mm
    } drawings[] = {{"peer_r2018", 0.002}, {"peer_r12", 0.002}, {"peer_fit", 0.05}};
    for (const auto& [name, tolerance] : drawings) {
        QFile f(dir.filePath(QString(name) + ".dxf"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        const VectorResult r = ImportTest::Read(bytes.toStdString(), "dxf");
        // The chord is a quarter of the tightest tolerance, so flattening uses up little of it.
        const std::vector<Polyline> ours = ImportTest::Flattened(r.m_shapes, 1.0, 0.0005);
        const std::vector<Polyline> theirs = ReadFlattening(dir.filePath(QString(name) + ".txt"));
        // An empty list has a largest distance of 0, so two empty drawings would pass both
        // comparisons below.
        ASSERT_FALSE(theirs.empty());
        EXPECT_LT(OneWay(theirs, ours), tolerance) << name << ": a peer vertex lies off our curves";
        EXPECT_LT(OneWay(ours, theirs), tolerance)
            << name << ": one of our vertices lies off the peer's curves";
    }
}
