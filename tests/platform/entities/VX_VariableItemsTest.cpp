// Texts with variable items refresh before every mark and count after it through their
// content sources: serial numbers, file lines (with and without loop), dates in our format
// language, host replies and operator entries; failures stop with the object and item named.

#include "FakeContentSources.h"
#include "ObjectTestSupport.h"
#include "VX_ContainerEntity.h"
#include "VX_DateText.h"
#include "VX_Group.h"
#include "VX_SerialText.h"
#include "VX_StaticText.h"
#include "VX_Text.h"

#include <gtest/gtest.h>

namespace {

std::unique_ptr<VX_Text> VariableText(VX_VariableTextList items)
{
    tagVXLOGFONT font;
    // The record has to mark the text as variable; its content comes from the items, so the static
    // string is empty. The name set below is what the failure messages are searched for.
    font.m_variableText = 1;
    auto text = std::make_unique<VX_Text>(font, VX_Point(0, 0, 0), QString());
    text->SetVariableTextItems(items);
    text->SetEntityName("label");
    return text;
}

// Item cannot be deduced from the argument, so callers name it, while Data follows from the record
// passed in.
template <class Item, class Data> std::unique_ptr<VX_VariableText> Item_(const Data& data)
{
    auto item = std::make_unique<Item>();
    item->SetData(data);
    return item;
}

/// What the text shows at each of `marks` marks; "stop" ends the list when a refresh fails.
QStringList Marks(VX_Text& text, FakeContentSources& sources, int marks)
{
    QStringList shown;
    for (int i = 0; i < marks; ++i) {
        bool changed = false;
        // The host is asked only if the first refresh succeeded and the text has a host item. A
        // failure in either step ends the run before the mark is counted.
        if (!text.UpdateContentBeforeMark(sources, changed) ||
            (text.HasItemFromHost() && !text.UpdateFromHost(sources))) {
            shown.append("stop");
            break;
        }
        // The content is read between refresh and counting, so the list holds the values as they
        // would be marked.
        shown.append(text.GetTextContent());
        text.UpdateContentAfterMark();
    }
    return shown;
}

TEST(VariableItems, SerialTextCountsAndTheOutlineFollows)
{
    VX_VariableTextList items;
    items.push_back(std::make_unique<VX_StaticText>("SN"));
    tagSerialTextData serial;
    serial.m_currentDigits = {0, 0, 0, 1};
    items.push_back(Item_<VX_SerialText>(serial));
    auto text = VariableText(std::move(items));
    FakeContentSources sources;
    EXPECT_TRUE(text->HasVaryingItem());
    EXPECT_FALSE(text->HasItemFromHost());
    VX_Rect before;
    text->GetBox(before);
    // Three marks show 1, 2 and 3, and the count after the third leaves 4 as the next value. That
    // is what the stored job must show when it is read.
    EXPECT_EQ(Marks(*text, sources, 3), QStringList({"SN0001", "SN0002", "SN0003"}));
    // The job stores where counting goes on.
    ObjectTest::OwnedList loaded;
    ObjectTest::Load(ObjectTest::Store({text.get()}), loaded);
    EXPECT_EQ(static_cast<VX_Text*>(loaded.list.front())->GetTextContent(), "SN0004");
}

TEST(VariableItems, FileLinesAdvanceLoopOrStopAtTheEnd)
{
    for (int loop : {0, 1}) {
        tagFileTextData file;
        file.m_fileName = "lines.txt";
        // Lines count from 1, so the run starts at "b". After "c" the loop goes back to "a";
        // without it the next refresh finds no line and stops.
        file.m_line = 2;
        file.m_autoLoop = loop;
        file.m_prefix = "<";
        file.m_suffix = ">";
        VX_VariableTextList items;
        items.push_back(Item_<VX_FileText>(file));
        auto text = VariableText(std::move(items));
        FakeContentSources sources;
        sources.fileLines = {"a", "b", "c"};
        const QStringList expected =
            loop ? QStringList{"<b>", "<c>", "<a>", "<b>"} : QStringList{"<b>", "<c>", "stop"};
        EXPECT_EQ(Marks(*text, sources, 4), expected) << loop;
        // Four marks are asked for, but Marks leaves its loop at the first failure, so a single
        // message is reported.
        EXPECT_EQ(sources.failures.size(), loop ? 0 : 1);
        if (!loop) {
            EXPECT_TRUE(sources.failures[0].contains("label") && sources.failures[0].contains("File Text") &&
                        sources.failures[0].contains("lines.txt"))
                << sources.failures[0].toStdString();
        }
    }
}

TEST(VariableItems, DateFormatLanguage)
{
    const QDateTime t(QDate(2027, 1, 3), QTime(7, 5, 9)); // a Sunday
    // For 3 January 2027, %j gives day 003 and %w gives 0 for Sunday. %U counts weeks from the
    // year's first Sunday, which is this very day, so it is 01. The day before still belongs to
    // week 00, as the last check shows.
    struct Case
    {
        const char* format;
        const char* expected;
    } cases[] = {
        {"%Y-%m-%d %H:%M:%S", "2027-01-03 07:05:09"},
        {"%y/%j/%U/%w", "27/003/01/0"},
        {"100%% %q %", "100% %q %"}, // unknown and trailing stay as written
        {"%s%n%x", "%s%n%x"},        // nothing reaches printf
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VX_DateText::FormatToString(c.format, t), c.expected) << c.format;
    EXPECT_EQ(VX_DateText::FormatToString("%U", QDateTime(QDate(2027, 1, 2), QTime())), "00");
}

TEST(VariableItems, HostAndOperatorItemsAskBeforeEveryMark)
{
    VX_VariableTextList items;
    items.push_back(Item_<VX_TcpIpText>(tagTcpIpTextData{}));
    tagKeyboardTextData keys;
    // With the count on, an entry must have exactly the three characters set below. "abc" and
    // "xyz" pass, "too long" has eight and stops the run.
    keys.m_countOn = 1;
    keys.m_validCount = 3;
    items.push_back(Item_<VX_KeyboardText>(keys));
    auto text = VariableText(std::move(items));
    FakeContentSources sources;
    sources.replies = {"R1", "R2", "R3"};
    sources.answers = {"abc", "xyz", "too long"};
    ASSERT_TRUE(text->HasItemFromHost());
    EXPECT_EQ(Marks(*text, sources, 5), QStringList({"R1abc", "R2xyz", "stop"}));
    // The refused third entry was also asked for, so there are three prompts for two marks. The
    // failure names the item by its place in the text, counted from 1: the keyboard item comes
    // second.
    EXPECT_EQ(sources.prompts, 3);
    ASSERT_EQ(sources.failures.size(), 1);
    EXPECT_TRUE(sources.failures[0].contains("Keyboard Text 2"));
    // A cancelled prompt stops too.
    sources.failures.clear();
    // The three answers are used up, so the prompt gets none. The fresh reply serves the host
    // item, which leaves the prompt as the cause of the stop.
    sources.replies = {"R4"};
    EXPECT_EQ(Marks(*text, sources, 1), QStringList({"stop"}));
    EXPECT_TRUE(sources.failures[0].contains("cancelled"));
}

TEST(VariableItems, OverlongValuesAndStaticTextsAreLeftAlone)
{
    VX_VariableTextList items;
    items.push_back(Item_<VX_TcpIpText>(tagTcpIpTextData{}));
    auto text = VariableText(std::move(items));
    FakeContentSources sources;
    // One character over the limit is enough: the value is refused as a whole and not cut to
    // length.
    sources.replies = {QString(VX_VariableText::kMaxItemLength + 1, 'x')};
    EXPECT_EQ(Marks(*text, sources, 1), QStringList({"stop"}));

    // A text without variable items refreshes successfully, reports no change and has nothing to
    // count after the mark.
    auto fixed = std::make_unique<VX_Text>(tagVXLOGFONT{}, VX_Point(0, 0, 0), "plain");
    bool changed = false;
    EXPECT_TRUE(fixed->UpdateContentBeforeMark(sources, changed));
    EXPECT_FALSE(changed || fixed->HasVaryingItem() || fixed->UpdateContentAfterMark());
}

TEST(VariableItems, GroupsPassTheRefreshToTheirTexts)
{
    VX_VariableTextList items;
    items.push_back(Item_<VX_SerialText>(tagSerialTextData{}));
    VX_Group group;
    // The group takes a raw pointer, so the unique_ptr has to give up its ownership here.
    // FreeItems runs at the end, after the last look at the group's list.
    group.AddEntity(VariableText(std::move(items)).release());
    FakeContentSources sources;
    bool changed = false;
    EXPECT_TRUE(group.HasVaryingItem());
    EXPECT_TRUE(group.UpdateContentBeforeMark(sources, changed));
    EXPECT_TRUE(group.UpdateContentAfterMark());
    EXPECT_EQ(static_cast<VX_Text*>(group.GetEntityList().front())->GetTextContent(), "0001");
    group.FreeItems();
}

TEST(VariableItems, PortNamesAndThePrintFlagAreStored)
{
    tagComPortTextData port;
    port.m_portName = "/dev/ttyUSB3";
    VX_VariableTextList items;
    items.push_back(Item_<VX_CommPortText>(port));
    auto text = VariableText(std::move(items));
    text->SetPrintProperty(tagPrintData{1});
    ObjectTest::OwnedList loaded;
    std::string stored = ObjectTest::Store({text.get()});
    ObjectTest::Load(stored, loaded);
    auto* back = static_cast<VX_Text*>(loaded.list.front());
    tagPrintData print;
    back->GetPrintProperty(print);
    EXPECT_EQ(print.m_printContent, 1);
    tagComPortTextData read;
    static_cast<const VX_CommPortText&>(*back->GetVariableTextItems().front()).GetData(read);
    EXPECT_EQ(read.m_portName, "/dev/ttyUSB3");

    // A job that kept only the index reads it as a name.
    const auto at = stored.find("VPORTNAME");
    ASSERT_NE(at, std::string::npos);
    // Removes the line from its key through the line break, hence the + 1, so that no empty line
    // stays behind in the stored job.
    stored.erase(at, stored.find('\n', at) - at + 1);
    ObjectTest::OwnedList old;
    const auto vcom = stored.find("VCOM ");
    // The six characters replaced are the key, its blank and the first digit of the index. Index 2
    // must read back as COM3, because the index counts from 0 and the names from 1.
    stored.replace(vcom, 6, "VCOM 2");
    ObjectTest::Load(stored, old);
    static_cast<const VX_CommPortText&>(
        *static_cast<VX_Text*>(old.list.front())->GetVariableTextItems().front())
        .GetData(read);
    EXPECT_EQ(read.m_portName, "COM3");
}

} // namespace
