// The 3-D preview list and attach: what the selection becomes over the work piece, and that
// attach is one undo step that keeps pens and leaves unwrappable objects where they were.
#include "DocumentFixture.h"

#include <document/LumoraDoc.h>

#include <Cylinder.h>
#include <LadderPlane.h>
#include <Part.h>
#include <Sphere.h>
#include <VX_Delay.h>
#include <VX_Group.h>
#include <VX_MPLine.h>

#include <cmath>

namespace {

// The part decides how the selection is previewed: it stays empty, or a test puts a cylinder or
// ladder plane into it before calling Rebuild3DPreview or Attach3DObjects. The surface must
// therefore be added before the rebuild whose result is checked.
class Doc3DTest : public DocumentFixture
{
protected:
    // Copies the pointers at the time of the call, so a vector taken earlier does not follow a
    // later rebuild; call it again after one.
    std::vector<VX_Entity*> Preview() const
    {
        return {doc->Get3DPreviewList().begin(), doc->Get3DPreviewList().end()};
    }
    // The checks expect the axis along y through x = 0, z = 0, so at the default radius the
    // surface height is sqrt(400 - x * x).
    void AddCylinder(double radius = 20.0)
    {
        doc->GetPart().AddEntity(std::make_unique<CCylinder>(VX_Point(0, -50), radius, 100.0, 0.0, 360.0));
    }
    // The selection is cleared afterwards so that the test's own Select alone decides what is
    // previewed.
    VX_Delay* AddDelay()
    {
        auto* d = new VX_Delay(DelayData{5});
        doc->RegisterNewEntity(d, 45);
        ClearSel();
        return d;
    }
    // Joins the points of all polylines in order; where one polyline ends and the next begins is
    // lost.
    static std::vector<VX_Point> PathOf(const VX_Entity* e)
    {
        VX_PolylineList list;
        e->GetEntityPath(list);
        std::vector<VX_Point> out;
        for (const VX_Polyline& l : list)
            out.insert(out.end(), l.Points().begin(), l.Points().end());
        return out;
    }
};

TEST_F(Doc3DTest, AnEmptyPartClonesTheSelectionInOrderGroupsStayGroups)
{
    VX_Rectangle* a = AddRect(0, 0);
    VX_Rectangle* b = AddRect(20, 0);
    VX_Delay* d = AddDelay();
    Select({b, a});
    doc->GroupSelection();
    VX_Entity* group = doc->GetSelectionList().front();
    Select({d, group});
    doc->Rebuild3DPreview();
    const std::vector<VX_Entity*> preview = Preview();
    ASSERT_EQ(preview.size(), 2u);
    EXPECT_EQ(preview[0]->GetType(), EntityType::Delay);
    EXPECT_EQ(preview[1]->GetType(), EntityType::Group);
    // The preview must hold a clone, never the document's own group.
    EXPECT_NE(preview[1], group);
}

TEST_F(Doc3DTest, OneSurfaceWrapsEachAtomAndLeavesAutomationOut)
{
    AddCylinder();
    VX_Rectangle* r = AddRect(-15, -10, 30, 20);
    r->SetLayer(7, 0x123456);
    VX_Delay* d = AddDelay();
    Select({r, d});
    doc->Rebuild3DPreview();
    const std::vector<VX_Entity*> preview = Preview();
    ASSERT_EQ(preview.size(), 1u);
    ASSERT_EQ(preview[0]->GetType(), EntityType::MultiLine);
    EXPECT_EQ(preview[0]->GetLayerID(), 7);
    // Width is kept along the arc: the edge at x = 15 lies 15 / 20 = 0.75 rad from the top, so it
    // lands at x = 20 * sin(0.75), about 13.63, and z about 14.63.
    for (const VX_Point& p : PathOf(preview[0])) {
        EXPECT_LE(std::abs(p.x), 20.0 * std::sin(0.75) + 1e-9);
        EXPECT_NEAR(p.z, std::sqrt(400.0 - p.x * p.x), 1e-9);
    }
}

TEST_F(Doc3DTest, ALadderInAGroupGoesTheMultiSurfaceWayFlatAtSixDecimals)
{
    auto ladder = std::make_unique<CLadderPlane>();
    // The plane lies near (500, 500), far from the rectangle, so no point is lifted and z stays 0.
    ladder->AddPlane(std::make_unique<COnePlane>(VX_Point(500, 500, 5), 10.0, 10.0));
    doc->GetPart().AddEntity(std::move(ladder));
    VX_Rectangle* r = AddRect(0.1234567, 0, 10, 5);
    Select({r});
    doc->GroupSelection();
    doc->Rebuild3DPreview();
    const std::vector<VX_Entity*> preview = Preview();
    ASSERT_EQ(preview.size(), 1u);
    EXPECT_EQ(preview[0]->GetType(), EntityType::MultiLine);
    const std::vector<VX_Point> path = PathOf(preview[0]);
    ASSERT_FALSE(path.empty());
    // 0.1234567 is rounded to six decimals, hence the exact comparison.
    EXPECT_EQ(path.front().x, 0.123457);
    EXPECT_EQ(path.front().z, 0.0);
}

TEST_F(Doc3DTest, AnEnabledFillIsWrappedADisabledOneOnlyCopied)
{
    AddCylinder();
    VX_Rectangle* r = AddRect(-5, -5, 10, 10);
    FillData on;
    on.m_fillMode = 1;
    on.m_lineSpacing = 1.0;
    r->SetFill(0, on);
    Select({r});
    doc->Rebuild3DPreview();
    ASSERT_EQ(Preview().size(), 1u);
    auto* line = static_cast<VX_MPLine*>(Preview()[0]);
    FillData copied;
    ASSERT_TRUE(line->GetFillProperty(0, copied));
    EXPECT_EQ(copied.m_fillMode, 1);
    VX_PolylineList fill;
    line->GetFillPath(0, fill);
    ASSERT_FALSE(fill.empty());
    // The fill reaches x = 5 at most, an angle of 0.25 rad, where the height is 20 * cos(0.25),
    // about 19.38; unwrapped lines would lie at 0.
    for (const VX_Polyline& l : fill)
        for (const VX_Point& p : l.Points())
            EXPECT_GT(p.z, 19.0); // on the cylinder's top, not flat
    // Only fill 0 was set on the rectangle, so the copy must not report a fill 1.
    EXPECT_FALSE(line->GetFillProperty(1, copied));
}

TEST_F(Doc3DTest, ASurfaceThatCannotBeWrappedOntoLeavesTheObjectsFlat)
{
    // Radius 0 leaves no surface to wrap onto; the object must still appear, with exactly its own
    // points.
    AddCylinder(0.0);
    VX_Rectangle* r = AddRect(0, 0, 10, 5);
    Select({r});
    doc->Rebuild3DPreview();
    ASSERT_EQ(Preview().size(), 1u);
    EXPECT_EQ(PathOf(Preview()[0]), PathOf(r));
}

TEST_F(Doc3DTest, ASelectionChangeRebuildsOnlyIn3DMode)
{
    AddCylinder();
    VX_Rectangle* r = AddRect(0, 0);
    Select({r});
    // No test code calls Rebuild3DPreview here, so the list can fill only through the selection
    // change itself.
    EXPECT_TRUE(Preview().empty());
    rows.view3D = true;
    Select({r});
    EXPECT_EQ(Preview().size(), 1u);
}

TEST_F(Doc3DTest, AttachReplacesTheWrappedObjectsAsOneUndoStep)
{
    AddCylinder();
    VX_Rectangle* a = AddRect(-15, -10, 30, 20);
    a->SetLayer(3, 0x00FF00);
    VX_Delay* d = AddDelay();
    VX_Rectangle* b = AddRect(40, 0);
    const std::vector<VX_Entity*> before = Order();
    Select({a, d});
    doc->Attach3DObjects();

    const std::vector<VX_Entity*> after = Order();
    ASSERT_EQ(after.size(), 3u);
    // The order goes from a, d, b to d, b, copy: the wrapped rectangle leaves its place and its
    // replacement is appended, while the delay, which has no outline to wrap, stays the same
    // object.
    EXPECT_EQ(after[0], d);
    EXPECT_EQ(after[1], b);
    VX_Entity* copy = after[2];
    EXPECT_EQ(copy->GetType(), EntityType::MultiLine);
    EXPECT_EQ(copy->GetLayerID(), 3);
    EXPECT_TRUE(d->IsSelected());
    EXPECT_TRUE(copy->IsSelected());
    EXPECT_EQ(doc->GetSelectionList().size(), 2u);
    EXPECT_TRUE(doc->IsModified());

    doc->Undo();
    // One Undo must bring back the very same objects, as pointers are compared; Redo likewise
    // returns the same copy.
    EXPECT_EQ(Order(), before);
    doc->Redo();
    EXPECT_EQ(Order(), after);
}

TEST_F(Doc3DTest, AttachWithAnEmptyPartChangesNothing)
{
    VX_Rectangle* a = AddRect(0, 0);
    Select({a});
    const std::vector<VX_Entity*> before = Order();
    // Compared with its earlier value rather than with false, because adding the rectangle may
    // already have left an undo step.
    const bool couldUndo = doc->CanUndo();
    doc->Attach3DObjects();
    EXPECT_EQ(Order(), before);
    EXPECT_EQ(doc->CanUndo(), couldUndo);
}

} // namespace
