// Scene files (".w3d"): the work piece's surfaces, little-endian through QDataStream. After the
// magic "W3DS", version 1 and the surface count (at most 4096), each surface is its type, the
// byte length of its fields and the fields (lengths mm, angles degrees):
//   cylinder: position, axis, radius, height, start, end
//   cone:     position, axis, top radius, bottom radius, height, start, end, vertical, inside
//   sphere:   centre, radius, inside
//   plane:    corner 0, corner 1, axis
//   ladder:   step count, then per step origin, length, width
//   STL:      triangle count, then nine doubles per triangle
// Points are three doubles, flags and counts 32-bit. A reader skips the fields of a type it does
// not know; it refuses the whole file on anything else that is wrong.

#include "Cone.h"
#include "Cylinder.h"
#include "InclinedPlane.h"
#include "LadderPlane.h"
#include "Part.h"
#include "STLModel.h"
#include "Sphere.h"

#include <FileWrite.h>

#include <QDataStream>
#include <QFile>

#include <cmath>
#include <optional>

namespace {

constexpr char kMagic[4] = {'W', '3', 'D', 'S'};
constexpr quint32 kVersion = 1;
// Three doubles of 8 bytes each.
constexpr qint64 kPointBytes = 24;

// Needed on the writer and on both readers: QDataStream starts out big-endian, so a stream left
// without this would swap the bytes of every count and double.
void SetUp(QDataStream& s)
{
    s.setByteOrder(QDataStream::LittleEndian);
    s.setFloatingPointPrecision(QDataStream::DoublePrecision);
}

QDataStream& operator<<(QDataStream& s, const CPoint3D& p)
{
    return s << p.x << p.y << p.z;
}

// Names a surface in error messages; a number outside the enum still gets a readable text, because
// ReadScene builds the name before it knows whether the type can be read.
QString TypeName(qint32 type)
{
    switch (static_cast<eEntityType>(type)) {
    case eEntityType::Cylinder:
        return QStringLiteral("cylinder");
    case eEntityType::Sphere:
        return QStringLiteral("sphere");
    case eEntityType::InclinedPlane:
        return QStringLiteral("inclined plane");
    case eEntityType::LadderPlane:
        return QStringLiteral("ladder");
    case eEntityType::STLModel:
        return QStringLiteral("STL model");
    case eEntityType::Cone:
        return QStringLiteral("cone");
    }
    return QStringLiteral("type %1").arg(type);
}

// Writes one surface's fields in exactly the order in which its Read function takes them, so the
// two must change together. The casts are unchecked and rely on GetType naming the object's real
// class. A sphere gives 24 + 8 + 4 = 36 bytes, a cylinder 2 * 24 + 4 * 8 = 80.
QByteArray Fields(const CEntity& e)
{
    QByteArray bytes;
    QDataStream s(&bytes, QIODevice::WriteOnly);
    SetUp(s);
    switch (e.GetType()) {
    case eEntityType::Cylinder: {
        const auto& c = static_cast<const CCylinder&>(e);
        s << c.Position() << c.Axis() << c.Radius() << c.Height() << c.StartAngle() << c.EndAngle();
        break;
    }
    case eEntityType::Cone: {
        const auto& c = static_cast<const CCone&>(e);
        s << c.Position() << c.Axis() << c.TopRadius() << c.BottomRadius() << c.Height() << c.StartAngle()
          << c.EndAngle() << qint32(c.IsVertical()) << qint32(c.IsInside());
        break;
    }
    case eEntityType::Sphere: {
        const auto& c = static_cast<const CSphere&>(e);
        s << c.Centre() << c.Radius() << qint32(c.IsInside());
        break;
    }
    case eEntityType::InclinedPlane: {
        const auto& p = static_cast<const CInclinedPlane&>(e);
        s << p.Corner0() << p.Corner1() << quint32(p.Axis());
        break;
    }
    case eEntityType::LadderPlane: {
        const auto& l = static_cast<const CLadderPlane&>(e);
        // The count goes first, since ReadLadder needs it to know how many steps of 40 bytes
        // follow.
        s << quint32(l.GetPlaneArraySize());
        for (int i = 0; i < l.GetPlaneArraySize(); ++i)
            s << l.GetPlane(i)->m_origin << l.GetPlane(i)->m_length << l.GetPlane(i)->m_width;
        break;
    }
    case eEntityType::STLModel: {
        const auto& m = static_cast<const CSTLModel&>(e);
        s << quint32(m.GetSize());
        for (const CTriChip& t : m.Triangles())
            for (const CPoint3D& p : t.m_v)
                s << p;
        break;
    }
    }
    return bytes;
}

/// Reads the fields of one surface; the first fault is kept in m_error, naming the field.
class FieldReader
{
public:
    explicit FieldReader(const QByteArray& bytes) : m_bytes(bytes), m_s(bytes) { SetUp(m_s); }

    bool Ok() const { return m_error.isEmpty(); }
    const QString& Error() const { return m_error; }
    // Bytes not yet read: in a cylinder's 80, after position and axis, 80 - 48 = 32.
    qint64 Left() const { return m_bytes.size() - m_s.device()->pos(); }

    // Keeps the first reason only, as later faults are mostly its consequences. The false result
    // lets a caller fail and return in one expression.
    bool Fail(const QString& why)
    {
        if (m_error.isEmpty())
            m_error = why;
        return false;
    }
    // After a fault this returns 0 without touching the stream. The Read functions can therefore
    // run straight through all their fields and leave the check to ReadScene at the end.
    double Number(const QString& field)
    {
        double v = 0;
        if (!Ok())
            return v;
        // Checked beforehand because QDataStream does not throw at the end of its data; it yields
        // zero and sets a status that is not looked at here.
        if (Left() < 8)
            return Fail(QStringLiteral("the fields end before the %1").arg(field)), 0.0;
        m_s >> v;
        if (!std::isfinite(v))
            Fail(QStringLiteral("the %1 is not a finite number").arg(field));
        return v;
    }
    double Positive(const QString& field)
    {
        const double v = Number(field);
        // Zero is refused as well as negatives. The Ok test keeps a number that was never read
        // from being judged.
        if (Ok() && !(v > 0))
            Fail(QStringLiteral("the %1 is not above 0").arg(field));
        return v;
    }
    CPoint3D Point(const QString& field)
    {
        CPoint3D p;
        p.x = Number(field);
        p.y = Number(field);
        p.z = Number(field);
        return p;
    }
    // Also used for flags, which the writer stores in the same 32 bits.
    quint32 Count(const QString& field)
    {
        quint32 v = 0;
        if (!Ok())
            return v;
        if (Left() < 4)
            return Fail(QStringLiteral("the fields end before the %1").arg(field)), 0u;
        m_s >> v;
        return v;
    }
    bool Flag(const QString& field)
    {
        const quint32 v = Count(field);
        if (Ok() && v > 1)
            Fail(QStringLiteral("the %1 is %2, not 0 or 1").arg(field).arg(v));
        return v == 1;
    }
    /// Refuses a count whose records (`each` bytes) would run past the fields, before anything
    /// is allocated for them.
    bool Fits(quint32 count, qint64 each, const QString& what)
    {
        // Multiplied in 64 bits: 60 million triangles of 72 bytes make 4.32 billion, which would
        // wrap in 32 bits and pass as a small need.
        if (Ok() && qint64(count) * each > Left())
            return Fail(QStringLiteral("%1 %2 need more bytes than the fields hold").arg(count).arg(what));
        return Ok();
    }

private:
    // A reference, not a copy, so the array must outlive the reader; ReadScene declares it just
    // before.
    const QByteArray& m_bytes;
    QDataStream m_s;
    QString m_error;
};

// Shared by cylinder and cone. Point has already refused non-finite numbers, so a refusal by
// SetAxis can only mean a zero or vertical direction. Callers may ignore the result, since the
// fault stays in the reader.
template <typename Lying> bool ReadAxis(FieldReader& r, Lying& surface)
{
    const CPoint3D axis = r.Point(QStringLiteral("axis"));
    return r.Ok() && (surface.SetAxis(axis) || r.Fail(QStringLiteral("the axis is zero or vertical")));
}

// Each field is read in a statement of its own, which fixes the order to that of the file. After a
// fault the setters receive zeros, but ReadScene then drops the surface.
std::unique_ptr<CEntity> ReadCylinder(FieldReader& r)
{
    auto c = std::make_unique<CCylinder>();
    c->SetPosition(r.Point(QStringLiteral("position")));
    ReadAxis(r, *c);
    c->SetRadius(r.Positive(QStringLiteral("radius")));
    c->SetHeight(r.Positive(QStringLiteral("height")));
    c->SetStartAngle(r.Number(QStringLiteral("start angle")));
    c->SetEndAngle(r.Number(QStringLiteral("end angle")));
    return c;
}

std::unique_ptr<CEntity> ReadCone(FieldReader& r)
{
    auto c = std::make_unique<CCone>();
    c->SetPosition(r.Point(QStringLiteral("position")));
    ReadAxis(r, *c);
    // Read with Number because a top radius of 0, a pointed cone, is allowed; only negatives are
    // refused.
    const double top = r.Number(QStringLiteral("top radius"));
    if (r.Ok() && top < 0)
        r.Fail(QStringLiteral("the top radius is below 0"));
    const double bottom = r.Positive(QStringLiteral("bottom radius"));
    c->SetTopRadius(top);
    c->SetBottomRadius(bottom);
    c->SetHeight(r.Positive(QStringLiteral("height")));
    c->SetStartAngle(r.Number(QStringLiteral("start angle")));
    c->SetEndAngle(r.Number(QStringLiteral("end angle")));
    c->SetBVertical(r.Flag(QStringLiteral("vertical flag")));
    c->SetBInside(r.Flag(QStringLiteral("inside flag")));
    // A lying cone narrows towards its far end; its unrolling divides by the difference.
    if (r.Ok() && !c->IsVertical() && !(top < bottom))
        r.Fail(QStringLiteral("the top radius of a lying cone is not below its bottom radius"));
    return c;
}

std::unique_ptr<CEntity> ReadSphere(FieldReader& r)
{
    auto c = std::make_unique<CSphere>();
    c->SetCentre(r.Point(QStringLiteral("centre")));
    c->SetRadius(r.Positive(QStringLiteral("radius")));
    c->SetBInside(r.Flag(QStringLiteral("inside flag")));
    return c;
}

// Corners and axis are read into locals first: C++ leaves the order in which call arguments are
// evaluated open, so reading inside the constructor call could swap the corners.
std::unique_ptr<CEntity> ReadPlane(FieldReader& r)
{
    const CPoint3D c0 = r.Point(QStringLiteral("corner 0"));
    const CPoint3D c1 = r.Point(QStringLiteral("corner 1"));
    const unsigned axis = r.Flag(QStringLiteral("axis flag")) ? 1 : 0;
    return std::make_unique<CInclinedPlane>(c0, c1, axis);
}

std::unique_ptr<CEntity> ReadLadder(FieldReader& r)
{
    auto l = std::make_unique<CLadderPlane>();
    const quint32 n = r.Count(QStringLiteral("step count"));
    // A step is an origin of three doubles plus length and width, 40 bytes, so 100 steps need 4000
    // bytes still unread. An unreadable count also ends here, through the Ok test in Fits.
    if (!r.Fits(n, 3 * 8 + 2 * 8, QStringLiteral("steps")))
        return l;
    // Stops at the first fault, so that a bad step does not add placeholder steps for the rest of
    // the count. Messages number the steps from 1.
    for (quint32 i = 0; i < n && r.Ok(); ++i) {
        const QString step = QStringLiteral("step %1 ").arg(i + 1);
        const CPoint3D origin = r.Point(step + QStringLiteral("origin"));
        const double length = r.Number(step + QStringLiteral("length"));
        const double width = r.Number(step + QStringLiteral("width"));
        l->AddPlane(std::make_unique<COnePlane>(origin, length, width));
    }
    return l;
}

std::unique_ptr<CEntity> ReadModel(FieldReader& r)
{
    auto m = std::make_unique<CSTLModel>();
    const quint32 n = r.Count(QStringLiteral("triangle count"));
    // Failing here makes Fits return false too, so the reserve below is bounded both by the
    // triangle limit and by the bytes really present.
    if (r.Ok() && n > StlMaxTriangles)
        r.Fail(QStringLiteral("more than %1 triangles").arg(StlMaxTriangles));
    if (!r.Fits(n, 3 * kPointBytes, QStringLiteral("triangles")))
        return m;
    std::vector<CTriChip> triangles;
    triangles.reserve(n);
    for (quint32 i = 0; i < n && r.Ok(); ++i) {
        CTriChip t;
        const QString field = QStringLiteral("triangle %1").arg(i + 1);
        // All nine numbers go under the triangle's name, so a message gives the triangle but not
        // the corner.
        for (CPoint3D& p : t.m_v)
            p = r.Point(field);
        triangles.push_back(t);
    }
    m->SetTriangles(std::move(triangles));
    return m;
}

// Picks the reader for the type. The null at the end is for types that IsKnown refuses, and
// ReadScene asks IsKnown first, so it never adds one.
std::unique_ptr<CEntity> ReadSurface(qint32 type, FieldReader& r)
{
    switch (static_cast<eEntityType>(type)) {
    case eEntityType::Cylinder:
        return ReadCylinder(r);
    case eEntityType::Cone:
        return ReadCone(r);
    case eEntityType::Sphere:
        return ReadSphere(r);
    case eEntityType::InclinedPlane:
        return ReadPlane(r);
    case eEntityType::LadderPlane:
        return ReadLadder(r);
    case eEntityType::STLModel:
        return ReadModel(r);
    }
    return nullptr;
}

// Decides whether a surface is read or skipped. A new type must be added here as well as in
// TypeName, Fields and ReadSurface; if it is missing here, ReadScene passes over its fields
// without an error.
bool IsKnown(qint32 type)
{
    for (eEntityType t : {eEntityType::Cylinder, eEntityType::Sphere, eEntityType::InclinedPlane,
                          eEntityType::LadderPlane, eEntityType::STLModel, eEntityType::Cone})
        if (type == static_cast<qint32>(t))
            return true;
    return false;
}

} // namespace

// Puts each surface's fields in a buffer of their own first, because their length has to stand
// before them. A part with a single sphere takes 12 bytes of header, 8 of type and length and 36
// of fields, 56 in all.
QByteArray CPart::SceneBytes() const
{
    QByteArray bytes;
    QDataStream s(&bytes, QIODevice::WriteOnly);
    SetUp(s);
    // Raw, because streaming a QByteArray with << would put a length in front of its bytes.
    s.writeRawData(kMagic, 4);
    s << kVersion << quint32(m_entities.size());
    for (const auto& e : m_entities) {
        const QByteArray fields = Fields(*e);
        s << qint32(e->GetType()) << quint32(fields.size());
        s.writeRawData(fields.constData(), int(fields.size()));
    }
    return bytes;
}

bool CPart::SaveScene(const QString& path, QString* error) const
{
    const QByteArray bytes = SceneBytes();
    CFileWriter file(QFile::encodeName(path).toStdString());
    // Commit is reached only when Write has succeeded; if either fails, the writer's own error
    // text becomes the reason.
    if (file.Write(std::string_view(bytes.constData(), std::size_t(bytes.size()))) && file.Commit())
        return true;
    if (error)
        *error = QStringLiteral("%1: %2").arg(path, QString::fromStdString(file.Error()));
    return false;
}

// Works through the header, then one record after another, checking each size against the bytes
// left before relying on it. The part is handed over only when the last byte is accounted for; any
// earlier return frees it with the surfaces read so far. A count of 0 gives an empty part.
std::unique_ptr<CPart> CPart::ReadScene(const QByteArray& bytes, const QString& source, QString& error)
{
    auto fail = [&](const QString& why) {
        error = QStringLiteral("%1: %2").arg(source, why);
        return nullptr;
    };
    if (bytes.size() > MaxSceneBytes)
        return fail(QStringLiteral("larger than %1 MiB").arg(MaxSceneBytes >> 20));
    // Magic, version and count take 4 bytes each, so with 12 present the header reads below need
    // no checks.
    if (bytes.size() < 12 || !bytes.startsWith(QByteArray(kMagic, 4)))
        return fail(QStringLiteral("not a scene file"));
    QDataStream s(bytes);
    SetUp(s);
    s.skipRawData(4);
    quint32 version = 0, count = 0;
    s >> version >> count;
    if (version != kVersion)
        return fail(QStringLiteral("scene version %1 cannot be read (this program reads version %2)")
                        .arg(version)
                        .arg(kVersion));
    if (count > MaxSceneSurfaces)
        return fail(QStringLiteral("%1 surfaces, more than %2").arg(count).arg(MaxSceneSurfaces));
    auto left = [&] { return bytes.size() - s.device()->pos(); };
    // A record has at least its type and length, 8 bytes, so 4096 surfaces need 32768 bytes even
    // with empty fields.
    if (qint64(count) * 8 > left())
        return fail(QStringLiteral("%1 surfaces need more bytes than the file holds").arg(count));
    auto part = std::make_unique<CPart>();
    for (quint32 i = 0; i < count; ++i) {
        qint32 type = 0;
        quint32 length = 0;
        // The check on the count does not cover this: the fields of earlier surfaces may have used
        // up the bytes.
        if (left() < 8)
            return fail(QStringLiteral("the file ends before surface %1").arg(i + 1));
        s >> type >> length;
        const QString surface = QStringLiteral("surface %1 (%2)").arg(i + 1).arg(TypeName(type));
        // Compared in 64 bits. Whatever passes is at most MaxSceneBytes, 2 to the power 30, so the
        // cast to int below cannot overflow.
        if (qint64(length) > left())
            return fail(QStringLiteral("%1: its fields run past the end of the file").arg(surface));
        const qint64 at = s.device()->pos();
        // The stream passes the fields before they are read, so the next record begins where the
        // length says, whatever the field reader consumes.
        s.skipRawData(int(length));
        // A skipped surface leaves no gap: later ones get a lower index in the part than their
        // number in the file.
        if (!IsKnown(type))
            continue;
        // Shares the memory of the scene bytes without copying, which is why it must not be kept
        // beyond this call.
        const QByteArray fields = QByteArray::fromRawData(bytes.constData() + at, length);
        FieldReader r(fields);
        std::unique_ptr<CEntity> e = ReadSurface(type, r);
        // A length greater than the type needs is refused: a sphere uses 36 bytes, so a length of
        // 40 leaves 4 over and fails.
        if (r.Ok() && r.Left() != 0)
            r.Fail(QStringLiteral("%1 bytes after its fields").arg(r.Left()));
        if (!r.Ok())
            return fail(QStringLiteral("%1: %2").arg(surface, r.Error()));
        part->AddEntity(std::move(e));
    }
    if (left() != 0)
        return fail(QStringLiteral("%1 bytes after the last surface").arg(left()));
    return part;
}

// Checks the size before reading, so that an oversized file is never loaded. ReadScene tests the
// limit again because it can also be called with bytes from elsewhere.
std::unique_ptr<CPart> CPart::LoadScene(const QString& path, QString& error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return nullptr;
    }
    if (file.size() > MaxSceneBytes) {
        error = QStringLiteral("%1: larger than %2 MiB").arg(path).arg(MaxSceneBytes >> 20);
        return nullptr;
    }
    const QByteArray bytes = file.readAll();
    // readAll has no failure result and simply returns what it got, so a read error shows up as a
    // short array.
    if (bytes.size() != file.size()) {
        error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return nullptr;
    }
    return ReadScene(bytes, path, error);
}
