/*
 * Keeps a line's single point list in m_lines and recalculates the border when a constructor or
 * SetClosed has set it; EndReadText accepts a read only if one list was added behind the empty
 * default one.
 */
#include "VX_Line.h"

#include "VX_Archive.h"

VX_Line::VX_Line() : VX_PolylineEntity(VX_PolylineList(1))
{
    CalculateBorder();
}

VX_Line::VX_Line(std::vector<VX_Point> points)
    : VX_PolylineEntity(VX_PolylineList{VX_Polyline(std::move(points))})
{
    CalculateBorder();
    ResetRotateBasePt();
}

VX_Line::VX_Line(const VX_Point& a, const VX_Point& b) : VX_Line(std::vector<VX_Point>{a, b}) {}

void VX_Line::SetClosed(bool closed)
{
    VX_Polyline& pl = m_lines.front();
    // Testing the present state first makes a repeated call harmless: opening a list that is
    // already open would otherwise remove a real end point.
    if (closed && !pl.IsClosed())
        pl.Close();
    else if (!closed && pl.IsClosed())
        pl.Points().pop_back();
    CalculateBorder();
}

std::unique_ptr<VX_Entity> VX_Line::Clone() const
{
    return std::make_unique<VX_Line>(*this);
}

int VX_Line::GetType() const
{
    return EntityType::Line;
}

void VX_Line::EndReadText()
{
    // The default object holds one empty polyline; the file gives exactly one.
    if (m_lines.size() != 2 || !m_lines.front().IsEmpty())
        throw VX_FormatError("a line must hold one point list");
    // The empty default list goes first, so the base class finishes with the read list alone, the
    // one front() returns.
    m_lines.erase(m_lines.begin());
    VX_PolylineEntity::EndReadText();
}
