// Boxes are exact (rotated and sheared arcs included), Bezier conversion reproduces every
// outline within the chord tolerance, and picking and snapping honour their tolerances.
#include "GeometrySamples.h"

#include "VX_Tolerance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {
// Flattens the outline into polylines; a smaller chord follows the curve more closely.
VX_PolylineList Path(const VX_Entity& e, double chord)
{
    VX_PolylineList l;
    e.GetEntityPath(l, chord);
    return l;
}
} // namespace

TEST(VX_Shape, BoxesOfTransformedArcsMatchSampledCurve)
{
    struct Case
    {
        double angle, lean;
    };
    // Angles are in radians. The shear comes after the rotation, so in the mixed cases the extreme
    // points of an arc no longer lie on its own axes and the box has to find them on the
    // transformed curve.
    for (Case c : {Case{0.0, 0.0}, Case{0.5, 0.0}, Case{2.1, 0.3}, Case{-1.0, -0.8}}) {
        for (GeometrySample& s : MakeGeometrySamples()) {
            SCOPED_TRACE(s.name + " angle " + std::to_string(c.angle));
            std::unique_ptr<VX_Entity> e = s.entity->Clone();
            e->Rotate(VX_Point(1, 1), c.angle, 0);
            e->Lean(0, VX_Point(0, 0), c.lean, 0);
            VX_Rect box;
            e->GetBox(box);
            // The sampling chord of 1e-7 is finer than the 1e-6 allowed below, so flattening alone
            // cannot fail the comparison.
            VX_Rect sampled = GetVX_PolylineListBox(Path(*e, 1e-7));
            ASSERT_TRUE(box.IsValidVX_Rect());
            // Samples lie on the curve, so the exact box holds them and differs by less than
            // the sampling chord.
            EXPECT_NEAR(box.xmin, sampled.xmin, 1e-6);
            EXPECT_NEAR(box.xmax, sampled.xmax, 1e-6);
            EXPECT_NEAR(box.ymin, sampled.ymin, 1e-6);
            EXPECT_NEAR(box.ymax, sampled.ymax, 1e-6);
            // The near checks would accept a box slightly too small. These allow only rounding
            // error on that side, so the box must really hold the samples.
            EXPECT_LE(box.xmin, sampled.xmin + 1e-12);
            EXPECT_GE(box.xmax, sampled.xmax - 1e-12);
        }
    }
}

TEST(VX_Shape, NewSegmentsReproduceOutlineWithinChord)
{
    const double chord = VX_Tolerance::GetChord();
    for (GeometrySample& s : MakeGeometrySamples()) {
        SCOPED_TRACE(s.name);
        std::unique_ptr<VX_Entity> e = s.entity->Clone();
        e->Rotate(VX_Point(0, 0), 0.4, 0);
        e->Scale(VX_Point(0, 0), 30.0, 12.0, 1.0); // large curves need many pieces
        // A shape that cannot be converted must say so consistently, with no segments and a null
        // for index 0.
        if (!e->CanToBezier()) {
            EXPECT_EQ(e->GetSegmentCounts(), 0);
            EXPECT_EQ(e->GetNewSegment(0), nullptr);
            continue;
        }
        // One list gathers the pieces of all segments, because the outline is compared as a whole
        // and not segment by segment.
        VX_PolylineList fromSegments;
        for (int i = 0; i < e->GetSegmentCounts(); ++i) {
            std::unique_ptr<VX_BezierSegment> seg = e->GetNewSegment(i);
            ASSERT_NE(seg, nullptr);
            seg->GetEntityPath(fromSegments, 2e-5);
        }
        // Valid indices run from 0 to the count less one; the index just outside either end gives
        // null.
        EXPECT_EQ(e->GetNewSegment(e->GetSegmentCounts()), nullptr);
        EXPECT_EQ(e->GetNewSegment(-1), nullptr);
        EXPECT_LE(PathDistance(fromSegments, Path(*e, 2e-5)), chord);
    }
}

TEST(VX_Shape, ClosedShapesGiveClosedSegments)
{
    for (GeometrySample& s : MakeGeometrySamples()) {
        if (!s.entity->CanToBezier())
            continue;
        SCOPED_TRACE(s.name);
        VX_PolylineList path = Path(*s.entity, VX_Tolerance::GetChord());
        std::unique_ptr<VX_BezierSegment> seg = s.entity->GetNewSegment(0);
        // The first polyline of the path and segment 0 must describe the same part of the outline,
        // so they agree on being closed.
        EXPECT_EQ(seg->IsClosed(), path.front().IsClosed());
        VX_Point head, segHead;
        // Being closed is not enough: the converted segment must also start at the same point as
        // the shape.
        ASSERT_TRUE(s.entity->GetEntityHead(head));
        ASSERT_TRUE(seg->GetEntityHead(segHead));
        EXPECT_TRUE(head.IsSamePoint(segHead, 1e-9));
    }
}

TEST(VX_Shape, PickAndSnapToleranceEdges)
{
    VX_Line line(VX_Point(0, 0), VX_Point(10, 0));
    // The tolerance is inclusive: a distance of exactly 0.5 hits and 1e-6 more misses. Beyond the
    // end of the line the distance is measured to the endpoint, hence the pair of checks around x
    // = 10.5.
    const double tol = 0.5;
    EXPECT_TRUE(line.Pick(VX_Point(5, tol), tol));
    EXPECT_FALSE(line.Pick(VX_Point(5, tol + 1e-6), tol));
    EXPECT_TRUE(line.Pick(VX_Point(10 + tol, 0), tol));
    EXPECT_FALSE(line.Pick(VX_Point(10 + tol + 1e-6, 0), tol));

    VX_Point out;
    int index = -1;
    double param = 0.0;
    // A snap returns the exact endpoint, not the cursor position, and index 1 for the second point
    // of the line.
    EXPECT_TRUE(line.SnapEndpoint(VX_Point(10, tol), out, index, tol));
    EXPECT_EQ(index, 1);
    EXPECT_EQ(out, VX_Point(10, 0));
    EXPECT_FALSE(line.SnapEndpoint(VX_Point(10, tol + 1e-6), out, index, tol));
    EXPECT_TRUE(line.SnapMiddle(VX_Point(5, -tol), out, index, tol));
    EXPECT_EQ(out, VX_Point(5, 0));
    // The cursor drops straight down to (2.5, 0), a quarter of the way along the line of length
    // 10, so the parameter is 0.25.
    EXPECT_TRUE(line.SnapOnEntity(VX_Point(2.5, 0.25), out, index, param, tol));
    EXPECT_EQ(out, VX_Point(2.5, 0));
    EXPECT_DOUBLE_EQ(param, 0.25);
    // A line has no centre to snap to, even with the cursor exactly on its middle.
    EXPECT_FALSE(line.SnapCenter(VX_Point(5, 0), out, tol));

    // A circle of radius 4 around (1, 1), so its outline crosses y = 1 at x = 5.
    VX_Ellipse circle(EllipseData{0, 4, 4, 0, 0, {1, 1}});
    EXPECT_TRUE(circle.SnapCenter(VX_Point(1 + tol, 1), out, tol));
    EXPECT_EQ(out, VX_Point(1, 1));
    EXPECT_FALSE(circle.SnapCenter(VX_Point(1 + tol + 1e-6, 1), out, tol));
    // The inside of a closed outline is not the outline.
    EXPECT_FALSE(circle.Pick(VX_Point(1, 1), tol));
    // Stays just inside the tolerance, at 0.495 from the outline, to keep rounding from deciding
    // the result.
    EXPECT_TRUE(circle.Pick(VX_Point(5 + tol * 0.99, 1), tol));
}

TEST(VX_Shape, SnapOnFillsUsesTheHatchLines)
{
    VX_Line line(VX_Point(0, 0), VX_Point(10, 0));
    FillData fd;
    fd.m_fillMode = 1;
    line.SetFillProperty(0, fd);
    // The hatch line is placed by hand 5 above the outline, so with a tolerance of 0.25 a hit can
    // come from only one of them. The border is calculated again after the list has been changed
    // directly.
    line.GetFillPathList(0)->push_back(VX_Polyline({{0, 5}, {10, 5}}));
    line.CalculateBorder();
    VX_Point out;
    int index = -1;
    double param = 0.0;
    EXPECT_TRUE(line.SnapFillOnEntity(VX_Point(3, 5.2), out, index, param, 0.25));
    EXPECT_EQ(out, VX_Point(3, 5));
    // Pick also accepts the fill: the point is 0.2 from the hatch line but 5.2 from the outline.
    // SnapOnEntity, below, looks at the outline alone and misses.
    EXPECT_TRUE(line.Pick(VX_Point(3, 5.2), 0.25));
    EXPECT_TRUE(line.SnapFillEndpoint(VX_Point(10, 5.1), out, index, 0.25));
    EXPECT_FALSE(line.SnapOnEntity(VX_Point(3, 5.2), out, index, param, 0.25));
    line.DeleteFill(0);
    EXPECT_FALSE(line.SnapFillOnEntity(VX_Point(3, 5.2), out, index, param, 0.25));
}

TEST(VX_Shape, RectangleEndpointsAndCornerDrag)
{
    RectangleData d;
    d.m_corners = {VX_Point{0, 10}, VX_Point{0, 0}, VX_Point{20, 10}, VX_Point{20, 0}};
    // The radii are not in the order of m_corners: the third entry rounds the corner at (20, 0),
    // which stands fourth there. The factor applies to half the shorter side, here 5.
    d.m_round = {0.0, 0.0, 0.5, 0.0};
    VX_Rectangle r(d);
    VX_Point out;
    int k = -1;
    // Bottom-right corner, radius 0.5 * 5 = 2.5: its ends are (20, 2.5) and (17.5, 0).
    ASSERT_TRUE(r.SnapEndpoint(VX_Point(20, 2.4), out, k, 0.2));
    EXPECT_EQ(k, 4);
    ASSERT_TRUE(r.SnapEndpoint(VX_Point(17.5, 0.1), out, k, 0.2));
    EXPECT_EQ(k, 5);
    // Each corner owns two endpoint indices, so 4 and 5 both halve to corner 2. The opposite
    // corner (0, 10) stays fixed while this one moves, giving a box from (0, -5) to (30, 10).
    EXPECT_TRUE(r.SetEndpointPos(k / 2, VX_Point(30, -5), 1e-8));
    VX_Rect box;
    r.GetBox(box);
    EXPECT_DOUBLE_EQ(box.xmin, 0.0);
    EXPECT_DOUBLE_EQ(box.xmax, 30.0);
    EXPECT_DOUBLE_EQ(box.ymin, -5.0);
    EXPECT_DOUBLE_EQ(box.ymax, 10.0);
    EXPECT_FALSE(r.SetEndpointPos(2, VX_Point(0, -5), 1e-8)); // would flatten the rectangle
}

TEST(VX_Shape, EllipseEndpointDragOpensAndEditsTheArc)
{
    VX_Ellipse e(EllipseData{0, 10, 5, 0, 0, {0, 0}});
    EXPECT_TRUE(e.IsFull());
    // After the quarter turn the long axis runs along y, and the local point (0, 5) lies at (-5,
    // 0).
    e.Rotate(VX_Point(0, 0), std::numbers::pi / 2, 0);
    EXPECT_TRUE(e.SetEndpointPos(1, VX_Point(-5, 0), 1e-8)); // the top of the local ellipse
    double s, t;
    e.GetSEAngle(s, t);
    // The angles are kept in the ellipse's own frame, so the drag sets the end to a quarter turn
    // whatever the rotation, and the start stays at 0.
    EXPECT_DOUBLE_EQ(s, 0.0);
    EXPECT_NEAR(t, std::numbers::pi / 2, 1e-12);
    VX_Point tail;
    e.GetEntityTail(tail);
    EXPECT_NEAR(tail.x, -5.0, 1e-12);
    EXPECT_NEAR(tail.y, 0.0, 1e-12);
    // An arc has two ends, 0 and 1, so index 2 is refused.
    EXPECT_FALSE(e.SetEndpointPos(2, VX_Point(1, 1), 1e-8));
}

TEST(VX_Shape, RegularPolygonKeepsItsShapeWhenAVertexIsDragged)
{
    // The start angle of a quarter turn puts vertex 0 at (0, 10), which the snap below finds from
    // 0.1 away.
    VX_Polygon p(PolygonData{0, 5, std::numbers::pi / 2, 10, 10, {0, 0}});
    EXPECT_EQ(p.GetEdgeNum(), 5);
    VX_Point out;
    int first = -1, second = -1;
    ASSERT_TRUE(p.SnapPolygonEndpoint(VX_Point(0, 10.1), out, first, second, 0.2));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 0);
    // Moving one vertex turns and scales the whole polygon about its centre: from (0, 10) to (20,
    // 0) is a quarter turn at twice the size, so all five vertices end at distance 20.
    ASSERT_TRUE(p.SetEndpointPos(first, second, VX_Point(20, 0), 1e-8));
    EXPECT_TRUE(p.GetVertex(0).IsSamePoint(VX_Point(20, 0), 1e-9));
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(p.GetVertex(i).GetLength(), 20.0, 1e-9);
    EXPECT_TRUE(p.SetEdgeNum(7));
    EXPECT_EQ(p.GetEdgeNum(), 7);
    // Two edges enclose nothing, and 501 is above the accepted range.
    EXPECT_FALSE(p.SetEdgeNum(2));
    EXPECT_FALSE(p.SetEdgeNum(501));
}

TEST(VX_Shape, BezierReverseKeepsTheCurveAndJoinsByDistance)
{
    std::vector<GeometrySample> samples = MakeGeometrySamples();
    for (GeometrySample& s : samples) {
        // The cast below relies on this type check.
        if (s.entity->GetType() != EntityType::Bezier)
            continue;
        auto& path = static_cast<VX_Bezier&>(*s.entity);
        VX_PolylineList before = Path(path, 1e-6);
        std::unique_ptr<VX_Entity> copy = path.Clone();
        auto& reversed = static_cast<VX_Bezier&>(*copy);
        reversed.ReverseSegments();
        EXPECT_LE(PathDistance(Path(reversed, 1e-6), before), 1e-5);
        VX_Point head, tail;
        path.GetEntityTail(tail);
        reversed.GetAt(0)->GetEntityHead(head);
        // Each segment is reversed where it stands and the order of segments is kept, so the new
        // head of segment 0 is its old last anchor.
        EXPECT_EQ(head, path.GetAt(0)->GetLast()->m_anchor);
    }

    // The two segments meet tail to tail with a gap of 0.0005, which lies between the two
    // distances tried below. Joining them means turning the second one round.
    VX_Bezier path(std::make_unique<VX_BezierSegment>(
        std::vector<VX_BezierNode>{VX_BezierNode({0, 0}), VX_BezierNode({5, 0})}));
    path.AddSegmentToBezier(std::make_unique<VX_BezierSegment>(
        std::vector<VX_BezierNode>{VX_BezierNode({9, 4}), VX_BezierNode({5.0005, 0})}));
    EXPECT_FALSE(path.ConnectSegmentsByDist(1e-4));
    EXPECT_TRUE(path.ConnectSegmentsByDist(1e-3));
    ASSERT_EQ(path.GetSize(), 1);
    // Four nodes become three because the two at the joint merge, and the turned segment now ends
    // at (9, 4).
    EXPECT_EQ(path.GetAt(0)->GetSize(), 3);
    EXPECT_EQ(path.GetAt(0)->GetLast()->m_anchor, VX_Point(9, 4));
    EXPECT_TRUE(path.CanClose());
    path.CloseSegments();
    EXPECT_TRUE(path.IsClosedPath());
    EXPECT_FALSE(path.CanClose());
}

TEST(VX_Shape, ArrayBoxCoversEveryCopy)
{
    VX_Line line(VX_Point(0, 0), VX_Point(1, 1));
    // Three columns at -5 reach x = -10 while the first copy still ends at x = 1; two rows at 4
    // lift the top from 1 to 5. The negative step extends the box to the left.
    line.SetArrayInfo(3, 2, -5.0, 4.0);
    VX_Rect box;
    line.GetArrayBox(box);
    EXPECT_DOUBLE_EQ(box.xmin, -10.0);
    EXPECT_DOUBLE_EQ(box.xmax, 1.0);
    EXPECT_DOUBLE_EQ(box.ymax, 5.0);
    VX_PolylineList all;
    line.GetEntityPathLine(all);
    EXPECT_EQ(all.size(), 6u);
    int c, r;
    double dx, dy;
    // Counts below one are raised to one, since the entity itself is the first copy.
    line.SetArrayInfo(0, -4, 1.0, 2.0);
    line.GetArrayInfo(c, r, dx, dy);
    EXPECT_EQ(c, 1);
    EXPECT_EQ(r, 1);
}
