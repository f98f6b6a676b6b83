// Cutting paths at tile edges: every stretch of the input lands in exactly one cell, the pieces
// keep direction, meet exactly on the edges, and a line on a border goes to one side only.
#include <VX_Polyline.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Cuts polylines on a grid and checks what lands in each cell. Each table row is one Case: x and y
// hold the ascending grid edges, so piecesPerCell needs (x.size() - 1) * (y.size() - 1) entries.
// The parameterized test feeds a row to SplitVX_PolylineList, compares the piece counts, then
// samples the input and demands that exactly one piece segment covers each sample in the grid. The
// tests after it pin down what counts cannot show: exact end coordinates, direction, the joined
// start of a closed outline, the single-tile overload and the offset.
struct Case
{
    std::string name;
    std::vector<double> x, y;
    std::vector<std::vector<VX_Point>> input;
    std::vector<int> piecesPerCell; ///< cell j * columns + k
};

double Length(const VX_PolylineList& list)
{
    double l = 0.0;
    for (const VX_Polyline& p : list)
        l += p.Length();
    return l;
}

/// How many piece segments hold the point.
int Cover(const std::vector<VX_PolylineList>& cells, const VX_Point& p)
{
    // A point on a vertex shared by two segments counts twice, so the result means "one piece"
    // only for points strictly between vertices and cuts.
    int n = 0;
    for (const VX_PolylineList& cell : cells)
        for (const VX_Polyline& pl : cell)
            for (int i = 1; i < pl.GetSize(); ++i)
                n += VX_Point::PtDistToSegment(p, pl.Points()[std::size_t(i - 1)],
                                               pl.Points()[std::size_t(i)], nullptr, nullptr) < 1e-9;
    return n;
}

const std::vector<double> kX3{-50, 50, 150, 250};
const std::vector<double> kY1{-50, 50};
const std::vector<double> k2{0, 10, 20};

// The expected counts follow one rule: a line on an inner border belongs to the cell on its higher
// side (x = 150 goes to cell 2), and the last cell also takes the far border. A closed outline
// that crosses x = 10 twice gives one piece per side wherever it starts, and a line through a
// corner leaves nothing in the cells it only touches.
const Case kCases[] = {
    {"crossing", kX3, kY1, {{{-50, 0}, {250, 0}}}, {1, 1, 1}},
    {"crossing backwards", kX3, kY1, {{{250, 10}, {-50, 10}}}, {1, 1, 1}},
    {"along an inner border", kX3, kY1, {{{150, -40}, {150, 40}}}, {0, 0, 1}},
    {"along the far border", kX3, kY1, {{{250, -40}, {250, 40}}}, {0, 0, 1}},
    {"along the near border", kX3, kY1, {{{-50, 40}, {-50, -40}}}, {1, 0, 0}},
    {"through a corner", k2, k2, {{{0, 0}, {20, 20}}}, {1, 0, 0, 1}},
    {"closed, starting inside", k2, k2, {{{5, 2}, {15, 2}, {15, 8}, {5, 8}, {5, 2}}}, {1, 1, 0, 0}},
    {"closed, starting in the next cell",
     k2,
     k2,
     {{{15, 2}, {15, 8}, {5, 8}, {5, 2}, {15, 2}}},
     {1, 1, 0, 0}},
    {"closed, starting on the edge",
     k2,
     k2,
     {{{10, 2}, {15, 2}, {15, 8}, {5, 8}, {5, 2}, {10, 2}}},
     {1, 1, 0, 0}},
    {"closed, starting outside", k2, k2, {{{-5, 2}, {5, 2}, {5, 8}, {-5, 8}, {-5, 2}}}, {1, 0, 0, 0}},
    {"degenerate segment", k2, k2, {{{1, 1}, {1, 1}, {15, 1}}}, {1, 1, 0, 0}},
    {"a single place", k2, k2, {{{10, 3}, {10, 3}}}, {0, 1, 0, 0}},
    {"several, in order", k2, k2, {{{1, 1}, {19, 1}}, {{19, 3}, {1, 3}}}, {2, 2, 0, 0}},
};

// GoogleTest finds this overload through the argument's type and prints the name when a case
// fails, instead of the object's bytes.
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

class PolylineSplitTest : public ::testing::TestWithParam<Case>
{
};

TEST_P(PolylineSplitTest, EveryStretchLandsInOneCell)
{
    const Case& c = GetParam();
    VX_PolylineList in;
    for (const auto& pts : c.input)
        in.emplace_back(pts);
    std::vector<VX_PolylineList> cells;
    SplitVX_PolylineList(in, c.x, c.y, cells);
    const int columns = int(c.x.size()) - 1;
    // Must stop the test on a mismatch, because the loop below uses the cell number to index
    // piecesPerCell and the grid edges.
    ASSERT_EQ(cells.size(), c.piecesPerCell.size());
    double total = 0.0;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        EXPECT_EQ(int(cells[i].size()), c.piecesPerCell[i]) << "cell " << i;
        const VX_Rect box(c.x[i % columns], c.x[i % columns + 1], c.y[i / columns], c.y[i / columns + 1]);
        for (const VX_Polyline& pl : cells[i])
            for (const VX_Point& p : pl.Points())
                EXPECT_TRUE(box.Contains(p)) << "cell " << i << " holds (" << p.x << ", " << p.y << ")";
        total += Length(cells[i]);
    }
    // The whole input that lies in the grid, once: length and point by point.
    const VX_Rect grid(c.x.front(), c.x.back(), c.y.front(), c.y.back());
    double inside = 0.0;
    for (const VX_Polyline& pl : in)
        for (int i = 1; i < pl.GetSize(); ++i) {
            const VX_Point a = pl.Points()[std::size_t(i - 1)], b = pl.Points()[std::size_t(i)];
            if (a == b)
                continue; // its point is covered by the segments around it
            for (int k = 0; k < 200; ++k) {
                // The odd offset keeps samples off vertices and cuts, where two segments meet and
                // Cover would return 2. On the line from -50 to 250 the cut at 50 falls at k +
                // 0.37 = 66.67, which no whole k gives.
                const VX_Point p = a + (b - a) * ((k + 0.37) / 200.0);
                if (grid.Contains(p)) {
                    EXPECT_EQ(Cover(cells, p), 1) << "at (" << p.x << ", " << p.y << ")";
                    inside += a.DistanceTo(b) / 200.0;
                }
            }
        }
    // Sampling can miscount by up to a step where the input crosses the outer border, so a
    // hundredth of the grid width is allowed: 3 for kX3, 0.2 for k2.
    EXPECT_NEAR(total, inside, (c.x.back() - c.x.front()) / 100.0);
}

// GoogleTest accepts only letters, digits and underscores here, and the results must stay unique:
// two names that differ only in punctuation would clash.
std::string CaseName(const ::testing::TestParamInfo<Case>& param)
{
    std::string n = param.param.name;
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return n;
}

INSTANTIATE_TEST_SUITE_P(Cases, PolylineSplitTest, ::testing::ValuesIn(kCases), CaseName);

TEST(PolylineSplit, PiecesMeetExactlyOnTheEdgesAndKeepDirection)
{
    VX_PolylineList in{VX_Polyline({{250, 0.3}, {-50, 0.3}})};
    std::vector<VX_PolylineList> cells;
    SplitVX_PolylineList(in, kX3, kY1, cells);
    ASSERT_EQ(cells[2].size(), 1u);
    ASSERT_EQ(cells[1].size(), 1u);
    // Compared without tolerance: neighbouring pieces must share the edge's own coordinate, not an
    // interpolated one. The input runs right to left, so cell 2 ends at 150 where cell 1 begins.
    EXPECT_EQ(cells[2][0].Front().x, 250.0);
    EXPECT_EQ(cells[2][0].Back().x, 150.0);
    EXPECT_EQ(cells[1][0].Front().x, 150.0);
    EXPECT_EQ(cells[1][0].Back().x, 50.0);
}

TEST(PolylineSplit, ClosedOutlineIsJoinedAcrossItsStart)
{
    // A circle starting at angle 0 within the right cell: only the edge cuts it.
    std::vector<VX_Point> circle;
    for (int i = 0; i <= 72; ++i)
        circle.emplace_back(50 + 20 * std::cos(i * M_PI / 36), 20 * std::sin(i * M_PI / 36));
    // sin(2pi) comes out as a tiny non-zero number, so the last point is copied from the first to
    // close the outline exactly.
    circle.back() = circle.front();
    std::vector<VX_PolylineList> cells;
    SplitVX_PolylineList({VX_Polyline(circle)}, kX3, kY1, cells);
    ASSERT_EQ(cells[0].size(), 1u);
    // The circle starts at (70, 0), inside this cell, so without joining its last stretch to its
    // first there would be two pieces here.
    ASSERT_EQ(cells[1].size(), 1u);
    for (const VX_PolylineList* cell : {&cells[0], &cells[1]}) {
        EXPECT_DOUBLE_EQ((*cell)[0].Front().x, 50.0);
        EXPECT_DOUBLE_EQ((*cell)[0].Back().x, 50.0);
    }
}

TEST(PolylineSplit, OneTileOwnsItsFarEdgesOnlyWhenTold)
{
    const VX_PolylineList in{VX_Polyline({{10, 0}, {10, 10}}), VX_Polyline({{0, 10}, {10, 10}})};
    for (const bool owns : {false, true}) {
        VX_PolylineList out;
        SplitVX_PolylineList(in, out, VX_Rect(0, 10, 0, 10), owns, owns);
        EXPECT_EQ(out.size(), owns ? 2u : 0u);
    }
}

TEST(PolylineSplit, OffsetMovesTheInputBeforeTheCut)
{
    std::vector<VX_PolylineList> cells;
    // The offset turns the line into (6, 11) to (14, 11), which lies in the upper row and is cut
    // at x = 10; unmoved, it would stay whole in cell 0.
    SplitVX_PolylineList({VX_Polyline({{1, 1}, {9, 1}})}, k2, k2, cells, VX_Point(5, 10));
    ASSERT_EQ(cells[2].size(), 1u);
    ASSERT_EQ(cells[3].size(), 1u);
    EXPECT_EQ(cells[2][0].Front().x, 6.0);
    EXPECT_EQ(cells[3][0].Back().x, 14.0);
}

} // namespace
