// Entity clipboard: copying keeps independent copies and every paste gives a fresh set.
#include "VX_CCPManager.h"
#include "EntityText.h"
#include "VX_Bezier.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(CCPManagerTest, PasteGivesFreshIndependentCopiesInOrder)
{
    VX_Bezier a(std::make_unique<VX_BezierSegment>(
        std::vector<VX_BezierNode>{VX_BezierNode({0, 0}), VX_BezierNode({1, 1})}));
    VX_Bezier b(std::make_unique<VX_BezierSegment>(
        std::vector<VX_BezierNode>{VX_BezierNode({5, 0}), VX_BezierNode({6, 2})}));
    a.SetEntityName("a");
    b.SetEntityName("b");
    VX_CCPManager clip;
    EXPECT_TRUE(clip.IsEmpty());
    // The null entry is skipped without a gap, so two copies are held.
    clip.CopyEntityList({&a, nullptr, &b});
    EXPECT_EQ(clip.GetCount(), 2);
    const std::string aText = EntityText(a);
    a.Move(100, 0, 0); // the clipboard keeps the state at copy time

    // The leading null stands for earlier content of the caller's list, which must survive the
    // paste.
    VX_EntityList first{nullptr};
    clip.GetCloneEntityList(first);
    VX_EntityList second;
    clip.GetCloneEntityList(second);
    ASSERT_EQ(first.size(), 3u); // appended after what was there
    ASSERT_EQ(second.size(), 2u);
    first.pop_front();
    // The paste matches the text taken before the move, so the clipboard does not share state with
    // the original.
    EXPECT_EQ(EntityText(*first.front()), aText);
    EXPECT_EQ(first.back()->GetEntityName(), "b");
    EXPECT_NE(first.front(), second.front());
    // Pasted entities belong to the caller, who has to delete them.
    for (VX_Entity* e : first)
        delete e;
    for (VX_Entity* e : second)
        delete e;
}

TEST(CCPManagerTest, CopyReplacesAndEmptyCopyEmpties)
{
    VX_Bezier a;
    VX_CCPManager clip;
    clip.CopyEntityList({&a});
    // A count of 2 shows both rules: the earlier copy is gone, and an entity listed twice is
    // copied twice.
    clip.CopyEntityList({&a, &a});
    EXPECT_EQ(clip.GetCount(), 2);
    clip.CopyEntityList({});
    EXPECT_TRUE(clip.IsEmpty());
    VX_EntityList out;
    clip.GetCloneEntityList(out);
    EXPECT_TRUE(out.empty());
}

} // namespace
