/*
 * Makes no entity: every type number yields null.
 */
#include "VX_ObjectFactory.h"

VX_Entity* VX_CreateObjectEntity(int /*type*/)
{
    return nullptr;
}
