// A bar code's path is the bar-code engine's symbol plus its readable text, marked as dots or module shapes
// on request, and keeps its size when asked.
#include "VX_Barcode.h"

#include <Barcode.h>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

VX_Rect BoxOf(const VX_PolylineList& list)
{
    return GetVX_PolylineListBox(list);
}

VX_PolylineList PathOf(const VX_Entity& e)
{
    VX_PolylineList list;
    e.GetEntityPath(list, 0.01);
    return list;
}

// The height, narrow width and text height repeat the numbers in EngineSymbol, so a code built
// here can be compared with the bare symbol. The code is placed at (20, 30), which is why the
// tests below add 20 to x and 30 to y of symbol coordinates.
std::unique_ptr<VX_Barcode> MakeCode(int type, const QString& value, int readable = 0)
{
    tagVXLOGBARCODE rec;
    rec.m_codeType = static_cast<std::uint8_t>(type);
    rec.m_readableText = static_cast<std::uint8_t>(readable);
    rec.m_height = 10.0;
    rec.m_narrowWidth = 0.3;
    tagVXLOGFONT font;
    font.m_height = 3.0;
    font.m_fontKind = 2; // a shipped stroke face: the same on every machine
    font.m_faceName = QStringLiteral("rowmans");
    return std::make_unique<VX_Barcode>(font, rec, VX_Point(20, 30), value);
}

int DarkModules(const VX_BarcodeSymbol& s)
{
    return static_cast<int>(std::count(s.m_dark.begin(), s.m_dark.end(), std::uint8_t(1)));
}

// Calls the engine directly, without an entity, and so gives the expected symbol in its own
// unplaced coordinates. Change the sizes here and in MakeCode together, or the comparisons fail.
// An invalid result only records a failure, and the symbol is still returned.
VX_BarcodeSymbol EngineSymbol(int type, const QString& value)
{
    VX_BarcodeOptions o;
    o.m_codeType = type;
    o.m_height = 10.0;
    o.m_narrowWidth = 0.3;
    o.m_textHeight = 3.0;
    VX_BarcodeResult r = MakeBarcodeSymbol(o, value);
    EXPECT_TRUE(r.IsValid()) << r.m_error.toStdString();
    return r.m_symbol;
}

TEST(BarcodeWiring, PathIsTheEnginesOutlinePlaced)
{
    struct Case
    {
        int type;
        const char* value;
    } cases[] = {{23, "Lumora-0001"}, {25, "LUMORA 2026"}, {3, "ABC-12345"}, {12, "590123412345"}};
    for (const Case& c : cases) {
        const auto code = MakeCode(c.type, QString::fromLatin1(c.value));
        const VX_BarcodeSymbol symbol = EngineSymbol(c.type, QString::fromLatin1(c.value));
        EXPECT_TRUE(code->GetEncodeError().isEmpty()) << c.type;
        const VX_PolylineList path = PathOf(*code);
        // Stops here on a different count, since the boxes below are only worth comparing when
        // both hold the same number of contours.
        ASSERT_EQ(path.size(), symbol.m_outline.size()) << c.type;
        const VX_Rect got = BoxOf(path), want = BoxOf(symbol.m_outline);
        EXPECT_NEAR(got.xmin, want.xmin + 20, 1e-9) << c.type;
        EXPECT_NEAR(got.ymin, want.ymin + 30, 1e-9) << c.type;
        // Together with the shifted left edge, an equal width shows that the symbol is moved and
        // not scaled.
        EXPECT_NEAR(got.xmax - got.xmin, want.xmax - want.xmin, 1e-9) << c.type;
        for (const VX_Polyline& pl : path)
            EXPECT_TRUE(pl.IsClosed()) << c.type; // closed, so a fill makes the code solid
    }
}

TEST(BarcodeWiring, AFillHatchesTheDarkModulesOnly)
{
    const auto code = MakeCode(23, QStringLiteral("Lumora-0001"));
    FillData fill;
    fill.m_fillMode = 2;
    fill.m_lineSpacing = 0.05;
    code->SetFill(0, fill);
    VX_PolylineList hatch;
    code->GetFillPath(0, hatch);
    ASSERT_FALSE(hatch.empty());
    const VX_Rect box = BoxOf(hatch), outline = BoxOf(PathOf(*code));
    EXPECT_GE(box.xmin, outline.xmin - 1e-6);
    EXPECT_LE(box.xmax, outline.xmax + 1e-6);
    // Even-odd: a light module's centre is crossed by no hatch line.
    const VX_BarcodeSymbol symbol = EngineSymbol(23, QStringLiteral("Lumora-0001"));
    for (int r = 0; r < symbol.m_rows; ++r)
        for (int c = 0; c < symbol.m_columns; ++c) {
            if (symbol.IsDark(r, c))
                continue;
            VX_Rect m = symbol.ModuleRect(r, c);
            // Shifts the module to the placed position and trims 0.1 from each side, so hatch
            // lines that end on the border of a neighbouring dark module don't count. A module 0.3
            // wide keeps a middle strip 0.1 wide.
            const VX_Rect inner(m.xmin + 20 + 0.1, m.xmax + 20 - 0.1, m.ymin + 30 + 0.1, m.ymax + 30 - 0.1);
            for (const VX_Polyline& pl : hatch)
                for (std::size_t i = 1; i < pl.Points().size(); ++i)
                    for (int k = 0; k <= 20; ++k) { // points along each hatch segment
                        const VX_Point& a = pl.Points()[i - 1];
                        const VX_Point& b = pl.Points()[i];
                        // Steps k from 0 to 20 give 21 points including both ends, so a segment 2
                        // long is probed every 0.1.
                        const double x = a.x + (b.x - a.x) * k / 20, y = a.y + (b.y - a.y) * k / 20;
                        ASSERT_FALSE(x > inner.xmin && x < inner.xmax && y > inner.ymin && y < inner.ymax)
                            << r << "," << c;
                    }
        }
}

TEST(BarcodeWiring, ReadableTextLiesUnderOrOverTheCode)
{
    const VX_BarcodeSymbol symbol = EngineSymbol(12, QStringLiteral("590123412345"));
    for (int readable : {1, 2}) {
        const auto code = MakeCode(12, QStringLiteral("590123412345"), readable);
        const VX_PolylineList path = PathOf(*code);
        ASSERT_GT(path.size(), symbol.m_outline.size()) << readable;
        // The text contours follow the symbol's contours in the path, so skipping as many as the
        // bare symbol has leaves only the text. The size check above guarantees that something
        // remains.
        const VX_PolylineList text(path.begin() + static_cast<long>(symbol.m_outline.size()), path.end());
        const VX_Rect box = BoxOf(text);
        // The frame is in symbol coordinates, so the placing offset of 30 is added before
        // comparing with the placed text.
        const double codeBottom = symbol.m_frame.ymin + 30, codeTop = symbol.m_frame.ymax + 30;
        // With y growing upwards, value 2 puts the whole text below the code's bottom edge and
        // value 1 puts it above the top edge.
        if (readable == 2)
            EXPECT_LT(box.ymax, codeBottom);
        else
            EXPECT_GT(box.ymin, codeTop);
        // 3.0 is the font height set in MakeCode.
        EXPECT_LE(box.ymax - box.ymin, 3.0 + 1e-6);
    }
}

TEST(BarcodeWiring, RefusedValueMarksNothingButStaysPickable)
{
    // Type 12 takes the digits used in the other tests but refuses letters, which leaves an error
    // text and an empty path.
    const auto code = MakeCode(12, QStringLiteral("ABC"));
    EXPECT_FALSE(code->GetEncodeError().isEmpty());
    EXPECT_TRUE(PathOf(*code).empty());
    VX_Rect box;
    code->GetBox(box);
    EXPECT_TRUE(box.IsValidVX_Rect());
    // Mending the value brings the symbol back.
    QString value;
    tagVXLOGBARCODE rec;
    tagVXLOGFONT font;
    // Fills the record and the font from the code, so that the call below changes nothing but the
    // value.
    code->GetBarcodeProperty(value, rec, font);
    code->SetBarcodeProperty(QStringLiteral("590123412345"), rec, font);
    EXPECT_TRUE(code->GetEncodeError().isEmpty());
    EXPECT_FALSE(PathOf(*code).empty());
}

TEST(BarcodeWiring, TwoDimensionalCodeMarkedModuleByModule)
{
    const VX_BarcodeSymbol symbol = EngineSymbol(23, QStringLiteral("Lumora-0001"));
    // One mark is expected for each dark module, both as dots and as rectangles further down.
    const int dark = DarkModules(symbol);
    const auto code = MakeCode(23, QStringLiteral("Lumora-0001"));
    int time = 0;
    VX_PolylineList dots;
    EXPECT_FALSE(code->IsBarcodeMarkPoint()); // a new code is marked by its outline
    EXPECT_FALSE(code->GetEntityPoints(dots, time));

    tagLogBarMarkType mark;
    // Reads the current settings first, so the fields not set here keep their values when the
    // record is written back.
    code->GetMarkType(mark);
    mark.m_moduleMarking = 1;
    mark.m_dotSpacing = 0.0; // one centre dot per module
    mark.m_laserOnTime = 25;
    code->SetMarkType(mark);
    ASSERT_TRUE(code->IsBarcodeMarkPoint());
    ASSERT_TRUE(code->GetEntityPoints(dots, time));
    EXPECT_EQ(time, 25);
    ASSERT_EQ(static_cast<int>(dots.size()), dark);
    for (const VX_Polyline& d : dots)
        EXPECT_EQ(d.Points().size(), 1u);
    EXPECT_TRUE(PathOf(*code).empty()); // the modules are not marked twice
    VX_Rect box;
    code->GetBox(box);
    // The box still has the width of the symbol's frame although the path is now empty, so it
    // can't come from the path.
    EXPECT_NEAR(box.xmax - box.xmin, symbol.m_frame.xmax - symbol.m_frame.xmin, 1e-9);

    // Module marking stays on and only the shape changes: the modules leave the point list and
    // come back as one contour each in the path.
    mark.m_shape = 1; // inset rectangles, through the path
    code->SetMarkType(mark);
    EXPECT_FALSE(code->IsBarcodeMarkPoint());
    EXPECT_EQ(static_cast<int>(PathOf(*code).size()), dark);

    // A one-dimensional code ignores module marking.
    const auto bars = MakeCode(3, QStringLiteral("ABC-12345"));
    // The record still asks for module marking with shape 1, yet the path must keep the plain
    // outline's contour count.
    bars->SetMarkType(mark);
    EXPECT_EQ(PathOf(*bars).size(), EngineSymbol(3, QStringLiteral("ABC-12345")).m_outline.size());
}

TEST(BarcodeWiring, KeepSizeScalesALargerCodeBackCentred)
{
    // Measures the symbol's frame and not its path, so the ratio below compares whole symbol
    // sizes.
    auto frameOf = [](const VX_Barcode& c) {
        return GetVX_PolylineListBox(VX_PolylineList{c.GetSymbolFrame()});
    };
    for (int keep : {0, 1}) {
        const auto code = MakeCode(23, QStringLiteral("A"));
        QString value;
        tagVXLOGBARCODE rec;
        tagVXLOGFONT font;
        code->GetBarcodeProperty(value, rec, font);
        const VX_Rect before = frameOf(*code);
        rec.m_keepSize = keep;
        rec.m_narrowWidth *= 2.0; // twice as wide
        code->SetBarcodeProperty(value, rec, font);
        const VX_Rect after = frameOf(*code);
        const double ratio = (after.xmax - after.xmin) / (before.xmax - before.xmin);
        // Doubling the narrow width doubles the frame, for example from 6 to 12 wide, unless the
        // size is kept, when the ratio stays 1.
        EXPECT_NEAR(ratio, keep ? 1.0 : 2.0, 1e-9) << keep;
        if (keep) {
            // The sum of two opposite edges is twice the centre, so equal sums mean the centre
            // hasn't moved. Edges 20 and 26 give 46, as do 21 and 25.
            EXPECT_NEAR(after.xmin + after.xmax, before.xmin + before.xmax, 1e-9);
            EXPECT_NEAR(after.ymin + after.ymax, before.ymin + before.ymax, 1e-9);
        }
    }
}

} // namespace
