// The bitmap page loads the first selected bitmap, gives each change to the selection at once
// as one undo step (refusing values outside -100 ... 100), and the energy-grey map refuses a
// grey column that decreases.
#include <DocFixture.h>

#include <properties/BitmapPage.h>
#include <properties/ObjectPropertyDlg.h>
#include <resources/PropertyIds.h>

#include <VX_Dib.h>

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSlider>
#include <QTabBar>

#include <functional>

namespace {

using Sheet = CObjectPropertyDlg;

// Puts an 8 x 4 grey bitmap with brightness 10 and mark mode 3 in the document, selects it and
// brings the bitmap page of a property sheet to the front. Most checks then drive the page's
// controls and look at the bitmap's own values, the document's undo count and the message boxes
// collected in boxes. The last test leaves the bitmap alone and runs the energy-grey dialog's
// accept on whole tables of greys.
class BitmapPageTest : public DocFixture
{
protected:
    void SetUp() override
    {
        DocFixture::SetUp();
        sheet = std::make_unique<Sheet>();
        sheet->resize(sheet->sizeHint());
        sheet->show();
        QImage image(8, 4, QImage::Format_Grayscale8);
        image.fill(100);
        dib = new VX_Dib;
        dib->Attach(image);
        dib->SetBrightness(10);
        dib->SetDibMarkMode(3);
        doc->RegisterNewEntity(dib, 45);
        ClearSel();
        Select({dib});
        sheet->UpdatePages(true, dib->GetType(), false, false, 0);
        page = dynamic_cast<CBitmapPage*>(sheet->Page(Sheet::KindBitmap));
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with a
        // null page.
        ASSERT_NE(page, nullptr);
        sheet->GetTabCtrl()->setCurrentIndex(0); // the bitmap tab comes first
        page->LoadFromSelection();
    }
    void TearDown() override
    {
        // The sheet goes before the base fixture is torn down, the reverse of the order in SetUp.
        sheet.reset();
        DocFixture::TearDown();
    }
    QLineEdit* Edit(unsigned id) { return page->Control<QLineEdit>(id); }
    std::size_t Undos() { return doc->GetUndoManager().GetUndoCount(); }

    std::unique_ptr<Sheet> sheet;
    CBitmapPage* page = nullptr;
    VX_Dib* dib = nullptr;
};

void PressEnter(QWidget* w)
{
    // sendEvent delivers at once and does not take ownership, so the event can live on the stack.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
}

TEST_F(BitmapPageTest, LoadsTheFirstSelectedBitmap)
{
    EXPECT_EQ(Edit(IDC_DIB_BRIGHTNESS)->text(), "10");
    EXPECT_EQ(page->BrightnessSlider()->value(), 10);
    EXPECT_EQ(Edit(IDC_DIB_CONTRAST)->text(), "0");
    EXPECT_EQ(page->MarkModeCombo()->currentIndex(), 3);
    EXPECT_EQ(page->MarkModeCombo()->count(), 8);
    EXPECT_FALSE(page->Control<QCheckBox>(IDC_DIB_GRAY)->isChecked());
}

TEST_F(BitmapPageTest, EachChangeIsOneUndoStepAndRedrawsThePicture)
{
    const QImage before = dib->GetDisplayImage();
    // The cases run in this order on the same bitmap and their changes add up. Each pairs an
    // action with a test of what it did to the bitmap, and for the two edit-and-slider values also
    // to the partner control.
    const struct
    {
        const char* what;
        std::function<void()> change;
        std::function<bool()> applied;
    } cases[] = {
        {"brightness slider", [&] { page->BrightnessSlider()->setValue(-40); },
         [&] { return dib->GetBrightness() == -40 && Edit(IDC_DIB_BRIGHTNESS)->text() == "-40"; }},
        {"contrast edit and Enter",
         [&] {
             Edit(IDC_DIB_CONTRAST)->setText("50");
             Edit(IDC_DIB_CONTRAST)->setFocus();
             page->OnApply();
         },
         [&] { return dib->GetContrast() == 50 && page->ContrastSlider()->value() == 50; }},
        {"invert", [&] { page->Control<QCheckBox>(IDC_DIB_INVERT)->click(); },
         [&] { return dib->GetShowInvert() == 1; }},
        {"grey", [&] { page->Control<QCheckBox>(IDC_DIB_GRAY)->click(); },
         [&] { return dib->GetShowGray() == 1; }},
        {"scan order",
         [&] {
             // setCurrentIndex does not emit activated, the signal of a user's choice, so the
             // handler is called directly.
             page->MarkModeCombo()->setCurrentIndex(6);
             page->OnSelchangeMarkMode();
         },
         [&] { return dib->GetDibMarkMode() == 6; }},
    };
    for (const auto& c : cases) {
        // Counting anew for each case demands exactly one more step from every one, so a case that
        // adds two cannot make up for one that adds none.
        const std::size_t undos = Undos();
        c.change();
        EXPECT_TRUE(c.applied()) << c.what;
        EXPECT_EQ(Undos(), undos + 1) << c.what;
    }
    EXPECT_NE(dib->GetDisplayImage(), before);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(BitmapPageTest, OutOfRangeAndUnchangedValuesApplyNothing)
{
    const std::size_t undos = Undos();
    // 101 and -101 lie one step outside the range at either end, and x is no number at all.
    for (const char* text : {"101", "-101", "x"}) {
        Edit(IDC_DIB_BRIGHTNESS)->setText(QString::fromUtf8(text));
        page->OnBrightnessEdited();
        EXPECT_EQ(dib->GetBrightness(), 10) << text;
        EXPECT_FALSE(boxes.empty()) << text;
        // Without this the first message would satisfy the check for the texts that follow.
        boxes.clear();
    }
    Edit(IDC_DIB_BRIGHTNESS)->setText("10");
    page->OnBrightnessEdited();
    // The count dates from the start of the test, so this also shows that the three refusals
    // recorded nothing.
    EXPECT_EQ(Undos(), undos) << "the bitmap's own value is no change";
    EXPECT_TRUE(boxes.empty());
    Edit(IDC_DIB_BRIGHTNESS)->setText("100");
    Edit(IDC_DIB_BRIGHTNESS)->setFocus();
    // Enter goes to the page itself while the edit has the focus. The value 100 is the top of the
    // range and must be taken.
    PressEnter(page);
    EXPECT_EQ(dib->GetBrightness(), 100);
    EXPECT_EQ(page->BrightnessSlider()->value(), 100);
}

TEST_F(BitmapPageTest, EnergyGrayMapGreysMustNeverDecrease)
{
    const struct
    {
        std::array<int, 11> gray;
        bool accepted;
    } cases[] = {
        {{0, 25, 51, 76, 102, 127, 153, 178, 204, 229, 255}, true},
        {{0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 255}, true}, // equal neighbours pass
        {{0, 30, 20, 76, 102, 127, 153, 178, 204, 229, 255}, false},
    };
    for (const auto& c : cases) {
        CEnergyGrayMapDlg dlg;
        for (int i = 0; i < 11; ++i) {
            dlg.m_energy[std::size_t(i)] = float(i * 10);
            dlg.m_gray[std::size_t(i)] = c.gray[std::size_t(i)];
        }
        dlg.ShowValues();
        // open shows the dialog without blocking, so accept can be called right here and a refused
        // dialog can be seen still standing.
        dlg.open();
        dlg.accept();
        EXPECT_EQ(dlg.result() == QDialog::Accepted, c.accepted);
        EXPECT_EQ(dlg.isVisible(), !c.accepted);
        EXPECT_EQ(boxes.size(), c.accepted ? 0u : 1u);
        boxes.clear();
    }
}

} // namespace
