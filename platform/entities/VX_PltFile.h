#pragma once
// VX_PltFile: the curves of an imported PLT (HPGL) file, kept together (type 24).
// A container: see VX_ContainerEntity for the ownership of its members.

#include "VX_ContainerEntity.h"

class VX_PltFile final : public VX_ContainerEntity
{
public:
    VX_PltFile() = default;
    VX_PltFile(const VX_PltFile& other) = default;

    std::unique_ptr<VX_Entity> Clone() const override { return std::make_unique<VX_PltFile>(*this); }
    int GetType() const override { return EntityType::PltFile; }
};
