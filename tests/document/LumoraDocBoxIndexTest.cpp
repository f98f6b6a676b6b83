// An edit updates the box index for the objects it changes, removes or adds, so that it finds what
// a walk of the order finds; a change of many objects builds it anew. Picking among selected
// objects goes through it.
#include "DocumentFixture.h"

#include <VX_ContainerEntity.h>

#include <functional>

namespace {

class BoxIndex : public DocumentFixture
{
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        doc->PushAction(new VX_Action(doc, nullptr, 1)); // the stack owns it
        for (int i = 0; i < 40; ++i)
            rects.push_back(AddRect(20.0 * (i % 8), 10.0 * (i / 8)));
        // The last two become a group at the end of the order.
        Select({rects[38], rects[39]});
        doc->GroupSelection();
        group = Order().back();
        ClearSel();
    }
    std::vector<VX_Rectangle*> rects;
    VX_Entity* group = nullptr;
};

TEST_F(BoxIndex, EditsUpdateTheIndexAndManyAtOnceBuildItAnew)
{
    const struct
    {
        const char* what;
        std::function<void()> edit;
        bool updated; ///< followed by updates, not built anew
    } cases[] = {
        {"move one",
         [this] {
             Select({rects[5]});
             doc->MoveSelection(300, 7, 0, false);
         },
         true},
        {"move a group",
         [this] {
             Select({group});
             doc->MoveSelection(-50, -50, 0, false);
         },
         true},
        {"move a member on its own",
         [this] {
             Select({rects[38]});
             doc->MoveSelection(0, 80, 0, false);
         },
         true},
        {"recorded, then changed by a tool",
         [this] {
             doc->RecordModifyUndo(VX_EntityList{rects[9]});
             rects[9]->Move(0, -90, 0);
         },
         true},
        {"delete one",
         [this] {
             Select({rects[12]});
             doc->DeleteSelection();
         },
         true},
        {"a new object that goes on growing",
         [this] {
             VX_Rectangle* r = AddRect(500, 500);
             doc->GetBoxIndex();
             r->Move(-900, 0, 0);
         },
         true},
        {"move every object",
         [this] {
             doc->SelectAll();
             doc->MoveSelection(1, 1, 0, false);
         },
         false},
        {"undo a move",
         [this] {
             Select({rects[3]});
             doc->RecordModifyUndo();
             doc->MoveSelection(40, 0, 0, false);
             doc->GetBoxIndex();
             doc->Undo();
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        doc->InvalidateBoxIndex();
        ASSERT_EQ(doc->GetBoxIndex().Updates(), 0u);
        c.edit();
        EXPECT_EQ(doc->GetBoxIndex().Updates() > 0, c.updated);
        EXPECT_TRUE(doc->BoxIndexMatchesWalk());
        // The view of the edit's area draws from the index: nothing but what is there.
        std::vector<VX_Entity*> found;
        for (VX_Entity* e : doc->GetEntityList()) {
            if (e->IsContainer())
                continue;
            VX_Rect b;
            e->GetArrayBox(b);
            doc->ObjectsNear(0, b, found);
            EXPECT_NE(std::find(found.begin(), found.end(), e), found.end());
        }
    }
}

TEST_F(BoxIndex, PickAmongSelectedFindsTheSelectedObjectAtThePoint)
{
    VX_Entity* member = rects[38];
    const struct
    {
        const char* what;
        std::vector<VX_Entity*> selected;
        VX_Point at;
        VX_Entity* picked;
    } cases[] = {
        {"everything, an edge of the sixth", {}, {100 + 5, 0, 0}, rects[5]},
        {"everything, between objects", {}, {10 + 5, 7.5, 0}, nullptr},
        {"another one selected", {rects[0]}, {100 + 5, 0, 0}, nullptr},
        {"everything, a corner", {}, {20 + 10, 5, 0}, rects[1]},
        {"a member on its own", {member}, {120 + 10, 40, 0}, member},
        {"the group", {group}, {140, 42, 0}, group},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.selected.empty()) {
            doc->SelectAll();
        } else {
            ClearSel();
            for (VX_Entity* e : c.selected)
                doc->SelectEntity(e, true);
        }
        VX_Point picked;
        EXPECT_EQ(doc->PickSelected(c.at, 0.5, 0.5, picked), c.picked);
        if (c.picked) {
            EXPECT_LT(picked.DistanceTo(c.at), 0.51);
        }
    }
}

} // namespace
