// Marking in 3-D mode on the simulated board: the selection wrapped onto the work piece is what
// F2 marks (the board takes x and y), variable contents are wrapped anew for every mark, and an
// empty preview is refused before anything reaches the board; over several surfaces a line is
// raised over each surface under it and marked at its own plan positions.
#include <MarkRunFixture.h>

#include <resources/FrameIds.h>
#include <resources/Resource.h>
#include <view/LumoraView.h>

#include <Cylinder.h>
#include <LadderPlane.h>
#include <Part.h>
#include <STLModel.h>
#include <VX_Line.h>
#include <VX_MPLine.h>
#include <VX_SerialText.h>
#include <VX_StaticText.h>
#include <VX_Text.h>

#include <CmdUI.h>
#include <LanguageText.h>

#include <cmath>

namespace {

// Marks shapes wrapped onto surfaces and compares the points the simulated board recorded with
// positions worked out from the geometry. SetUp puts a cylinder of radius 20 with its axis along y
// into the part and switches the view to 3-D mode. A test selects an entity through SelectOnly,
// which also announces the change, then starts marking with the hot key and reads the board's
// lists through Marked. The selection has to come first, since it decides what is wrapped and
// marked. The tests over several surfaces also read the preview, because the board's points carry
// no height.
class Wrap3DRunTest : public MarkRunFixture
{
protected:
    void SetUp() override
    {
        MarkRunFixture::SetUp();
        SetPen(0, 20000.0);
        doc->GetPart().AddEntity(std::make_unique<CCylinder>(VX_Point(0, -50, 0), 20.0, 100.0, 0.0, 360.0));
        GetActiveView()->Set3DMode(1);
    }
    void TearDown() override
    {
        // The view may be missing if the start failed, hence the test for null. The mode is reset
        // while the base fixture's application still exists.
        if (CLumoraView* view = GetActiveView())
            view->Set3DMode(0);
        MarkRunFixture::TearDown();
    }
    void SelectOnly(VX_Entity* e)
    {
        // With a null entity the selection is merely emptied. The document is told in both cases,
        // as it is this call that follows the finished selection.
        doc->ClearSelection();
        if (e)
            doc->SelectEntity(e, true);
        doc->OnSelectionChanged();
    }
    void MarkWithF2()
    {
        Main()->OnHotKey(ID_HOTKEY_MARK);
        RunToEnd(0.5);
    }
    // Joins the vector commands of a list into one row of points, so the breaks between commands
    // are lost. Only the first repetition counts, which keeps a pen's mark count from multiplying
    // the points.
    static std::vector<VX_Point> Marked(const BoardListRecord& list)
    {
        std::vector<VX_Point> points;
        for (const BoardCommandRecord& c : list.commands)
            if (c.kind == BoardCommandKind::Vector && c.repetition == 1)
                for (std::size_t i = 0; i < c.x.size(); ++i)
                    points.emplace_back(c.x[i], c.y[i]);
        return points;
    }
};

TEST_F(Wrap3DRunTest, ARectangleIsMarkedWrappedOntoTheCylinder)
{
    SelectOnly(AddRect(-15, -10, 30, 20, 0));
    MarkWithF2();
    const std::vector<BoardListRecord> lists = board->Lists();
    ASSERT_EQ(lists.size(), 1u);
    const std::vector<VX_Point> points = Marked(lists[0]);
    // Wrapping keeps lengths along the surface: x = 15 becomes the angle 15 / 20 = 0.75 rad and so
    // the plan position 20 * sin(0.75), about 13.63.
    const double edge = 20.0 * std::sin(15.0 / 20.0);
    int low = 0, high = 0;
    double minX = 1e9, maxX = -1e9;
    for (const VX_Point& p : points) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        // Adds 1 for a point on the long edge. The condition below also demands that a point off
        // both long edges lies on a short one.
        low += std::abs(p.y + 10.0) < 1e-4;
        high += std::abs(p.y - 10.0) < 1e-4;
        EXPECT_TRUE(std::abs(std::abs(p.y) - 10.0) < 1e-4 || std::abs(std::abs(p.x) - edge) < 1e-4)
            << p.x << " " << p.y;
    }
    EXPECT_NEAR(minX, -edge, 1e-4);
    EXPECT_NEAR(maxX, edge, 1e-4);
    // Each long edge as 25 points; the closing point meets the start on one of them again.
    EXPECT_EQ(std::min(low, high), 25);
    // The starting edge is not presumed, so the extra closing point may be on either; smaller and
    // larger count are compared instead.
    EXPECT_EQ(std::max(low, high), 26);
}

TEST_F(Wrap3DRunTest, ASerialTextIsWrappedAnewForEveryMark)
{
    VX_VariableTextList items;
    items.push_back(std::make_unique<VX_StaticText>("N"));
    tagSerialTextData serial;
    // The text starts as N001 and its number moves on with each mark, so the outlines must differ.
    serial.m_currentDigits = {0, 0, 1};
    auto item = std::make_unique<VX_SerialText>();
    item->SetData(serial);
    items.push_back(std::move(item));
    tagVXLOGFONT font;
    font.m_variableText = 1;
    auto* text = new VX_Text(font, VX_Point(-10, 0, 0), QString());
    text->SetVariableTextItems(items);
    doc->RegisterNewEntity(text, 35);
    SelectOnly(text);

    std::vector<std::vector<VX_Point>> marks;
    for (int i = 0; i < 3; ++i) {
        MarkWithF2();
        marks.push_back(Marked(board->Lists().back()));
        ASSERT_FALSE(marks.back().empty());
    }
    EXPECT_NE(marks[0], marks[1]);
    EXPECT_NE(marks[1], marks[2]);
    // Comparing the first with the third as well rules out a switch back and forth between two
    // outlines.
    EXPECT_NE(marks[0], marks[2]);
}

TEST_F(Wrap3DRunTest, NothingSelectedIsRefusedBeforeTheBoardHearsOfIt)
{
    // The document does hold an object, but in 3-D mode the selection is what counts, so the run
    // is refused.
    AddRect(-15, -10, 30, 20, 0);
    SelectOnly(nullptr);
    Main()->OnHotKey(ID_HOTKEY_MARK);
    EXPECT_FALSE(engine->IsMarking());
    EXPECT_TRUE(board->Lists().empty());
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().text, GetLanguageText(IDS_NO_MARK_OBJECT));
}

TEST_F(Wrap3DRunTest, AttachAndSculptAreOffIn3DModeAndKeepTheirRulesIn2D)
{
    // A command that no handler answers counts as disabled too.
    auto enabled = [&](unsigned id) {
        CCmdUI ui(id);
        return Main()->RouteUpdate(ui) && ui.m_enabled;
    };
    SelectOnly(AddRect(-15, -10, 30, 20, 0));
    EXPECT_FALSE(enabled(ID_VIEW_ATTACH_3D));
    EXPECT_FALSE(enabled(ID_ARRANGE_SCULPT));
    GetActiveView()->Set3DMode(0);
    EXPECT_TRUE(enabled(ID_VIEW_ATTACH_3D));
    EXPECT_TRUE(enabled(ID_ARRANGE_SCULPT));
    theApp.m_userLevel = 0;
    EXPECT_FALSE(enabled(ID_VIEW_ATTACH_3D));
    EXPECT_FALSE(enabled(ID_ARRANGE_SCULPT));
    // Back to the full level, so that the missing surface is the only reason left for the next
    // refusal.
    theApp.m_userLevel = 2;
    // Without a surface there is nothing to attach to.
    std::unique_ptr<CEntity> surface = doc->GetPart().RemoveEntity(doc->GetPart().GetEntity(0));
    EXPECT_FALSE(enabled(ID_VIEW_ATTACH_3D));
    doc->GetPart().AddEntity(std::move(surface));

    // Attach from the menu: the rectangle becomes its wrapped copy, undone in one step.
    Main()->RouteCommand(ID_VIEW_ATTACH_3D);
    ASSERT_EQ(doc->GetEntityList().size(), 1u);
    EXPECT_EQ(doc->GetEntityList().front()->GetType(), EntityType::MultiLine);
    doc->Undo();
    EXPECT_EQ(doc->GetEntityList().front()->GetType(), EntityType::Rectangle);
}

class WrapSeveralSurfacesRunTest : public Wrap3DRunTest
{
protected:
    void SetUp() override
    {
        Wrap3DRunTest::SetUp();
        // The base fixture's cylinder would lie under the lines, so the part is emptied before a
        // test adds its own surfaces.
        doc->GetPart().RemoveAllEntity();
    }
    /// Marks the line over the work piece; the record's vector points and the preview's points.
    void MarkLine(VX_Point a, VX_Point b, std::vector<VX_Point>& marked, std::vector<VX_Point>& preview)
    {
        auto* line = new VX_Line(a, b);
        doc->RegisterNewEntity(line, 2);
        SelectOnly(line);
        const VX_EntityList& list = doc->Get3DPreviewList();
        ASSERT_EQ(list.size(), 1u);
        const auto* wrapped = dynamic_cast<const VX_MPLine*>(list.front());
        ASSERT_NE(wrapped, nullptr);
        ASSERT_EQ(wrapped->GetLines().size(), 1u);
        // Copied before marking, as the list belongs to the document. If an assertion above fails,
        // only this helper ends, and the callers' size checks then report the empty vectors.
        preview = wrapped->GetLines().front().Points();
        MarkWithF2();
        const std::vector<BoardListRecord> lists = board->Lists();
        // Lists add up on the board, so this helper can be used once per test.
        ASSERT_EQ(lists.size(), 1u);
        marked = Marked(lists[0]);
    }
};

TEST_F(WrapSeveralSurfacesRunTest, ALineOverALadderAndACylinder)
{
    // The planes cover x from -40 to -20 at height 5 and from -30 to -10 at height 12. Where they
    // overlap, the higher one counts.
    auto ladder = std::make_unique<CLadderPlane>();
    ladder->AddPlane(std::make_unique<COnePlane>(VX_Point(-40, -10, 5), 20, 20));
    ladder->AddPlane(std::make_unique<COnePlane>(VX_Point(-30, -10, 12), 20, 20));
    doc->GetPart().AddEntity(std::move(ladder));
    doc->GetPart().AddEntity(std::make_unique<CCylinder>(VX_Point(10, -50, 0), 10.0, 100.0, 0.0, 360.0));
    std::vector<VX_Point> marked, preview;
    MarkLine({-50, 0}, {30, 0}, marked, preview);

    // A step in height gives two points at the same x, such as 0 and 5 at -40. The cylinder begins
    // at x = 0, where its surface has height 0.
    std::vector<VX_Point> expected{{-50, 0, 0},  {-40, 0, 0},  {-40, 0, 5}, {-30, 0, 5},
                                   {-30, 0, 12}, {-10, 0, 12}, {-10, 0, 0}, {0, 0, 0}};
    // The step is a hundredth of the circumference 2 * pi * 10, taken along x. The 31st point is
    // at 19.48; a 32nd would pass the end at 20.
    for (int k = 1; k <= 31; ++k) {
        const double x = k * 0.6283185307;
        expected.push_back({x, 0, std::sqrt(100.0 - (x - 10.0) * (x - 10.0))});
    }
    expected.push_back({20, 0, 0});
    expected.push_back({30, 0, 0});
    ASSERT_EQ(marked.size(), expected.size());
    ASSERT_EQ(preview.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(marked[i].x, expected[i].x, 1e-4) << i;
        EXPECT_NEAR(marked[i].y, 0.0, 1e-4) << i;
        EXPECT_NEAR(preview[i].x, expected[i].x, 1e-6) << i;
        EXPECT_NEAR(preview[i].z, expected[i].z, 1e-6) << i;
    }
}

TEST_F(WrapSeveralSurfacesRunTest, ALineOverARidgeModel)
{
    auto model = std::make_unique<CSTLModel>();
    for (double side : {-10.0, 10.0}) {
        CTriChip t;
        // Both triangles share the ridge at x = 0, height 10, and fall to a tip at x = -10 or 10.
        // The line crosses the ridge once, so it yields one point there, not one per triangle.
        t.m_v[0] = {0, -10, 10}, t.m_v[1] = {0, 10, 10}, t.m_v[2] = {side, 0, 0};
        model->Add(t);
    }
    doc->GetPart().AddEntity(std::move(model));
    std::vector<VX_Point> marked, preview;
    MarkLine({-15, 0}, {15, 0}, marked, preview);
    const double xs[] = {-15, -10, 0, 10, 15}, zs[] = {0, 0, 10, 0, 0};
    ASSERT_EQ(marked.size(), 5u);
    ASSERT_EQ(preview.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_NEAR(marked[i].x, xs[i], 1e-4) << i;
        EXPECT_NEAR(preview[i].z, zs[i], 1e-6) << i;
    }
}

} // namespace
