/*
 * Turns a numeric type code into a new default object that the caller owns; ReadEntityBlock calls
 * it with the number after "OBJ" and then has the object read its own fields.
 */
#include "VX_EntityFactory.h"

#include "VX_Arc.h"
#include "VX_Bezier.h"
#include "VX_BezierSegment.h"
#include "VX_Dot.h"
#include "VX_Ellipse.h"
#include "VX_Entity.h"
#include "VX_Line.h"
#include "VX_MPLine.h"
#include "VX_ObjectFactory.h"
#include "VX_Polygon.h"
#include "VX_Rectangle.h"
#include "VX_Spline.h"

std::unique_ptr<VX_Entity> VX_CreateEntity(int type)
{
    switch (type) {
    case EntityType::Point:
        return std::make_unique<VX_Dot>();
    case EntityType::Line:
        return std::make_unique<VX_Line>();
    // VX_Polygon serves codes 3 and 6, so the constructor makes the difference: an empty point
    // list here, no arguments for the regular polygon.
    case EntityType::Polygon:
        return std::make_unique<VX_Polygon>(std::vector<VX_Point>{});
    case EntityType::RegularPolygon:
        return std::make_unique<VX_Polygon>();
    case EntityType::Spline:
        return std::make_unique<VX_Spline>();
    case EntityType::Rectangle:
        return std::make_unique<VX_Rectangle>();
    // The code is passed in because VX_Ellipse also serves EllipseArc, which takes the default
    // constructor.
    case EntityType::Ellipse:
        return std::make_unique<VX_Ellipse>(EllipseData(), EntityType::Ellipse);
    case EntityType::EllipseArc:
        return std::make_unique<VX_Ellipse>();
    case EntityType::Arc:
        return std::make_unique<VX_Arc>();
    case EntityType::BezierSegment:
        return std::make_unique<VX_BezierSegment>();
    case EntityType::Bezier:
        return std::make_unique<VX_Bezier>();
    case EntityType::MultiLine:
        return std::make_unique<VX_MPLine>();
    default:
        // Codes without a case, such as Text (10) or Group (20), end here; a null result stays
        // null, which ReadEntityBlock reports as an unknown object kind.
        return std::unique_ptr<VX_Entity>(VX_CreateObjectEntity(type));
    }
}
