/*
 * Gives a single position the drawing, snapping, path and file behaviour of an entity. The box has
 * no extent and follows m_pos, so the constructors and SetPosition recompute it once the position
 * is set. The file record holds the position and then the laser time, and reading takes them in
 * that order.
 */
#include "VX_Dot.h"

#include "CVXZoom.h"
#include "VX_Archive.h"
#include "VX_FieldReader.h"
#include "VX_FieldWriter.h"

#include <QPainter>

VX_Dot::VX_Dot()
{
    CalculateBorder();
}

VX_Dot::VX_Dot(const DotData& data) : m_pos(data.m_pos)
{
    CalculateBorder();
    ResetRotateBasePt();
}

void VX_Dot::SetPosition(const VX_Point& p)
{
    m_pos = p;
    CalculateBorder();
}

std::unique_ptr<VX_Entity> VX_Dot::Clone() const
{
    return std::make_unique<VX_Dot>(*this);
}

int VX_Dot::GetType() const
{
    return EntityType::Point;
}

void VX_Dot::SaveText(VX_Archive& ar) const
{
    VX_Entity::SaveText(ar);
    VX_FieldWriter("DOT").Add(m_pos).Add(m_onLaserTime).WriteTo(ar);
}

bool VX_Dot::ReadTextField(std::string_view key, VX_FieldReader& f, VX_Archive& ar)
{
    if (key != "DOT")
        return VX_Entity::ReadTextField(key, f, ar);
    m_pos = f.Point();
    // 0 is a real value (the dot-energy ramp can give it): read back as written.
    m_onLaserTime = f.Integer<std::uint32_t>();
    return true;
}

void VX_Dot::GetEntityPath(VX_PolylineList& list, double /*chord*/) const
{
    // One polyline with a single point; the chord has no effect, as there is no curve to divide.
    list.emplace_back(std::vector<VX_Point>{m_pos});
}

void VX_Dot::DrawWithOffset(QPainter* dc, const CVXZoom& zoom, const VX_LayerManager* layers, double dx,
                            double dy, double dz, int mode) const
{
    if (!dc)
        return;
    // In Current mode the caller's pen is used untouched; otherwise the painter state is saved
    // here and must be restored at the end.
    const bool ownPen = mode != VX_DrawMode::Current;
    if (ownPen) {
        dc->save();
        QPen pen;
        SetDrawInfo(dc, mode, pen, DrawColor(layers));
    }
    // A small cross: a single pixel would not be seen.
    QPointF c = zoom.WPtoLPF_3D(m_pos + VX_Point(dx, dy, dz));
    // The arms are added after the conversion to screen coordinates, so the cross keeps its size
    // at every zoom.
    dc->drawLine(QPointF(c.x() - 2.0, c.y()), QPointF(c.x() + 3.0, c.y()));
    dc->drawLine(QPointF(c.x(), c.y() - 2.0), QPointF(c.x(), c.y() + 3.0));
    if (ownPen)
        dc->restore();
}

void VX_Dot::CalculateBorder()
{
    m_box = VX_Rect::FromCorners(m_pos, m_pos);
}

bool VX_Dot::SnapEndpoint(const VX_Point& p, VX_Point& out, int& index, double tol) const
{
    // Height is ignored, and a distance equal to the tolerance still snaps. On a miss the outputs
    // stay unchanged.
    if (p.DistanceTo2D(m_pos) > tol)
        return false;
    out = m_pos;
    index = 0;
    return true;
}

bool VX_Dot::SnapCenter(const VX_Point& p, VX_Point& out, double tol) const
{
    int index = 0;
    return SnapEndpoint(p, out, index, tol);
}

void VX_Dot::TransByMatrix(const VX_Matrix& matrix)
{
    m_pos = matrix.Apply(m_pos);
    VX_Entity::TransByMatrix(matrix);
}

void VX_Dot::SetFill(int, const FillData&) {}

void VX_Dot::SetFillProperty(int, const FillData&) {}
