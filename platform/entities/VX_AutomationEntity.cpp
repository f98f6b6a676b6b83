/*
 * Answers the geometric side of the entity interface with nothing: path requests append nothing,
 * drawing leaves the painter alone and hit tests fail whatever the arguments, so a caller can
 * treat a command like an entity with a shape.
 */
#include "VX_AutomationEntity.h"

bool VX_AutomationEntity::IsAtom() const
{
    return false;
}

bool VX_AutomationEntity::IsAutomation() const
{
    return true;
}

void VX_AutomationEntity::GetEntityPath(VX_PolylineList&, double) const {}

// A command carries no fills: the fill page is not offered for it.
void VX_AutomationEntity::SetFill(int, const FillData&) {}

void VX_AutomationEntity::SetFillProperty(int, const FillData&) {}

void VX_AutomationEntity::ReFill() {}

void VX_AutomationEntity::DrawDirect(QPainter*, const CVXZoom&, const VX_LayerManager*, int) const {}

void VX_AutomationEntity::DrawWithOffset(QPainter*, const CVXZoom&, const VX_LayerManager*, double, double,
                                         double, int) const
{
}

bool VX_AutomationEntity::Pick(const VX_Point&, double) const
{
    return false;
}

void VX_AutomationEntity::CalculateBorder()
{
    // Resets the box rather than skipping the work, so no extent set earlier outlives a
    // recalculation.
    m_box.InitVX_Rect();
}

bool VX_AutomationEntity::IsInWindow(const VX_Rect&) const
{
    return false;
}

void VX_AutomationEntity::TransByMatrix(const VX_Matrix&) {}
