#pragma once
// A renderer that records what is drawn into it: each primitive with its points, colour and the
// pick names on the stack when it came. For tests of surfaces and of the 3-D view.

#include <VX_Opengl.h>

#include <cstdint>
#include <vector>

class CRecordingGl : public VX_Opengl
{
public:
    enum class Kind
    {
        Line,
        Polyline,
        Triangles
    };
    struct Primitive
    {
        Kind m_kind;
        std::vector<CPoint3D> m_points;
        bool m_closed = false;
        std::uint32_t m_colour = 0;
        bool m_lighting = false;
        std::vector<std::uint32_t> m_names;
    };

    void DrawLine(const CPoint3D& p, const CPoint3D& q) override { Add(Kind::Line, {p, q}, false); }
    void DrawPolyline(std::span<const CPoint3D> points, bool closed) override
    {
        Add(Kind::Polyline, {points.begin(), points.end()}, closed);
    }
    void DrawTriangles(std::span<const CPoint3D> vertices) override
    {
        Add(Kind::Triangles, {vertices.begin(), vertices.end()}, false);
    }
    void SetColor(std::uint32_t colour) override { m_colour = colour; }
    std::uint32_t GetColor() const override { return m_colour; }
    void Lighting(int on) override { m_lighting = on != 0; }
    int IsLighting() const override { return m_lighting ? 1 : 0; }
    void PushName(std::uint32_t name) override { m_names.push_back(name); }
    void PopName() override
    {
        if (m_names.empty())
            ++m_unbalancedPops;
        else
            m_names.pop_back();
    }

    /// Every point drawn, of every kind.
    std::vector<CPoint3D> AllPoints() const
    {
        std::vector<CPoint3D> all;
        for (const Primitive& p : m_drawn)
            all.insert(all.end(), p.m_points.begin(), p.m_points.end());
        return all;
    }

    std::vector<Primitive> m_drawn;
    std::vector<std::uint32_t> m_names; ///< the pick-name stack now
    int m_unbalancedPops = 0;
    std::uint32_t m_colour = 0;
    bool m_lighting = true;

private:
    void Add(Kind kind, std::vector<CPoint3D> points, bool closed)
    {
        m_drawn.push_back({kind, std::move(points), closed, m_colour, m_lighting, m_names});
    }
};
