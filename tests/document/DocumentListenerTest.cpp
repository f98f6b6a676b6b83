// What the object list and the property panel hear from the document: rows, selected rows and the selection's
// properties follow adding, selecting, deleting and undoing; a removed or missing listener hears nothing.
#include "DocumentFixture.h"

namespace {

using Listener = DocumentFixture;

TEST_F(Listener, HearsAddSelectionDeleteAndUndo)
{
    doc->PushAction(new CountingTool(doc, 1));
    VX_Rectangle* r = AddRect(0, 0);
    VX_Rectangle* s = AddRect(20, 0);
    EXPECT_EQ(rows.rows, (std::vector<VX_Entity*>{r, s}));

    const int restarts = rows.jobChanges;
    Select({s});
    EXPECT_EQ(rows.selected, std::vector<int>{1});
    ASSERT_FALSE(rows.properties.empty());
    EXPECT_TRUE(rows.properties.back().any);
    EXPECT_EQ(rows.properties.back().type, s->GetType());
    EXPECT_EQ(rows.properties.back().pen, s->GetLayerID());
    EXPECT_FALSE(rows.properties.back().readOnly);
    EXPECT_GT(rows.jobChanges, restarts);

    rows.hints.clear();
    doc->DeleteSelection();
    EXPECT_EQ(rows.rows, std::vector<VX_Entity*>{r});
    EXPECT_TRUE(rows.selected.empty());
    EXPECT_FALSE(rows.properties.back().any);
    EXPECT_EQ(rows.properties.back().pen, -1);
    EXPECT_EQ(rows.hints, std::vector<long>{45});

    doc->Undo();
    EXPECT_EQ(rows.rows, (std::vector<VX_Entity*>{r, s}));
    EXPECT_EQ(rows.selected, std::vector<int>{1});
    EXPECT_TRUE(rows.properties.back().any);
}

TEST_F(Listener, UserLevelZeroMakesThePanelReadOnly)
{
    VX_Rectangle* r = AddRect(0, 0);
    rows.userLevel = 0;
    Select({r});
    ASSERT_FALSE(rows.properties.empty());
    EXPECT_TRUE(rows.properties.back().readOnly);
}

TEST_F(Listener, RemovedListenerHearsNothingAndTheDocumentWorksWithoutOne)
{
    doc->PushAction(new CountingTool(doc, 1));
    doc->RemoveListener(&rows);
    VX_Rectangle* r = AddRect(0, 0);
    Select({r});
    doc->DeleteSelection();
    doc->Undo();
    EXPECT_TRUE(rows.rows.empty());
    EXPECT_TRUE(rows.properties.empty());
    EXPECT_TRUE(rows.hints.empty());
    EXPECT_EQ(rows.jobChanges, 0);
    EXPECT_EQ(Order(), std::vector<VX_Entity*>{r});
    // Without a view the commands that need one are refused.
    doc->InvertSelection();
    EXPECT_EQ(doc->GetSelectedCount(), 1);
    doc->AddListener(&rows); // TearDown removes it
}

} // namespace
