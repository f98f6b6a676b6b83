// The document's refresh before a mark and advance after it: texts and the texts inside groups
// of the selection or of the whole job, the modified flag, the stop at the first host item that
// fails, no undo record; and the print flag of arc texts.
#include "DocumentFixture.h"

#include "../platform/entities/FakeContentSources.h"

#include <VX_ArcText.h>
#include <VX_Group.h>
#include <VX_SerialText.h>
#include <VX_TcpIpText.h>

namespace {

class VariableContent : public DocumentFixture
{
protected:
    VX_Text* AddText(int type)
    {
        tagVXLOGFONT font;
        font.m_variableText = 1;
        auto* t = new VX_Text(font, VX_Point(0, 0, 0), QString());
        VX_VariableTextList items;
        items.push_back(VX_VariableText::Create(type));
        t->SetVariableTextItems(items);
        doc->RegisterNewEntity(t, 35);
        return t;
    }
    FakeContentSources sources;
};

TEST_F(VariableContent, SelectionOrJobAdvanceOnceAndSetTheModifiedFlag)
{
    VX_Text* chosen = AddText(VariableTextType::Serial);
    VX_Text* other = AddText(VariableTextType::Serial);
    auto* group = new VX_Group;
    auto* member = new VX_Text(*other);
    doc->AddToPool(member); // the job owns members through its pool, as a grouping does
    group->AddEntity(member);
    doc->RegisterNewEntity(group, 45);
    AddRect(20, 0);
    doc->SetContentSources(&sources);
    const std::size_t undos = doc->GetUndoManager().GetUndoCount();
    Select({chosen});
    doc->SetModifiedFlag(false);
    int vary = 0;
    EXPECT_TRUE(doc->UpdateContentBeforeMark(true, vary));
    EXPECT_EQ(vary, 1) << "a counting item varies at every mark";
    EXPECT_TRUE(doc->IsModified());
    EXPECT_TRUE(doc->UpdateContentAfterMark(true));
    EXPECT_EQ(chosen->GetTextContent(), "0001");
    EXPECT_EQ(other->GetTextContent(), "0000");
    EXPECT_TRUE(doc->UpdateContentAfterMark(false));
    EXPECT_EQ(chosen->GetTextContent(), "0002");
    EXPECT_EQ(other->GetTextContent(), "0001");
    EXPECT_EQ(static_cast<VX_Text*>(group->GetEntityList().front())->GetTextContent(), "0001");
    EXPECT_EQ(doc->GetUndoManager().GetUndoCount(), undos);
}

TEST_F(VariableContent, TheFirstFailingHostStopsTheRefresh)
{
    AddText(VariableTextType::TcpIp);
    AddText(VariableTextType::TcpIp);
    doc->SetContentSources(&sources);
    sources.replies = {};
    doc->SetModifiedFlag(false);
    int vary = 0;
    EXPECT_FALSE(doc->UpdateContentBeforeMark(false, vary));
    EXPECT_EQ(sources.hostQuestions, 1);
    EXPECT_EQ(sources.failures.size(), 1);
    EXPECT_TRUE(doc->IsModified()) << "the flag follows changed, also after a failure";

    // Without sources contents stay as they are.
    doc->SetContentSources(nullptr);
    EXPECT_TRUE(doc->UpdateContentBeforeMark(false, vary));
}

TEST_F(VariableContent, PrintFlagOfArcTextsInOneUndoStep)
{
    auto* arc = new VX_ArcText(tagVXLOGFONT{}, VX_Point(), QStringLiteral("Lumora"));
    doc->RegisterNewEntity(arc, 35);
    VX_Text* plain = AddText(VariableTextType::Static);
    Select({arc, plain});
    const std::size_t undos = doc->GetUndoManager().GetUndoCount();
    doc->SetPrintProperty(tagPrintData{1});
    EXPECT_EQ(doc->GetUndoManager().GetUndoCount(), undos + 1);
    tagPrintData data;
    EXPECT_TRUE(doc->GetPrintProperty(data));
    EXPECT_EQ(data.m_printContent, 1);
    plain->GetPrintProperty(data);
    EXPECT_EQ(data.m_printContent, 0) << "only arc texts";
    Select({plain});
    data.m_printContent = 7;
    EXPECT_FALSE(doc->GetPrintProperty(data));
    EXPECT_EQ(data.m_printContent, 7);
}

} // namespace
