// An edit updates the box index for the objects it changes, removes or adds, so that it finds what
// a walk of the order finds; a change of many objects builds it anew. Picking among selected
// objects goes through it.
#include "DocumentFixture.h"

#include <VX_ContainerEntity.h>
#include <VX_Delay.h>
#include <VX_Group.h>
#include <VX_Rectangle.h>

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

TEST_F(BoxIndex, ALargeOrderWithAGroupInItIsIndexedInOrder)
{
    // Enough objects for the boxes to be read on several threads; an object without a place and
    // groups among them.
    std::vector<VX_Entity*> plain;
    const auto rect = [](double x, double y, double w) {
        auto* r = new VX_Rectangle(
            RectangleData{{VX_Point{x, y + w}, VX_Point{x, y}, VX_Point{x + w, y + w}, VX_Point{x + w, y}}});
        r->CalculateBorder();
        return r;
    };
    // Before the fixture's objects, whose group would send the whole list the one-thread way.
    const auto fixtureFirst = doc->GetEntityList().begin();
    const auto add = [&](VX_Entity* e) {
        doc->AddToPool(e); // owned by the pool
        doc->GetEntityList().insert(fixtureFirst, e);
    };
    VX_Group* big = nullptr;
    for (int i = 0; i < 150000; ++i) {
        if (i == 100000) {
            big = new VX_Group();
            for (double x : {3000.0, 3010.0}) {
                VX_Rectangle* member = rect(x, -100, 4);
                doc->AddToPool(member);
                big->AddEntity(member);
            }
            big->CalculateBorder();
            add(big);
        }
        if (i == 50000)
            add(new VX_Delay()); // no place
        if (i == 120000)
            add(new VX_Group()); // no member: no box
        const double x = (i % 400) * 5.0, y = 200 + (i / 400) * 5.0;
        VX_Rectangle* r = rect(x, y, 2);
        add(r);
        plain.push_back(r);
    }
    doc->InvalidateBoxIndex();
    EXPECT_EQ(doc->GetBoxIndex().Size(), 40 + plain.size() + 2); // the fixture's, these and two members
    std::vector<VX_Entity*> found;
    for (std::size_t i = 0; i < plain.size(); i += 997) {
        VX_Rect b;
        plain[i]->GetArrayBox(b);
        doc->ObjectsNear(0, b, found);
        EXPECT_EQ(found, std::vector<VX_Entity*>{plain[i]});
    }
    doc->ObjectsNear(0, VX_Rect(2990, 3020, -110, -90), found);
    EXPECT_EQ(found, std::vector<VX_Entity*>{big});
    // A row of neighbours comes back in job order.
    doc->ObjectsNear(0, VX_Rect(-1, 12, 199, 203), found);
    EXPECT_EQ(found, (std::vector<VX_Entity*>{plain[0], plain[1], plain[2]}));
}

TEST_F(BoxIndex, ALargeOrderWalkedFromBothEndsKeepsItsOrder)
{
    // Two threads walk a large order from its ends to the middle while others read the boxes:
    // the ranks still follow the order (objects on a diagonal, apart on every plane), with nothing odd in it
    // (the fixture's group taken out) or an object without a place at the middle or in the last stretch.
    for (const std::size_t odd : {std::size_t{0}, std::size_t{70001}, std::size_t{139998}}) {
        VX_EntityList& order = doc->GetEntityList();
        if (odd == 0)
            order.pop_back(); // the group, put back below
        const auto fixtureFirst = order.begin();
        std::vector<VX_Entity*> plain;
        for (std::size_t i = 0; i < 140000; ++i) {
            if (odd != 0 && i == odd) {
                auto* delay = new VX_Delay(); // no place
                doc->AddToPool(delay);
                order.insert(fixtureFirst, delay);
            }
            const double x = static_cast<double>(i);
            auto* r = new VX_Rectangle(RectangleData{
                {VX_Point{x, x + 0.5}, VX_Point{x, x}, VX_Point{x + 0.5, x + 0.5}, VX_Point{x + 0.5, x}}});
            r->CalculateBorder();
            doc->AddToPool(r); // owned by the pool
            order.insert(fixtureFirst, r);
            plain.push_back(r);
        }
        doc->InvalidateBoxIndex();
        EXPECT_EQ(doc->GetBoxIndex().Size(), plain.size() + (odd == 0 ? 38 : 40)) << odd;
        const std::vector<const VX_Entity*>& indexed = doc->GetIndexedEntities();
        ASSERT_GE(indexed.size(), plain.size());
        EXPECT_TRUE(std::equal(plain.begin(), plain.end(), indexed.begin())) << odd;
        std::vector<VX_Entity*> found;
        doc->ObjectsNear(0, VX_Rect(69990.2, 70010.2, 69990.2, 70010.2), found);
        EXPECT_EQ(found, std::vector<VX_Entity*>(plain.begin() + 69990, plain.begin() + 70011)) << odd;
        // The next round's objects replace these in the order (the pool keeps them).
        order.erase(order.begin(), fixtureFirst);
        if (odd == 0)
            order.push_back(group);
    }
}
