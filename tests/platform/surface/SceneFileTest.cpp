// Scene files and STL loading: every surface round-trips bit for bit; a damaged or hostile file
// is refused whole, naming the file, the surface and the field; unknown surface kinds are skipped;
// a failed save keeps the old file.

#include <Cone.h>
#include <Cylinder.h>
#include <InclinedPlane.h>
#include <LadderPlane.h>
#include <Part.h>
#include <STLModel.h>
#include <Sphere.h>
#include <TempFolder.h>
#include <WriteFaults.h>

#include <QDataStream>
#include <QFile>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace {

/// One surface of every kind, with values that do not survive a trip through decimal text.
std::unique_ptr<CPart> EveryKind()
{
    // The order counts: the round-trip test casts entity 0 to a cylinder and entity 1 to a cone,
    // and the truncation cases need the cylinder first and a cone as surface 7, the last.
    auto part = std::make_unique<CPart>();
    auto cyl = std::make_unique<CCylinder>(CPoint3D(0.1, -1.0 / 3, 2e-300), 10.0 / 7, 99.9, 200.5, 300.25);
    cyl->SetAxis(CPoint3D(1, 2, 0.5));
    part->AddEntity(std::move(cyl));
    // A top radius of 0 is legal, while the damage cases refuse one below 0. The window from -10
    // to 370 spans more than a turn, and the reader may not fold it.
    auto cone = std::make_unique<CCone>(CPoint3D(1, 2, 3), 0, 20.000001, 100, -10, 370);
    cone->SetAxis(CPoint3D(0, 1, 2)); // a unit axis that normalising again would change
    cone->SetBVertical(1);
    cone->SetBInside(1);
    part->AddEntity(std::move(cone));
    auto sphere = std::make_unique<CSphere>(CPoint3D(-5, 6, -7.125), 1e-3);
    sphere->SetBInside(1);
    part->AddEntity(std::move(sphere));
    part->AddEntity(std::make_unique<CInclinedPlane>(CPoint3D(0, 0, 1), CPoint3D(10, 20, 5.5), 1));
    auto ladder = std::make_unique<CLadderPlane>();
    ladder->AddPlane(std::make_unique<COnePlane>(CPoint3D(0, 0, 5), 10, 20));
    // The second step has length 0, so the reader has to accept a step without extent.
    ladder->AddPlane(std::make_unique<COnePlane>(CPoint3D(10, -0.5, 12), 0, 3.3));
    part->AddEntity(std::move(ladder));
    auto model = std::make_unique<CSTLModel>();
    model->Add(CTriChip{{CPoint3D(0, 0, 0), CPoint3D(1.1, 0, 0), CPoint3D(0, 1, 0.7)}});
    // -0.0 equals 0.0 under ==, so a lost sign would show only in the comparison of bytes.
    model->Add(CTriChip{{CPoint3D(-0.0, 5, 5), CPoint3D(6, 5, 5), CPoint3D(5, 6, 5e10)}});
    part->AddEntity(std::move(model));
    auto lying = std::make_unique<CCone>(CPoint3D(4, 4, 4), 10, 20, 100, 0, 180);
    // 6.4e-161 squared is about 4e-321, where a double has only some ten bits left, so a length
    // taken from the squares is coarse. Whatever axis is stored here must still come back with the
    // same bits.
    lying->SetAxis(CPoint3D(4.4e-312, 6.4e-161, 3.1e-317)); // squares below the smallest double
    part->AddEntity(std::move(lying));
    return part;
}

// Overwrites eight bytes in place, lowest byte first whatever the host's order; the array must
// already reach at + 7. 1.0 becomes six zero bytes, then F0 and 3F.
void PutDouble(QByteArray& b, qsizetype at, double v)
{
    std::uint64_t u;
    std::memcpy(&u, &v, 8);
    for (int i = 0; i < 8; ++i)
        b[at + i] = char((u >> (8 * i)) & 0xff);
}

// The same for four bytes: 5000, which is 0x1388, becomes 88 13 00 00.
void PutU32(QByteArray& b, qsizetype at, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xff);
}

// The scene holds just this surface, so its fields start at a fixed offset and a test can patch
// them by number. The part dies on return; the bytes are a copy of their own.
QByteArray SceneOf(std::unique_ptr<CEntity> e)
{
    CPart p;
    p.AddEntity(std::move(e));
    return p.SceneBytes();
}

// Offsets in a one-surface scene: 12 bytes of head, 8 of type and length, then the fields.
constexpr qsizetype kFields = 20;

// Builds a binary STL of a cube from 0 to 10 with two triangles a side: 80 bytes of header, a
// count of 4 bytes and 12 facets of 50 bytes, 684 in all. The count and floats are copied in host
// order, which has to be little-endian to match the format.
std::string StlCubeBinary()
{
    std::string b(80, ' ');
    const float v[12][9] = {
        {0, 0, 0, 10, 0, 0, 10, 10, 0},    {0, 0, 0, 10, 10, 0, 0, 10, 0},
        {0, 0, 10, 10, 0, 10, 10, 10, 10}, {0, 0, 10, 10, 10, 10, 0, 10, 10},
        {0, 0, 0, 10, 0, 0, 10, 0, 10},    {0, 0, 0, 10, 0, 10, 0, 0, 10},
        {0, 10, 0, 10, 10, 0, 10, 10, 10}, {0, 10, 0, 10, 10, 10, 0, 10, 10},
        {0, 0, 0, 0, 10, 0, 0, 10, 10},    {0, 0, 0, 0, 10, 10, 0, 0, 10},
        {10, 0, 0, 10, 10, 0, 10, 10, 10}, {10, 0, 0, 10, 10, 10, 10, 0, 10},
    };
    const std::uint32_t n = 12;
    b.append(reinterpret_cast<const char*>(&n), 4);
    for (const auto& f : v) {
        // The normal is left at zero, so the loader has to take a facet that carries no direction.
        b.append(12, '\0');
        b.append(reinterpret_cast<const char*>(f), 36);
        b.append(2, '\0');
    }
    return b;
}

} // namespace

TEST(SceneFile, EverySurfaceRoundTripsBitExact)
{
    const std::unique_ptr<CPart> part = EveryKind();
    const QByteArray bytes = part->SceneBytes();
    QString error;
    const std::unique_ptr<CPart> back = CPart::ReadScene(bytes, QStringLiteral("a.w3d"), error);
    ASSERT_TRUE(back) << error.toStdString();
    ASSERT_EQ(back->GetEntitySize(), part->GetEntitySize());
    for (int i = 0; i < part->GetEntitySize(); ++i)
        EXPECT_EQ(back->GetEntity(i)->GetType(), part->GetEntity(i)->GetType());
    EXPECT_EQ(back->SceneBytes(), bytes);
    // Equal bytes cannot show a field that the writer leaves out, since both scenes would lack it.
    // Reading the flags and the position through the getters covers that.
    const auto& cone = static_cast<const CCone&>(*back->GetEntity(1));
    EXPECT_TRUE(cone.IsVertical());
    EXPECT_TRUE(cone.IsInside());
    EXPECT_EQ(static_cast<const CCylinder&>(*back->GetEntity(0)).Position().y, -1.0 / 3);

    // The same scene now goes through a real file, and must come back with the very bytes that
    // were made in memory.
    TempFolder folder;
    const QString path = QString::fromStdString(folder.File("scene.w3d"));
    QString why;
    ASSERT_TRUE(part->SaveScene(path, &why)) << why.toStdString();
    const std::unique_ptr<CPart> loaded = CPart::LoadScene(path, error);
    ASSERT_TRUE(loaded) << error.toStdString();
    EXPECT_EQ(loaded->SceneBytes(), bytes);
}

// Each damaged case starts from a valid scene and spoils one thing, so the expected message can be
// tied to that spot. The one-surface scenes make the offsets fixed.
TEST(SceneFile, DamagedFilesAreRefusedWholeNamingTheField)
{
    const QByteArray every = EveryKind()->SceneBytes();
    const QByteArray sphere = SceneOf(std::make_unique<CSphere>(CPoint3D(), 5));
    const QByteArray cone = SceneOf(std::make_unique<CCone>(CPoint3D(), 10, 20, 100, 0, 180));
    const QByteArray cyl = SceneOf(std::make_unique<CCylinder>());
    auto ladder = std::make_unique<CLadderPlane>();
    ladder->AddPlane(std::make_unique<COnePlane>(CPoint3D(), 1, 1));
    const QByteArray steps = SceneOf(std::move(ladder));
    // A cone's fields begin with the position and the axis, 24 bytes each, so the top radius lies
    // at 48, the bottom radius at 56 and the height at 64.
    const qsizetype coneTop = kFields + 48, coneBottom = coneTop + 8, coneHeight = coneTop + 16;

    struct Case
    {
        const char* m_name;
        QByteArray m_bytes;
        const char* m_says;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", QByteArray(), "not a scene file"});
    cases.push_back({"other magic", QByteArray("W3DX\1\0\0\0\0\0\0\0"), "not a scene file"});
    cases.push_back({"truncated in the head", every.left(10), "not a scene file"});
    // The last cone's length still promises all its fields, but five bytes are gone. Surfaces are
    // counted from 1 in messages.
    cases.push_back(
        {"truncated in a surface", every.left(every.size() - 5), "surface 7 (cone): its fields run past"});
    // 12 bytes of head, 8 of type and length and the cylinder's 80 bytes of fields: the cut falls
    // exactly behind surface 1, while the head still announces seven.
    cases.push_back(
        {"truncated between surfaces", every.left(12 + 8 + 80), "the file ends before surface 2"});
    QByteArray v2 = sphere;
    PutU32(v2, 4, 2);
    cases.push_back({"version 2", v2, "scene version 2"});
    QByteArray many = sphere;
    // The surface count sits at offset 8. A hundred surfaces need 800 bytes for types and lengths
    // alone, and only 44 follow the head.
    PutU32(many, 8, 100);
    cases.push_back({"count beyond the bytes", many, "100 surfaces need more bytes"});
    QByteArray tooMany = sphere;
    // 5000 surfaces do not fit the bytes either, so this message also shows that the limit of 4096
    // is tested first.
    PutU32(tooMany, 8, 5000);
    cases.push_back({"count beyond 4096", tooMany, "5000 surfaces, more than 4096"});
    QByteArray nan = sphere;
    PutDouble(nan, kFields + 24, std::nan(""));
    cases.push_back({"NaN radius", nan, "surface 1 (sphere): the radius is not a finite number"});
    QByteArray inf = cyl;
    // Offset 8 is the y of the position: one bad coordinate is enough to refuse the point.
    PutDouble(inf, kFields + 8, INFINITY);
    cases.push_back({"infinite position", inf, "surface 1 (cylinder): the position is not a finite number"});
    QByteArray zeroR = sphere;
    PutDouble(zeroR, kFields + 24, 0);
    cases.push_back({"zero radius", zeroR, "the radius is not above 0"});
    QByteArray noHeight = cone;
    PutDouble(noHeight, coneHeight, -1);
    cases.push_back({"negative height", noHeight, "surface 1 (cone): the height is not above 0"});
    QByteArray noBottom = cone;
    PutDouble(noBottom, coneBottom, 0);
    cases.push_back({"zero bottom radius", noBottom, "the bottom radius is not above 0"});
    QByteArray negTop = cone;
    PutDouble(negTop, coneTop, -0.5);
    cases.push_back({"negative top radius", negTop, "the top radius is below 0"});
    QByteArray wideTop = cone;
    // The bottom radius is 20 too. For a lying cone the top must be strictly smaller, so equality
    // is already refused.
    PutDouble(wideTop, coneTop, 20);
    cases.push_back({"lying, top as wide as bottom", wideTop, "not below its bottom radius"});
    QByteArray upright = cyl;
    // The three writes replace the whole axis with (0, 0, 1), a finite unit vector that is refused
    // for its direction alone.
    PutDouble(upright, kFields + 24, 0);
    PutDouble(upright, kFields + 32, 0);
    PutDouble(upright, kFields + 40, 1);
    cases.push_back({"vertical axis", upright, "surface 1 (cylinder): the axis is zero or vertical"});
    QByteArray flag = sphere;
    PutU32(flag, kFields + 32, 2);
    cases.push_back({"flag 2", flag, "the inside flag is 2"});
    QByteArray stepCount = steps;
    // A ladder's fields open with the step count. It has to be weighed against the bytes present
    // before a million steps are read.
    PutU32(stepCount, kFields, 1000000);
    cases.push_back({"step count beyond the fields", stepCount, "1000000 steps need more bytes"});
    QByteArray stepNan = steps;
    // Behind the count of 4 bytes come the step's origin, 24 bytes, and its length, 8; the width
    // is next.
    PutDouble(stepNan, kFields + 4 + 24 + 8, NAN);
    cases.push_back({"step width", stepNan, "surface 1 (ladder): the step 1 width is not a finite number"});
    QByteArray longer = sphere;
    // Offset 16 holds the length of the fields, 36 for a sphere. Eight real bytes are added to
    // match the 44, so the surplus is the only thing wrong.
    PutU32(longer, 16, 44);
    longer.append(8, '\0');
    cases.push_back({"fields longer than a sphere's", longer, "8 bytes after its fields"});
    QByteArray trailing = sphere + QByteArray(3, 'x');
    cases.push_back({"bytes after the last surface", trailing, "3 bytes after the last surface"});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_name);
        // A new string for each case, so a message left by the one before cannot pass the checks.
        QString error;
        EXPECT_EQ(CPart::ReadScene(c.m_bytes, QStringLiteral("job.w3d"), error), nullptr);
        EXPECT_TRUE(error.startsWith(QStringLiteral("job.w3d: "))) << error.toStdString();
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.m_says))) << error.toStdString();
    }
}

TEST(SceneFile, UnknownSurfaceKindsAreSkipped)
{
    CPart two;
    two.AddEntity(std::make_unique<CSphere>(CPoint3D(1, 1, 1), 5));
    two.AddEntity(std::make_unique<CCylinder>());
    QByteArray bytes = two.SceneBytes();
    // A surface of kind 4 with 6 bytes of fields, after the sphere.
    const qsizetype afterSphere = 12 + 8 + 36;
    QByteArray unknown;
    QDataStream s(&unknown, QIODevice::WriteOnly);
    // QDataStream writes big-endian unless told otherwise, and the scene's numbers are
    // little-endian.
    s.setByteOrder(QDataStream::LittleEndian);
    s << qint32(4) << quint32(6);
    // Appended to the array directly, because the stream would put a length of its own before the
    // bytes.
    unknown.append("abcdef", 6);
    bytes.insert(afterSphere, unknown);
    // The head must count the inserted surface as well, or the cylinder would be left over as
    // bytes after the last surface.
    PutU32(bytes, 8, 3);
    QString error;
    const std::unique_ptr<CPart> part = CPart::ReadScene(bytes, QStringLiteral("x.w3d"), error);
    ASSERT_TRUE(part) << error.toStdString();
    // The cylinder behind the unknown surface is found only if the reader steps over exactly the 6
    // bytes that its length gives.
    ASSERT_EQ(part->GetEntitySize(), 2);
    EXPECT_EQ(part->GetEntity(1)->GetType(), eEntityType::Cylinder);
}

TEST(SceneFile, AFailedSaveKeepsTheOldFileAndSaysWhy)
{
    TempFolder folder;
    const QString path = QString::fromStdString(folder.File("old.w3d"));
    folder.Write("old.w3d", "old");
    const std::unique_ptr<CPart> part = EveryKind();
    for (const WriteFaultCase& c : kWriteFaults) {
        SCOPED_TRACE(c.name);
        QString error;
        {
            // The inner block ends the fault before the old file is read back, so the check does
            // not run under it.
            ScopedWriteFault fault(c);
            EXPECT_FALSE(part->SaveScene(path, &error));
        }
        EXPECT_TRUE(error.startsWith(path)) << error.toStdString();
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.says))) << error.toStdString();
        EXPECT_EQ(folder.Read("old.w3d"), "old");
    }
    QString error;
    EXPECT_EQ(CPart::LoadScene(QString::fromStdString(folder.File("missing.w3d")), error), nullptr);
    EXPECT_TRUE(error.contains(QStringLiteral("missing.w3d")));
}

TEST(StlModelFile, LoadsBinaryAndTextAndRefusesWithTheReason)
{
    TempFolder folder;
    folder.Write("cube.stl", StlCubeBinary());
    std::string text = "solid cube\n";
    text += "facet normal 0 0 1\n outer loop\n vertex 0 0 0\n vertex 10 0 0\n vertex 10 10 0\n "
            "endloop\nendfacet\n";
    text += "facet normal 0 0 1\n outer loop\n vertex 0 0 0\n vertex 10 10 0\n vertex 0 10 10\n "
            "endloop\nendfacet\n";
    text += "endsolid cube\n";
    folder.Write("text.stl", text);
    // A complete header with a count of 0: well formed, yet refused for having no facets.
    std::string empty(80, ' ');
    empty.append(4, '\0');
    folder.Write("empty.stl", empty);
    folder.Write("junk.stl", "solid x\nfacet nonsense\n");
    {
        // A sparse file one byte over the cap: refused by its size, before anything is read.
        std::ofstream big(folder.File("big.stl"), std::ios::binary);
    }
    // resize_file needs an existing file, which is why the stream above creates one and closes it
    // first.
    std::filesystem::resize_file(folder.File("big.stl"), CSTLModel::MaxFileBytes + 1);

    CSTLModel model;
    QString reason;
    ASSERT_TRUE(model.LoadSTLFile(QString::fromStdString(folder.File("cube.stl")), &reason))
        << reason.toStdString();
    EXPECT_EQ(model.GetSize(), 12);
    EXPECT_EQ(model.GetBox().Height(), 10);
    EXPECT_EQ(model.GetPosition(), CPoint3D(5, 5, 5));
    // The same model is loaded again: 2 facets instead of 14 show that a load replaces what was
    // there. The refusals below count on these two.
    ASSERT_TRUE(model.LoadSTLFile(QString::fromStdString(folder.File("text.stl")), &reason));
    EXPECT_EQ(model.GetSize(), 2);

    struct Case
    {
        const char* m_file;
        const char* m_says;
    };
    const Case cases[] = {
        {"missing.stl", "missing.stl: "},
        {"empty.stl", "no facet"},
        {"junk.stl", "junk.stl: line 3"},
        {"big.stl", "larger than 512 MiB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_file);
        EXPECT_FALSE(model.LoadSTLFile(QString::fromStdString(folder.File(c.m_file)), &reason));
        EXPECT_TRUE(reason.contains(QString::fromUtf8(c.m_says))) << reason.toStdString();
        EXPECT_EQ(model.GetSize(), 2); // the model keeps what it had
    }
}
