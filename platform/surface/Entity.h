#pragma once
// CEntity: one surface of the work piece. It keeps its box and its highlight (set by picking in
// the 3-D view); the surface kinds below it keep their shape. Lengths in millimetres, angles of
// the shape in degrees, turns in radians. A surface that changed its fields is told so with
// Modified(), which refreshes the box. Owned by its CPart; user-interface thread.

#include "Box3D.h"
#include "Point3D.h"

#include <atomic>
#include <cstdint>

class VX_Opengl;

/// The kinds of surface; the numbers are stored in scene files.
enum class eEntityType
{
    Cylinder = 1,
    Sphere = 2,
    InclinedPlane = 3,
    LadderPlane = 5,
    STLModel = 7,
    Cone = 9,
};

/// The box of a surface. Every change of a surface's shape refreshes its box, so the box also
/// counts the changes: a renderer keeps a surface's uploaded mesh while its revision stays.
class CEntityBox : public CBox3D
{
public:
    CEntityBox& operator=(const CBox3D& box)
    {
        CBox3D::operator=(box);
        Bump();
        return *this;
    }
    void Add(const CPoint3D& p)
    {
        CBox3D::Add(p);
        Bump();
    }
    /// Unique over all surfaces of the process, so a new surface at a freed address never
    /// passes for the old one.
    std::uint64_t Revision() const { return m_revision; }

private:
    void Bump()
    {
        static std::atomic<std::uint64_t> next{1};
        m_revision = next.fetch_add(1, std::memory_order_relaxed);
    }
    std::uint64_t m_revision = 0;
};

class CEntity
{
public:
    virtual ~CEntity() = default;

    virtual void Draw(VX_Opengl* gl) const = 0;
    virtual eEntityType GetType() const = 0;
    virtual void Move(double dx, double dy, double dz) = 0;
    /// Moves the surface so that its position (GetPosition) becomes (x, y, z).
    void MoveTo(double x, double y, double z);
    /// Turns the surface about GetPosition: axis 0 X, 1 Y, 2 Z, right-handed, by radians.
    /// False, and nothing changes, for a turn the wrapping cannot follow.
    virtual bool Rotate(int axis, double angle) = 0;
    virtual void GetPosition(CPoint3D& p) const = 0;
    CPoint3D GetPosition() const
    {
        CPoint3D p;
        GetPosition(p);
        return p;
    }
    virtual void UpdateBox() = 0;

    void GetBox(CBox3D& box) const { box = m_box; }
    const CBox3D& GetBox() const { return m_box; }
    /// Call after writing the surface's fields.
    void Modified() { UpdateBox(); }
    void SetHighlight(int on) { m_highlight = on != 0; }
    int IsHighlight() const { return m_highlight ? 1 : 0; }
    /// Changes with every change of the shape (Modified, Move, Rotate, any setter).
    std::uint64_t Revision() const { return m_box.Revision(); }

protected:
    CEntityBox m_box;

private:
    bool m_highlight = false;
};

namespace SurfaceAngles {
/// Degrees to radians, the full-precision factor the wrapping uses.
inline constexpr double DegToRad = 0.017453292519943295;
/// The quarter turn the wrapping uses to find the across-axis direction.
inline constexpr double QuarterTurn = 1.57079632675;
/// Nearest multiple of a quarter turn within 1e-6 rad: its count (any sign), or false.
bool QuarterTurns(double angle, long long& turns);
} // namespace SurfaceAngles
