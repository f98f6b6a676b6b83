// Tools come by id from the tool table, and an id with no row of its own gives the Select tool.
#include "ToolFixture.h"

#include <frame/MainFrame.h>
#include <resources/Resource.h>
#include <tools/ToolTable.h>

#include <CmdUI.h>

namespace {

// Which start function a table row must carry: Request means begin, Drag means beginDrag, and
// Waits means neither, as the tool is driven by later pointer input.
enum class Start
{
    Request,
    Waits,
    Drag
};

struct RowCase
{
    int id;
    Start start;
};

// The expected table, written out by hand so that a changed row in the real one is noticed. Only
// Move and Rotate start from a drag record.
const RowCase kRows[] = {
    {ToolId::Select, Start::Request},
    {ToolId::Move, Start::Drag},
    {ToolId::Scale, Start::Request},
    {ToolId::Rotate, Start::Drag},
    {ToolId::Lean, Start::Request},
    {ToolId::MoveCenter, Start::Request},
    {ToolId::DrawDot, Start::Waits},
    {ToolId::DrawRectangle, Start::Waits},
    {ToolId::DrawEllipse, Start::Waits},
    {ToolId::DrawArc, Start::Waits},
    {ToolId::DrawPolyline, Start::Waits},
    {ToolId::DrawPolygon, Start::Waits},
    {ToolId::DrawCurve, Start::Waits},
    {ToolId::AttachToPath, Start::Request},
    {ToolId::DrawText, Start::Waits},
    {ToolId::DrawBarcode, Start::Waits},
    {ToolId::Pan, Start::Waits},
    {ToolId::ZoomIn, Start::Waits},
    {ToolId::ZoomOut, Start::Waits},
    {ToolId::AddGuideLine, Start::Waits},
    {ToolId::DragGuideLine, Start::Request},
};

// Ids with no tool of their own yet.
const int kWithoutRow[] = {0, ToolId::NodeEdit, ToolId::LastAutomation + 1, 999};

} // namespace

class ToolTable : public ToolFixture
{
};

TEST_F(ToolTable, EachRowCreatesTheToolOfItsIdAndStartsItFromItsRecord)
{
    for (const RowCase& c : kRows) {
        const ToolRow* row = FindToolRow(c.id);
        ASSERT_NE(row, nullptr) << c.id;
        // The tool is owned here and never made current, so it is destroyed at the end of each
        // pass and the document keeps its own action.
        const std::unique_ptr<VX_Action> tool = row->create(doc, lview);
        EXPECT_EQ(tool->GetToolId(), c.id);
        EXPECT_EQ(tool->GetDocument(), doc);
        EXPECT_EQ(tool->GetView(), lview);
        // Both pointers are compared in both directions, so a surplus function fails as well as a
        // missing one: for DrawDot both must be null, for Move only beginDrag may be set.
        EXPECT_EQ(row->begin != nullptr, c.start == Start::Request) << c.id;
        EXPECT_EQ(row->beginDrag != nullptr, c.start == Start::Drag) << c.id;
    }
    for (int id : kWithoutRow)
        EXPECT_EQ(FindToolRow(id), nullptr) << id;
}

TEST_F(ToolTable, AnIdTheRecordCannotStartGivesTheSelectTool)
{
    for (int id : kWithoutRow) {
        if (id == ToolId::NodeEdit)
            continue; // node editing is the factory's own branch (NodeEditTest)
        ToolRequest request;
        request.toolId = id;
        lview->SetTool(&request, true);
        // A depth of 1 shows that the fallback replaced the previous tool and was not stacked on
        // it.
        EXPECT_EQ(doc->GetActionDepth(), 1) << id;
        EXPECT_EQ(CurrentId(), ToolId::Select) << id;
    }
    // The ruler band's tool only comes from the view's own press.
    ToolRequest band;
    // Unlike the ids above, this one has a row, so the fallback has to come from the way it was
    // requested.
    band.toolId = ToolId::AddGuideLine;
    lview->SetTool(&band, true);
    EXPECT_EQ(doc->GetActionDepth(), 1);
    EXPECT_EQ(CurrentId(), ToolId::Select);
    // Move and Rotate start only from a drag record; a drag record starts nothing else.
    for (int id : {ToolId::Move, ToolId::Rotate}) {
        // The rows of these two have no begin function, so a plain request gives them nothing to
        // start from.
        ToolRequest request;
        request.toolId = id;
        lview->SetTool(&request, true);
        EXPECT_EQ(CurrentId(), ToolId::Select) << id;
    }
    for (int id : {ToolId::Select, ToolId::Scale, ToolId::DrawDot, 999}) {
        // The opposite mismatch: Select and Scale have begin but no beginDrag, DrawDot has neither
        // and 999 has no row. All four must end in Select.
        DragRequest request{id, 0, 0, 0, 0, VX_Point()};
        lview->SetTool(&request, true);
        EXPECT_EQ(doc->GetActionDepth(), 1) << id;
        EXPECT_EQ(CurrentId(), ToolId::Select) << id;
    }
}

TEST_F(ToolTable, ADrawToolByIdWaitsForThePointer)
{
    ToolRequest request;
    // This row has no start function either, yet a plain request makes the tool current; having
    // none is not by itself a reason to fall back.
    request.toolId = ToolId::DrawRectangle;
    lview->SetTool(&request, true);
    EXPECT_EQ(doc->GetActionDepth(), 1);
    EXPECT_EQ(CurrentId(), ToolId::DrawRectangle);
    EXPECT_EQ(doc->GetActiveCommandKind(), ToolId::DrawRectangle);
}

TEST_F(ToolTable, OnlyCommandsOfBuiltToolsAreEnabled)
{
    // Pairs each command with the tool whose existence decides whether it is enabled.
    const struct
    {
        unsigned command;
        int tool;
    } commands[] = {
        {ID_DRAW_NODE_EDIT, ToolId::NodeEdit},
        {ID_DRAW_POINT, ToolId::DrawDot},
        {ID_DRAW_LINE, ToolId::DrawPolyline},
        {ID_DRAW_CURVE, ToolId::DrawCurve},
        {ID_DRAW_ELLIPSE, ToolId::DrawEllipse},
        {ID_DRAW_ARC, ToolId::DrawArc},
        {ID_DRAW_RECTANGLE, ToolId::DrawRectangle},
        {ID_DRAW_POLYGON, ToolId::DrawPolygon},
        {ID_DRAW_TEXT, ToolId::DrawText},
        {ID_DRAW_BARCODE, ToolId::DrawBarcode},
        {ID_VIEW_PAN, ToolId::Pan},
        {ID_VIEW_ZOOM_IN, ToolId::ZoomIn},
        {ID_VIEW_ZOOM_OUT, ToolId::ZoomOut},
    };
    for (const auto& c : commands) {
        CCmdUI ui(c.command);
        Main()->RouteUpdate(ui);
        // Node editing has no row but is built by the factory itself, so it counts as built.
        const bool built = FindToolRow(c.tool) != nullptr || c.tool == ToolId::NodeEdit;
        EXPECT_EQ(ui.m_enabled, built) << c.command;
    }
    // Each enabled Draw command makes its own tool current.
    for (const auto& c : commands) {
        // Pan takes part in the enable check above but not in this one.
        if ((!FindToolRow(c.tool) && c.tool != ToolId::NodeEdit) || c.command == ID_VIEW_PAN)
            continue;
        ASSERT_TRUE(lview->OnCmdMsg(c.command)) << c.command;
        // Each command runs while the previous one's tool is still current, so the loop also
        // covers switching straight from tool to tool.
        EXPECT_EQ(CurrentId(), c.tool) << c.command;
        EXPECT_EQ(doc->GetActionDepth(), 1);
    }
}
