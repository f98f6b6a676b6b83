// Containers: member handling, the pool rule (deleting a container leaves its members), deep
// clones, nested file blocks, and operations passed to the members.

#include "ObjectTestSupport.h"
#include "VX_Combine.h"
#include "VX_Delay.h"
#include "VX_DxfFile.h"
#include "VX_Group.h"
#include "VX_PltFile.h"
#include "VX_SplitShape.h"

#include <gtest/gtest.h>

using namespace ObjectTest;

namespace {

/// A member with a known outline: a square of side 1 at (x, y).
VX_SplitShape* Square(double x, double y)
{
    // The caller owns the square. The outline repeats its first point to close, and since it is
    // filled directly, the border is calculated afterwards.
    auto* s = new VX_SplitShape;
    s->GetOutline().push_back(VX_Polyline({{x, y}, {x + 1, y}, {x + 1, y + 1}, {x, y + 1}, {x, y}}));
    s->CalculateBorder();
    return s;
}

VX_Rect BoxOf(const VX_Entity& e)
{
    VX_Rect b;
    e.GetBox(b);
    return b;
}

/// A group {square(0,0), group {square(10,0), delay}} that owns its members through FreeItems.
struct Nested
{
    VX_Group outer;
    VX_Group* inner = new VX_Group;
    VX_SplitShape* a = Square(0, 0);
    VX_SplitShape* b = Square(10, 0);
    VX_Delay* delay = new VX_Delay(DelayData{5});

    Nested()
    {
        inner->AddEntity(b);
        inner->AddEntity(delay);
        // The inner border comes first, because the outer one is built from its members' boxes.
        inner->CalculateBorder();
        outer.AddEntity(a);
        outer.AddEntity(inner);
        outer.CalculateBorder();
    }
    // Destroying a container leaves its members alive, so without this call the inner group, both
    // squares and the delay would leak.
    ~Nested() { outer.FreeItems(); }
};

TEST(ContainerEntity, MemberListOperations)
{
    VX_Group g;
    // Declared after the group, so they are destroyed before it; by then Clear has emptied the
    // group and it holds no dangling pointers.
    std::unique_ptr<VX_SplitShape> a(Square(0, 0)), b(Square(1, 0)), c(Square(2, 0)), d(Square(3, 0));
    g.AddEntity(a.get());
    g.AddEntity(c.get());
    // The new member goes in front of the one given second, which yields a, b, c.
    g.InsertEntity(b.get(), c.get());
    g.AddEntity(nullptr);
    // Adding null is ignored and isn't counted.
    EXPECT_EQ(g.Count(), 3);
    EXPECT_EQ(g.GetEntityList(), (VX_EntityList{a.get(), b.get(), c.get()}));
    EXPECT_EQ(b->GetParent(), &g);

    EXPECT_TRUE(g.ReplaceEntity(b.get(), d.get()));
    EXPECT_EQ(b->GetParent(), nullptr);
    // The first call took b out of the list, so there is nothing left to replace.
    EXPECT_FALSE(g.ReplaceEntity(b.get(), d.get()));
    EXPECT_TRUE(g.RemoveEntity(a.get()));
    EXPECT_FALSE(g.RemoveEntity(a.get()));

    std::vector<VX_Entity*> walked;
    // GetNext returns the current member and advances the position, which tests false past the
    // last one.
    for (auto pos = g.GetHeadPosition(); pos;)
        walked.push_back(g.GetNext(pos));
    EXPECT_EQ(walked, (std::vector<VX_Entity*>{d.get(), c.get()}));

    g.Clear();
    EXPECT_TRUE(g.IsEmpty());
    EXPECT_FALSE(g.GetHeadPosition());
    EXPECT_EQ(c->GetParent(), nullptr);
}

TEST(ContainerEntity, DeletingAContainerLeavesItsMembers)
{
    std::unique_ptr<VX_SplitShape> member(Square(0, 0));
    auto group = std::make_unique<VX_Group>();
    group->AddEntity(member.get());
    group.reset();
    // The member is alive (ASan would report a use after free) and no longer points at the group.
    EXPECT_EQ(member->GetParent(), nullptr);
    EXPECT_EQ(BoxOf(*member).xmax, 1.0);
}

TEST(ContainerEntity, CountsAndBoxesAtEveryDepth)
{
    Nested n;
    EXPECT_EQ(n.outer.Count(), 2);
    // Counts the two squares and the delay but not the inner group itself.
    EXPECT_EQ(n.outer.CountDeep(), 3);
    const VX_Rect box = BoxOf(n.outer);
    EXPECT_EQ(box.xmin, 0.0);
    EXPECT_EQ(box.xmax, 11.0); // the delay has no box and adds nothing
    EXPECT_TRUE(n.outer.IsContainer());
    EXPECT_FALSE(n.outer.IsAtom());

    // Moves the outline behind the entity's back, so the stored boxes are stale until the outer
    // group measures them again at every depth: 11 + 5 = 16.
    n.b->GetOutline()[0].Move(VX_Point(5, 0));
    n.outer.RegetBoxBorder();
    EXPECT_EQ(BoxOf(n.outer).xmax, 16.0);
}

TEST(ContainerEntity, TransformsReachEveryMember)
{
    Nested n;
    n.outer.Move(1, 2, 3);
    EXPECT_EQ(BoxOf(*n.a).xmin, 1.0);
    EXPECT_EQ(BoxOf(*n.b).ymin, 2.0);
    EXPECT_EQ(BoxOf(n.outer).xmax, 12.0);
    // Mirrors in the y axis: after the move b spans x from 11 to 12, so it ends up from -12 to
    // -11.
    n.outer.Mirror(VX_Point(0, 0), VX_Point(0, 1));
    EXPECT_EQ(BoxOf(*n.b).xmin, -12.0);
    EXPECT_EQ(BoxOf(n.outer).xmin, -12.0);

    VX_PolylineList path;
    n.outer.GetEntityPath(path);
    EXPECT_EQ(path.size(), 2u);
    EXPECT_TRUE(n.outer.Pick(VX_Point(-12, 2.5), 0.01));
    // This point is within the group's box but in the gap between the squares, so picking must
    // test the members and not the box.
    EXPECT_FALSE(n.outer.Pick(VX_Point(-6, 2.5), 0.01));
    VX_Point snapped;
    int index = -1;
    // The nearer of the two members' end points: b starts at its (mirrored) first corner.
    ASSERT_TRUE(n.outer.SnapEndpoint(VX_Point(-10.9, 2.1), snapped, index, 2.0));
    EXPECT_EQ(snapped.x, -11.0);
    EXPECT_EQ(snapped.y, 2.0);
}

TEST(ContainerEntity, CloneIsDeepAndIndependent)
{
    Nested n;
    std::unique_ptr<VX_Entity> copy = n.outer.Clone();
    auto& group = dynamic_cast<VX_Group&>(*copy);
    ASSERT_EQ(group.CountDeep(), 3);
    EXPECT_NE(group.GetEntityList().front(), n.a);
    EXPECT_EQ(group.GetEntityList().front()->GetParent(), &group);
    // Moves only the copy; the original staying at 0 shows that no member is shared.
    group.Move(100, 0, 0);
    EXPECT_EQ(BoxOf(*n.a).xmin, 0.0);
    EXPECT_EQ(BoxOf(*group.GetEntityList().front()).xmin, 100.0);
    // The copy's members are separate objects that nobody else frees.
    group.FreeItems();
}

TEST(ContainerEntity, CopyFromRestoresMembersInPlaceKeepingTheirPointers)
{
    Nested n;
    // The stored text serves as a snapshot of the whole tree, so one comparison covers both groups
    // and every member.
    const std::string before = Store({&n.outer});
    std::unique_ptr<VX_Entity> saved = n.outer.Clone();
    n.outer.Move(100, 0, 0);
    // Writes the saved state into the existing members, so pointers held elsewhere, such as n.a,
    // stay usable after a restore.
    n.outer.CopyFrom(*saved);
    EXPECT_EQ(Store({&n.outer}), before);
    // The members are still the pool's objects, not the saved copy's.
    EXPECT_EQ(n.outer.GetEntityList().front(), n.a);
    EXPECT_EQ(n.a->GetParent(), &n.outer);
    EXPECT_EQ(BoxOf(*n.b).xmin, 10.0);
    // The saved copy still has its own members, which must be freed separately.
    static_cast<VX_Group&>(*saved).FreeItems();
}

TEST(ContainerEntity, NestedBlocksReadBackInStructure)
{
    Nested n;
    VX_DxfFile dxf;
    dxf.AddEntity(Square(-5, -5));
    // Left without members, so an empty container is stored and read back too.
    VX_PltFile plt;
    VX_Combine combine;
    combine.AddEntity(Square(7, 7));
    const std::string text = Store({&n.outer, &dxf, &plt, &combine});

    OwnedList loaded;
    Load(text, loaded);
    ASSERT_EQ(loaded.list.size(), 4u);
    auto* outer = dynamic_cast<VX_Group*>(loaded.list.front());
    ASSERT_NE(outer, nullptr);
    ASSERT_EQ(outer->Count(), 2);
    auto* inner = dynamic_cast<VX_Group*>(outer->GetEntityList().back());
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->GetParent(), outer);
    EXPECT_EQ(inner->GetEntityList().back()->GetType(), EntityType::Delay);
    EXPECT_EQ(BoxOf(*outer).xmax, 11.0);
    EXPECT_EQ(loaded.list.back()->GetType(), EntityType::Combine);
    // Storing the loaded list again must give the same text, which also covers what the checks
    // above don't look at.
    EXPECT_EQ(Store(loaded.list), text);
    // Frees the squares made in this test; the nested group and the loaded list free their own
    // members.
    dxf.FreeItems();
    combine.FreeItems();
}

} // namespace
