// Shape records to marking objects.
#include "Import.h"

#include "CpuCount.h"
#include "HeapTuning.h"

#include "VX_ArcText.h"
#include "VX_Bezier.h"
#include "VX_Dot.h"
#include "VX_Ellipse.h"
#include "VX_Group.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <map>
#include <mutex>
#include <thread>

namespace Import {

namespace {

/// Drops the nodes that lie on the straight line from the node before to the one after, both
/// pieces straight: they change nothing drawn or marked, but cost a stop of the scanner each.
void RemoveMidPtOnLine(std::vector<VX_BezierNode>& nodes, bool closed)
{
    constexpr double Tolerance = 1e-5; // mm, the distance at which two nodes are one
    auto straightThrough = [](const VX_BezierNode& a, const VX_BezierNode& m, const VX_BezierNode& b) {
        if (m.m_kind != VX_BezierNode::Straight || b.m_kind != VX_BezierNode::Straight)
            return false;
        const VX_Point ab = b.m_anchor - a.m_anchor, am = m.m_anchor - a.m_anchor;
        const double len = ab.GetLength();
        if (len < Tolerance)
            return false;
        const double along = (am.x * ab.x + am.y * ab.y + am.z * ab.z) / len;
        const VX_Point off = am - ab * (along / len);
        // Between the two, not a spike out and back.
        return along > 0 && along < len && off.GetLength() < Tolerance;
    };
    if (nodes.size() < 3)
        return;
    std::vector<VX_BezierNode> kept;
    kept.reserve(nodes.size());
    kept.push_back(nodes.front());
    for (std::size_t i = 1; i + 1 < nodes.size(); ++i)
        if (!straightThrough(kept.back(), nodes[i], nodes[i + 1]))
            kept.push_back(nodes[i]);
    kept.push_back(nodes.back());
    // A closed run also goes from the last node back through the first.
    if (closed) {
        while (kept.size() > 3 && straightThrough(kept[kept.size() - 2], kept.back(), kept.front()))
            kept.erase(kept.end() - 1);
        while (kept.size() > 3 && straightThrough(kept.back(), kept.front(), kept[1]))
            kept.erase(kept.begin());
    }
    nodes = std::move(kept);
}

std::unique_ptr<VX_Entity> MakeCurve(const ImShape& s)
{
    auto curve = std::make_unique<VX_Bezier>();
    for (const ImSegment& seg : s.m_segments) {
        std::vector<VX_BezierNode> nodes;
        nodes.reserve(seg.m_nodes.size());
        for (const ImNode& n : seg.m_nodes) {
            VX_BezierNode node(n.m_point, n.m_in, n.m_out,
                               n.m_smooth ? VX_BezierNode::Smooth : VX_BezierNode::Cusp,
                               n.m_kind == 1 ? VX_BezierNode::Cubic : VX_BezierNode::Straight);
            if (!nodes.empty() && (nodes.back().m_anchor - n.m_point).GetLength() < 1e-5) {
                // The dropped node's outgoing control point belongs to the one kept.
                nodes.back().m_out = n.m_out;
                continue;
            }
            nodes.push_back(node);
        }
        // A closed segment whose last node repeats its first: the first node closes it.
        if (seg.m_closed && nodes.size() > 2 &&
            (nodes.back().m_anchor - nodes.front().m_anchor).GetLength() < 1e-5) {
            nodes.front().m_in = nodes.back().m_in;
            nodes.front().m_kind = nodes.back().m_kind;
            nodes.pop_back();
        }
        if (nodes.size() < 2)
            continue;
        if (s.m_twoNode)
            nodes.resize(2);
        else
            RemoveMidPtOnLine(nodes, seg.m_closed);
        auto segment = std::make_unique<VX_BezierSegment>(nodes, seg.m_closed && !s.m_twoNode);
        segment->CalculateBorder();
        curve->AddSegmentToBezier(std::move(segment));
    }
    if (curve->GetSize() == 0)
        return nullptr;
    return curve;
}

/// Capital height of the face per em: CAD programs give a text's height as that of an "H".
double CapHeightPerEm(const tagVXLOGFONT& font)
{
    static std::mutex mutex;
    static std::map<std::pair<int, QString>, double> known;
    const std::lock_guard lock(mutex);
    const auto key = std::make_pair(int(font.m_fontKind), font.m_faceName);
    if (auto it = known.find(key); it != known.end())
        return it->second;
    tagVXLOGFONT probe = font;
    probe.m_height = 100.0;
    probe.m_width = 0.5;
    VX_ArcText h(probe, VX_Point(), QStringLiteral("H"));
    h.CalculateBorder();
    VX_Rect box;
    h.GetBox(box);
    const double capital = box.ymax - box.ymin;
    const double ratio = std::isfinite(capital) && capital > 1.0 ? capital / probe.m_height : 1.0;
    known.emplace(key, ratio);
    return ratio;
}

std::unique_ptr<VX_Entity> MakeText(const ImText& record)
{
    ImText t = record;
    if (t.m_capHeight)
        t.m_font.m_height /= CapHeightPerEm(t.m_font);
    // The text computes its box as it is made and at every move: each time it flattens its
    // glyphs, the larger part of importing a drawing with many texts.
    auto text = std::make_unique<VX_ArcText>(t.m_font, t.m_position, t.m_text);
    const double sx = 2 * t.m_font.m_width;
    if (sx < 1.0 && sx > 0.0)
        text->Scale(t.m_position, sx, 1.0, 1.0);
    VX_Rect box;
    text->GetBox(box);
    double dy = 0.0;
    switch (t.m_align) {
    case 1:
        dy = t.m_position.y - box.ymax;
        break;
    case 4:
    case 5:
    case 6:
        dy = t.m_position.y - (box.ymax + box.ymin) / 2;
        break;
    case 7:
    case 8:
    case 9:
        dy = t.m_position.y - box.ymin;
        break;
    default:
        break;
    }
    if (dy != 0.0)
        text->Move(0.0, dy, 0.0);
    if (t.m_angle != 0.0)
        text->Rotate(t.m_position, t.m_angle, 0);
    return text;
}

std::unique_ptr<VX_Entity> MakeShape(const ImShape& s)
{
    std::unique_ptr<VX_Entity> e;
    switch (s.m_kind) {
    case KindPoint: {
        auto dot = std::make_unique<VX_Dot>(DotData{s.m_point});
        dot->SetOnLaserTime(s.m_onTime);
        e = std::move(dot);
        break;
    }
    case KindCurve:
        e = MakeCurve(s);
        break;
    case KindEllipse: {
        const bool full = std::abs(s.m_ellipse.m_end - s.m_ellipse.m_start) < 1e-12;
        auto ellipse =
            std::make_unique<VX_Ellipse>(s.m_ellipse, full ? EntityType::Ellipse : EntityType::EllipseArc);
        if (s.m_angle != 0.0)
            ellipse->Rotate(s.m_ellipse.m_centre, s.m_angle, 0);
        e = std::move(ellipse);
        break;
    }
    case KindGroup: {
        auto group = std::make_unique<VX_Group>();
        ImportShapeList(s.m_group, *group);
        if (group->IsEmpty())
            return nullptr;
        group->CalculateBorder();
        e = std::move(group);
        break;
    }
    case KindText:
        e = MakeText(*s.m_textRecord);
        break;
    default:
        return nullptr;
    }
    if (e == nullptr)
        return nullptr;
    e->SetLayer(s.m_pen, 0);
    if (s.m_kind != KindText)
        e->CalculateBorder();
    return e;
}

} // namespace

void ImportShapeList(const ImShapeList& shapes, VX_ContainerEntity& target)
{
    for (const ImShape& s : shapes) {
        std::unique_ptr<VX_Entity> e = MakeShape(s);
        if (e != nullptr)
            target.AddEntity(e.release());
    }
}

void ImportShapeList(ImShapeList&& shapes, VX_ContainerEntity& target)
{
    constexpr std::size_t PerThread = 16384;
    const std::size_t n = shapes.size();
    const std::size_t threads = std::min<std::size_t>(UsableCpuCount(), n / PerThread);
    if (threads <= 1) {
        ImportShapeList(static_cast<const ImShapeList&>(shapes), target);
        shapes = ImShapeList();
        return;
    }
    // Each record's nodes are freed once its object is made, and the list is made in rounds from
    // its end, each round's records dropped and their storage handed back: records and objects
    // are never both whole in memory. The glyph engine may be called from any thread.
    constexpr std::size_t Rounds = 8;
    std::vector<std::unique_ptr<VX_Entity>> made(n);
    std::vector<std::exception_ptr> errors(threads);
    const std::size_t round = std::max(n / Rounds + 1, PerThread * threads);
    for (std::size_t hi = n; hi > 0;) {
        const std::size_t lo = hi > round ? hi - round : 0, count = hi - lo;
        std::vector<std::thread> workers;
        workers.reserve(threads);
        for (std::size_t t = 0; t < threads; ++t)
            workers.emplace_back([&, t, lo, count] {
                try {
                    for (std::size_t i = lo + t * count / threads, end = lo + (t + 1) * count / threads;
                         i < end; ++i) {
                        made[i] = MakeShape(shapes[i]);
                        shapes[i] = ImShape();
                    }
                } catch (...) {
                    errors[t] = std::current_exception();
                }
            });
        for (std::thread& w : workers)
            w.join();
        for (const std::exception_ptr& e : errors)
            if (e)
                std::rethrow_exception(e);
        shapes.resize(lo);
        ReleaseUnusedCapacity(shapes);
        hi = lo;
    }
    shapes = ImShapeList();
    for (std::unique_ptr<VX_Entity>& e : made)
        if (e != nullptr)
            target.AddEntity(e.release());
}

} // namespace Import
