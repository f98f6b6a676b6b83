/*
 * Stands in for a real renderer behind the VX_Opengl interface: instead of drawing, it keeps
 * copies of the calls in public fields that a test reads afterwards. Colour, lighting and the name
 * stack are current state, and each primitive takes a snapshot of them as it is added, so they
 * must be set before the draw call they belong to. Ready starts a frame by dropping the
 * primitives, labels and axis count of the last one, while the input, the other counters and the
 * name stack carry on. Picks test no geometry: they hand back the list the test has filled.
 */
#pragma once
// A renderer that records what is drawn into it: each primitive with its points, colour and the
// pick names on the stack when it came, the frames, labels, forwarded input and picks. For tests
// of surfaces and of the 3-D view. A test sets what the next pick gives (m_nextHits) and whether
// input asks for a frame (m_needRender).

#include <VX_Opengl.h>

#include <algorithm>
#include <cstdint>
#include <string>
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
    // Add fills this by position, so the order of the members must match the braces there.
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
    // A pop on an empty stack is counted, because pop_back on an empty vector is undefined; a test
    // can check that the count is still 0.
    void PopName() override
    {
        if (m_names.empty())
            ++m_unbalancedPops;
        else
            m_names.pop_back();
    }

    // Names, colour and lighting are not reset, so a name left pushed in one frame also marks the
    // primitives of the next.
    void Ready() override
    {
        ++m_readies;
        m_drawn.clear();
        m_labels.clear();
        m_coords = 0;
    }
    void Finish() override { ++m_finishes; }
    void DrawCoord() override { ++m_coords; }
    void DrawCoordText(const CPoint3D& p, double value, int axis) override
    {
        m_labels.push_back({p, value, axis});
    }
    const QImage& FrameImage() const override { return m_image; }
    // The camera learns the screen size here, and ScreenToPoint works through that camera, so a
    // test that converts positions should resize first.
    void GLResize(int width, int height) override
    {
        m_size = {width, height};
        m_camera.set_screen(width, height);
    }
    void OnLButtonDown(unsigned f, int x, int y) override { Input("LDown", f, x, y); }
    void OnLButtonUp(unsigned f, int x, int y) override { Input("LUp", f, x, y); }
    void OnLButtonDblClk(unsigned f, int x, int y) override { Input("LDbl", f, x, y); }
    void OnRButtonDown(unsigned f, int x, int y) override { Input("RDown", f, x, y); }
    void OnRButtonUp(unsigned f, int x, int y) override { Input("RUp", f, x, y); }
    void OnRButtonDblClk(unsigned f, int x, int y) override { Input("RDbl", f, x, y); }
    void OnMButtonDown(unsigned f, int x, int y) override { Input("MDown", f, x, y); }
    void OnMButtonUp(unsigned f, int x, int y) override { Input("MUp", f, x, y); }
    void OnMButtonDblClk(unsigned f, int x, int y) override { Input("MDbl", f, x, y); }
    void OnMouseMove(unsigned f, int x, int y) override { Input("Move", f, x, y); }
    void OnMouseWheel(unsigned f, int delta, int x, int y) override { Input("Wheel", f, x, y, delta); }
    bool NeedRender() const override { return m_needRender; }
    bool ScreenToPoint(int x, int y, CPoint3D& p) override
    {
        p = m_camera.screen_to_ground(x, y);
        return true;
    }
    void BeginSelection(int x, int y) override
    {
        ++m_selections;
        m_pickAt = {x, y};
    }
    // Gives at most MaxHits names, the size of the caller's span, and returns how many were
    // written. The list is not emptied, so later picks give the same hits until the test changes
    // it.
    int EndSelection(std::span<std::uint32_t, MaxHits> hits) override
    {
        const int n = static_cast<int>(std::min<std::size_t>(m_nextHits.size(), MaxHits));
        std::copy_n(m_nextHits.begin(), n, hits.begin());
        return n;
    }
    GCamera& Camera() override { return m_camera; }

    /// Every point drawn, of every kind.
    std::vector<CPoint3D> AllPoints() const
    {
        std::vector<CPoint3D> all;
        for (const Primitive& p : m_drawn)
            all.insert(all.end(), p.m_points.begin(), p.m_points.end());
        return all;
    }

    struct Label
    {
        CPoint3D m_at;
        double m_value;
        int m_axis;
    };
    struct Forwarded
    {
        std::string m_what;
        unsigned m_flags;
        int m_x, m_y, m_delta;
    };

    std::vector<Primitive> m_drawn; ///< of the frame begun last (or of everything, without Ready)
    std::vector<Label> m_labels;
    std::vector<Forwarded> m_input;
    std::vector<std::uint32_t> m_nextHits;
    std::pair<int, int> m_size{0, 0};
    // Stays at -1, -1 until the first BeginSelection.
    std::pair<int, int> m_pickAt{-1, -1};
    int m_readies = 0;
    int m_finishes = 0;
    int m_coords = 0;
    int m_selections = 0;
    bool m_needRender = false;
    GCamera m_camera;
    QImage m_image;
    std::vector<std::uint32_t> m_names; ///< the pick-name stack now
    int m_unbalancedPops = 0;
    std::uint32_t m_colour = 0;
    // Lighting is on until a Lighting(0) call, and Add copies this value over the default in
    // Primitive.
    bool m_lighting = true;

private:
    // The delta comes last and is 0 except for the wheel, whose handler receives it before x and
    // y.
    void Input(const char* what, unsigned flags, int x, int y, int delta = 0)
    {
        m_input.push_back({what, flags, x, y, delta});
    }
    // The callers build a vector from their span first, so a record stays valid when the drawing
    // code reuses its buffer.
    void Add(Kind kind, std::vector<CPoint3D> points, bool closed)
    {
        m_drawn.push_back({kind, std::move(points), closed, m_colour, m_lighting, m_names});
    }
};
