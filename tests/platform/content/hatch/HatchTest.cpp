// The hatch engine: lines inside the region at the asked angle and spacing, joins, rings,
// refused values, offsets and Booleans by their areas.

#include <Hatch.h>
#include <VX_MarkCtrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <tuple>

using namespace VX_Hatch;

namespace {

// Slack for coordinates and lengths that should agree exactly but pass through sines, cosines and
// intersections. LinePositions merges with the coarser 1e-5, and rounded shapes are compared by
// area with limits of their own.
constexpr double Tol = 1e-6;

// InsideEvenOdd and SignedArea walk only neighbouring stored points, so they see the last edge of
// a ring because Close() brings the list back to its first point. Callers therefore list each
// corner once.
VX_Polyline Ring(std::initializer_list<VX_Point> points)
{
    VX_Polyline line{std::vector<VX_Point>(points)};
    line.Close();
    return line;
}

// Corners run counter-clockwise when x0 < x1 and y0 < y1, which makes SignedArea positive for a
// single box.
VX_Polyline Box(double x0, double y0, double x1, double y1)
{
    return Ring({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
}

const VX_PolylineList Square{Box(0, 0, 10, 10)};
// Both rings wind the same way, so the inner box is a hole only under the even-odd rule and not by
// its direction. The solid part is a band 3 wide with an area of 100 - 16 = 84.
const VX_PolylineList Holed{Box(0, 0, 10, 10), Box(3, 3, 7, 7)};
const VX_PolylineList LShape{Ring({{0, 0}, {10, 0}, {10, 5}, {5, 5}, {5, 10}, {0, 10}})};
/// A bar 0..20 x 0..4 with four teeth 2 mm wide and 6 mm high.
const VX_PolylineList Comb{Ring({{0, 0},
                                 {20, 0},
                                 {20, 10},
                                 {18, 10},
                                 {18, 4},
                                 {14, 4},
                                 {14, 10},
                                 {12, 10},
                                 {12, 4},
                                 {8, 4},
                                 {8, 10},
                                 {6, 10},
                                 {6, 4},
                                 {2, 4},
                                 {2, 10},
                                 {0, 10}})};
/// A "B": a body with two bowls cut out of it.
const VX_PolylineList LetterB{
    Ring({{0, 0}, {7, 0}, {9, 2}, {9, 4}, {8, 5}, {9, 6}, {9, 8}, {7, 10}, {0, 10}}), Box(2, 2, 6, 4),
    Box(2, 6, 6, 8)};

// Sets just these three fields and leaves the rest at the defaults of FillData, so a test can
// change one more value and know what caused the result. As used below, mode 1 gives separate
// lines, 2 joins them back and forth, 3 joins them along the outline, 4 draws rings and 0 means no
// fill.
FillData Fill(int mode, double angle, double spacing)
{
    FillData d;
    d.m_fillMode = mode;
    d.m_angle = angle;
    d.m_lineSpacing = spacing;
    return d;
}

// Casts a ray from p towards +x and flips the answer at each edge it meets, counting the edges of
// all rings together. For (5, 5) in Holed the ray meets x = 7 and x = 10, two flips, so the point
// is outside.
bool InsideEvenOdd(const VX_PolylineList& region, const VX_Point& p)
{
    bool inside = false;
    for (const VX_Polyline& line : region) {
        const auto& pts = line.Points();
        for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
            const VX_Point& a = pts[i];
            const VX_Point& b = pts[i + 1];
            // Hatch lines end on the outline, where rounding could tip the crossing test either
            // way, so the distance is checked first. The edge of a hole counts as inside for the
            // same reason.
            if (VX_Point::PtDistToSegment(p, a, b) <= Tol)
                return true; // on the boundary counts as inside
            // Comparing one end with > and the other with its negation gives a vertex level with p
            // to just one of two edges passing through it, so it is not counted twice. A
            // horizontal edge fails this first half, which keeps the division by b.y - a.y from
            // being reached with zero.
            if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y))
                inside = !inside;
        }
    }
    return inside;
}

/// Every polyline, sampled along each of its pieces, lies in the region (holes excluded).
::testing::AssertionResult AllInside(const VX_PolylineList& lines, const VX_PolylineList& region)
{
    // An empty list succeeds, so a test that needs lines has to assert that there are some before
    // calling this.
    for (const VX_Polyline& line : lines) {
        const auto& pts = line.Points();
        for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
            // Seventeen samples include both ends. A piece 10 long is probed every 0.625, which
            // lands several samples in the 4 wide hole of Holed if a line runs straight across it.
            for (int k = 0; k <= 16; ++k) {
                const VX_Point p = pts[i] + (pts[i + 1] - pts[i]) * (k / 16.0);
                if (!InsideEvenOdd(region, p))
                    return ::testing::AssertionFailure() << "point " << p.x << ", " << p.y << " outside";
            }
        }
    }
    return ::testing::AssertionSuccess();
}

/// Distance along the spacing direction of the angle.
double Across(const VX_Point& p, double angleDeg)
{
    // Projects onto the normal (-sin a, cos a), so both ends of a line at that angle give the same
    // number. At 90 degrees the point (2, 7) gives -2, whatever its y.
    const double a = angleDeg * std::numbers::pi / 180.0;
    return -p.x * std::sin(a) + p.y * std::cos(a);
}

/// The distinct line positions across the angle, ascending.
std::vector<double> LinePositions(const VX_PolylineList& lines, double angleDeg)
{
    std::vector<double> all;
    for (const VX_Polyline& line : lines)
        for (const VX_Point& p : line.Points())
            all.push_back(Across(p, angleDeg));
    std::sort(all.begin(), all.end());
    std::vector<double> distinct;
    // Needs the sorted order, since each value is compared only with the last one kept. The
    // threshold is far below the finest spacing used with it, 0.2, so the two ends of one line
    // merge while neighbouring lines stay apart.
    for (double v : all)
        if (distinct.empty() || v - distinct.back() > 1e-5)
            distinct.push_back(v);
    return distinct;
}

// Shoelace sum: positive for counter-clockwise rings, negative for clockwise ones. Box(0, 0, 10,
// 10) adds 0 + 100 + 100 + 0 and halves it to 100. The net areas expected below come out only if
// the engine returns holes wound against their outer contour; Holed as entered would give 116, not
// 84.
double SignedArea(const VX_PolylineList& list)
{
    double sum = 0.0;
    for (const VX_Polyline& line : list) {
        const auto& pts = line.Points();
        for (std::size_t i = 0; i + 1 < pts.size(); ++i)
            sum += pts[i].x * pts[i + 1].y - pts[i + 1].x * pts[i].y;
    }
    return sum / 2.0;
}

/// The mode 1 lines of the region at spacing 0.5: the line set the joined modes follow.
VX_PolylineList Hatch1(const VX_PolylineList& region, double angle)
{
    // The 0.5 must stay equal to the spacing that BackAndForthJoinsEachStripIntoOnePolyline gives
    // to mode 2, because that test looks up its vertices among these positions.
    return HatchOutlines(region, Fill(1, angle, 0.5)).m_lines;
}

/// Jumps between consecutive polylines (the first one's start included).
int Jumps(const VX_PolylineList& lines)
{
    // One start plus one for each break, so a single polyline gives 1 and an empty list 0. Two
    // polylines that meet within Tol add nothing.
    int jumps = lines.empty() ? 0 : 1;
    for (std::size_t i = 1; i < lines.size(); ++i)
        if (!lines[i - 1].Back().IsSamePoint(lines[i].Front(), Tol))
            ++jumps;
    return jumps;
}

// Refers to one of the constant regions above by address, so the region must live as long as the
// table.
struct LineCase
{
    const char* name;
    const VX_PolylineList* region;
    double angle;
    double spacing;
};

// Run by both the one-way test and the outline-join test. The exact spacing check needs each line
// position between the lowest and the highest to meet the region, so a region with an empty band
// across the angle would not fit here. Angles below 0 and above a full turn are included on
// purpose: 400 has to act as 40.
const LineCase LineCases[] = {
    {"square 0", &Square, 0, 1},   {"square 45", &Square, 45, 0.7}, {"holed 30", &Holed, 30, 0.5},
    {"L 90", &LShape, 90, 0.25},   {"comb 0", &Comb, 0, 0.5},       {"B 135", &LetterB, 135, 0.3},
    {"B -20", &LetterB, -20, 0.2}, {"holed 400", &Holed, 400, 0.6},
};

} // namespace

TEST(HatchLines, OneWayLinesLieInsideAtAngleAndExactSpacing)
{
    for (const LineCase& c : LineCases) {
        SCOPED_TRACE(c.name);
        const Result r = HatchOutlines(*c.region, Fill(1, c.angle, c.spacing));
        // Stops at once when there is no usable result, so the checks that follow do not report
        // failures that are only consequences.
        ASSERT_EQ(r.m_status, Status::Ok);
        ASSERT_FALSE(r.m_lines.empty());
        EXPECT_TRUE(AllInside(r.m_lines, *c.region));
        const double a = c.angle * std::numbers::pi / 180.0;
        for (const VX_Polyline& line : r.m_lines) {
            ASSERT_EQ(line.GetSize(), 2);
            // The projection of d on the unit direction equals its full length only if the line is
            // parallel to the angle and also points forward. A reversed line would give minus its
            // length and fail, so this pins the direction as well.
            const VX_Point d = line.Back() - line.Front();
            EXPECT_NEAR(d.x * std::cos(a) + d.y * std::sin(a), line.Length(), Tol); // runs along the angle
        }
        const std::vector<double> at = LinePositions(r.m_lines, c.angle);
        // Compares neighbouring positions and not the count, so a skipped line shows up as a gap
        // of twice the spacing.
        for (std::size_t i = 1; i < at.size(); ++i)
            EXPECT_NEAR(at[i] - at[i - 1], c.spacing, Tol);
    }
}

TEST(HatchLines, AnglesAHairOffAQuarterTurnGiveFiniteLinesInside)
{
    // Edges nearly parallel to the lines once turned: their rise can be subnormal. The inner
    // edge runs from the origin along y = 0, where a scan line falls.
    const VX_PolylineList l{Ring({{-10, -5}, {5, -5}, {5, 5}, {0, 5}, {0, 0}, {-10, 0}})};
    // The first value is below the smallest normal double, about 2.2e-308, and the others sit on
    // or next to a quarter turn. Dividing by the tiny rise of an edge turned by such an angle is
    // what could yield infinities or NaN.
    for (const double angle : {2.8e-309, 1e-300, 90.0 + 1e-13, 180.0 - 5e-324, 270.0 - 1e-12}) {
        SCOPED_TRACE(angle);
        // Rounding gives the plain quarter turn (0, 90, 180 or 270) as a reference for how many
        // lines to expect.
        const Result exact = HatchOutlines(l, Fill(1, std::round(angle), 0.5));
        const Result r = HatchOutlines(l, Fill(1, angle, 0.5));
        ASSERT_EQ(r.m_status, Status::Ok);
        for (const VX_Polyline& line : r.m_lines)
            for (const VX_Point& p : line.Points())
                ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
        EXPECT_TRUE(AllInside(r.m_lines, l));
        // A line that falls on an edge may be kept, dropped or split depending on the last bit, so
        // the counts may differ by two but no more.
        EXPECT_NEAR(static_cast<double>(r.m_lines.size()), static_cast<double>(exact.m_lines.size()), 2.0);
    }
}

TEST(HatchLines, HolesStayEmpty)
{
    for (const double angle : {0.0, 30.0, 90.0}) {
        const Result r = HatchOutlines(Holed, Fill(1, angle, 0.25));
        // Samples 1 to 15 leave out the two ends, which may rest on the edge of the hole.
        for (const VX_Polyline& line : r.m_lines)
            for (int k = 1; k < 16; ++k) {
                const VX_Point p = line.Front() + (line.Back() - line.Front()) * (k / 16.0);
                // Refuses only points more than Tol inside the hole. A line lying along its edge
                // is allowed, as happens at angle 0, where a spacing of 0.25 from y = 0 reaches y
                // = 3 exactly.
                EXPECT_FALSE(p.x > 3 + Tol && p.x < 7 - Tol && p.y > 3 + Tol && p.y < 7 - Tol);
            }
    }
}

TEST(HatchLines, CountsByOffsetsAndEvenLines)
{
    // Without even lines the spacing is kept and the rest is left at the far side: offsets 0.5 and
    // 0.6 leave 0.5 to 9.4, so the lines stop at 8.5 and there are 9. With even lines the step is
    // adjusted to end exactly on the limit: 9.4 at a spacing of 0.45 becomes 21 gaps of about
    // 0.4476, hence 22 lines. Offsets of 6 and 6 cross over and leave none, while 5 and 5 leave a
    // single line.
    struct Case
    {
        double spacing, start, end;
        int even;
        int lines;
        // Position of the lowest line and the distance to the next. The step is not read when
        // fewer than two lines are expected.
        double first, step;
    } cases[] = {
        {1, 0, 0, 0, 11, 0, 1},
        {1, 0.5, 0, 0, 10, 0.5, 1},
        {1, 0.5, 0.5, 0, 10, 0.5, 1},
        {1, 0.5, 0.6, 0, 9, 0.5, 1},
        {3, 0, 0, 0, 4, 0, 3},
        {3, 0, 0, 1, 4, 0, 10.0 / 3},
        {0.45, 0.3, 0.3, 1, 22, 0.3, 9.4 / 21},
        {1, 6, 6, 0, 0, 0, 0},
        {1, 5, 5, 1, 1, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.spacing << " " << c.start << " " << c.end << " " << c.even);
        FillData d = Fill(1, 0, c.spacing);
        d.m_startOffset = c.start;
        d.m_endOffset = c.end;
        d.m_evenLines = c.even;
        const Result r = HatchOutlines(Square, d);
        ASSERT_EQ(r.m_status, Status::Ok);
        ASSERT_EQ(static_cast<int>(r.m_lines.size()), c.lines);
        // With no lines there are no positions, and at.front() on an empty vector is undefined.
        if (c.lines == 0)
            continue;
        const std::vector<double> at = LinePositions(r.m_lines, 0);
        EXPECT_NEAR(at.front(), c.first, Tol);
        for (std::size_t i = 1; i < at.size(); ++i)
            EXPECT_NEAR(at[i] - at[i - 1], c.step, Tol);
    }
}

TEST(HatchLines, IndentShortensBothEndsAndDropsShortSegments)
{
    FillData d = Fill(1, 0, 1);
    d.m_lineIndent = 1;
    const Result square = HatchOutlines(Square, d);
    // Lines at 0 and at 10, along the edges of the square, count too, hence 11 and not 9.
    ASSERT_EQ(square.m_lines.size(), 11u);
    for (const VX_Polyline& line : square.m_lines) {
        // Front at 1 and Back at 9 also fix that the line still runs left to right after both ends
        // are pulled in.
        EXPECT_NEAR(line.Front().x, 1, Tol);
        EXPECT_NEAR(line.Back().x, 9, Tol);
    }
    // The triangle's line at height y is 10 - y long: kept while that is at least 2.
    const Result triangle = HatchOutlines({Ring({{0, 0}, {10, 0}, {0, 10}})}, d);
    // Heights 0 to 7 remain. At 7 the line is 3 long and shrinks to 1; at 8 it is 2 long, and
    // taking 1 from each end leaves no length to mark.
    ASSERT_EQ(triangle.m_lines.size(), 8u);
    for (const VX_Polyline& line : triangle.m_lines)
        EXPECT_NEAR(line.Length(), 10 - line.Front().y - 2, Tol);
}

TEST(HatchLines, WholeObjectOffHatchesEachPieceFromItsOwnExtreme)
{
    // The second box starts at 0.5, off the whole-number grid of the first, so its lowest line
    // shows which grid was used.
    const VX_PolylineList two{Box(0, 0, 10, 10), Box(20, 0.5, 30, 5.5)};
    for (const int whole : {0, 1}) {
        FillData d = Fill(1, 0, 1);
        d.m_wholeObject = whole;
        const Result r = HatchOutlines(two, d);
        VX_PolylineList second;
        // Starting at the list size lets std::min find the first index of the second box, and any
        // real index replaces it.
        std::size_t firstOfSecond = r.m_lines.size(), lastOfFirst = 0;
        for (std::size_t i = 0; i < r.m_lines.size(); ++i) {
            // The boxes end at x = 10 and begin at x = 20, so 15 separates their lines without
            // doubt.
            if (r.m_lines[i].Front().x > 15) {
                second.push_back(r.m_lines[i]);
                firstOfSecond = std::min(firstOfSecond, i);
            } else {
                lastOfFirst = i;
            }
        }
        ASSERT_FALSE(second.empty());
        const std::vector<double> at = LinePositions(second, 0);
        // One shared grid starts at the lowest point of both boxes, y = 0, and its first line
        // inside the second box is at 1. Hatched on its own, the box starts from its own bottom at
        // 0.5.
        EXPECT_NEAR(at.front(), whole ? 1.0 : 0.5, Tol) << whole;
        if (!whole) {
            // Checked only for separate hatching, where the lines of one box must all precede
            // those of the next. Nothing is required of the order when both share a grid.
            EXPECT_LT(lastOfFirst, firstOfSecond); // piece after piece
        }
    }
}

TEST(HatchLines, SecondAngleAddsASecondSetOverTheRegion)
{
    FillData d = Fill(1, 0, 1);
    d.m_startOffset = 0.5; // no line along an edge of the hole
    d.m_secondAngleOn = 1;
    d.m_secondAngle = 90;
    const Result r = HatchOutlines(Holed, d);
    ASSERT_EQ(r.m_status, Status::Ok);
    int horizontal = 0, vertical = 0;
    // Both sets arrive in one list, so each line is sorted by its own direction. The sign tests
    // also demand that lines run towards +x or +y, as one-way lines should.
    for (const VX_Polyline& line : r.m_lines) {
        const VX_Point v = line.Back() - line.Front();
        if (std::fabs(v.y) < Tol && v.x > 0)
            ++horizontal;
        else if (std::fabs(v.x) < Tol && v.y > 0)
            ++vertical;
        else
            ADD_FAILURE() << "a line neither at 0 nor at 90 degrees";
    }
    // Region and offset look the same from both axes, so the two sets must be equally large.
    EXPECT_EQ(horizontal, vertical);
    EXPECT_EQ(horizontal, 6 + 2 * 4); // 6 full lines, 4 lines cut in two by the hole
    EXPECT_TRUE(AllInside(r.m_lines, Holed));
}

TEST(HatchJoins, BackAndForthJoinsEachStripIntoOnePolyline)
{
    // The expected count is the number of strips whose lines can follow one another without a
    // split. At 0 degrees the comb has four separate pieces on each line above y = 4, one of which
    // carries on from the bar. At 90 degrees each line meets the comb in one piece, so a single
    // polyline is enough. In Holed the hole splits the lines in two, which leaves two strips.
    struct Case
    {
        const char* name;
        const VX_PolylineList* region;
        double angle;
        int polylines;
    } cases[] = {
        {"square", &Square, 0, 1}, {"holed", &Holed, 0, 2}, {"comb", &Comb, 0, 4}, {"comb 90", &Comb, 90, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result r = HatchOutlines(*c.region, Fill(2, c.angle, 0.5));
        ASSERT_EQ(r.m_status, Status::Ok);
        EXPECT_EQ(static_cast<int>(r.m_lines.size()), c.polylines);
        EXPECT_LE(Jumps(r.m_lines), 4); // no more jumps than the comb's teeth
        // The unjoined lines serve as the reference, so joining may link lines but not move them.
        const std::vector<double> at = LinePositions(Hatch1(*c.region, c.angle), c.angle);
        for (const VX_Polyline& line : r.m_lines) {
            // Each hatch line contributes its two ends and the link to the next adds no vertex of
            // its own, so vertices come in pairs and the loop can step by two.
            ASSERT_EQ(line.GetSize() % 2, 0);
            for (int i = 0; i + 1 < line.GetSize(); i += 2) {
                const VX_Point& a = line.Points()[i];
                const VX_Point& b = line.Points()[i + 1];
                // Each vertex on a line of the set; pairs run back and forth.
                const double y = Across(a, c.angle);
                EXPECT_TRUE(
                    std::any_of(at.begin(), at.end(), [y](double v) { return std::fabs(v - y) < Tol; }));
                // Equal positions across the angle show that the pair is a hatch line and not a
                // link between two lines.
                EXPECT_NEAR(Across(b, c.angle), y, Tol);
                if (i >= 2) {
                    const VX_Point& pa = line.Points()[i - 2];
                    const VX_Point& pb = line.Points()[i - 1];
                    // A negative dot product means this line runs against the one before it. The
                    // first pair has no predecessor, hence the i >= 2 guard.
                    EXPECT_LT(VX_Point::Dot(b - a, pb - pa), 0);
                }
            }
        }
    }
}
TEST(HatchJoins, AlongTheOutlineNeverLeavesTheRegion)
{
    for (const LineCase& c : LineCases) {
        // The small indent takes the line ends off the outline, so the links have to be found
        // without starting exactly on it.
        for (const double indent : {0.0, 0.05}) {
            SCOPED_TRACE(testing::Message() << c.name << " indent " << indent);
            FillData d = Fill(3, c.angle, c.spacing);
            d.m_lineIndent = indent;
            const Result r = HatchOutlines(*c.region, d);
            ASSERT_EQ(r.m_status, Status::Ok);
            ASSERT_FALSE(r.m_lines.empty());
            EXPECT_TRUE(AllInside(r.m_lines, *c.region));
            // The same lines as mode 1, only joined.
            double joined = 0.0, oneWay = 0.0;
            for (const VX_Polyline& line : r.m_lines)
                joined += line.Length();
            // Copying d keeps the indent, so both modes work on equally shortened lines and only
            // the joining differs.
            FillData one = d;
            one.m_fillMode = 1;
            for (const VX_Polyline& line : HatchOutlines(*c.region, one).m_lines)
                oneWay += line.Length();
            // Links can only add length. A total below that of the one-way lines would mean that
            // joining lost a line or part of one.
            EXPECT_GE(joined, oneWay - Tol);
        }
    }
    // A square's strip is joined along its sides into one polyline.
    EXPECT_EQ(HatchOutlines(Square, Fill(3, 0, 1)).m_lines.size(), 1u);
    // At 45 degrees the links must turn round corners of the square, yet the strip still has to
    // stay whole.
    EXPECT_EQ(HatchOutlines(Square, Fill(3, 45, 1)).m_lines.size(), 1u);
    FillData indented = Fill(3, 30, 1);
    indented.m_lineIndent = 0.2; // indented ends are linked straight where that stays inside
    EXPECT_EQ(HatchOutlines(Square, indented).m_lines.size(), 1u);
    EXPECT_LE(Jumps(HatchOutlines(Comb, Fill(3, 0, 0.5)).m_lines), 4);
}

TEST(HatchJoins, LineEndOptimisationShortensTheJumps)
{
    // Adds up only the gaps between polylines. Links drawn inside a polyline are not jumps and do
    // not count.
    auto jumpLength = [](const VX_PolylineList& lines) {
        double sum = 0.0;
        for (std::size_t i = 1; i < lines.size(); ++i)
            sum += lines[i - 1].Back().DistanceTo2D(lines[i].Front());
        return sum;
    };
    // Takes the comb's ring and sets a box beside it. With one shared grid the lines fall into
    // several strips some way apart, which gives the optimisation jumps to shorten.
    const VX_PolylineList combs{Comb[0], Box(30, 0, 40, 10)};
    FillData d = Fill(3, 0, 0.5);
    d.m_wholeObject = 1;
    // Measured before the flag is set on the same data, so the option is the one difference
    // between the two runs. The later check is strict: an equal length would not pass.
    const double plain = jumpLength(HatchOutlines(combs, d).m_lines);
    d.m_lineEndOptimise = 1;
    const Result optimised = HatchOutlines(combs, d);
    EXPECT_LT(jumpLength(optimised.m_lines), plain);
    EXPECT_TRUE(AllInside(optimised.m_lines, combs));
}

TEST(HatchRings, BoundaryRingsComeFirstAndLinesFillInsideTheLast)
{
    const double pi = std::numbers::pi;
    struct Case
    {
        const VX_PolylineList* region;
        int mode;
        // The 10 x 10 square inset by 0.5 is 9 x 9 = 81, and by 1 it is 8 x 8 = 64. The 4 x 4 hole
        // grows with rounded corners: by 0.5 it becomes 16 + 8 + 0.25 pi, by 1 it becomes 16 + 16
        // + pi.
        std::vector<double> areas; ///< net area of each ring level, in order
    } cases[] = {
        {&Square, 1, {81, 64}}, // margin 0.5, rings at 0.5 and 1
        {&Square, 2, {81}},
        {&Holed, 3, {81 - (24 + 0.25 * pi), 64 - (32 + pi)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        FillData d = Fill(c.mode, 30, 0.25);
        d.m_margin = 0.5;
        // Follows the length of the expected list, so adding an area to a case also asks for one
        // more ring.
        d.m_ringCount = static_cast<int>(c.areas.size());
        d.m_ringSpacing = 0.5;
        const Result r = HatchOutlines(*c.region, d);
        ASSERT_EQ(r.m_status, Status::Ok);
        // At these depths each outline of the region still gives exactly one contour per level, so
        // Holed has two: the outer one and the hole.
        const std::size_t perLevel = c.region->size();
        // Guards the iterator arithmetic below and at the same time proves that some hatch lines
        // follow the rings.
        ASSERT_GT(r.m_lines.size(), c.areas.size() * perLevel);
        for (std::size_t k = 0; k < c.areas.size(); ++k) {
            const VX_PolylineList level(r.m_lines.begin() + static_cast<long>(k * perLevel),
                                        r.m_lines.begin() + static_cast<long>((k + 1) * perLevel));
            for (const VX_Polyline& ring : level)
                EXPECT_TRUE(ring.IsClosed());
            // SignedArea adds straight pieces, so a rounded corner misses the pi terms by a
            // little. That is why the limit is 1e-2 and not Tol.
            EXPECT_NEAR(SignedArea(level), c.areas[k], 1e-2) << k;
        }
        const auto linesBegin = r.m_lines.begin() + static_cast<long>(c.areas.size() * perLevel);
        // Steps back one level from the first hatch line to get the innermost ring, holes
        // included, which is the region the lines must stay in.
        const VX_PolylineList last(linesBegin - static_cast<long>(perLevel), linesBegin);
        const VX_PolylineList lines(linesBegin, r.m_lines.end());
        EXPECT_TRUE(AllInside(lines, last));
        for (const VX_Polyline& line : lines)
            EXPECT_FALSE(line.IsClosed());
    }
}

// The first contour lies at the margin and the next ones a spacing further in, until the inset is
// empty. In the square, spacing 1 gives depths 0 to 4, since 5 leaves nothing; spacing 0.3 gives 0
// to 4.8, which is 17. The band of Holed is 3 wide, so it is gone at a depth of 1.5: two levels of
// two contours each.
TEST(HatchRings, RingModeInsetsBySpacingUntilNothingIsLeft)
{
    struct Case
    {
        const VX_PolylineList* region;
        double spacing, margin;
        std::size_t contours;
    } cases[] = {{&Square, 1, 0, 5},
                 {&Square, 1, 1, 4},
                 {&Square, 0.3, 0, 17},
                 {&Holed, 1, 0, 4},
                 {&Holed, 1, 0.25, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.spacing << " " << c.margin << " " << c.region->size());
        FillData d = Fill(4, 0, c.spacing);
        d.m_margin = c.margin;
        const Result r = HatchOutlines(*c.region, d);
        ASSERT_EQ(r.m_status, Status::Ok);
        EXPECT_EQ(r.m_lines.size(), c.contours);
        for (const VX_Polyline& ring : r.m_lines)
            EXPECT_TRUE(ring.IsClosed());
        EXPECT_TRUE(AllInside(r.m_lines, *c.region));
    }
    // Index 1 is the contour at depth 1, a square of side 8. Insetting a convex corner keeps it
    // sharp, so the area can be held to 1e-9.
    EXPECT_NEAR(SignedArea({HatchOutlines(Square, Fill(4, 0, 1)).m_lines[1]}), 64, 1e-9);
}

TEST(HatchInput, NothingToHatchGivesNoLinesWithoutError)
{
    const VX_PolylineList cases[] = {
        {},
        {VX_Polyline({{0, 0}, {10, 0}, {10, 10}})}, // open
        {Ring({{0, 0}, {5, 0}, {10, 0}})},          // no area
        {Box(0, 0, 10, 10), Box(0, 0, 10, 10)},     // even-odd: the second cancels the first
        {Box(0, 0, 10, 10)},
    };
    // The index is needed because the last entry is an ordinary square that becomes empty only
    // through its margin. Inserting a case before it means changing the 4 below.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        FillData d = Fill(1, 0, 1);
        if (i == 4)
            d.m_margin = 6; // nothing left inside the margin
        // Having nothing to hatch is a valid outcome: the status stays Ok, unlike the refusals in
        // the tests that follow.
        const Result r = HatchOutlines(cases[i], d);
        EXPECT_EQ(r.m_status, Status::Ok) << i;
        EXPECT_TRUE(r.m_lines.empty()) << i;
    }
}

TEST(HatchInput, BadValuesGiveNoFillAndAReason)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        const char* name;
        // A plain function pointer accepts only lambdas that capture nothing, which is why the
        // entries spell out NaN and infinity and do not use the locals above.
        void (*change)(FillData&);
    } cases[] = {
        {"mode 5", [](FillData& d) { d.m_fillMode = 5; }},
        {"spacing 0", [](FillData& d) { d.m_lineSpacing = 0; }},
        {"spacing tiny", [](FillData& d) { d.m_lineSpacing = 0.0009; }},
        {"spacing huge", [](FillData& d) { d.m_lineSpacing = 1001; }},
        {"spacing NaN", [](FillData& d) { d.m_lineSpacing = std::numeric_limits<double>::quiet_NaN(); }},
        {"margin negative", [](FillData& d) { d.m_margin = -1; }},
        {"start offset", [](FillData& d) { d.m_startOffset = 1001; }},
        {"end offset", [](FillData& d) { d.m_endOffset = -0.1; }},
        {"indent", [](FillData& d) { d.m_lineIndent = std::numeric_limits<double>::infinity(); }},
        {"ring count", [](FillData& d) { d.m_ringCount = 1001; }},
        {"ring spacing", [](FillData& d) { d.m_ringCount = 1, d.m_ringSpacing = 0; }},
        {"angle", [](FillData& d) { d.m_angle = std::numeric_limits<double>::infinity(); }},
        {"second angle",
         [](FillData& d) {
             d.m_secondAngleOn = 1, d.m_secondAngle = std::numeric_limits<double>::quiet_NaN();
         }},
        {"marks per step", [](FillData& d) { d.m_autoRotate = 1, d.m_marksPerStep = 0; }},
        {"marks per step big", [](FillData& d) { d.m_autoRotate = 1, d.m_marksPerStep = 100001; }},
    };
    // Each case starts from data that is valid and spoils it in one respect, so the refusal can
    // only come from that change. CheckFillData has to report the same problem without any
    // hatching.
    for (const Case& c : cases) {
        FillData d = Fill(1, 0, 1);
        c.change(d);
        const Result r = HatchOutlines(Square, d);
        EXPECT_EQ(r.m_status, Status::BadValue) << c.name;
        EXPECT_FALSE(r.m_reason.empty()) << c.name;
        EXPECT_TRUE(r.m_lines.empty()) << c.name;
        EXPECT_FALSE(CheckFillData(d).empty()) << c.name;
    }
    // Unused fields are not checked: rings off, no second angle, no auto-rotate, ring mode.
    FillData unused = Fill(1, 0, 1);
    unused.m_ringSpacing = 0;
    unused.m_secondAngle = nan;
    unused.m_marksPerStep = 0;
    EXPECT_EQ(CheckFillData(unused), "");
    // Ring mode draws no straight lines, so an infinite angle and a negative start offset do not
    // matter to it and must pass.
    FillData rings = Fill(4, inf, 1);
    rings.m_startOffset = -1;
    EXPECT_EQ(CheckFillData(rings), "");
    // Mode 0 has a status of its own, so callers can tell a fill that is switched off from one
    // that was refused.
    EXPECT_EQ(HatchOutlines(Square, Fill(0, 0, 1)).m_status, Status::NoFill);
}

TEST(HatchInput, BadCoordinatesAndHugeHatchesAreRefused)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The cases sit on both sides of the limits. A coordinate of 10001 is refused as input, while
    // a box reaching 10000 gets past that check and fails only on size: 20000 at a spacing of
    // 0.001 would need about 20 million lines, or 10 million rings.
    struct Case
    {
        VX_PolylineList outlines;
        FillData data;
        Status status;
    } cases[] = {
        {{Ring({{0, 0}, {nan, 0}, {10, 10}})}, Fill(1, 0, 1), Status::BadInput},
        {{Ring({{0, 0}, {10001, 0}, {10, 10}})}, Fill(1, 0, 1), Status::BadInput},
        {{VX_Polyline({{0, 0}, {0, std::numeric_limits<double>::infinity()}})},
         Fill(1, 0, 1),
         Status::BadInput},
        {{Box(-10000, -10000, 10000, 10000)}, Fill(1, 0, 0.001), Status::TooManyPoints},
        {{Box(-10000, -10000, 10000, 10000)}, Fill(4, 0, 0.001), Status::TooManyPoints},
    };
    for (const Case& c : cases) {
        const Result r = HatchOutlines(c.outlines, c.data);
        EXPECT_EQ(r.m_status, c.status);
        EXPECT_FALSE(r.m_reason.empty());
        EXPECT_TRUE(r.m_lines.empty());
    }
}

TEST(HatchInput, TheStopFlagEndsARunWithNoLines)
{
    // The flag is global and outlives a call, so all three runs happen while it is set and are
    // judged only afterwards.
    SetMarkCtrlFlag(1);
    const Result lines = HatchOutlines(Square, Fill(1, 0, 0.01));
    const Result rings = HatchOutlines(Square, Fill(4, 0, 0.01));
    const Result offset = OffsetPaths(Square, 3, 0, 1);
    // Cleared before any expectation is evaluated, because a flag left set would stop the hatches
    // of later tests.
    SetMarkCtrlFlag(0);
    EXPECT_EQ(lines.m_status, Status::Stopped);
    EXPECT_TRUE(lines.m_lines.empty());
    EXPECT_EQ(rings.m_status, Status::Stopped);
    EXPECT_EQ(offset.m_status, Status::Stopped);
}

// Outward, a square of side 10 grows to 100 + 40 r + pi r², so distances 1, 2 and 3 give the first
// row. Inward it keeps sharp corners: 10 - 2 * 1.5 = 7 and 7 * 7 = 49. An open path of length 10
// becomes a band with round ends, 20 r + pi r², and has no inside to offset into.
TEST(Offset, ContoursAtEachMultipleOfTheDistance)
{
    const double pi = std::numbers::pi;
    const VX_PolylineList open{VX_Polyline({{0, 0}, {10, 0}})};
    struct Case
    {
        const char* name;
        const VX_PolylineList* paths;
        // Side 0 offsets outwards and 1 inwards. Other values are refused at the end of the test.
        int count, side;
        double distance;
        std::vector<double> areas; ///< net area of each contour level
    } cases[] = {
        {"square out", &Square, 3, 0, 1, {140 + pi, 180 + 4 * pi, 220 + 9 * pi}},
        {"square in", &Square, 2, 1, 1.5, {49, 16}},
        {"square in vanishing", &Square, 5, 1, 2, {36, 4}},
        {"holed out", &Holed, 1, 0, 1, {140 + pi - 4}},
        {"holed in", &Holed, 1, 1, 0.5, {81 - (25 - 0.25 * (4 - pi))}},
        {"open out", &open, 2, 0, 1, {20 + pi, 40 + 4 * pi}},
        {"open in", &open, 2, 1, 1, {}},
        {"too deep", &Square, 1, 1, 5, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result r = OffsetPaths(*c.paths, c.count, c.side, c.distance);
        ASSERT_EQ(r.m_status, Status::Ok);
        const std::size_t perLevel = c.paths == &Holed ? 2 : 1;
        // May be fewer levels than asked for. Five insets by 2 leave squares of side 6 and 2, then
        // nothing, and that still counts as Ok.
        ASSERT_EQ(r.m_lines.size(), c.areas.size() * perLevel);
        for (std::size_t k = 0; k < c.areas.size(); ++k) {
            const VX_PolylineList level(r.m_lines.begin() + static_cast<long>(k * perLevel),
                                        r.m_lines.begin() + static_cast<long>((k + 1) * perLevel));
            for (const VX_Polyline& line : level)
                EXPECT_TRUE(line.IsClosed());
            // The error from rounded corners grows with their radius, so the limit widens with
            // each level.
            EXPECT_NEAR(SignedArea(level), c.areas[k], 0.02 * (k + 1)) << k;
        }
    }
    // The first entry names the tuple type and the remaining braces are converted to it.
    for (const auto& [count, side, distance] : {std::tuple{0, 0, 1.0},
                                                {1, 2, 1.0},
                                                {1, 0, -1.0},
                                                {1, 0, 0.0},
                                                {1, 0, std::numeric_limits<double>::quiet_NaN()},
                                                {2, 0, 6000.0}}) {
        const Result r = OffsetPaths(Square, count, side, distance);
        EXPECT_EQ(r.m_status, Status::BadValue) << count << " " << side << " " << distance;
        EXPECT_FALSE(r.m_reason.empty());
    }
}

// The squares overlap in 5 x 5 = 25, so the union is 100 + 100 - 25 = 175 and the exclusion 150.
// Several sources act as their union: b and c each cover 25 of a, so the difference leaves 50.
// With Holed, b covers 2 x 2 = 4 of the hole, which gives 25 - 4 for the intersection and leaves
// 12 of the hole in the union.
TEST(Boolean, AreasOfTwoOverlappingSquares)
{
    const VX_PolylineList a = Square;
    const VX_PolylineList b{Box(5, 5, 15, 15)};
    const VX_PolylineList c{Box(5, -5, 15, 5)};
    struct Case
    {
        const char* name;
        const VX_PolylineList* target;
        std::vector<VX_PolylineList> sources;
        BoolKind kind;
        double area;
        std::size_t contours;
    } cases[] = {
        {"union", &a, {b}, BoolKind::Union, 175, 1},
        {"intersection", &a, {b}, BoolKind::Intersection, 25, 1},
        {"difference", &a, {b}, BoolKind::Difference, 75, 1},
        {"difference other way", &b, {a}, BoolKind::Difference, 75, 1},
        {"exclusion", &a, {b}, BoolKind::Exclusion, 150, 2},
        {"sources united", &a, {b, c}, BoolKind::Difference, 50, 1},
        {"sources united intersection", &a, {b, c}, BoolKind::Intersection, 50, 1},
        {"holed target", &Holed, {b}, BoolKind::Intersection, 25 - 4, 1},
        {"holed union", &Holed, {b}, BoolKind::Union, 175 - 12, 2},
        {"disjoint intersection", &a, {{Box(20, 20, 30, 30)}}, BoolKind::Intersection, 0, 0},
        {"no sources union", &a, {}, BoolKind::Union, 100, 1},
        {"self difference", &a, {a}, BoolKind::Difference, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const Result r = BooleanPaths(*k.target, k.sources, k.kind);
        ASSERT_EQ(r.m_status, Status::Ok);
        EXPECT_EQ(r.m_lines.size(), k.contours);
        // There are no round corners here and the coordinates are whole numbers, so the area can
        // be held to 1e-9. The contour count tells apart results that have the same area.
        EXPECT_NEAR(SignedArea(r.m_lines), k.area, 1e-9);
        for (const VX_Polyline& line : r.m_lines)
            EXPECT_TRUE(line.IsClosed());
    }
    // A number cast to BoolKind that names no operation has to be refused, not treated as one of
    // the others.
    EXPECT_EQ(BooleanPaths(a, {b}, static_cast<BoolKind>(7)).m_status, Status::BadValue);
    EXPECT_EQ(BooleanPaths(a, {{Ring({{0, 0}, {1, std::numeric_limits<double>::quiet_NaN()}, {1, 1}})}},
                           BoolKind::Union)
                  .m_status,
              Status::BadInput);
}
