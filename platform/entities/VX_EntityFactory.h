#pragma once
// Creation of any object kind by type code: the core shapes here, every other kind through
// VX_CreateObjectEntity.

#include <memory>

class VX_Entity;

/// A new default object of that type, or null for an unknown type.
std::unique_ptr<VX_Entity> VX_CreateEntity(int type);
