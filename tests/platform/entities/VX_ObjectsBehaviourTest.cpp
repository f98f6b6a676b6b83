// What the object kinds promise beyond their file form: automation commands have no geometry,
// texts keep static and variable content apart, arc texts attach to and leave a base line,
// new bar codes carry the bar-code tool's values, framed kinds follow transforms, and cut
// pieces keep their cut fills.

#include "VX_ArcText.h"
#include "VX_Barcode.h"
#include "VX_Delay.h"
#include "VX_Dib.h"
#include "VX_Fill.h"
#include "VX_Group.h"
#include "VX_SplitShape.h"
#include "VX_StaticText.h"
#include "VX_XYRotate.h"

#include <gtest/gtest.h>

namespace {

VX_Rect BoxOf(const VX_Entity& e)
{
    VX_Rect b;
    e.GetBox(b);
    return b;
}

TEST(AutomationCommand, HasNoGeometryAndIgnoresTransforms)
{
    VX_XYRotate move(XYRotateData{1, 2, 3, 4});
    move.Move(10, 10, 0);
    move.Scale(VX_Point(), 2, 2, 2);
    FillData fill;
    fill.m_fillMode = 1;
    move.SetFill(0, fill);

    EXPECT_TRUE(move.IsAutomation());
    EXPECT_FALSE(move.IsAtom());
    EXPECT_FALSE(move.IsContainer());
    EXPECT_FALSE(BoxOf(move).IsValidVX_Rect());
    EXPECT_EQ(move.GetData(), (XYRotateData{1, 2, 3, 4}));
    EXPECT_FALSE(move.GetFillProperty(0, fill));
    VX_PolylineList path;
    move.GetEntityPath(path);
    EXPECT_TRUE(path.empty());
    EXPECT_FALSE(move.Pick(VX_Point(), 1e9));
    VX_Point head;
    EXPECT_FALSE(move.GetEntityHead(head));
}

TEST(Text, StaticAndVariableContentAreKeptApart)
{
    tagVXLOGFONT font;
    VX_Text text(font, VX_Point(), QStringLiteral("fixed"));
    QString s;
    ASSERT_TRUE(text.GetStaticTextContent(s));
    EXPECT_EQ(s, "fixed");

    VX_VariableTextList items;
    items.push_back(std::make_unique<VX_StaticText>(QStringLiteral("A")));
    items.push_back(std::make_unique<VX_StaticText>(QStringLiteral("B")));
    text.SetVariableTextItems(items);
    items.clear(); // the text holds copies
    font.m_variableText = 1;
    text.SetTextProperty(font);

    EXPECT_EQ(text.GetTextContent(), "AB");
    EXPECT_FALSE(text.GetStaticTextContent(s));
    EXPECT_FALSE(text.SetStaticTextContent(QStringLiteral("other")));
    font.m_variableText = 0;
    text.SetTextProperty(font);
    EXPECT_EQ(text.GetTextContent(), "fixed");
}

TEST(ArcText, AttachesToAndLeavesABaseLine)
{
    VX_ArcText text(tagVXLOGFONT(), VX_Point(), QStringLiteral("on a path"));
    VX_SplitShape path;
    path.GetOutline().push_back(VX_Polyline({{0, 0}, {10, 0}}));
    VX_SplitShape empty;

    EXPECT_TRUE(text.CanAttachBaseline());
    EXPECT_FALSE(text.CanBeBreak());
    EXPECT_FALSE(text.AttachToBaseline(&empty));
    EXPECT_FALSE(text.AttachToBaseline(nullptr));
    ASSERT_TRUE(text.AttachToBaseline(&path));
    EXPECT_EQ(text.GetTextAlignType(), VX_ArcText::LayoutBaseline);
    EXPECT_TRUE(text.CanBeBreak());
    EXPECT_FALSE(text.CanAttachBaseline());

    // The text keeps its own copy: the path object stays independent and the copy moves with the text.
    path.Move(0, 100, 0);
    text.Move(1, 0, 0);
    EXPECT_EQ(text.GetBaselinePath().front().Back(), VX_Point(11, 0));

    tagARCLOGFONT arc;
    arc.m_layoutKind = VX_ArcText::LayoutArc;
    text.SetArcTextProperty(arc); // the arc page cannot take the text off its base line
    EXPECT_EQ(text.GetTextAlignType(), VX_ArcText::LayoutBaseline);

    text.BreakFromBaseline();
    EXPECT_EQ(text.GetTextAlignType(), VX_ArcText::LayoutStraight);
    EXPECT_TRUE(text.GetBaselinePath().empty());
    text.SetArcTextProperty(arc);
    EXPECT_EQ(text.GetTextAlignType(), VX_ArcText::LayoutArc);
}

TEST(Barcode, NewCodeCarriesTheBarcodeToolsValues)
{
    VX_Barcode code;
    QString value;
    tagVXLOGBARCODE rec;
    tagVXLOGFONT font;
    code.GetBarcodeProperty(value, rec, font);
    EXPECT_EQ(value, "01");
    EXPECT_EQ(rec.m_codeType, 0);
    EXPECT_EQ(rec.m_height, 8.0);
    EXPECT_EQ(rec.m_narrowWidth, 0.5);
    EXPECT_EQ(rec.m_wideWidth, 1.0);
    EXPECT_EQ(rec.m_readableText, 0);
    EXPECT_EQ(font.m_height, 5.0);
    EXPECT_EQ(font.m_faceName, QStringLiteral("宋体"));
    // Within the ranges the bar-code dialogs check, so OK passes for a new code.
    tagLogBarMarkType mark;
    code.GetMarkType(mark);
    EXPECT_GE(mark.m_laserOnTime, 1);
    EXPECT_GE(mark.m_circleSegments, 3);
    EXPECT_LE(mark.m_circleSegments, 1000);
    EXPECT_GE(rec.m_reverseOffset, 0.001);
    EXPECT_EQ(code.GetType(), EntityType::Barcode);
    EXPECT_EQ(BoxOf(code).ymax - BoxOf(code).ymin, 8.0);
}

TEST(Bitmap, FrameIsThePixelGridAtItsResolution)
{
    VX_Dib dib;
    QImage colour(254, 127, QImage::Format_RGB32);
    colour.fill(qRgb(10, 20, 30));
    dib.Attach(colour);
    dib.SetDPI(254.0); // 0.1 mm a dot
    EXPECT_NEAR(BoxOf(dib).Width(), 25.4, 1e-12);
    EXPECT_NEAR(BoxOf(dib).Height(), 12.7, 1e-12);
    EXPECT_EQ(BoxOf(dib).ymax, 0.0); // the top-left corner lies at the local origin
    dib.SetDPI(0.0);
    EXPECT_EQ(dib.GetDPI(), 254.0);
    EXPECT_EQ(dib.GetImage().format(), QImage::Format_ARGB32);
    tagPowerGray table;
    dib.GetDibPowerGray(table);
    EXPECT_EQ(table.m_entries[1].m_gray, 25);
    EXPECT_EQ(table.m_entries[10].m_energy, 100.0f);
}

TEST(SplitShape, KeepsItsCutFillsAndFollowsTransforms)
{
    VX_SplitShape piece;
    FillData data;
    data.m_fillMode = 1;
    piece.SetFillProperty(0, data);
    piece.GetFillPathList(0)->push_back(VX_Polyline({{0, 0}, {2, 0}}));
    piece.CalculateBorder(); // no outline: the box is that of the fills
    EXPECT_EQ(BoxOf(piece).xmax, 2.0);
    piece.ReFill();
    VX_PolylineList fill;
    piece.GetFillPath(0, fill);
    ASSERT_EQ(fill.size(), 1u);
    piece.GetOutline().push_back(VX_Polyline({{0, 0}, {0, 3}}));
    piece.Move(1, 1, 0);
    fill.clear();
    piece.GetFillPath(0, fill);
    EXPECT_EQ(fill.front().Back(), VX_Point(3, 1));
    EXPECT_EQ(piece.GetOutline().front().Back(), VX_Point(1, 4));
    EXPECT_EQ(BoxOf(piece).ymax, 4.0);
}

TEST(Fill, LinesAreItsContent)
{
    FillData data;
    data.m_fillMode = 2;
    VX_Fill fill(data, {VX_Polyline({{0, 0}, {4, 0}})});
    fill.ReFill();
    EXPECT_EQ(fill.GetLines().size(), 1u);
    fill.Rotate(VX_Point(), M_PI, 0);
    EXPECT_NEAR(BoxOf(fill).xmin, -4.0, 1e-12);
    FillData read;
    ASSERT_TRUE(fill.GetFillProperty(0, read));
    EXPECT_EQ(read.m_fillMode, 2);
}

} // namespace
