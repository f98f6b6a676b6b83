// Property setters and getters on the selection: kind tests, one undo step, repaint or not, the dot-energy
// ramp.
#include "DocumentFixture.h"

#include <VX_ArcText.h>
#include <VX_Dib.h>
#include <VX_Dot.h>
#include <VX_Ellipse.h>
#include <VX_Group.h>

namespace {

using Properties = DocumentFixture;

// The ellipse stands first in the selection, so it alone takes the angles and also decides what
// the property getters answer. The rectangle is selected beside it to show that a setter for one
// kind passes over the others.
TEST_F(Properties, EllipseAngleChangesOnlyTheEllipseInOneUndoStep)
{
    auto* el = new VX_Ellipse(EllipseData{0, 5, 3, 0, 0, {0, 0}});
    doc->RegisterNewEntity(el, 45);
    VX_Rectangle* r = AddRect(20, 0);
    Select({el, r});
    // Read after both objects are registered, so the later check counts just the step made by the
    // setter.
    const std::size_t undo = doc->GetUndoManager().GetUndoCount();
    view.hints.clear();
    doc->SetEllipseSEAngle(0.5, 2.0);
    double s = 0, e = 0;
    el->GetSEAngle(s, e);
    EXPECT_DOUBLE_EQ(s, 0.5);
    EXPECT_DOUBLE_EQ(e, 2.0);
    EXPECT_EQ(doc->GetUndoManager().GetUndoCount(), undo + 1);
    EXPECT_EQ(view.hints, std::vector<long>{45});
    // The getter reads the first selected object; the undo record put it in document order.
    EXPECT_TRUE(doc->GetEllipseSEAngle(s, e));
    // The four values start at -1, which no getter result here would give. With an ellipse first
    // in the selection the roundness getter returns false and leaves the caller's value as it was.
    double tl = -1, bl = -1, br = -1, tr = -1;
    EXPECT_FALSE(doc->GetRectRoundness(tl, bl, br, tr));
    EXPECT_EQ(tl, -1);
}

// A new laser time marks the job as modified but sends the view no hint. The hints are cleared
// after registering and selecting, because those steps may leave hints of their own.
TEST_F(Properties, DotTimeChangesWithoutRepaint)
{
    auto* dot = new VX_Dot(DotData{{1, 1, 0}});
    doc->RegisterNewEntity(dot, 45);
    Select({dot});
    view.hints.clear();
    doc->SetDotOnLaserTime(1234);
    std::uint32_t t = 0;
    EXPECT_TRUE(doc->GetDotOnLaserTime(t));
    EXPECT_EQ(t, 1234u);
    EXPECT_TRUE(view.hints.empty());
    EXPECT_TRUE(doc->IsModified());
}

// With nothing selected this getter still writes every output: type 1, one column, one row and
// zero spacing. The variables start at other values, so an output left unwritten would fail the
// check.
TEST_F(Properties, AlignGetterDefaultsWithNothingSelected)
{
    int align = 0, columns = 0, rowsOut = 0;
    double dx = 5, dy = 5;
    doc->GetAlignType(align, columns, rowsOut, dx, dy);
    EXPECT_EQ(align, 1);
    EXPECT_EQ(columns, 1);
    EXPECT_EQ(rowsOut, 1);
    EXPECT_EQ(dx, 0.0);
    EXPECT_EQ(dy, 0.0);
}

// The time runs linearly from t1 at distance 0 to t2 at the radius, and the fraction is cut off,
// not rounded. For 100 to 300 at distance 50 the radius is about 155.56, so the result is 100 +
// 200 * 0.3214 = 164.28, stored as 164. Running down from 300 gives 235.72, stored as 235.
TEST_F(Properties, DotOnLaserTimeRamp)
{
    // Distance from the centre to the corner (110, 110), about 155.56.
    const double radius = std::sqrt(110.0 * 110.0 * 2);
    struct Case
    {
        std::uint32_t t1, t2;
        double distance;
        std::uint32_t expected;
    };
    const Case cases[] = {
        {100, 300, 0.0, 100},        {100, 300, 50.0, 164},       {100, 300, radius, 300},
        {300, 100, 50.0, 235},       {100, 300, 2 * radius, 300}, // beyond the field corner: held at t2
        {300, 100, 2 * radius, 100}, {100, 300, 50.0, 164},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CLumoraDoc::DotOnLaserTime(c.t1, c.t2, c.distance, radius), c.expected)
            << c.t1 << " " << c.t2 << " " << c.distance;
    // A radius of zero gives t1, so the ramp never divides by it.
    EXPECT_EQ(CLumoraDoc::DotOnLaserTime(100, 300, 50.0, 0.0), 100u);
}

// Distances are measured from the origin: 0, 50 and about 155.56 for the three dots. They get the
// same 100, 164 and 300 as the ramp test computes with its own radius, so a change to the field
// size must be made in both places.
TEST_F(Properties, OptimizeDotEnergySetsEveryPointFromItsDistance)
{
    auto* origin = new VX_Dot(DotData{{0, 0, 0}});
    auto* mid = new VX_Dot(DotData{{50, 0, 0}});
    auto* corner = new VX_Dot(DotData{{110, 110, 0}});
    for (VX_Dot* d : {origin, mid, corner})
        doc->RegisterNewEntity(d, 45);
    Select({origin, mid, corner});
    doc->OptimizeDotEnergy(100, 300);
    EXPECT_EQ(origin->GetOnLaserTime(), 100u);
    EXPECT_EQ(mid->GetOnLaserTime(), 164u);
    EXPECT_EQ(corner->GetOnLaserTime(), 300u);
}

// The font and the content each make a round trip through the selection. The base-line record
// depends on the layout of the text as well as on its kind, so its setter and getter both refuse
// here.
TEST_F(Properties, TextSettersReachOnlyArcTextsAndBaselineNeedsTheBaselineLayout)
{
    auto* text = new VX_ArcText(tagVXLOGFONT{}, {0, 0}, "abc");
    doc->RegisterNewEntity(text, 45);
    Select({text});
    tagVXLOGFONT font;
    font.m_height = 4.0;
    doc->SetTextProperty(font);
    tagVXLOGFONT read;
    ASSERT_TRUE(doc->GetTextProperty(read));
    EXPECT_EQ(read.m_height, 4.0);
    doc->SetStaticTextContent("xyz");
    QString content;
    ASSERT_TRUE(doc->GetTextContent(content));
    EXPECT_EQ(content, "xyz");

    // The text is straight, so the base-line record is refused without an undo step.
    const std::size_t undo = doc->GetUndoManager().GetUndoCount();
    doc->SetOnBaselineProperty(tagOnBaseline{});
    EXPECT_EQ(doc->GetUndoManager().GetUndoCount(), undo);
    tagOnBaseline baseline;
    EXPECT_FALSE(doc->GetOnBaselineProperty(baseline));
}

TEST_F(Properties, PenOfBitmapsBringsThePensResolution)
{
    auto* dib = new VX_Dib;
    doc->RegisterNewEntity(dib, 45);
    // The pen's resolution must be in the table before the pen is assigned, because the assignment
    // is what copies it into the bitmap.
    doc->GetLayerManager().GetMarkParameters()[7].m_dpi = 600;
    Select({dib});
    doc->SetSelectionLayer(7);
    EXPECT_EQ(dib->GetLayerID(), 7);
    EXPECT_EQ(dib->GetDPI(), 600.0);
    doc->SetSelectionLayer(256); // outside the pen table: nothing
    EXPECT_EQ(dib->GetLayerID(), 7);
}

// The bitmaps are members of a group and do not stand in the document order themselves, so the
// call has to look past the top-level objects. It changes the bitmap on pen 3, leaves the one on
// pen 4 alone and sends one hint for the whole change.
TEST_F(Properties, LayerDpiReachesBitmapsInsideGroups)
{
    auto* group = new VX_Group;
    auto* inner = new VX_Dib;
    auto* other = new VX_Dib;
    inner->SetLayer(3, 0);
    other->SetLayer(4, 0);
    group->AddEntity(inner);
    group->AddEntity(other);
    // Group members are put in the pool one by one; registering the group afterwards adds the
    // group itself.
    doc->AddToPool(inner);
    doc->AddToPool(other);
    doc->RegisterNewEntity(group, 45, false);
    // Registering the group may have set the flag, so it is cleared here to make the later check
    // depend on ApplyLayerDpi alone.
    doc->SetModifiedFlag(false);
    view.hints.clear();
    doc->ApplyLayerDpi(3, 254);
    EXPECT_EQ(inner->GetDPI(), 254.0);
    EXPECT_NE(other->GetDPI(), 254.0);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(view.hints, std::vector<long>{45});
    view.hints.clear();
    doc->ApplyLayerDpi(9, 100); // no bitmap on that pen: modified, nothing repainted
    EXPECT_TRUE(view.hints.empty());
}

} // namespace
