#pragma once
// VX_DxfFile: the curves of an imported DXF file, kept together (type 23).
// A container: see VX_ContainerEntity for the ownership of its members.

#include "VX_ContainerEntity.h"

class VX_DxfFile final : public VX_ContainerEntity
{
public:
    VX_DxfFile() = default;
    VX_DxfFile(const VX_DxfFile& other) = default;

    std::unique_ptr<VX_Entity> Clone() const override { return std::make_unique<VX_DxfFile>(*this); }
    int GetType() const override { return EntityType::DxfFile; }
};
