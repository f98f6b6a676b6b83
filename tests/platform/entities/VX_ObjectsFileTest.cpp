// The object kinds outside the core shapes read back from the object section exactly as stored.

#include "ObjectTestSupport.h"
#include "VX_ArcText.h"
#include "VX_Barcode.h"
#include "VX_CommPortText.h"
#include "VX_DateText.h"
#include "VX_Delay.h"
#include "VX_Dib.h"
#include "VX_FileText.h"
#include "VX_Fill.h"
#include "VX_Group.h"
#include "VX_Input.h"
#include "VX_KeyboardText.h"
#include "VX_Output.h"
#include "VX_RRotate.h"
#include "VX_ReturnText.h"
#include "VX_SerialText.h"
#include "VX_SplitShape.h"
#include "VX_StaticText.h"
#include "VX_TcpIpText.h"
#include "VX_XYRotate.h"
#include "VX_ZRotate.h"

#include <gtest/gtest.h>

#include <functional>

using namespace ObjectTest;

namespace {

// Values that only read back bit-exact when every digit is kept.
constexpr double kOdd = 0.1 + 0.2;
// The smallest positive double. Writing with a fixed number of decimals, or flushing subnormals on
// reading, would turn it into zero.
constexpr double kTiny = 5e-324;

// Texts that need escaping or are not ASCII.
const QString kAwkward = QStringLiteral("a\\b\nline: two\r\n 宋体 \\n end ");

// Puts the numeric fields at values that rounding or narrowing would change: kOdd needs 17
// significant digits (0.30000000000000004), 255 fills a byte, and 1e300 does not fit a float. The
// variable-text flag is on, so a text made with this font shows its items and not its static
// content.
tagVXLOGFONT OddFont()
{
    tagVXLOGFONT f;
    f.m_fontKind = 2;
    f.m_orientation = 1;
    f.m_alignment = 3;
    f.m_spacingMode = 1;
    f.m_reserved = 255;
    f.m_bold = 1;
    f.m_italic = 1;
    f.m_fixedWidth = 1;
    f.m_variableText = 1;
    f.m_height = kOdd;
    f.m_width = -kTiny;
    f.m_charSpacing = 1e300;
    // A plain == cannot tell -0.0 from 0.0, so a sign lost in reading shows only when the loaded
    // object is stored again and the texts are compared.
    f.m_lineSpacing = -0.0;
    f.m_slant = -75.0;
    f.m_fixedTextWidth = 1.0 / 3.0;
    f.m_faceName = QStringLiteral("Noto Sans CJK 宋");
    return f;
}

// The order is part of the contract with the "text" case, which looks items up by position: 0
// static, 1 return, 2 file, 3 serial, 4 date, 5 serial port, 6 TCP, 7 keyboard. A new item belongs
// at the end, together with a new size and a new comparison there.
VX_VariableTextList AllItems()
{
    VX_VariableTextList items;
    items.push_back(std::make_unique<VX_StaticText>(kAwkward));
    items.push_back(std::make_unique<VX_ReturnText>());
    auto file = std::make_unique<VX_FileText>();
    // 65536 and 256 are the first values beyond 16 and 8 bits, so narrowing either would give 0.
    // The path mixes a blank with a non-ASCII letter.
    file->SetData({1, 65536, 256, -3, 2, 1, 1, 1, "p", "s", QStringLiteral("/data/ü x.xls")});
    items.push_back(std::move(file));
    auto serial = std::make_unique<VX_SerialText>();
    tagSerialTextData sd;
    sd.m_numberSystem = 5;
    sd.m_increment = -7;
    sd.m_marksPerNumber = 10000;
    sd.m_currentMarkCount = 9999;
    sd.m_filterOn = 1;
    sd.m_hasMaximum = 0;
    sd.m_dailyReset = 1;
    sd.m_prefix = "SN:";
    sd.m_suffix = kAwkward;
    // The digit lists differ in length, down to an empty one, and leading zeros count as entries:
    // {0, 0, 1, 2} has to come back as four values, not as the number 12. 255 is the largest digit
    // that fits the byte range the reader accepts.
    sd.m_startDigits = {0, 0, 1, 2};
    sd.m_currentDigits = {1, 255};
    sd.m_maximumDigits = {};
    sd.m_filterDigits = {4, 4};
    sd.m_digitTable = {QStringLiteral("零"), QStringLiteral("一"), "", " "};
    sd.m_resetTime = {2026, 12, 5, 18, 23, 59, 58, 999};
    serial->SetData(sd);
    items.push_back(std::move(serial));
    auto date = std::make_unique<VX_DateText>();
    date->SetData({"%Y-%m-%d %H:%M", "[", "]"});
    items.push_back(std::move(date));
    auto com = std::make_unique<VX_CommPortText>();
    com->SetData({3, 7, 2, 4, 1, 4800, "COM:x y", "a", "b"});
    items.push_back(std::move(com));
    auto tcp = std::make_unique<VX_TcpIpText>();
    tcp->SetData({{192, 168, 0, 255}, 1, 65535, "p", "s", "TCP:Give me string!"});
    items.push_back(std::move(tcp));
    auto keys = std::make_unique<VX_KeyboardText>();
    keys->SetData({1, 12, QStringLiteral("请输入要加工的文本！"), "<", ">"});
    items.push_back(std::move(keys));
    return items;
}

// Compares the data records of two items of one kind. A null pointer or an item of another kind
// makes the cast yield null and the result false, so a kind mixed up in loading counts as a
// difference and does not crash the test.
template <class Item, class Data> bool SameRecord(const VX_VariableText* a, const VX_VariableText* b)
{
    auto* x = dynamic_cast<const Item*>(a);
    auto* y = dynamic_cast<const Item*>(b);
    if (!x || !y)
        return false;
    Data dx, dy;
    x->GetData(dx);
    y->GetData(dy);
    return dx == dy;
}

struct RoundTripCase
{
    const char* name;
    // A factory and not a finished object, because each test needs a fresh one to change, and
    // because the case itself must stay copyable for the parameter generator, which a unique_ptr
    // member would prevent.
    std::function<std::unique_ptr<VX_Entity>()> make;
    /// The kind's own records of the two objects are equal.
    std::function<bool(const VX_Entity&, const VX_Entity&)> same;
};

// Found by GoogleTest through argument-dependent lookup, so it has to stay in the namespace of
// RoundTripCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const RoundTripCase& c, std::ostream* os)
{
    *os << c.name;
}

// The cast is to a reference, so an object of the wrong kind throws std::bad_cast and fails the
// test instead of giving a null to dereference.
template <class T> const T& As(const VX_Entity& e)
{
    return dynamic_cast<const T&>(e);
}

// Gives an object the state that kinds have in common: placement, one fill, layer and name. The
// three transforms do not commute and the x factor is negative, so the result is a mirrored
// placement without round numbers. Kinds that ignore transforms gain nothing from it, so the
// automation cases leave it out.
void OddPlacement(VX_Entity& e)
{
    e.Rotate(VX_Point(kOdd, 1.0 / 7.0), 0.3, 0);
    e.Lean(0, VX_Point(2, 3), 1.0 / 3.0, 0);
    e.Scale(VX_Point(), -1.5, kOdd, 2.0);
    FillData fill;
    fill.m_fillMode = 3;
    fill.m_angle = kOdd;
    e.SetFillProperty(2, fill);
    e.SetLayer(254, qRgb(1, 2, 3));
    e.SetEntityName(kAwkward);
}

// Each entry pairs a factory with a comparison of the records peculiar to its kind. Type, name and
// path are compared by the round-trip test itself, so an entry need not repeat them. Fields that
// neither compares are still covered by comparing the stored texts, provided they are written.
std::vector<RoundTripCase> Cases()
{
    return {
        {"text",
         [] {
             auto t = std::make_unique<VX_Text>(OddFont(), VX_Point(kOdd, -kOdd, kTiny), kAwkward);
             t->SetVariableTextItems(AllItems());
             OddPlacement(*t);
             return t;
         },
         [](const VX_Entity& a, const VX_Entity& b) {
             tagVXLOGFONT fa, fb;
             As<VX_Text>(a).GetTextProperty(fa);
             As<VX_Text>(b).GetTextProperty(fb);
             const auto& ia = As<VX_Text>(a).GetVariableTextItems();
             const auto& ib = As<VX_Text>(b).GetVariableTextItems();
             // The sizes are tested first, so the short-circuit keeps the fixed indices 2 to 7
             // within both lists. The static item is compared by its string, and the return item
             // by its type alone.
             bool items = ia.size() == ib.size() && ia.size() == 8 &&
                          SameRecord<VX_FileText, tagFileTextData>(ia[2].get(), ib[2].get()) &&
                          SameRecord<VX_SerialText, tagSerialTextData>(ia[3].get(), ib[3].get()) &&
                          SameRecord<VX_DateText, tagDateTextData>(ia[4].get(), ib[4].get()) &&
                          SameRecord<VX_CommPortText, tagComPortTextData>(ia[5].get(), ib[5].get()) &&
                          SameRecord<VX_TcpIpText, tagTcpIpTextData>(ia[6].get(), ib[6].get()) &&
                          SameRecord<VX_KeyboardText, tagKeyboardTextData>(ia[7].get(), ib[7].get()) &&
                          ia[0]->GetString() == ib[0]->GetString() &&
                          ib[1]->GetType() == VariableTextType::Return;
             // With the variable flag on, the content is that of the items joined together, so the
             // static string is not compared here; the next case does that.
             return fa == fb && As<VX_Text>(a).GetTextContent() == As<VX_Text>(b).GetTextContent() && items &&
                    As<VX_Text>(a).GetPlacement().m == As<VX_Text>(b).GetPlacement().m;
         }},
        {"static text", [] { return std::make_unique<VX_Text>(tagVXLOGFONT(), VX_Point(1, 1), kAwkward); },
         [](const VX_Entity& a, const VX_Entity& b) {
             // GetStaticTextContent returns false while variable text is on, so this also requires
             // the flag to come back as 0. Comparing with kAwkward itself ties the result to the
             // input and not just to the other object.
             QString ta, tb;
             return As<VX_Text>(a).GetStaticTextContent(ta) && As<VX_Text>(b).GetStaticTextContent(tb) &&
                    ta == tb && tb == kAwkward;
         }},
        {"arc text on a base line",
         [] {
             auto t =
                 std::make_unique<VX_ArcText>(tagVXLOGFONT(), VX_Point(1, 2), QStringLiteral("弧形 text"));
             tagARCLOGFONT arc;
             arc = {4, 5, 1, 1, 0, 1, 1, kOdd, -kOdd, 3.5, kTiny, -2.0, 1e-9, 359.5, 1.0};
             t->SetArcTextProperty(arc);
             t->SetOnBaselineProperty({1, 2, 5, 1, 1, kOdd, -kTiny});
             VX_SplitShape line; // any object with an outline serves as the base line
             line.GetOutline().push_back(VX_Polyline({{0, 0}, {kOdd, 1}}));
             // Attaching copies the outline, so the local shape may go out of scope when the
             // factory returns. It also sets the layout to base line, whatever the arc record held
             // before, which the comparison below relies on.
             EXPECT_TRUE(t->AttachToBaseline(&line));
             OddPlacement(*t);
             return t;
         },
         [](const VX_Entity& a, const VX_Entity& b) {
             tagARCLOGFONT aa, ab;
             tagOnBaseline ba, bb;
             As<VX_ArcText>(a).GetArcTextProperty(aa);
             As<VX_ArcText>(b).GetArcTextProperty(ab);
             As<VX_ArcText>(a).GetOnBaselineProperty(ba);
             As<VX_ArcText>(b).GetOnBaselineProperty(bb);
             // The original has one base line, so once the sizes are equal front() is valid on
             // both sides.
             return aa == ab && ba == bb && ab.m_layoutKind == VX_ArcText::LayoutBaseline &&
                    As<VX_ArcText>(a).GetBaselinePath().size() ==
                        As<VX_ArcText>(b).GetBaselinePath().size() &&
                    As<VX_ArcText>(b).GetBaselinePath().front().Points() ==
                        As<VX_ArcText>(a).GetBaselinePath().front().Points();
         }},
        {"bar code",
         [] {
             tagVXLOGBARCODE rec{26, 2, 1, 1, 7, kOdd, 1.25, kTiny, 3.0, -0.5, 1e-7, -1e7, 1000.0};
             tagVXLOGFONT font = OddFont();
             // OddFont turns variable text on, but this case supplies only a value string and no
             // items.
             font.m_variableText = 0;
             auto b = std::make_unique<VX_Barcode>(font, rec, VX_Point(-5, 5), QStringLiteral("01 Ü:\n2"));
             b->SetMarkType({2, 1, 600000000, 1000, kOdd, 0.001});
             b->SetBarcode1DData({1});
             b->SetPDF417Data({90, 4, -1, 7, 8});
             b->SetQRData({39, 3});
             b->SetDataMatrixData({5, 31});
             OddPlacement(*b);
             return b;
         },
         [](const VX_Entity& a, const VX_Entity& b) {
             const auto& x = As<VX_Barcode>(a);
             const auto& y = As<VX_Barcode>(b);
             QString va, vb;
             tagVXLOGBARCODE ra, rb;
             tagVXLOGFONT fa, fb;
             tagLogBarMarkType ma, mb;
             x.GetBarcodeProperty(va, ra, fa);
             y.GetBarcodeProperty(vb, rb, fb);
             x.GetMarkType(ma);
             y.GetMarkType(mb);
             // The four records for particular code families must all survive, whichever code type
             // the main record selects.
             return va == vb && ra == rb && fa == fb && ma == mb &&
                    x.GetBarcode1DData() == y.GetBarcode1DData() && x.GetPDF417Data() == y.GetPDF417Data() &&
                    x.GetQRData() == y.GetQRData() && x.GetDataMatrixData() == y.GetDataMatrixData();
         }},
        {"bitmap",
         [] {
             auto d = std::make_unique<VX_Dib>();
             QImage image(3, 2, QImage::Format_ARGB32);
             for (int y = 0; y < 2; ++y)
                 for (int x = 0; x < 3; ++x)
                     image.setPixel(x, y, qRgba(x * 80, y * 200, 7, 128 + x));
             d->Attach(image);
             // Slightly above 300. Rounding to a few digits would give exactly 300, which is also
             // the resolution of a new bitmap.
             d->SetDPI(kOdd * 1000);
             d->SetBrightness(-40);
             d->SetContrast(100);
             d->SetShowGray(1);
             d->SetShowReverse(1);
             d->SetDibMarkMode(7);
             tagPowerGray table = tagPowerGray::Default();
             // The energies are floats: 0.1f has no exact binary form, and -3.4e38f lies close to
             // the lowest finite float, so reading must keep both the precision and the range of
             // that type.
             table.m_entries[3] = {0.1f, 77};
             table.m_entries[10] = {-3.4e38f, 255};
             d->SetDibPowerGray(table);
             OddPlacement(*d);
             return d;
         },
         [](const VX_Entity& a, const VX_Entity& b) {
             const auto& x = As<VX_Dib>(a);
             const auto& y = As<VX_Dib>(b);
             tagPowerGray ta, tb;
             x.GetDibPowerGray(ta);
             y.GetDibPowerGray(tb);
             return x.GetImage() == y.GetImage() && x.GetDPI() == y.GetDPI() &&
                    x.GetBrightness() == y.GetBrightness() && x.GetContrast() == y.GetContrast() &&
                    x.GetShowGray() == y.GetShowGray() && x.GetShowInvert() == y.GetShowInvert() &&
                    x.GetDibMarkMode() == y.GetDibMarkMode() && ta == tb &&
                    x.GetDisplayImage() == y.GetDisplayImage();
         }},
        {"grey bitmap",
         [] {
             auto d = std::make_unique<VX_Dib>();
             // Five one-byte pixels do not fill the 32-bit aligned line of a QImage, which takes 8
             // bytes. Pixel data copied line by line must leave out the 3 bytes of padding.
             QImage image(5, 1, QImage::Format_Grayscale8);
             for (int x = 0; x < 5; ++x)
                 image.setPixel(x, 0, qRgb(x * 60, x * 60, x * 60));
             d->Attach(image);
             return d;
         },
         [](const VX_Entity& a, const VX_Entity& b) {
             // The format is checked as well, because a grey image must stay one byte a pixel and
             // not return as the ARGB32 used for colour.
             return As<VX_Dib>(b).GetImage().format() == QImage::Format_Grayscale8 &&
                    As<VX_Dib>(a).GetImage() == As<VX_Dib>(b).GetImage();
         }},
        {"fill",
         [] {
             FillData data;
             data.m_fillMode = 4;
             data.m_lineSpacing = kOdd;
             data.m_pen = 9;
             // The lines have different point counts, two and one, and one point carries a z
             // value, so neither a fixed length nor a flat point would read back correctly.
             return std::make_unique<VX_Fill>(
                 data, VX_PolylineList{VX_Polyline({{0, 0}, {kOdd, kTiny, -1}}), VX_Polyline({{1, 1}})});
         },
         [](const VX_Entity& a, const VX_Entity& b) {
             FillData fa, fb;
             return a.GetFillProperty(0, fa) && b.GetFillProperty(0, fb) && fa == fb &&
                    As<VX_Fill>(a).GetLines().size() == 2 &&
                    As<VX_Fill>(a).GetLines()[0].Points() == As<VX_Fill>(b).GetLines()[0].Points();
         }},
        {"split shape",
         [] {
             auto s = std::make_unique<VX_SplitShape>();
             s->SetLayer(17, qRgb(9, 9, 9));
             s->SetMarkMode(2);
             s->GetOutline().push_back(VX_Polyline({{kOdd, 0}, {1, 1}, {0, 1}, {kOdd, 0}}));
             // Each slot gets its own mode, angle and line: slot 2 has mode 3, angle 2 * kOdd and
             // a line at y = 1. Fills that change places are thus noticed.
             for (int i = 0; i < VX_FillCount; ++i) {
                 FillData data;
                 data.m_fillMode = i + 1;
                 data.m_angle = kOdd * i;
                 s->SetFillProperty(i, data);
                 s->GetFillPathList(i)->push_back(VX_Polyline({{0, 0.5 * i}, {1, 0.5 * i}}));
             }
             // The box is wider than the geometry on purpose: the outline stays within 0 to 1 in
             // x, the box runs from -kOdd to 2. Loading has to restore the stored box, as working
             // it out from the outline would give other limits.
             s->SetBox(VX_Rect(-kOdd, 2, -1, 3, kTiny, 1));
             return s;
         },
         [](const VX_Entity& a, const VX_Entity& b) {
             VX_Rect ba, bb;
             a.GetBox(ba);
             b.GetBox(bb);
             bool fills = true;
             for (int i = 0; i < VX_FillCount; ++i) {
                 FillData fa, fb;
                 VX_PolylineList pa, pb;
                 a.GetFillPath(i, pa);
                 b.GetFillPath(i, pb);
                 fills = fills && a.GetFillProperty(i, fa) && b.GetFillProperty(i, fb) && fa == fb &&
                         pa.size() == 1 && pb.size() == 1 && pa[0].Points() == pb[0].Points();
             }
             return fills && ba.xmin == bb.xmin && ba.xmax == bb.xmax && ba.zmin == bb.zmin &&
                    a.GetMarkMode() == b.GetMarkMode() && a.GetLayerID() == b.GetLayerID() &&
                    As<VX_SplitShape>(a).GetOutline()[0].Points() ==
                        As<VX_SplitShape>(b).GetOutline()[0].Points();
         }},
        {"delay", [] { return std::make_unique<VX_Delay>(DelayData{3000000000000LL}); },
         [](const VX_Entity& a, const VX_Entity& b) {
             // The delay of 3000000000000 needs more than 32 bits, so narrowing it anywhere on the
             // way makes the records differ.
             return As<VX_Delay>(a).GetData() == As<VX_Delay>(b).GetData();
         }},
        {"input", [] { return std::make_unique<VX_Input>(InputData{0xA5}); },
         [](const VX_Entity& a, const VX_Entity& b) {
             return As<VX_Input>(a).GetData() == As<VX_Input>(b).GetData();
         }},
        {"output",
         [] {
             // 0x85 has the top bit of a byte set and would turn negative if read as a signed
             // byte; 2147483647 is the largest signed 32-bit value.
             return std::make_unique<VX_Output>(OutputData{1, 0x85, 2147483647});
         },
         [](const VX_Entity& a, const VX_Entity& b) {
             return As<VX_Output>(a).GetData() == As<VX_Output>(b).GetData();
         }},
        {"R axis", [] { return std::make_unique<VX_RRotate>(RRotateData{-kOdd}); },
         [](const VX_Entity& a, const VX_Entity& b) {
             return As<VX_RRotate>(a).GetData() == As<VX_RRotate>(b).GetData();
         }},
        {"XY linkage",
         [] {
             return std::make_unique<VX_XYRotate>(XYRotateData{kOdd, kTiny, 1e300, -0.0});
         },
         [](const VX_Entity& a, const VX_Entity& b) {
             // The last value is -0.0, which compares equal to 0.0, so the sign needs a test of
             // its own.
             return As<VX_XYRotate>(a).GetData() == As<VX_XYRotate>(b).GetData() &&
                    std::signbit(As<VX_XYRotate>(b).GetData().m_endY);
         }},
        {"Z axis",
         [] {
             return std::make_unique<VX_ZRotate>(ZRotateData{-kOdd, 1.0 / 3.0});
         },
         [](const VX_Entity& a, const VX_Entity& b) {
             return As<VX_ZRotate>(a).GetData() == As<VX_ZRotate>(b).GetData();
         }},
    };
}

// Holds no state. Each TEST_P below runs once for every entry of Cases(), so a new kind is covered
// by all of them as soon as it has an entry there.
class ObjectRoundTrip : public testing::TestWithParam<RoundTripCase>
{
};

// Stores one object, loads the text into a second list and compares the two in three ways: the
// kind's own records, the properties common to all entities, and the text of a second store. The
// last catches differences that == hides, such as the sign of a zero.
TEST_P(ObjectRoundTrip, ReadsBackEveryFieldBitExact)
{
    const RoundTripCase& c = GetParam();
    OwnedList original;
    original.list.push_back(c.make().release());
    const std::string text = Store(original.list);

    OwnedList loaded;
    Load(text, loaded);

    // ASSERT and not EXPECT: front() on an empty list would be undefined.
    ASSERT_EQ(loaded.list.size(), 1u);
    const VX_Entity& a = *original.list.front();
    const VX_Entity& b = *loaded.list.front();
    EXPECT_EQ(b.GetType(), a.GetType());
    EXPECT_TRUE(c.same(a, b)) << text;
    EXPECT_EQ(b.GetEntityName(), a.GetEntityName());
    VX_PolylineList pa, pb;
    a.GetEntityPath(pa);
    b.GetEntityPath(pb);
    // Stops here on a mismatch, since the loop uses the size of pa to index pb as well.
    ASSERT_EQ(pa.size(), pb.size());
    for (std::size_t i = 0; i < pa.size(); ++i)
        EXPECT_EQ(pa[i].Points(), pb[i].Points());
    // Whatever was stored is stored again unchanged.
    EXPECT_EQ(Store(loaded.list), text);
}

// Changes only the clone and then stores the original again. Any data still shared between the two
// would alter the original's text. Where a kind ignores Move, as the XY linkage does, the layer
// change is what puts this to the test.
TEST_P(ObjectRoundTrip, CloneIsEqualAndIndependent)
{
    const RoundTripCase& c = GetParam();
    std::unique_ptr<VX_Entity> original = c.make();
    const std::string before = Store({original.get()});
    std::unique_ptr<VX_Entity> copy = original->Clone();
    EXPECT_TRUE(c.same(*original, *copy));
    copy->Move(5, 6, 7);
    copy->SetLayer(3, qRgb(4, 5, 6));
    EXPECT_EQ(Store({original.get()}), before);
}

// The restore happens inside the existing object, so the reference and the pointer in the live
// list stay valid throughout. Code that keeps pointers to objects can go back to a saved state
// this way without replacing them.
TEST_P(ObjectRoundTrip, CopyFromPutsASavedStateBackIntoTheSameObject)
{
    const RoundTripCase& c = GetParam();
    OwnedList live;
    live.list.push_back(c.make().release());
    VX_Entity& object = *live.list.front();
    const std::string before = Store(live.list);
    OwnedList saved;
    // Taken before the changes below; a later clone would save the changed state and the
    // comparison with the first text would fail.
    saved.list.push_back(object.Clone().release());

    object.Move(5, 6, 7);
    object.Rotate(VX_Point(1, 2), 0.5, 0);
    object.SetLayer(3, qRgb(4, 5, 6));
    object.SetEntityName(QStringLiteral("changed"));
    object.CopyFrom(*saved.list.front());

    // Stored text covers name, layer and placement, while the kind's comparison adds its records,
    // so a CopyFrom that forgets a base-class part or a derived part fails here.
    EXPECT_EQ(Store(live.list), before);
    EXPECT_TRUE(c.same(object, *saved.list.front()));
}

INSTANTIATE_TEST_SUITE_P(Kinds, ObjectRoundTrip, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<RoundTripCase>& param) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "arc text on a base line" becomes "arctextonabaseline".
                             // Case names that differ only in the dropped characters would
                             // collide, and duplicates are refused.
                             std::string name;
                             for (char ch : std::string(param.param.name))
                                 if (std::isalnum(static_cast<unsigned char>(ch)))
                                     name += ch;
                             return name;
                         });

TEST(ObjectFactory, MakesEveryKindOfThisLibraryByItsType)
{
    // The factory returns a raw pointer that the caller owns, hence the unique_ptr around it. The
    // assertion on it comes first because the checks after it dereference the object.
    for (int type : {10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 28}) {
        std::unique_ptr<VX_Entity> e(VX_CreateObjectEntity(type));
        ASSERT_TRUE(e) << type;
        EXPECT_EQ(e->GetType(), type);
        // Works in both directions: types 14 to 19 must report themselves as automation commands,
        // and the other types in the list must not.
        EXPECT_EQ(e->GetType() >= 14 && e->GetType() <= 19, e->IsAutomation());
    }
    // A type the factory does not make gives null and no exception, so callers have to check the
    // result before using it.
    for (int type : {0, 1, 25, 27, 30, -1})
        EXPECT_EQ(VX_CreateObjectEntity(type), nullptr) << type;
}

} // namespace
