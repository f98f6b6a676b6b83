/*
 * Keeps a cut piece as finished polylines, which are handed out as stored, moved point by point,
 * and saved as OPL lines plus one BOX line. While reading, a BOX line sets a flag that EndReadText
 * consults and then clears.
 */
#include "VX_SplitShape.h"

#include "VX_ObjectFields.h"

using namespace VX_ObjectFields;

std::unique_ptr<VX_Entity> VX_SplitShape::Clone() const
{
    return std::make_unique<VX_SplitShape>(*this);
}

int VX_SplitShape::GetType() const
{
    return EntityType::SplitShape;
}

void VX_SplitShape::GetEntityPath(VX_PolylineList& list, double /*chord*/) const
{
    // The outline already consists of polylines, so there is no curve for the chord tolerance to
    // act on.
    list.insert(list.end(), m_outline.begin(), m_outline.end());
}

void VX_SplitShape::ReFill() {}

void VX_SplitShape::TransByMatrix(const VX_Matrix& matrix)
{
    for (VX_Polyline& pl : m_outline)
        for (VX_Point& p : pl.Points())
            p = matrix.Apply(p);
    VX_Entity::TransByMatrix(matrix);
}

bool VX_SplitShape::CanToBezier() const
{
    return false;
}

// --- file form: the base fields (pen, mark mode, fills), the outline and the box ---

void VX_SplitShape::SaveText(VX_Archive& ar) const
{
    VX_Entity::SaveText(ar);
    WritePolylines(ar, "OPL", m_outline);
    VX_FieldWriter("BOX")
        .Add(m_box.xmin)
        .Add(m_box.xmax)
        .Add(m_box.ymin)
        .Add(m_box.ymax)
        .Add(m_box.zmin)
        .Add(m_box.zmax)
        .WriteTo(ar);
}

bool VX_SplitShape::ReadTextField(std::string_view key, VX_FieldReader& fields, VX_Archive& ar)
{
    if (key == "OPL") {
        ReadPolyline(fields, m_outline);
    } else if (key == "BOX") {
        // The values are taken in the order SaveText writes them, both limits of one axis before
        // the next.
        VX_Rect box;
        for (double* v : {&box.xmin, &box.xmax, &box.ymin, &box.ymax, &box.zmin, &box.zmax})
            *v = fields.Double();
        m_box = box;
        m_boxRead = true;
    } else {
        return VX_Entity::ReadTextField(key, fields, ar);
    }
    return true;
}

void VX_SplitShape::EndReadText()
{
    // The base step runs only if no BOX line came, so a stored box stays as read; clearing the
    // flag readies the object for another read.
    if (!m_boxRead)
        VX_Entity::EndReadText();
    m_boxRead = false;
}
