#pragma once
// Creation of the object kinds outside the core shapes (containers, automation commands,
// text, bar code, bitmap, fill, split shape) by type code, for the object-section reader.

class VX_Entity;

/// A new default object of that type the caller owns, or null for a type this factory does
/// not make.
VX_Entity* VX_CreateObjectEntity(int type);

/// For a container: deletes its members at every depth (they belong to no pool yet, as after
/// a failed load or a discarded clone). Nothing for other kinds or null.
void VX_FreeContainerItems(VX_Entity* entity);
