#pragma once
// CGlPicker: picking on the CPU. Between Begin and End it is given what a frame draws, each
// primitive under the pick name on top of the stack, and finds the names drawn within
// Tolerance pixels of the pick pixel, nearest to the viewer first. Pure math on the camera, so
// it is tested without OpenGL. User-interface thread.

#include <GCamera.h>
#include <TriChip.h>
#include <VX_Opengl.h>

#include <cstdint>
#include <span>
#include <unordered_map>

class CGlPicker
{
public:
    /// How far from the pick pixel's centre a primitive still counts, in pixels.
    static constexpr double Tolerance = 4.0;

    /// Starts a pick at the client pixel (x, y) seen through the camera; forgets earlier hits.
    void Begin(const GCamera& camera, int x, int y);
    void Line(const CPoint3D& p, const CPoint3D& q, std::uint32_t name);
    /// Three vertices a triangle; a trailing partial triangle is ignored.
    void Triangles(std::span<const CPoint3D> vertices, std::uint32_t name);
    void Mesh(std::span<const CTriChip> triangles, std::uint32_t name);
    /// The names hit, nearest first (equal depths by name), at most MaxHits; gives their count
    /// and forgets them.
    int End(std::span<std::uint32_t, VX_Opengl::MaxHits> hits);

private:
    struct Screen
    {
        double x, y, depth;
    };
    Screen Project(const CPoint3D& p) const;
    void Segment(const Screen& a, const Screen& b, std::uint32_t name);
    void Triangle(const Screen& a, const Screen& b, const Screen& c, std::uint32_t name);
    void Hit(std::uint32_t name, double depth);

    CPoint3D m_target, m_right, m_up, m_forward;
    double m_scale = 1, m_halfWidth = 0, m_halfHeight = 0;
    double m_x = 0, m_y = 0;
    /// Nearest depth found per name.
    std::unordered_map<std::uint32_t, double> m_hits;
};
