// A seeded random run of edits with undo and redo at random points: undoing everything gives the start again,
// redoing everything the end, and the box index follows every step.
#include "DocumentFixture.h"

#include <VX_CCPManager.h>

#include <random>

namespace {

/// Gives the document the entity clipboard the application would.
class ClipboardListener : public CDocumentListener
{
public:
    VX_CCPManager* EntityClipboard() const override { return &clipboard; }
    mutable VX_CCPManager clipboard;
};

class Model : public DocumentFixture
{
protected:
    ClipboardListener clip;
    std::mt19937 rng{20261218};

    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

    void SelectSome()
    {
        ClearSel();
        const auto order = Order();
        if (order.empty())
            return;
        const int n = 1 + Pick(std::min<int>(3, static_cast<int>(order.size())));
        for (int i = 0; i < n; ++i)
            doc->SelectEntity(order[static_cast<std::size_t>(Pick(static_cast<int>(order.size())))], true);
        doc->OnSelectionChanged();
    }

    void Reorder()
    {
        // As the reordering operations do: the former order as an undo record, then the change.
        VX_EntityList former = doc->GetEntityList();
        if (former.size() < 2)
            return;
        doc->GetUndoManager().RecordUndoOperate(OpType::Order, &former, nullptr, 1);
        auto& order = doc->GetEntityList();
        order.splice(order.begin(), order, std::prev(order.end()));
        doc->SetModifiedFlag();
    }

    void RandomChange()
    {
        switch (Pick(11)) {
        case 0:
            AddRect(Pick(100), Pick(100), 1 + Pick(20), 1 + Pick(20));
            break;
        case 1:
            SelectSome();
            doc->DeleteSelection();
            break;
        case 2:
            SelectSome();
            if (doc->RecordModifyUndo())
                doc->MoveSelection(Pick(9) - 4, Pick(9) - 4, 0, Pick(2) == 1);
            break;
        case 3:
            SelectSome();
            if (doc->GetSelectedCount()) {
                doc->GetUndoManager().RecordUndoOperate(OpType::Renamed, &doc->GetSelectionList(), nullptr,
                                                        1);
                doc->GetSelectionList().front()->SetEntityName(QString("n%1").arg(Pick(1000)));
            }
            break;
        case 4:
            Reorder();
            break;
        case 5:
            SelectSome();
            if (Pick(2))
                doc->SetSelectionLayer(Pick(256));
            else
                doc->SetRectRoundness(0.1 * Pick(10), 0, 0.1 * Pick(10), 0);
            break;
        case 6:
            SelectSome();
            doc->GroupSelection();
            break;
        case 7:
            SelectSome();
            doc->UngroupSelection();
            break;
        case 8:
            SelectSome();
            if (doc->CanMultiConvert())
                doc->CombineSelection();
            break;
        case 9:
            SelectSome();
            doc->CopySelection();
            doc->PasteEntities();
            break;
        case 10: {
            const int count = static_cast<int>(doc->GetEntityList().size());
            if (count >= 3)
                doc->MoveEntitiesInOrder(Pick(count - 1) - 1,
                                         {Pick(count - 1) < count / 2 ? 0 : 1, count - 1});
            break;
        }
        }
    }
};

TEST_F(Model, UndoEverythingGivesTheStartAndRedoEverythingTheEnd)
{
    doc->AddListener(&clip);
    doc->PushAction(new CountingTool(doc, 1));
    for (int i = 0; i < 4; ++i)
        AddRect(30.0 * i, 0);
    // The start: the job with its first objects, nothing to undo.
    doc->GetUndoManager().Clear();
    const std::string start = JobText();
    for (int step = 0; step < 300; ++step) {
        doc->GetBoxIndex(); // fresh before the step: a step that does not mark it stale shows
        const int roll = Pick(10);
        if (roll == 0 && doc->CanUndo())
            doc->Undo();
        else if (roll == 1 && doc->CanRedo())
            doc->Redo();
        else
            RandomChange();
        ASSERT_TRUE(doc->BoxIndexMatchesWalk()) << "step " << step;
    }
    // Whatever was undone last stays undone: the end is the state after the last step.
    const std::string end = JobText();
    int undone = 0;
    while (doc->CanUndo()) {
        doc->Undo();
        ASSERT_LT(++undone, 10000);
    }
    EXPECT_EQ(JobText(), start);
    while (doc->CanRedo())
        doc->Redo();
    EXPECT_EQ(JobText(), end);
    doc->RemoveListener(&clip);
}

} // namespace
