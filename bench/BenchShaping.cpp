// Marking order and joined curves against the plain scans they replace, measured in the same
// run: the shortest path over 10,000 short lines in 100 mm (target: at most a tenth of the
// scan's time, same order), by rows with 10,000 bands (at most a tenth) and with 100 bands (no
// slower), and joining a circle cut into 10,000 shuffled pieces (at most 8 x the time of 2,000
// pieces, the 2,000 joined as the scan joins them). Prints median and minimum of each and the
// ratios; also the jump lengths before and after. Release build.

#include <document/editing/MarkOrder.h>

#include <VX_Bezier.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>
#include <random>
#include <vector>

namespace {

using MarkOrder::Item;

// Each comparison times the fast routine and the plain one it replaces on the same input through
// Time, which boils the runs down to a Figure for Print and Ratio. ShortLines and CutCircle make
// that input from fixed seeds, so every start of the program measures the same job. The timed
// lambdas leave their last result in variables outside, and main then compares these, by == for
// orders and by SamePath for joined curves.
struct Figure
{
    double median = 0.0, min = 0.0; ///< ms
};

// Times each run on its own and sorts the times, so the median is the middle element: index 2 of 5
// runs, 3 of 7, 1 of 3. At least one run is needed, since an empty list has neither a middle nor a
// front.
Figure Time(int runs, const std::function<void()>& run)
{
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        run();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.front()};
}

void Print(const char* what, const Figure& f)
{
    std::printf("%-44s median %10.3f ms   min %10.3f ms\n", what, f.median, f.min);
}

// Only the medians decide whether the target is met; the ratio of the minima is printed beside it
// for comparison.
void Ratio(const char* what, const Figure& f, const Figure& baseline, double target)
{
    const double ratio = f.median / baseline.median;
    std::printf("%-44s ratio %.4f (min %.4f)  target %s %.3f: %s\n", what, ratio, f.min / baseline.min,
                target < 1.0 ? "<=" : "<=", target, ratio <= target ? "met" : "NOT met");
}

// Heads lie in a 100 x 100 field and each tail 0.2 to 1 mm away in a random direction, so a tail
// can fall just outside the field.
std::vector<Item> ShortLines(int n, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> at(0.0, 100.0), turn(0.0, 2 * std::numbers::pi), len(0.2, 1.0);
    std::vector<Item> items;
    for (int i = 0; i < n; ++i) {
        Item it;
        it.head = VX_Point(at(rng), at(rng), 0);
        const double a = turn(rng), l = len(rng);
        it.tail = VX_Point(it.head.x + l * std::cos(a), it.head.y + l * std::sin(a), 0);
        it.centre = VX_Point((it.head.x + it.tail.x) / 2, (it.head.y + it.tail.y) / 2, 0);
        items.push_back(it);
    }
    return items;
}

// Sums the way from the tail of each item to the head of the next in the given order. The way to
// the first item is not counted, and an order of none or one gives 0.
double Jumps(const std::vector<Item>& items, const MarkOrder::Order& order)
{
    double sum = 0.0;
    for (std::size_t i = 1; i < order.size(); ++i)
        sum += items[order[i - 1]].tail.DistanceTo(items[order[i]].head);
    return sum;
}

// Piece i is the chord between the angles i and i + 1 steps round a circle of radius 50.
// Neighbours compute their shared end from the same i + k, so it is equal to the bit; only the
// closing end, at 2 pi instead of 0, is off by rounding, about 1e-14 mm.
VX_Bezier CutCircle(int pieces, unsigned seed)
{
    std::mt19937 rng(seed);
    std::vector<std::vector<VX_BezierNode>> parts;
    for (int i = 0; i < pieces; ++i) {
        std::vector<VX_BezierNode> nodes;
        for (int k = 0; k <= 1; ++k) {
            const double a = 2 * std::numbers::pi * (i + k) / pieces;
            nodes.emplace_back(VX_Point(50 * std::cos(a), 50 * std::sin(a)));
        }
        // About half the pieces run backwards, so joining has to match ends in either direction as
        // well as find the neighbour.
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

// Order and direction count: the same circle started at another node is a different path here. Of
// each node only the anchor is compared.
bool SamePath(const VX_Bezier& a, const VX_Bezier& b)
{
    if (a.GetSize() != b.GetSize())
        return false;
    for (int s = 0; s < a.GetSize(); ++s) {
        if (a.GetAt(s)->GetSize() != b.GetAt(s)->GetSize())
            return false;
        for (int n = 0; n < a.GetAt(s)->GetSize(); ++n)
            if (!(a.GetAt(s)->GetAt(n)->m_anchor == b.GetAt(s)->GetAt(n)->m_anchor))
                return false;
    }
    return true;
}

} // namespace

int main()
{
    // --- shortest path ---
    const std::vector<Item> lines = ShortLines(10000, 20261219);
    MarkOrder::Order scanOrder, gridOrder;
    const Figure scan = Time(5, [&] { scanOrder = MarkOrder::NearestChainScan(lines); });
    const Figure grid = Time(5, [&] { gridOrder = MarkOrder::NearestChain(lines); });
    Print("shortest path, plain scan, 10,000 lines", scan);
    Print("shortest path, grid, 10,000 lines", grid);
    Ratio("shortest path grid / scan", grid, scan, 0.1);
    // The identity order stands for the job as drawn, the base for the jump lengths.
    MarkOrder::Order asDrawn(lines.size());
    for (std::size_t i = 0; i < asDrawn.size(); ++i)
        asDrawn[i] = i;
    std::printf("same order: %s; jumps %.1f mm in job order, %.1f mm after\n",
                scanOrder == gridOrder ? "yes" : "NO", Jumps(lines, asDrawn), Jumps(lines, gridOrder));
    const std::vector<Item> few = ShortLines(200, 7);
    MarkOrder::Order fewOrder(few.size());
    for (std::size_t i = 0; i < fewOrder.size(); ++i)
        fewOrder[i] = i;
    std::printf("200 lines: jumps %.1f mm in job order, %.1f mm after\n", Jumps(few, fewOrder),
                Jumps(few, MarkOrder::NearestChain(few)));

    // --- bands ---
    VX_Rect box;
    // Both ends go in because tails can reach up to 1 mm beyond the field of the heads.
    for (const Item& it : lines) {
        box.UnionVX_Rect(it.head);
        box.UnionVX_Rect(it.tail);
    }
    // Over roughly 100 mm, 10,000 bands are about 0.01 mm high with one line each on average,
    // while 100 bands hold about 100 lines each.
    for (int bands : {10000, 100}) {
        MarkOrder::Order a, b;
        const Figure bandScan = Time(5, [&] { a = MarkOrder::BandsScan(lines, box, bands, false); });
        const Figure bandFast = Time(5, [&] { b = MarkOrder::Bands(lines, box, bands, false); });
        char what[80];
        std::snprintf(what, sizeof what, "by rows, %d bands, band scan", bands);
        Print(what, bandScan);
        std::snprintf(what, sizeof what, "by rows, %d bands, binary search", bands);
        Print(what, bandFast);
        std::snprintf(what, sizeof what, "by rows %d search / scan", bands);
        Ratio(what, bandFast, bandScan, bands == 10000 ? 0.1 : 1.0);
        std::printf("same order: %s\n", a == b ? "yes" : "NO");
    }

    // --- joining ---
    const VX_Bezier small = CutCircle(2000, 3), large = CutCircle(10000, 4);
    bool same = false;
    // Copies made before the clock runs: only the joining is timed.
    const auto timeJoin = [](const VX_Bezier& path, int runs, bool pairwise) {
        std::vector<VX_Bezier> copies(static_cast<std::size_t>(runs), path);
        std::size_t next = 0;
        return Time(runs, [&] {
            VX_Bezier& p = copies[next++];
            if (pairwise)
                p.ConnectSegmentsByDistScan(1e-6);
            else
                p.ConnectSegmentsByDist(1e-6);
        });
    };
    const Figure joinSmall = timeJoin(small, 7, false);
    const Figure joinLarge = timeJoin(large, 7, false);
    const Figure joinScanSmall = timeJoin(small, 3, true);
    {
        // The timed copies are gone once timeJoin returns, so both ways are run once more,
        // untimed, to compare their results.
        VX_Bezier p(small), q(small);
        p.ConnectSegmentsByDistScan(1e-6);
        q.ConnectSegmentsByDist(1e-6);
        same = SamePath(p, q);
    }
    Print("join, grid, 2,000 pieces", joinSmall);
    Print("join, grid, 10,000 pieces", joinLarge);
    Print("join, pairwise scan, 2,000 pieces", joinScanSmall);
    // Five times the pieces: linear work would give a ratio near 5, quadratic work near 25, so 8
    // tells them apart.
    Ratio("join 10,000 / 2,000", joinLarge, joinSmall, 8.0);
    std::printf("2,000 pieces joined as the scan joins them: %s\n", same ? "yes" : "NO");
    return 0;
}
