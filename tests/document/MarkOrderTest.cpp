// Marking order: the fast nearest chain and bands give exactly the plain scans' order, and the
// document's reordering keeps automation objects and containers in place, pen by pen, in one
// undo step.
#include "DocumentFixture.h"

#include <document/editing/MarkOrder.h>

#include <VX_Delay.h>
#include <VX_Group.h>
#include <VX_Line.h>

#include <random>

namespace {

using MarkOrder::Item;

/// Short lines on a lattice of 1 mm (many equal distances), some of them exact repeats.
std::vector<Item> SeededItems(unsigned seed, int n)
{
    // A fixed seed repeats the job from run to run, but the standard leaves the distributions'
    // mapping and the order of the constructor arguments open, so other libraries may give other
    // items. No expected order may therefore be written down; the tests compare two results for
    // the same items.
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> cell(0, 40);
    std::uniform_int_distribution<int> dir(-1, 1);
    std::vector<Item> items;
    for (int i = 0; i < n; ++i) {
        Item it;
        it.head = VX_Point(cell(rng), cell(rng), 0);
        // Tails lie at most one cell from the head in x and y, so they range from -1 to 41. When
        // both offsets are 0 the item is a mere point.
        it.tail = VX_Point(it.head.x + dir(rng), it.head.y + dir(rng), 0);
        // Centres fall on whole or half steps, such as 3.5 between 3 and 4. These are exact in
        // binary, so equal distances stay exactly equal.
        it.centre = VX_Point((it.head.x + it.tail.x) / 2, (it.head.y + it.tail.y) / 2, 0);
        items.push_back(it);
    }
    return items;
}

VX_Rect BoxOf(const std::vector<Item>& items)
{
    // Centres need no union of their own, as they lie between head and tail. For no items the box
    // stays as constructed.
    VX_Rect box;
    for (const Item& it : items) {
        box.UnionVX_Rect(it.head);
        box.UnionVX_Rect(it.tail);
    }
    return box;
}

} // namespace

TEST(MarkOrder, FastFormsGiveTheScansOrderOnSeededLatticeJobs)
{
    for (unsigned seed : {1u, 7u, 42u}) {
        const std::vector<Item> items = SeededItems(seed, 1000);
        EXPECT_EQ(MarkOrder::NearestChain(items), MarkOrder::NearestChainScan(items)) << "seed " << seed;
        const VX_Rect box = BoxOf(items);
        // The counts run from a single band to far more bands than the 1000 items. In a box from
        // -1 to 41, 7 equal bands are 6 wide and their edges fall on lattice coordinates, where
        // the side an item belongs to matters.
        for (bool columns : {false, true})
            for (int n : {1, 2, 7, 40, 41, 1000, 10000})
                EXPECT_EQ(MarkOrder::Bands(items, box, n, columns),
                          MarkOrder::BandsScan(items, box, n, columns))
                    << "seed " << seed << " bands " << n << (columns ? " columns" : " rows");
    }
}

TEST(MarkOrder, EdgeJobsMatchTheScans)
{
    Item same;
    same.head = same.tail = same.centre = VX_Point(3, 3, 0);
    Item far;
    far.head = far.tail = far.centre = VX_Point(1e6, -1e6, 0);
    // The jobs are empty, single, all ties in a box without width or height, and two far clusters
    // whose items alternate.
    const std::vector<std::vector<Item>> jobs = {{}, {same}, {same, same, same}, {same, far, same, far}};
    for (const auto& items : jobs) {
        EXPECT_EQ(MarkOrder::NearestChain(items), MarkOrder::NearestChainScan(items));
        for (bool columns : {false, true})
            EXPECT_EQ(MarkOrder::Bands(items, BoxOf(items), 3, columns),
                      MarkOrder::BandsScan(items, BoxOf(items), 3, columns));
    }
}

class OrderTest : public DocumentFixture
{
protected:
    // Nothing stays selected afterwards, so a test acts only on what it selects itself.
    VX_Line* AddLine(double x0, double y0, double x1, double y1, int pen = 0)
    {
        auto* l = new VX_Line(VX_Point(x0, y0), VX_Point(x1, y1));
        doc->RegisterNewEntity(l, 45, false);
        l->SetLayer(pen, 0);
        ClearSel();
        return l;
    }
    VX_Rectangle* Square(double x, double y) { return AddRect(x, y, 2, 2); }
};

TEST_F(OrderTest, ShortestPathFollowsTailsToNearestHeadsEarliestOnTies)
{
    VX_Line* first = AddLine(0, 0, 10, 0);
    VX_Line* far = AddLine(50, 50, 60, 50);
    VX_Line* next = AddLine(10, 1, 20, 1);
    VX_Line* tie = AddLine(20, 2, 0, 9); // equally far as `also` from next's tail
    VX_Line* also = AddLine(20, 0, 30, 0);

    // From (10, 0) the nearest head is next at distance 1. From its tail (20, 1) both tie and also
    // are 1 away, and tie comes earlier in the job. Its tail (0, 9) is about 22 from also and 65
    // from far. The choice is made step by step, without looking ahead to the long way back.
    ASSERT_EQ(doc->OptimizeMarkOrder(0, 0, 5), 1);

    EXPECT_EQ(Order(), (std::vector<VX_Entity*>{first, next, tie, also, far}));
    EXPECT_EQ(rows.rows, Order());
}

TEST_F(OrderTest, BandsRunAsASerpentineFromTheLowestRowOrTheLeftmostColumn)
{
    struct Case
    {
        int mode;
        std::vector<int> expected; ///< of bottom-left 0, bottom-right 1, top-left 2, top-right 3
    } cases[] = {{1, {0, 1, 3, 2}}, {2, {0, 2, 3, 1}}};
    // The squares are created in an order that is neither expected result, so leaving the job
    // alone cannot pass. Two equal bands split the 22 wide box at 11, with centres at 1 and 21.
    for (const Case& c : cases) {
        CLumoraDoc fresh;
        doc = &fresh;
        VX_Entity* tr = Square(20, 20);
        VX_Entity* bl = Square(0, 0);
        VX_Entity* tl = Square(0, 20);
        VX_Entity* br = Square(20, 0);
        const VX_Entity* corner[] = {bl, br, tl, tr};
        ASSERT_EQ(doc->OptimizeMarkOrder(c.mode, 0, 2), 1);
        std::vector<VX_Entity*> expected;
        for (int k : c.expected)
            expected.push_back(const_cast<VX_Entity*>(corner[k]));
        EXPECT_EQ(Order(), expected) << "mode " << c.mode;
        doc = &document;
    }
}

TEST_F(OrderTest, AutomationKeepsItsPlaceContainersStayFirstAndPensComeInTurn)
{
    VX_Line* a = AddLine(30, 0, 31, 0, 255);
    VX_Line* b = AddLine(20, 0, 21, 0, 1);
    VX_Line* m1 = AddLine(9, 0, 9, 1);
    VX_Line* m2 = AddLine(1, 0, 1, 1);
    VX_Line* m3 = AddLine(9, 2, 9, 3);
    Select({m1, m2, m3});
    doc->GroupSelection();
    VX_Entity* group = Order().back();
    VX_Line* c = AddLine(10, 0, 11, 0, 1);
    auto* delay = new VX_Delay(DelayData{5});
    doc->RegisterNewEntity(delay, 45, false);
    VX_Line* d = AddLine(5, 0, 6, 0);
    VX_Line* e = AddLine(0, 0, 1, 0);
    VX_Line* f = AddLine(1, 0, 2, 0);
    ClearSel();
    // The delay parts the job into two runs. In the second, d ends at (6, 0), from where f's head
    // is 5 away and e's is 6, so f comes before e.
    const std::vector<VX_Entity*> start{a, b, group, c, delay, d, e, f};
    const std::vector<VX_Entity*> optimised{group, b, c, a, delay, d, f, e};
    const std::string before = JobText();
    ASSERT_EQ(Order(), start);

    ASSERT_EQ(doc->OptimizeMarkOrder(0, 1, 5), 1);

    // Pen 1 before pen 255 in the run before the delay; the group first of its run.
    EXPECT_EQ(Order(), optimised);
    // Members are ordered too: m1 ends at (9, 1), 1 from m3's head and about 8 from m2's.
    const auto& members = static_cast<VX_Group*>(group)->GetEntityList();
    EXPECT_EQ(std::vector<VX_Entity*>(members.begin(), members.end()), (std::vector<VX_Entity*>{m1, m3, m2}));

    doc->Undo();
    // Order() lists only top-level objects, so the text is compared as well to cover the group's
    // members.
    EXPECT_EQ(JobText(), before);
    EXPECT_EQ(Order(), start);
    EXPECT_EQ(rows.rows, Order());
    doc->Redo();
    EXPECT_EQ(Order(), optimised);
}

TEST_F(OrderTest, RefusesABadModeOrCountAndRecordsNothing)
{
    Square(0, 0);
    Square(5, 0);
    // Modes 0 to 2 are used above, so -1 and 3 lie just outside. The first pair is spelled out
    // because the list's type is deduced from it.
    for (auto [mode, count] : {std::pair{-1, 5}, {3, 5}, {1, 0}}) {
        EXPECT_EQ(doc->OptimizeMarkOrder(mode, 0, count), 0);
    }
    int op = 0;
    // The newest record must still be the addition of the second square.
    ASSERT_TRUE(doc->GetUndoManager().GetUndoType(op));
    EXPECT_EQ(op, OpType::Added);
}
