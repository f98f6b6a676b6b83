#pragma once
// The whole stored form of an object, for comparing object states in tests.

#include "VX_Archive.h"
#include "VX_EntityIO.h"

#include <string>

inline std::string EntityText(const VX_Entity& e)
{
    VX_Archive ar;
    WriteEntityBlock(ar, e);
    return ar.Buffer();
}
