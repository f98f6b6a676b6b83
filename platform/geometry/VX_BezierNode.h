#pragma once
// VX_BezierNode: one node of a Bezier subpath: the anchor, the incoming and outgoing control
// points, the node state and the kind of the segment that ends at this node. The curve and
// node tools write these members directly. A value type.

#include "VX_Matrix.h"
#include "VX_Point.h"

#include <BlockPool.h>

#include <cstddef>

class VX_BezierNode
{
public:
    enum State
    {
        Cusp = 0,
        Smooth = 1,
        Symmetric = 2
    };
    enum Kind
    {
        Straight = 0,
        Cubic = 1
    };

    VX_Point m_anchor;
    VX_Point m_in;  ///< control point of the segment that ends here
    VX_Point m_out; ///< control point of the segment that starts here
    int m_state = Cusp;
    /// Kind of the segment ending at this node: Cubic uses the previous node's m_out and this
    /// node's m_in; Straight ignores them. For the first node of a closed subpath it is the
    /// closing segment's kind.
    int m_kind = Straight;

    /// A subpath owns its nodes one by one, and a large drawing has millions: they come from a
    /// pool of their size, without the general heap's 16 bytes a block.
    static void* operator new(std::size_t size) { return PooledNew<VX_BezierNode>(size); }
    static void operator delete(void* p, std::size_t size) noexcept { PooledDelete<VX_BezierNode>(p, size); }

    VX_BezierNode() = default;
    /// A straight cusp node with both control points on the anchor.
    explicit VX_BezierNode(const VX_Point& anchor) : m_anchor(anchor), m_in(anchor), m_out(anchor) {}
    VX_BezierNode(const VX_Point& anchor, const VX_Point& in, const VX_Point& out, int state, int kind)
        : m_anchor(anchor), m_in(in), m_out(out), m_state(state), m_kind(kind)
    {
    }

    /// Moves the anchor with both control points.
    void Move(const VX_Point& d)
    {
        m_anchor += d;
        m_in += d;
        m_out += d;
    }
    void Transform(const VX_Matrix& m)
    {
        m_anchor = m.Apply(m_anchor);
        m_in = m.Apply(m_in);
        m_out = m.Apply(m_out);
    }
    bool operator==(const VX_BezierNode&) const = default;
};
