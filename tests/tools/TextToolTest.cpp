// The text tool: a click asks for a string and places one text there with the tool's font
// values, selected, with one undo; Cancel creates nothing; a grip press transforms instead of
// asking; the right button returns to Select. The input dialog keeps its string on Cancel.
#include "ToolFixture.h"

#include <tools/InputTextDlg.h>
#include <tools/VX_ActionDrawText.h>

#include <MessageBox.h>
#include <TestApplication.h>
#include <VX_ArcText.h>

#include <QPlainTextEdit>
#include <QTimer>

namespace {

// Stands in for the input dialog with a callback that counts the requests, keeps the string
// offered and answers from the members below, so a test picks OK or Cancel before it clicks. Each
// test starts with the text tool current and the snap on a 1 mm grid.
class TextTool : public ToolFixture
{
protected:
    void SetUp() override
    {
        ToolFixture::SetUp();
        SetGrid(1.0);
        lview->SetSnapToGrid(1);
        CInputTextDlg::SetAnswerer([this](QString& text) {
            ++asked;
            asked_with = text;
            // The request is counted before the answer is chosen, so a cancelled one still shows
            // in asked; the string is left as it came in.
            if (!answer_ok)
                return IDCANCEL;
            text = answer;
            return IDOK;
        });
        lview->OnDrawText();
        ASSERT_EQ(CurrentId(), ToolId::DrawText);
    }
    void TearDown() override
    {
        // The callback captures this fixture and is set on the dialog class, so it has to go
        // before the fixture does.
        CInputTextDlg::SetAnswerer({});
        ToolFixture::TearDown();
    }

    int asked = 0;
    QString asked_with;
    bool answer_ok = true;
    QString answer = QString::fromUtf8("Lumora\n激光 2026");
};

TEST_F(TextTool, AClickPlacesOneTextWithTheToolsFont)
{
    // Counts are compared with these starting values, not with fixed numbers, so the test does not
    // depend on what the document holds at the start.
    const std::size_t count = doc->GetEntityList().size(), undos = Undos();
    Click(P(10, 20));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(asked_with, QString()) << "the dialog opens empty";
    ASSERT_EQ(doc->GetEntityList().size(), count + 1);
    EXPECT_EQ(Undos(), undos + 1);
    auto* text = dynamic_cast<VX_ArcText*>(doc->GetEntityList().back());
    ASSERT_NE(text, nullptr);
    // Comparing the whole list proves that the new text is selected and that nothing else is.
    EXPECT_EQ(doc->GetSelectionList(), VX_EntityList{text});
    EXPECT_EQ(text->GetTextContent(), answer);
    tagVXLOGFONT font;
    text->GetTextProperty(font);
    // The text must match the tool's current font; the literal values after this line also pin
    // what that font is, which the comparison alone would let drift.
    EXPECT_EQ(font, VX_ActionDrawText::NewTextFont());
    EXPECT_EQ(font.m_fontKind, 0);
    EXPECT_EQ(font.m_height, 10.0);
    EXPECT_EQ(font.m_width, 0.5);
    EXPECT_EQ(font.m_fixedTextWidth, 100.0);
    EXPECT_EQ(font.m_faceName, QString::fromUtf8("宋体"));
    EXPECT_EQ(text->GetPosition(), VX_Point(10, 20));
    EXPECT_EQ(text->GetTextAlignType(), VX_ArcText::LayoutStraight);
    // Drawn at once as glyph outlines: two lines below the first base line at y = 20.
    VX_PolylineList outline;
    text->GetOutlineList(outline);
    EXPECT_GT(outline.size(), 10u);
    const VX_Rect box = Box(text);
    // The tolerance leaves room for the gap a glyph may have before its first stroke.
    EXPECT_NEAR(box.xmin, 10.0, 1.5);
    EXPECT_GT(box.ymax, 25.0);
    EXPECT_LT(box.ymin, 10.0);
    EXPECT_EQ(CurrentId(), ToolId::DrawText) << "the tool stays";

    doc->Undo();
    EXPECT_EQ(doc->GetEntityList().size(), count);
}

TEST_F(TextTool, CancelCreatesNothingAndRecordsNoUndo)
{
    Click(P(0, 0)); // one text, selected
    ASSERT_FALSE(doc->GetSelectionList().empty());
    answer_ok = false;
    // Taken after the first text, so only the cancelled click is measured; asked is already 1 here
    // and the cancelled request makes it 2.
    const std::size_t count = doc->GetEntityList().size(), undos = Undos();
    Click(P(60, 60));
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(doc->GetEntityList().size(), count);
    EXPECT_EQ(Undos(), undos);
    EXPECT_TRUE(doc->GetSelectionList().empty()) << "the previous selection is gone";
    EXPECT_EQ(CurrentId(), ToolId::DrawText);
}

TEST_F(TextTool, AGripPressTransformsAndTheRightButtonReturnsToSelect)
{
    Click(P(0, 0));
    ASSERT_EQ(asked, 1);
    VX_ActionDrawEdit* tool = Tool();
    ASSERT_NE(tool, nullptr);
    // The text just placed is selected, so the tool has grips to press.
    const QPoint grip = tool->GetGripRect(0).center();
    Hover(grip);
    PressAt(grip);
    EXPECT_EQ(asked, 1) << "no dialog on a grip";
    EXPECT_NE(CurrentId(), ToolId::DrawText) << "a transform started";
    ReleaseAt(grip);

    // The grip press replaced the text tool, so it is chosen again before the right button is
    // tried.
    lview->OnDrawText();
    Send(QEvent::MouseButtonPress, P(30, 30), Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    EXPECT_EQ(CurrentId(), ToolId::Select);
    EXPECT_EQ(asked, 1);
}

TEST(InputTextDlg, ShowsThePresetAndKeepsItOnCancel)
{
    struct Case
    {
        bool ok;
        const char* typed;
        const char* expect;
    };
    const Case cases[] = {
        {false, "changed", "preset\nline"},
        {true, "two\nlines", "two\nlines"},
        {true, "", ""},
    };
    // This test has no fixture to start the application, and a Qt widget needs one.
    EnsureApplication();
    for (const Case& c : cases) {
        CInputTextDlg dlg;
        dlg.m_strText = QStringLiteral("preset\nline");
        QString shown;
        // DoModal blocks, so the typing is queued first and runs once the dialog's own event loop
        // turns. The last case accepts an empty string, which must replace the preset and not
        // count as a cancel.
        QTimer::singleShot(0, &dlg, [&] {
            auto* edit = dlg.findChild<QPlainTextEdit*>();
            ASSERT_NE(edit, nullptr);
            shown = edit->toPlainText();
            edit->setPlainText(QString::fromUtf8(c.typed));
            c.ok ? dlg.accept() : dlg.reject();
        });
        EXPECT_EQ(dlg.DoModal(), c.ok ? IDOK : IDCANCEL);
        EXPECT_EQ(shown, QStringLiteral("preset\nline"));
        EXPECT_EQ(dlg.m_strText, QString::fromUtf8(c.expect));
    }
}

} // namespace
