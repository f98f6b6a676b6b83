/*
 * Moves a surface by the difference to its present position and recognises quarter turns.
 */
#include "Entity.h"

#include <cmath>
#include <numbers>

void CEntity::MoveTo(double x, double y, double z)
{
    const CPoint3D p = GetPosition();
    Move(x - p.x, y - p.y, z - p.z);
}

bool SurfaceAngles::QuarterTurns(double angle, long long& turns)
{
    if (!std::isfinite(angle) || std::abs(angle) > 1e12)
        return false;
    // An angle of 3.1416 rounds to 2 turns but misses by about 7e-6, so it is refused.
    const double k = std::round(angle / (0.5 * std::numbers::pi));
    if (std::abs(angle - k * 0.5 * std::numbers::pi) > 1e-6)
        return false;
    turns = static_cast<long long>(k);
    return true;
}
