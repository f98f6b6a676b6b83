#pragma once
// VX_Group: objects grouped to be handled as one (type 20).
// A container: see VX_ContainerEntity for the ownership of its members.

#include "VX_ContainerEntity.h"

class VX_Group final : public VX_ContainerEntity
{
public:
    VX_Group() = default;
    VX_Group(const VX_Group& other) = default;

    std::unique_ptr<VX_Entity> Clone() const override { return std::make_unique<VX_Group>(*this); }
    int GetType() const override { return EntityType::Group; }
};
