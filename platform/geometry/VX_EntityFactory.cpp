/*
 * Maps a type number to a new entity: two kinds are made here, the others come from
 * VX_CreateObjectEntity, whose null reaches the caller.
 */
#include "VX_EntityFactory.h"

#include "VX_Bezier.h"
#include "VX_BezierSegment.h"
#include "VX_Entity.h"
#include "VX_ObjectFactory.h"

std::unique_ptr<VX_Entity> VX_CreateEntity(int type)
{
    switch (type) {
    case EntityType::BezierSegment:
        return std::make_unique<VX_BezierSegment>();
    case EntityType::Bezier:
        return std::make_unique<VX_Bezier>();
    default:
        return std::unique_ptr<VX_Entity>(VX_CreateObjectEntity(type));
    }
}
