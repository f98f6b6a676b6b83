#pragma once
// VX_Combine: objects combined into one marking object (type 21).
// A container: see VX_ContainerEntity for the ownership of its members.

#include "VX_ContainerEntity.h"

class VX_Combine final : public VX_ContainerEntity
{
public:
    VX_Combine() = default;
    VX_Combine(const VX_Combine& other) = default;

    std::unique_ptr<VX_Entity> Clone() const override { return std::make_unique<VX_Combine>(*this); }
    int GetType() const override { return EntityType::Combine; }
};
