// The bar-code tool: a click asks for the value (preset "01") and places one bar code there with the tool's
// records, drawn as its symbol, selected, with one undo; Cancel creates nothing; the right button returns to
// Select.
#include "ToolFixture.h"

#include <tools/InputTextDlg.h>
#include <tools/VX_ActionDrawBarcode.h>

#include <MessageBox.h>
#include <VX_Barcode.h>

namespace {

// Opens each test with the bar-code tool active and an answerer in place of the text dialog, which
// counts the questions and notes the preset it was given.
class BarcodeTool : public ToolFixture
{
protected:
    void SetUp() override
    {
        ToolFixture::SetUp();
        SetGrid(1.0);
        lview->SetSnapToGrid(1);
        // Captures the fixture, so answer_ok is read at each question and a test can still change
        // it after SetUp; for the same reason TearDown removes the answerer before the fixture
        // goes.
        CInputTextDlg::SetAnswerer([this](QString& text) {
            ++asked;
            asked_with = text;
            return answer_ok ? IDOK : IDCANCEL; // OK keeps the preset
        });
        lview->OnDrawBarcode();
        ASSERT_EQ(CurrentId(), ToolId::DrawBarcode);
    }
    void TearDown() override
    {
        CInputTextDlg::SetAnswerer({});
        ToolFixture::TearDown();
    }

    int asked = 0;
    QString asked_with;
    bool answer_ok = true;
};

TEST_F(BarcodeTool, OkPlacesTheDefaultEan2AddOnDrawnAsItsBars)
{
    // Counts are compared with those before the click, so the test does not depend on what the
    // document or the undo list held already.
    const std::size_t count = doc->GetEntityList().size(), undos = Undos();
    Click(P(10, 20));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(asked_with, QStringLiteral("01"));
    ASSERT_EQ(doc->GetEntityList().size(), count + 1);
    EXPECT_EQ(Undos(), undos + 1);
    // The new entity is appended, so it is the last of the list.
    auto* code = dynamic_cast<VX_Barcode*>(doc->GetEntityList().back());
    ASSERT_NE(code, nullptr);
    EXPECT_EQ(doc->GetSelectionList(), VX_EntityList{code});
    QString value;
    tagVXLOGBARCODE rec;
    tagVXLOGFONT font;
    code->GetBarcodeProperty(value, rec, font);
    EXPECT_EQ(value, QStringLiteral("01"));
    EXPECT_EQ(rec, VX_ActionDrawBarcode::NewBarcodeRecord());
    EXPECT_EQ(rec.m_codeType, 0); // EAN add-on 2
    EXPECT_EQ(rec.m_height, 8.0);
    EXPECT_EQ(rec.m_narrowWidth, 0.5);
    EXPECT_EQ(rec.m_keepSize, 0);
    EXPECT_EQ(font, VX_ActionDrawBarcode::NewBarcodeFont());
    EXPECT_EQ(font.m_height, 5.0);
    EXPECT_TRUE(code->GetEncodeError().isEmpty());
    VX_PolylineList bars;
    code->GetEntityPath(bars);
    EXPECT_GT(bars.size(), 3u);
    // The click is the lower left corner of the symbol, and the height is the record's 8: Y runs
    // from 20 to 28. Grid snap keeps the point exact, which allows the tight tolerance.
    const VX_Rect box = Box(code);
    EXPECT_NEAR(box.xmin, 10.0, 1e-9);
    EXPECT_NEAR(box.ymin, 20.0, 1e-9);
    EXPECT_NEAR(box.ymax - box.ymin, 8.0, 1e-9);
    EXPECT_EQ(CurrentId(), ToolId::DrawBarcode) << "the tool stays";

    doc->Undo();
    EXPECT_EQ(doc->GetEntityList().size(), count);
}

TEST_F(BarcodeTool, CancelCreatesNothingAndTheRightButtonReturnsToSelect)
{
    // From here the answerer gives IDCANCEL. The question is still asked once, but neither the
    // list nor the undo count may grow.
    answer_ok = false;
    const std::size_t count = doc->GetEntityList().size(), undos = Undos();
    Click(P(30, 30));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(doc->GetEntityList().size(), count);
    EXPECT_EQ(Undos(), undos);
    Send(QEvent::MouseButtonPress, P(30, 30), Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    EXPECT_EQ(CurrentId(), ToolId::Select);
}

} // namespace
