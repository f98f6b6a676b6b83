// Damaged object sections are refused with VX_FormatError, leaving the list as it was and
// nothing leaked (ASan); unknown fields, items and nested objects of a later version are
// skipped.

#include "ObjectTestSupport.h"
#include "VX_ArcText.h"
#include "VX_Barcode.h"
#include "VX_Delay.h"
#include "VX_Dib.h"
#include "VX_Group.h"
#include "VX_SerialText.h"
#include "VX_SplitShape.h"
#include "VX_StaticText.h"

#include <gtest/gtest.h>

using namespace ObjectTest;

namespace {

std::string SampleSection()
{
    VX_Group group;
    auto* inner = new VX_Group;
    auto* piece = new VX_SplitShape;
    piece->GetOutline().push_back(VX_Polyline({{0, 0}, {1, 0}, {1, 1}}));
    inner->AddEntity(piece);
    inner->AddEntity(new VX_Delay(DelayData{7}));
    group.AddEntity(inner);
    auto* text = new VX_ArcText(tagVXLOGFONT(), VX_Point(1, 1), QStringLiteral("ab"));
    VX_VariableTextList items;
    items.push_back(std::make_unique<VX_SerialText>());
    items.push_back(std::make_unique<VX_StaticText>(QStringLiteral("x")));
    text->SetVariableTextItems(items);
    group.AddEntity(text);
    VX_Dib dib;
    QImage image(2, 2, QImage::Format_Grayscale8);
    image.fill(128);
    dib.Attach(image);
    VX_Barcode code;
    // The group comes last: objects read before a damaged one are discarded by the section reader.
    const std::string s = Store({&dib, &code, &group});
    group.FreeItems();
    return s;
}

/// Loading `text` fails cleanly: the list keeps what it had.
void ExpectRefused(const std::string& text)
{
    OwnedList out;
    auto* kept = new VX_Delay;
    out.list.push_back(kept);
    EXPECT_THROW(Load(text, out), VX_FormatError) << text;
    EXPECT_EQ(out.list, VX_EntityList{kept});
}

std::string Replace(std::string s, const std::string& from, const std::string& to)
{
    const std::size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? s : s.replace(at, from.size(), to);
}

TEST(ObjectsDamage, EveryTruncationIsRefused)
{
    const std::string text = SampleSection();
    // Up to the last object's last line: the section reader itself owns what it read before.
    const std::size_t last = text.rfind("END\n");
    for (std::size_t end = text.find('\n') + 1; end < last; end = text.find('\n', end) + 1) {
        SCOPED_TRACE(end);
        ExpectRefused(text.substr(0, end));
    }
}

TEST(ObjectsDamage, WrongCountsAndValuesAreRefused)
{
    const std::string text = SampleSection();
    const std::pair<const char*, const char*> cases[] = {
        {"OPL 3 0 0 0", "OPL 4 0 0 0"},                     // count larger than the values
        {"OPL 3 0 0 0", "OPL 999999999999 0 0 0"},          // huge count
        {"OPL 3 0 0 0", "OPL -3 0 0 0"},                    // negative count
        {"VSTART 4 0 0 0 0", "VSTART 2 0 0 0 0"},           // count smaller than the values
        {"VSTART 4 0 0 0 0", "VSTART 4 0 0 0 256"},         // not a byte
        {"DELAY 7", "DELAY seven"},                         // not a number
        {"DELAY 7", "DELAY 99999999999999999999999"},       // out of range
        {"FONT 0", "FONT x"},                               // not a byte
        {"TEXT 2 ab", "TEXT 3 ab"},                         // text of another length
        {"TEXT 2 ab", "TEXT 2 a\\q"},                       // unknown escape
        {"PIXELS G 2 2", "PIXELS G 30000 30000"},           // more pixels than the text holds
        {"PIXELS G 2 2", "PIXELS Q 2 2"},                   // unknown pixel format
        {"PIXELS G 2 2 gICAgA==", "PIXELS G 2 2 gICA*A=="}, // damaged base64
        {"DIB 300", "DIB -1"},                              // no resolution
        {"DIB 300", "DIB nan"},                             // not finite
        {"OBJ 14", "OBJ 99"},                               // unknown kind
        {"ARC 0 0 0", "ARC 0 0 2"},                         // on a base line without one
    };
    for (const auto& [from, to] : cases) {
        SCOPED_TRACE(to);
        ExpectRefused(Replace(text, from, to));
    }
}

TEST(ObjectsDamage, DeepNestingIsRefused)
{
    std::string text = "ENTITIES\nVERSION 1\n";
    for (int i = 0; i < 100000; ++i)
        text += "OBJ 20\n";
    ExpectRefused(text);
}

TEST(ObjectsDamage, LaterFieldsItemsAndObjectsAreSkipped)
{
    const std::string text = SampleSection();
    std::string later = Replace(text, "DELAY 7", "DELAY 7 8 9\nFUTURE 1 2 3");
    later = Replace(later, "VITEM 2", "VITEM 6\nVCLOCK 1 2\nVITEM 2");
    later = Replace(later, "DELAY 7", "OBJ 99\nID 1\nOBJ 14\nEND\nEND\nDELAY 7");

    OwnedList loaded;
    Load(later, loaded);
    EXPECT_EQ(Store(loaded.list), text);
}

} // namespace
