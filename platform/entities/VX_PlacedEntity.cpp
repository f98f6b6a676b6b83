/*
 * Keeps an object's content in local coordinates and maps its outline through one matrix on the
 * way out. Moves and edits change the matrix alone, and the PLACE line stores it after the base
 * class's lines.
 */
#include "VX_PlacedEntity.h"

#include "VX_ObjectFields.h"

void VX_PlacedEntity::SetPlacement(const VX_Matrix& placement)
{
    m_placement = placement;
    CalculateBorder();
}

void VX_PlacedEntity::SaveText(VX_Archive& ar) const
{
    VX_Entity::SaveText(ar);
    VX_FieldWriter line("PLACE");
    VX_ObjectFields::AddMatrix(line, m_placement);
    line.WriteTo(ar);
}

bool VX_PlacedEntity::ReadTextField(std::string_view key, VX_FieldReader& fields, VX_Archive& ar)
{
    if (key != "PLACE")
        return VX_Entity::ReadTextField(key, fields, ar);
    m_placement = VX_ObjectFields::ReadMatrix(fields);
    return true;
}

void VX_PlacedEntity::GetEntityPath(VX_PolylineList& list, double /*chord*/) const
{
    // Overrides of GetLocalOutline must give local points, since the placement is applied here,
    // once.
    VX_PolylineList local;
    GetLocalOutline(local);
    for (VX_Polyline& pl : local) {
        for (VX_Point& p : pl.Points())
            p = m_placement.Apply(p);
        list.push_back(std::move(pl));
    }
}

void VX_PlacedEntity::GetLocalOutline(VX_PolylineList& list) const
{
    const VX_Rect f = GetLocalFrame();
    VX_Polyline pl(
        {{f.xmin, f.ymin}, {f.xmax, f.ymin}, {f.xmax, f.ymax}, {f.xmin, f.ymax}, {f.xmin, f.ymin}});
    list.push_back(std::move(pl));
}

void VX_PlacedEntity::TransByMatrix(const VX_Matrix& matrix)
{
    // Multiplied on the left, the new transform acts after the existing placement, in world
    // coordinates.
    m_placement = matrix * m_placement;
    VX_Entity::TransByMatrix(matrix);
}
