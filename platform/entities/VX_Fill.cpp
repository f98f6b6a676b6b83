/*
 * Builds a fill object around fill slot 0, which holds both the settings and the lines, and leaves
 * those lines alone when SetFill changes the settings.
 */
#include "VX_Fill.h"

VX_Fill::VX_Fill()
{
    FillData lines;
    lines.m_fillMode = 1;
    SetFillProperty(0, lines);
}

VX_Fill::VX_Fill(const FillData& data, VX_PolylineList lines)
{
    // Mode 0 is stored as 1; any other mode is kept.
    FillData settings = data;
    if (settings.m_fillMode == 0)
        settings.m_fillMode = 1;
    SetFillProperty(0, settings);
    GetLines() = std::move(lines);
    CalculateBorder();
    ResetRotateBasePt();
}

std::unique_ptr<VX_Entity> VX_Fill::Clone() const
{
    return std::make_unique<VX_Fill>(*this);
}

int VX_Fill::GetType() const
{
    return EntityType::Fill;
}

void VX_Fill::SetFill(int i, const FillData& data)
{
    SetFillProperty(i, data);
}

void VX_Fill::ReFill() {}

bool VX_Fill::CanToBezier() const
{
    return false;
}
