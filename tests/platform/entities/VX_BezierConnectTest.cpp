// Joining subpaths by distance through the end grid gives exactly the pairwise scan's path:
// the same subpaths, in the same order, with the same nodes, on shuffled and reversed pieces,
// ends shared by several pieces, closed and single-node subpaths and odd tolerances.
#include <VX_Bezier.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

namespace {

/// A circle of radius 50 cut into `pieces` arcs of straight pieces, shuffled, some reversed,
/// each end moved by up to `jitter`.
VX_Bezier CutCircle(int pieces, unsigned seed, double jitter)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> shake(-jitter, jitter);
    std::vector<std::vector<VX_BezierNode>> parts;
    for (int i = 0; i < pieces; ++i) {
        std::vector<VX_BezierNode> nodes;
        for (int k = 0; k <= 2; ++k) {
            const double a = 2 * std::numbers::pi * (i + k / 2.0) / pieces;
            nodes.emplace_back(VX_Point(50 * std::cos(a) + (k == 1 ? 0 : shake(rng)),
                                        50 * std::sin(a) + (k == 1 ? 0 : shake(rng))));
        }
        if (rng() % 2)
            std::reverse(nodes.begin(), nodes.end());
        parts.push_back(nodes);
    }
    std::shuffle(parts.begin(), parts.end(), rng);
    VX_Bezier path;
    for (const auto& nodes : parts)
        path.AddSegmentToBezier(std::make_unique<VX_BezierSegment>(nodes));
    return path;
}

std::vector<std::vector<VX_Point>> Anchors(const VX_Bezier& path)
{
    std::vector<std::vector<VX_Point>> out;
    for (int s = 0; s < path.GetSize(); ++s) {
        std::vector<VX_Point> nodes;
        for (int n = 0; n < path.GetAt(s)->GetSize(); ++n) {
            nodes.push_back(path.GetAt(s)->GetAt(n)->m_anchor);
            nodes.push_back(path.GetAt(s)->GetAt(n)->m_out);
        }
        out.push_back(nodes);
    }
    return out;
}

void ExpectSameAsScan(VX_Bezier path, double tol, const char* what)
{
    VX_Bezier scanned(path);
    const bool joined = path.ConnectSegmentsByDist(tol);
    EXPECT_EQ(joined, scanned.ConnectSegmentsByDistScan(tol)) << what;
    EXPECT_EQ(Anchors(path), Anchors(scanned)) << what;
}

} // namespace

TEST(VX_BezierConnect, TheGridJoinsAsTheScan)
{
    struct Case
    {
        const char* what;
        int pieces;
        unsigned seed;
        double jitter, tol;
    } cases[] = {
        {"exact ends", 300, 1, 0.0, 1e-6},
        {"ends apart within the tolerance", 300, 2, 0.004, 0.01},
        {"some ends beyond the tolerance", 300, 3, 0.02, 0.02},
        {"a tolerance wider than a piece", 200, 4, 0.0, 3.0},
        {"a zero tolerance", 100, 5, 0.0, 0.0},
        {"a negative tolerance", 100, 6, 0.0, -1.0},
    };
    for (const Case& c : cases)
        ExpectSameAsScan(CutCircle(c.pieces, c.seed, c.jitter), c.tol, c.what);
}

TEST(VX_BezierConnect, SharedEndsClosedAndSingleNodeSubpathsJoinAsTheScan)
{
    // Four spokes meet at the origin; a closed square and a lone node lie on their ends.
    VX_Bezier path;
    for (int k = 0; k < 4; ++k) {
        const double a = k * std::numbers::pi / 2;
        path.AddSegmentToBezier(std::make_unique<VX_BezierSegment>(std::vector<VX_BezierNode>{
            VX_BezierNode({10 * std::cos(a), 10 * std::sin(a)}), VX_BezierNode({0, 0})}));
    }
    path.AddSegmentToBezier(std::make_unique<VX_BezierSegment>(
        std::vector<VX_BezierNode>{VX_BezierNode({10, 0}), VX_BezierNode({10, 5}), VX_BezierNode({5, 5})},
        true));
    path.AddSegmentToBezier(
        std::make_unique<VX_BezierSegment>(std::vector<VX_BezierNode>{VX_BezierNode({0, 10})}));
    for (int k = 0; k < 12; ++k)
        path.AddSegmentToBezier(std::make_unique<VX_BezierSegment>(
            std::vector<VX_BezierNode>{VX_BezierNode({20.0 + k, 0}), VX_BezierNode({21.0 + k, 0})}));
    ExpectSameAsScan(path, 1e-9, "shared ends");
}
