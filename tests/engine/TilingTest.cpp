// The cut of a split job: one tile layout, pieces cut at tile edges and remembered with their
// tile, bitmap pieces that take each pixel once, object-mode order, and a source left as it was.
#include "EngineFixture.h"

#include <VX_Dib.h>
#include <VX_Dot.h>
#include <VX_Ellipse.h>
#include <VX_Line.h>
#include <VX_SplitShape.h>

#include <QImage>

#include <list>
#include <map>
#include <random>

namespace {

// Checks how a job is split over tiles of 100 by 100: first the tile layout alone, then the
// entries the engine puts in its marking list. The TilingTest cases set the tiling, add objects,
// call SplitIntoTiles and read back the list, the tile of a piece and the count of objects the
// engine owns. Split type 0 cuts along the grid; type 1 works object by object, cuts what is too
// large for one tile and visits rows back and forth. ClearTileLists empties the marking list and
// releases the engine's pieces.
struct LayoutCase
{
    const char* name;
    VX_Rect range;
    bool byColumns;
    std::vector<double> x, y;
    std::vector<std::pair<int, int>> order; ///< (column, row) in visiting order
};

constexpr double W = 100.0;

// In the second case the excess of 0.000005 moves the last edge out to 200.000005 instead of
// opening a third tile. In the third, a real remainder gets a narrower last tile, 200 to 250. The
// visit turns around at the end of a row, so consecutive tiles are neighbours: (2, 0) is followed
// by (2, 1), not by (0, 1). By columns the same holds with the roles swapped.
const LayoutCase kLayouts[] = {
    {"one tile", VX_Rect(-50, 50, -50, 50), false, {-50, 50}, {-50, 50}, {{0, 0}}},
    {"a hair over two tiles",
     VX_Rect(0, 2 * W + 0.000005, 0, W),
     false,
     {0, W, 2 * W + 0.000005},
     {0, W},
     {{0, 0}, {1, 0}}},
    {"two and a half, two rows",
     VX_Rect(0, 2.5 * W, 0, 2 * W),
     false,
     {0, W, 2 * W, 2.5 * W},
     {0, W, 2 * W},
     {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {1, 1}, {0, 1}}},
    {"columns first",
     VX_Rect(0, 2 * W, 0, 1.5 * W),
     true,
     {0, W, 2 * W},
     {0, W, 1.5 * W},
     {{0, 0}, {0, 1}, {1, 1}, {1, 0}}},
};

TEST(TileLayout, RangeLaysEdgesFromTheNearEndAndAlternatesOnlyTheVisit)
{
    for (const LayoutCase& c : kLayouts) {
        SCOPED_TRACE(c.name);
        const CTileLayout layout = CTileLayout::Range(c.range, W, W, c.byColumns);
        // Edges are compared exactly, without a tolerance, so the expected values are written as
        // the same multiples of W.
        EXPECT_EQ(layout.XEdges(), c.x);
        EXPECT_EQ(layout.YEdges(), c.y);
        ASSERT_EQ(layout.Tiles().size(), c.order.size());
        for (std::size_t i = 0; i < c.order.size(); ++i) {
            const CTileLayout::Tile& t = layout.Tiles()[i];
            EXPECT_EQ(std::make_pair(t.column, t.row), c.order[i]) << "tile " << i;
            // Every tile is bounded by the shared edges, whichever way its row runs.
            EXPECT_EQ(t.box.xmin, c.x[std::size_t(t.column)]);
            EXPECT_EQ(t.box.xmax, c.x[std::size_t(t.column) + 1]);
        }
    }
}

// The grid starts at the box's near edge, x = 10. An excess of 0.00000001 is absorbed into one
// column, while 200.00002 needs a third; a box of zero width still gets one column.
TEST(TileLayout, OwnGridCoversTheWholeBox)
{
    const struct
    {
        double width;
        int columns;
    } cases[] = {{W, 1}, {W + 0.00000001, 1}, {2 * W + 0.00002, 3}, {0.0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        const CTileLayout layout = CTileLayout::Own(VX_Rect(10, 10 + c.width, 0, 5), W, W);
        EXPECT_EQ(layout.Columns(), c.columns);
        EXPECT_EQ(layout.Rows(), 1);
        // Holds for the absorbed excess too: the last edge has to reach the end of the box, not
        // stop at a multiple of W.
        EXPECT_GE(layout.XEdges().back(), 10 + c.width);
    }
}

class TilingTest : public EngineFixture
{
protected:
    // Prepares the engine for a cut. The default range has edges at x = -50, 50, 150 and 250, so
    // three tiles in one row, numbered 0 to 2. The source is passed as a pointer to the fixture's
    // list, so objects added after this call are part of the cut.
    void Tiling(int splitType, VX_Rect range = VX_Rect(-50, 250, -50, 50), int sortType = 0)
    {
        g_bStopRequest = 0; // an earlier engine's end raised it
        engine.SetTiling({W, W, range, splitType, sortType});
        engine.SetTileSource(&objects);
    }
    VX_Line* AddLine(VX_Point a, VX_Point b)
    {
        auto* l = new VX_Line(a, b);
        Add(l);
        return l;
    }
    VX_Ellipse* AddCircle(VX_Point c, double r)
    {
        EllipseData d;
        d.m_a = d.m_b = r;
        d.m_start = 0.0;
        d.m_end = 2 * M_PI;
        d.m_centre = c;
        auto* e = new VX_Ellipse(d, EntityType::Ellipse);
        Add(e);
        return e;
    }
    VX_Dib* AddBitmap(double x, double y)
    {
        VX_Dib* dib = BlackBitmap(x, y);
        Add(dib);
        return dib;
    }
    // Returns up to count entries starting at from, fewer if the list ends first; from must not
    // exceed the list's size. An entry that is not a split piece comes back as null, which the
    // tests assert against.
    std::vector<const VX_SplitShape*> PiecesOf(std::size_t from, std::size_t count) const
    {
        std::vector<const VX_SplitShape*> out;
        auto it = engine.GetMarkingList().begin();
        std::advance(it, from);
        for (std::size_t i = 0; i < count && it != engine.GetMarkingList().end(); ++i, ++it)
            out.push_back(dynamic_cast<const VX_SplitShape*>(*it));
        return out;
    }
};

TEST_F(TilingTest, GridCutGivesEachPieceTheTileItWasCutFor)
{
    Tiling(0);
    AddLine({-50, 0}, {250, 0});
    AddLine({150, -40}, {150, 40});
    AddCircle({50, 0}, 20);
    engine.SplitIntoTiles();
    const auto pieces = PiecesOf(0, 6);
    ASSERT_EQ(engine.GetMarkingList().size(), 6u) << "3 line pieces, 1 on the border, 2 circle halves";
    // The long line gives one piece in each of tiles 0, 1 and 2. The vertical line lies on the
    // border x = 150 and goes to tile 2 alone, not to both neighbours. The circle spans 30 to 70
    // and is halved at x = 50. The list keeps the pieces grouped by source object, not by tile.
    const int tiles[] = {0, 1, 2, 2, 0, 1};
    for (std::size_t i = 0; i < 6; ++i) {
        ASSERT_NE(pieces[i], nullptr);
        EXPECT_EQ(engine.GetPieceTile(pieces[i]), tiles[i]) << "piece " << i;
        EXPECT_FALSE(pieces[i]->GetOutline().empty()) << "mark mode 0 without a fill keeps its outline";
    }
    EXPECT_EQ(engine.GetOwnedCount(), 6u);
    engine.ClearTileLists();
    EXPECT_TRUE(engine.GetMarkingList().empty());
    EXPECT_EQ(engine.GetOwnedCount(), 0u);
}

TEST_F(TilingTest, GridCutLeavesOutTheOutlineOnlyWhereAFillStandsForIt)
{
    const struct
    {
        int mode;
        bool filled;
        // Whether the pieces should keep their outline: mode 0 drops it once there is a fill, mode
        // 1 keeps it beside the fill, and mode 2 keeps it here without a fill.
        bool outline;
    } cases[] = {{0, false, true}, {0, true, false}, {1, true, true}, {2, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << (c.filled ? " filled" : ""));
        engine.ClearTileLists();
        Clear();
        Tiling(0);
        VX_Rectangle* r = AddRect(0, -10, 80, 20, 0);
        r->SetMarkMode(c.mode);
        if (c.filled)
            HatchFill(r, 0);
        engine.SplitIntoTiles();
        // The rectangle runs from x = 0 to 80, so the edge at 50 cuts it into two pieces.
        ASSERT_EQ(engine.GetMarkingList().size(), 2u);
        for (const VX_SplitShape* p : PiecesOf(0, 2)) {
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(!p->GetOutline().empty(), c.outline);
            EXPECT_EQ(p->GetMarkMode(), c.mode);
            VX_PolylineList fill;
            p->GetFillPath(0, fill);
            EXPECT_EQ(!fill.empty(), c.filled);
        }
    }
}

// Compares the summed length of the hatch lines before and after the cut. A line marked in two
// tiles would raise the sum and a lost stretch would lower it; the box check also keeps each
// piece's fill inside its own tile.
TEST_F(TilingTest, HatchLinesAreCoveredOnceAcrossTiles)
{
    Tiling(0);
    VX_Rectangle* r = AddRect(-50, -50, 300, 100, 0);
    HatchFill(r, 0);
    VX_PolylineList whole;
    r->GetFillPath(0, whole);
    engine.SplitIntoTiles();
    double total = 0.0, cut = 0.0;
    for (const VX_Polyline& p : whole)
        total += p.Length();
    for (const VX_Entity* e : engine.GetMarkingList()) {
        VX_PolylineList fill;
        e->GetFillPath(0, fill);
        for (const VX_Polyline& p : fill) {
            cut += p.Length();
            for (const VX_Point& q : p.Points())
                EXPECT_TRUE(
                    engine.GetTileLayout().Tiles()[std::size_t(engine.GetPieceTile(e))].box.Contains(q));
        }
    }
    EXPECT_NEAR(cut, total, 1e-6);
}

// A 3 x 1 array with a step of 10 becomes three entries at x = 1, 11 and 21, in that order.
TEST_F(TilingTest, ArrayCopiesAreSingleObjectsAtTheirPlaces)
{
    Tiling(1);
    auto* dot = new VX_Dot(DotData{VX_Point(1, 2)});
    dot->SetArrayInfo(3, 1, 10.0, 0.0);
    Add(dot);
    engine.SplitIntoTiles();
    ASSERT_EQ(engine.GetMarkingList().size(), 3u);
    EXPECT_EQ(engine.GetMarkingList().front(), dot) << "copy (0, 0) is the object itself";
    double x = 1.0;
    for (const VX_Entity* e : engine.GetMarkingList()) {
        const auto* d = dynamic_cast<const VX_Dot*>(e);
        ASSERT_NE(d, nullptr);
        EXPECT_DOUBLE_EQ(d->GetPosition().x, x);
        x += 10.0;
        // The source dot was given the 3 x 1 array itself, so the check for a single place applies
        // to the copies.
        if (e == dot)
            continue;
        int columns = 0, rows = 0;
        double dx = 0, dy = 0;
        e->GetArrayInfo(columns, rows, dx, dy);
        EXPECT_EQ(columns * rows, 1) << "a copy's own array would widen the range check";
    }
}

TEST_F(TilingTest, BitmapPiecesTakeEachPixelOnceAndKeepTheSettings)
{
    for (const int splitType : {0, 1}) {
        SCOPED_TRACE(splitType);
        engine.ClearTileLists();
        Clear();
        Tiling(splitType);
        // The bitmap is 200 x 100 pixels at 254 dpi, or 10 pixels per mm, so it spans x = 40 to 60
        // and crosses the tile edge at 50.
        VX_Dib* dib = AddBitmap(40, 5);
        dib->SetDibMarkMode(5);
        dib->SetShowReverse(1);
        tagPowerGray table = tagPowerGray::Default();
        table.m_entries[3].m_gray = 99;
        dib->SetDibPowerGray(table);
        engine.SplitIntoTiles();
        VX_Rect box;
        dib->GetBox(box);
        std::int64_t pixels = 0;
        VX_Rect joined;
        for (const VX_Entity* e : engine.GetMarkingList()) {
            const auto* p = dynamic_cast<const VX_Dib*>(e);
            ASSERT_NE(p, nullptr);
            // Even in object mode, where the bitmap fits one tile, the entry is a separate object
            // and not the source.
            ASSERT_NE(p, dib);
            pixels += std::int64_t(p->GetDibWidth()) * p->GetDibHeight();
            EXPECT_EQ(p->GetDibMarkMode(), 5);
            EXPECT_EQ(p->GetShowInvert(), 1);
            EXPECT_DOUBLE_EQ(p->GetDPI(), 254.0);
            tagPowerGray t;
            p->GetDibPowerGray(t);
            EXPECT_EQ(t, table);
            VX_Rect b;
            p->GetBox(b);
            joined.UnionVX_Rect(b);
        }
        // A pixel column taken by both pieces would add 100 to the sum, and one lost at the seam
        // would take 100 away.
        EXPECT_EQ(pixels, 200 * 100);
        EXPECT_EQ(engine.GetMarkingList().size(), splitType == 0 ? 2u : 1u) << "cut at x = 50 in grid mode";
        EXPECT_NEAR(joined.xmin, box.xmin, 1e-9);
        EXPECT_NEAR(joined.xmax, box.xmax, 1e-9);
        EXPECT_NEAR(joined.ymax, box.ymax, 1e-9);
    }
}

TEST_F(TilingTest, ObjectModeCutsOnlyWhatDoesNotFitOneTile)
{
    const struct
    {
        double width;
        std::size_t entries;
    } cases[] = {{W, 1}, {W + 0.00000001, 1}, {W + 0.00002, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        // In object mode the marking list can hold source objects themselves, so it is emptied
        // before the objects are cleared.
        engine.ClearTileLists();
        Clear();
        Tiling(1);
        VX_Line* line = AddLine({0, 0}, {c.width, 0});
        engine.SplitIntoTiles();
        ASSERT_EQ(engine.GetMarkingList().size(), c.entries);
        // Compared without a tolerance: at 100.00000001 the line still makes one entry, but that
        // entry is a piece the engine owns and not the line itself.
        const bool whole = c.width <= W;
        EXPECT_EQ(engine.GetMarkingList().front() == line, whole);
        EXPECT_EQ(engine.GetOwnedCount(), whole ? 0u : c.entries);
    }
}

TEST_F(TilingTest, ObjectModeMarksRowsBackAndForth)
{
    Tiling(1);
    // A 3 x 2 array as six objects in a shuffled order, and a row only 0.000001 higher.
    const std::pair<double, double> places[] = {{20, 0}, {0, 10}, {10, 0}, {20, 10}, {0, 0}, {10, 10}};
    for (const auto& [x, y] : places)
        AddRect(x, y, 5, 5, 0);
    VX_Rectangle* nudged = AddRect(30, 20.000001, 5, 5, 0);
    VX_Rectangle* row3 = AddRect(40, 20, 5, 5, 0);
    engine.SplitIntoTiles();
    std::vector<std::pair<double, double>> order;
    for (const VX_Entity* e : engine.GetMarkingList()) {
        VX_Rect b;
        e->GetBox(b);
        order.emplace_back(b.xmin, b.ymin);
    }
    // Row 0 runs left to right, row 10 right to left. The rectangle at y = 20.000001 counts as a
    // row of its own, so it follows the one at y = 20; in a shared left-to-right row, x = 30 would
    // have come before x = 40.
    const std::vector<std::pair<double, double>> expected{{0, 0},   {10, 0}, {20, 0},  {20, 10},
                                                          {10, 10}, {0, 10}, {40, 20}, {30, 20.000001}};
    EXPECT_EQ(order, expected);
    EXPECT_EQ(engine.GetMarkingList().back(), nudged);
    EXPECT_NE(engine.GetMarkingList().back(), row3);
}

/// The insertion sort as a linked list does it, on tagged keys (key * 100 + arrival): a node
/// smaller than its predecessor goes after the nearest earlier node that is smaller than it, or
/// to the head.
std::vector<int> ReferenceSort(const std::vector<int>& tagged)
{
    // The list must not be empty, since the walk starts at the second node.
    std::list<int> l(tagged.begin(), tagged.end());
    for (auto it = std::next(l.begin()); it != l.end();) {
        // Taken before the node is erased, which would invalidate its iterator.
        auto next = std::next(it);
        // Dividing by 100 drops the arrival number, so nodes with equal keys count as ties.
        if (*std::prev(it) / 100 > *it / 100) {
            const int v = *it;
            auto pos = it;
            // Walks back past equal keys as well as larger ones, so a moved node lands in front of
            // its ties: 300, 500, 301 becomes 301, 300, 500. The predecessor is known to be
            // larger, so pos moves at least one step and stays valid when the node is erased.
            while (pos != l.begin() && !(*std::prev(pos) / 100 < v / 100))
                --pos;
            l.erase(it);
            l.insert(pos, v);
        }
        it = next;
    }
    return {l.begin(), l.end()};
}

TEST_F(TilingTest, SortByBoxCentreKeepsTheInsertionOrderOfTies)
{
    // The fixed seed repeats the same 200 lists on every run. Up to 30 objects share six keys, so
    // ties are frequent.
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
        Clear();
        const int n = 1 + int(random() % 30);
        std::vector<int> tagged;
        std::map<const VX_Entity*, int> tag;
        for (int i = 0; i < n; ++i) {
            const int key = int(random() % 6);
            // Key 3 arriving as number 7 becomes 307. The arrival number stays below 30 and cannot
            // spill into the key.
            tagged.push_back(key * 100 + i);
            tag[AddRect(key * 10.0, 0, 2, 2, 0)] = tagged.back();
        }
        // Sorts a copy; the fixture's own list keeps its order.
        VX_EntityList list = objects;
        ASSERT_EQ(CMarkEngine::SortByBoxCentre(list, 1, 0), 1);
        std::vector<int> got;
        for (const VX_Entity* e : list)
            got.push_back(tag[e]);
        const std::vector<int> expected = ReferenceSort(tagged);
        ASSERT_EQ(got, expected) << "round " << round;
    }
    // [3a, 5, 3b] becomes [3b, 3a, 5].
    Clear();
    VX_Entity* a = AddRect(30, 0, 2, 2, 0);
    VX_Entity* five = AddRect(50, 0, 2, 2, 0);
    VX_Entity* b = AddRect(30, 5, 2, 2, 0);
    VX_EntityList list = objects;
    CMarkEngine::SortByBoxCentre(list, 1, 0);
    EXPECT_EQ(list, (VX_EntityList{b, a, five}));
}

TEST_F(TilingTest, TheSourceIsLeftAsItWas)
{
    Tiling(0);
    VX_Rectangle* r = AddRect(-50, -50, 300, 100, 0);
    HatchFill(r, 0);
    r->SetArrayInfo(1, 1, 0, 0);
    AddCircle({50, 0}, 20);
    AddBitmap(40, 5);
    // Reads the outline and fill points of the source objects afresh at each call, so two calls
    // can be compared point by point.
    const auto state = [&] {
        std::vector<VX_PolylineList> s;
        for (const VX_Entity* e : objects) {
            VX_PolylineList p;
            e->GetEntityPath(p);
            e->GetFillPath(0, p);
            s.push_back(p);
        }
        return s;
    };
    const auto before = state();
    const VX_EntityList order = objects;
    engine.SplitIntoTiles();
    // Shows that the cut really made pieces; otherwise an unchanged source would prove nothing.
    EXPECT_GT(engine.GetOwnedCount(), 3u);
    engine.ClearTileLists();
    EXPECT_EQ(objects, order);
    const auto after = state();
    ASSERT_EQ(before.size(), after.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        ASSERT_EQ(before[i].size(), after[i].size());
        for (std::size_t k = 0; k < before[i].size(); ++k)
            EXPECT_EQ(before[i][k].Points(), after[i][k].Points());
    }
}

TEST_F(TilingTest, AStopEndsTheCutAfterTheCurrentObjectAndClearFreesEveryPiece)
{
    Tiling(0);
    AddLine({-50, 0}, {250, 0});
    AddLine({-50, 10}, {250, 10});
    // Has to come after Tiling, which clears the flag. The cut still finishes the first line, with
    // its three pieces, before it ends.
    g_bStopRequest = 1;
    engine.SplitIntoTiles();
    // The flag is global, so it is lowered again for whatever runs next.
    g_bStopRequest = 0;
    EXPECT_EQ(engine.GetMarkingList().size(), 3u) << "the first line only";
    engine.ClearTileLists();
    EXPECT_EQ(engine.GetOwnedCount(), 0u);
}

} // namespace
