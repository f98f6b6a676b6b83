/*
 * Builds multi-lines from the polylines of a construction record and leaves their fill lists alone
 * on a refill.
 */
#include "VX_MPLine.h"

VX_MPLine::VX_MPLine()
{
    CalculateBorder();
}

VX_MPLine::VX_MPLine(MPLineData& data) : VX_PolylineEntity(std::move(data.m_lines))
{
    // A moved-from list may still hold elements; clearing it guarantees the empty record.
    data.m_lines.clear();
    CalculateBorder();
    ResetRotateBasePt();
}

// The named parameter is an lvalue, so this delegates to the constructor above, not to itself.
VX_MPLine::VX_MPLine(MPLineData&& data) : VX_MPLine(data) {}

std::unique_ptr<VX_Entity> VX_MPLine::Clone() const
{
    return std::make_unique<VX_MPLine>(*this);
}

int VX_MPLine::GetType() const
{
    return EntityType::MultiLine;
}

void VX_MPLine::ReFill() {}
