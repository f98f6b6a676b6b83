// The box index finds exactly the boxes that touch a rectangle, in rank order, for any mix of sizes,
// built at once or updated item by item.
#include <VX_BoxIndex.h>

#include <gtest/gtest.h>

#include <limits>
#include <random>

namespace {

// A plain walk over all items serves as the reference for the index. It counts touching edges as
// hits, drops inverted boxes and those with NaN, since a comparison with NaN is false, and returns
// sorted ranks. The random tests give the same boxes to the index and to this walk and compare the
// answers. When they move or remove an item they change their own vector as well as the index, and
// the two must stay in step for the comparison to mean anything.
std::vector<std::uint32_t> BruteForce(const std::vector<VX_BoxIndex::Item>& items, const VX_Rect& a)
{
    std::vector<std::uint32_t> out;
    for (const auto& i : items)
        if (i.xmin <= i.xmax && i.ymin <= i.ymax && i.xmin <= a.xmax && i.xmax >= a.xmin &&
            i.ymin <= a.ymax && i.ymax >= a.ymin)
            out.push_back(i.rank);
    std::sort(out.begin(), out.end());
    return out;
}

TEST(VX_BoxIndex, FindsWhatAWalkFindsInRankOrder)
{
    // A fixed seed makes a failure repeatable; the size and query number in the message then lead
    // to the case.
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> pos(-500, 500), size(0, 3), big(0, 400);
    // The largest is built by several threads.
    for (std::size_t n : {0u, 1u, 15u, 16u, 17u, 300u, 20000u, 200000u}) {
        std::vector<VX_BoxIndex::Item> items;
        for (std::size_t k = 0; k < n; ++k) {
            const double x = pos(rng), y = pos(rng);
            // Most boxes are at most 3 wide and high, but every 50th may be up to 400 wide and
            // every 70th up to 400 high, so small and large ones share the index.
            const double w = k % 50 == 0 ? big(rng) : size(rng), h = k % 70 == 0 ? big(rng) : size(rng);
            // Ranks out of storage order, as members of groups come after their neighbours.
            items.push_back({x, x + w, y, y + h, static_cast<std::uint32_t>((k * 7919) % (n + 3))});
        }
        VX_BoxIndex index;
        index.Build(items);
        EXPECT_EQ(index.Size(), n);
        // Reused for every query without clearing, so Query has to replace the old contents rather
        // than append.
        std::vector<std::uint32_t> got;
        for (int q = 0; q < 40; ++q) {
            // Every fifth query is 1000 wide and hits many boxes; the others are at most 90 wide.
            const double x = pos(rng), y = pos(rng), w = q % 5 == 0 ? 1000 : size(rng) * 30;
            const VX_Rect area(x, x + w, y, y + w * 0.6);
            index.Query(area, got);
            EXPECT_EQ(got, BruteForce(items, area)) << n << " " << q;
        }
    }
}

TEST(VX_BoxIndex, RanksInOrderAreBuiltOnThreadsAndUpdatedWhereTheyAre)
{
    // Ranks ascending, as the document's walk gives them: dense, with gaps, and with invalid
    // boxes among them; large enough for several threads.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> pos(-500, 500), size(0, 3);
    for (const int gaps : {0, 1, 2}) {
        std::vector<VX_BoxIndex::Item> items;
        for (std::uint32_t k = 0; k < 200000; ++k) {
            const double x = pos(rng), y = pos(rng);
            // With gaps == 1 the ranks run 0, 3, 4, 6, 9, 10: still ascending, with uneven holes.
            const std::uint32_t rank = gaps == 1 ? k * 2 + (k % 3) % 2 : k;
            // With gaps == 2 one item in every thousand gets a NaN edge, 200 of the 200000.
            items.push_back({x, gaps == 2 && k % 1000 == 7 ? nan : x + size(rng), y, y + size(rng), rank});
        }
        VX_BoxIndex index;
        index.Build(items);
        // The area covers every valid box, so the walk's result is the count of valid items; Size
        // must leave the NaN ones out.
        EXPECT_EQ(index.Size(), BruteForce(items, {-1e9, 1e9, -1e9, 1e9}).size());
        for (std::size_t k = 0; k < items.size(); k += 997) {
            // Invalid boxes are not held, so only valid ones are asked for.
            if (items[k].xmin <= items[k].xmax) {
                EXPECT_EQ(index.BoxOf(items[k].rank).xmax, items[k].xmax) << gaps << " " << k;
            }
        }
        // Every item's slot is known: moved ones are found at their new place only.
        for (std::size_t k = 5; k < items.size(); k += 20011) {
            VX_BoxIndex::Item& i = items[k];
            // The shift of 700 takes the box well away from its old place. The vector is changed
            // along with the index so that BruteForce sees the move too.
            i = {i.xmin + 700, i.xmax + 700, i.ymin, i.ymax, i.rank};
            index.Update(i.rank, i.xmin, i.xmax, i.ymin, i.ymax);
        }
        std::vector<std::uint32_t> got;
        for (int q = 0; q < 40; ++q) {
            // Every fourth query starts between 500 and 700, past nearly all the boxes that did
            // not move, so moved ones are looked for where they went.
            const double x = q % 4 == 0 ? 600 + pos(rng) * 0.2 : pos(rng), y = pos(rng);
            const double w = q % 5 == 0 ? 1000 : size(rng) * 30;
            const VX_Rect area(x, x + w, y, y + w * 0.6);
            index.Query(area, got);
            EXPECT_EQ(got, BruteForce(items, area)) << gaps << " " << q;
        }
    }
}

TEST(VX_BoxIndex, ARankGivenTwiceKeepsItsLastBoxAndARebuildReusesTheItems)
{
    VX_BoxIndex index;
    // Rank 0 comes twice; the box at 10 replaces the one at 0, which leaves three items.
    index.Build({{0, 1, 0, 1, 0}, {5, 6, 5, 6, 1}, {10, 11, 10, 11, 0}, {20, 21, 20, 21, 2}});
    EXPECT_EQ(index.Size(), 3u);
    std::vector<std::uint32_t> ranks;
    index.Query(VX_Rect(-1, 30, -1, 30), ranks);
    EXPECT_EQ(ranks, (std::vector<std::uint32_t>{0, 1, 2}));
    // This area covers only the replaced box, so nothing may be found there.
    index.Query(VX_Rect(0, 1, 0, 1), ranks);
    EXPECT_TRUE(ranks.empty());
    EXPECT_EQ(index.BoxOf(0).xmin, 10);

    // Taking the items leaves the index empty but usable: queries find nothing until the next
    // Build.
    std::vector<VX_BoxIndex::Item> items = index.TakeItems();
    EXPECT_TRUE(items.empty());
    EXPECT_EQ(index.Size(), 0u);
    index.Query(VX_Rect(-1, 30, -1, 30), ranks);
    EXPECT_TRUE(ranks.empty());
    items.push_back({3, 4, 3, 4, 0});
    index.Build(std::move(items));
    index.Query(VX_Rect(-1, 30, -1, 30), ranks);
    EXPECT_EQ(ranks, std::vector<std::uint32_t>{0});
}

TEST(VX_BoxIndex, EdgesTouchAndInvalidBoxesAreLeftOut)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    VX_BoxIndex index;
    // Rank 4 has xmin above xmax and rank 5 a NaN edge, so both are left out. Rank 1 is a single
    // point, which is valid.
    index.Build({{0, 10, 0, 10, 3}, {5, 4, 0, 1, 4}, {nan, 1, 0, 1, 5}, {20, 20, 20, 20, 1}});
    EXPECT_EQ(index.Size(), 2u);
    const struct
    {
        VX_Rect area;
        std::vector<std::uint32_t> ranks;
    } cases[] = {
        {{10, 12, 10, 12}, {3}},                                   // corner on corner
        {{-100, 100, -100, 100}, {1, 3}}, {{20, 20, 20, 20}, {1}}, // a point box at a point
        {{11, 19, 11, 19}, {}},           {VX_Rect(), {}},         // the empty rectangle
    };
    std::vector<std::uint32_t> got;
    for (const auto& c : cases) {
        index.Query(c.area, got);
        EXPECT_EQ(got, c.ranks) << c.area.xmin;
    }
    // The bounds span the two valid boxes, from 0 to the point at 20.
    const VX_Rect b = index.Bounds();
    EXPECT_EQ(b.xmin, 0);
    EXPECT_EQ(b.xmax, 20);
    index.Clear();
    index.Query({-100, 100, -100, 100}, got);
    EXPECT_TRUE(got.empty());
    EXPECT_FALSE(index.Bounds().IsValidVX_Rect());
}

TEST(VX_BoxIndex, UpdatedItemsAreFoundWhereTheyAreNow)
{
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> pos(-500, 500), size(0, 5);
    // Starting from an empty index covers the case where the very first item arrives through
    // Update.
    for (std::size_t n : {0u, 1u, 17u, 3000u}) {
        std::vector<VX_BoxIndex::Item> items;
        for (std::size_t k = 0; k < n; ++k) {
            const double x = pos(rng), y = pos(rng);
            items.push_back({x, x + size(rng), y, y + size(rng), static_cast<std::uint32_t>(k)});
        }
        VX_BoxIndex index;
        index.Build(items);
        // Moves far and near, removals, returns of removed ones and additions above every rank.
        for (int step = 0; step < 400; ++step) {
            // Kind 0 removes, 1 moves the box anywhere, 2 shifts it by 1 in x with a new y, and 3
            // adds one.
            const int kind = static_cast<int>(rng() % 4);
            if (kind == 3 || items.empty()) {
                const double x = pos(rng), y = pos(rng);
                items.push_back(
                    {x, x + size(rng), y, y + size(rng), static_cast<std::uint32_t>(items.size())});
                const auto& i = items.back();
                index.Update(i.rank, i.xmin, i.xmax, i.ymin, i.ymax);
                continue;
            }
            auto& i = items[rng() % items.size()];
            if (kind == 0) {
                // NaN in x is enough for the walk to skip the item, which keeps its place so that
                // positions still equal ranks.
                i.xmin = i.xmax = std::numeric_limits<double>::quiet_NaN();
                index.Remove(i.rank);
            } else {
                // If the item was removed before, its xmin is NaN, so kind 2 passes a NaN box to
                // Update and the walk leaves it out as well, while kind 1 brings it back.
                const double x = kind == 1 ? pos(rng) : i.xmin + 1, y = pos(rng);
                i = {x, x + size(rng), y, y + size(rng), i.rank};
                index.Update(i.rank, i.xmin, i.xmax, i.ymin, i.ymax);
            }
        }
        EXPECT_EQ(index.Size(), BruteForce(items, {-1e9, 1e9, -1e9, 1e9}).size());
        std::vector<std::uint32_t> got;
        for (int q = 0; q < 60; ++q) {
            const double x = pos(rng), y = pos(rng), w = q % 6 == 0 ? 1000 : size(rng) * 20;
            const VX_Rect area(x, x + w, y, y + w);
            index.Query(area, got);
            EXPECT_EQ(got, BruteForce(items, area)) << n << " " << q;
        }
        for (const auto& i : items)
            if (i.xmin <= i.xmax) {
                const VX_Rect b = index.BoxOf(i.rank);
                EXPECT_EQ(b.xmin, i.xmin);
                EXPECT_EQ(b.ymax, i.ymax);
            }
        EXPECT_GT(index.Updates(), 0u);
    }
}

TEST(VX_BoxIndex, AnUpdateBelowTheRanksHeldIsRefused)
{
    VX_BoxIndex index;
    // Ranks 2 and 5 are held, so an unknown rank between them cannot be added later.
    index.Build({{0, 1, 0, 1, 2}, {5, 6, 5, 6, 5}});
    index.Update(3, 0, 1, 0, 1); // never held, below rank 5
    std::vector<std::uint32_t> got;
    index.Query({-10, 10, -10, 10}, got);
    EXPECT_EQ(got, (std::vector<std::uint32_t>{2, 5}));
    index.Update(2, 7, 7, 7, 7); // a box that does not move leaves the count alone
    index.Update(2, 7, 7, 7, 7);
    // Of the three calls only the first move of rank 2 counts: the refused one and the repeat add
    // nothing.
    EXPECT_EQ(index.Updates(), 1u);
}

} // namespace

TEST(VX_BoxIndex, BoxesNearTheLimitsOfADoubleAreIndexed)
{
    // Their centres and the span between them overflow; found by fuzzing the scene reader.
    VX_BoxIndex index;
    // A double ends near 1.8e308. Adding the edges 1e308 and 1.7e308 for a centre exceeds that,
    // and so does the height of 3.4e308 of the box with rank 2.
    index.Build({{-1e308, -1e308, 0, 1, 0},
                 {1e308, 1.7e308, 0, 1, 1},
                 {0, 1, -1.7e308, 1.7e308, 2},
                 {0, 1, 0, 1, 3}});
    std::vector<std::uint32_t> ranks;
    index.Query(VX_Rect(0, 1, 0, 1), ranks);
    EXPECT_EQ(ranks, (std::vector<std::uint32_t>{2, 3}));
    // A single point on the lower left corner of rank 1, where touching is still enough at this
    // size.
    index.Query(VX_Rect(1e308, 1e308, 0, 0), ranks);
    EXPECT_EQ(ranks, (std::vector<std::uint32_t>{1}));
}
