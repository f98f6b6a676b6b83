/*
 * Keeps a triangle mesh and its box in step, whether the triangles are loaded, added, moved or
 * turned. The box also supplies the position, so each change to the points must bring it up to
 * date before the position is asked for again. Loading parses into a separate list and swaps it in
 * only at the end.
 */
#include "STLModel.h"

#include "VX_Opengl.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <string>

CSTLModel::CSTLModel()
{
    UpdateBox();
}

void CSTLModel::Draw(VX_Opengl* gl) const
{
    gl->DrawMesh(*this, m_triangles);
}

void CSTLModel::Move(double dx, double dy, double dz)
{
    const CPoint3D d(dx, dy, dz);
    for (CTriChip& t : m_triangles)
        for (CPoint3D& p : t.m_v)
            p += d;
    UpdateBox();
}

bool CSTLModel::Rotate(int axis, double angle)
{
    if (axis < 0 || axis > 2 || !std::isfinite(angle))
        return false;
    // Taken once, before any point moves, so that all points turn about the same centre.
    const CPoint3D c = GetPosition();
    // The point's turn in view plane 0 XY, 1 XZ, 2 YZ; about Y the XZ plane turns the other way.
    const int plane = axis == 2 ? 0 : axis == 1 ? 1 : 2;
    const double a = axis == 1 ? -angle : angle;
    for (CTriChip& t : m_triangles)
        for (CPoint3D& p : t.m_v)
            p.Rotate(c, a, plane);
    UpdateBox();
    return true;
}

void CSTLModel::GetPosition(CPoint3D& p) const
{
    p = m_box.IsEmpty() ? CPoint3D() : m_box.Center();
}

void CSTLModel::UpdateBox()
{
    // Starts from an empty box, because adding points can only enlarge it and a turn may shrink
    // the extent.
    m_box = CBox3D();
    for (const CTriChip& t : m_triangles)
        for (const CPoint3D& p : t.m_v)
            m_box.Add(p);
}

bool CSTLModel::LoadSTLFile(const QString& path, QString* reason)
{
    auto fail = [&](const QString& why) {
        if (reason)
            *reason = why;
        return false;
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("%1: %2").arg(path, file.errorString()));
    const qint64 size = file.size();
    if (size < 0 || static_cast<std::uint64_t>(size) > MaxFileBytes)
        return fail(QStringLiteral("%1: larger than %2 MiB").arg(path).arg(MaxFileBytes >> 20));
    // Mapped, not copied: a copy into fresh memory costs as much as the parse itself.
    std::string copy;
    std::string_view bytes;
    uchar* mapped = size > 0 ? file.map(0, size) : nullptr;
    if (mapped) {
        bytes = std::string_view(reinterpret_cast<const char*>(mapped), static_cast<std::size_t>(size));
    } else {
        // Also the way of an empty file, which is not mapped: zero bytes are read and the parser
        // gets an empty view.
        copy.resize(static_cast<std::size_t>(size));
        if (file.read(copy.data(), size) != size)
            return fail(QStringLiteral("%1: %2").arg(path, file.errorString()));
        bytes = copy;
    }
    std::vector<CTriChip> mesh;
    std::string error;
    const bool read = ReadStl(bytes, mesh, error, StlMaxTriangles);
    // Only after the parse, because the view points into the mapping; the triangles and the error
    // text have storage of their own.
    if (mapped)
        file.unmap(mapped);
    if (!read)
        return fail(QStringLiteral("%1: %2").arg(path, QString::fromStdString(error)));
    if (mesh.empty())
        return fail(QStringLiteral("%1: the file holds no facet").arg(path));
    SetTriangles(std::move(mesh));
    return true;
}

void CSTLModel::Add(const CTriChip& triangle)
{
    m_triangles.push_back(triangle);
    // One more triangle can only widen the box, so no rebuild over the whole mesh is needed.
    for (const CPoint3D& p : triangle.m_v)
        m_box.Add(p);
}

void CSTLModel::SetTriangles(std::vector<CTriChip> triangles)
{
    m_triangles = std::move(triangles);
    UpdateBox();
}

void CSTLModel::RemoveAll()
{
    m_triangles.clear();
    UpdateBox();
}
