// The object-property sheet: which tabs a selection gets, which page stays in front, locked
// and empty selections, the captions by language, the panel rebuilding it on selection, and
// the text pages it hosts loading on show and applying with one undo step; the pages built at
// their first use leave the sheet the size of all twelve.
#include <DocFixture.h>

#include <frame/PropertyBarDlg.h>
#include <properties/GeneralPage.h>
#include <properties/ObjectPropertyDlg.h>
#include <properties/text/ArcTextPage.h>
#include <properties/text/TextPage.h>

#include <resources/IconImageCache.h>
#include <resources/PropertyIds.h>

#include <LanguageText.h>
#include <MessageBox.h>
#include <NewComboBox.h>
#include <VX_ArcText.h>

#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>

namespace {

using Sheet = CObjectPropertyDlg;

// Drives a property sheet through UpdatePages, which is told whether anything is selected, the
// type, whether it is locked, whether fill is left out and the text layout, and compares the tabs,
// the page in front and the enabled controls that result. One test compares the size a new sheet
// reports with that of a sheet whose pages are all built. Two others use the sheet inside the main
// window's panel, where the selection itself drives the update and events must run before the tabs
// are read.
QStringList Tabs(const Sheet& sheet)
{
    QStringList tabs;
    for (int i = 0; i < sheet.GetTabCtrl()->count(); ++i)
        tabs << sheet.GetTabCtrl()->tabText(i);
    return tabs;
}

// Decodes the literals as UTF-8, so that the Chinese captions can be compared with the tab texts.
QStringList Texts(std::initializer_list<const char*> texts)
{
    QStringList list;
    for (const char* t : texts)
        list << QString::fromUtf8(t);
    return list;
}

class ObjectPropertySheetTest : public DocFixture
{
protected:
    void SetUp() override
    {
        DocFixture::SetUp();
        sheet = std::make_unique<Sheet>();
        sheet->resize(sheet->sizeHint());
        // A child widget counts as visible only when its window is shown, so the isVisible checks
        // in the tests depend on this.
        sheet->show();
    }
    void TearDown() override
    {
        sheet.reset();
        DocFixture::TearDown();
    }
    std::unique_ptr<Sheet> sheet;
};

TEST_F(ObjectPropertySheetTest, TabSetsBySelection)
{
    struct Case
    {
        const char* what;
        bool any;
        int type;
        bool noFill;
        int layout;
        QStringList tabs;
    };
    // Text is the one type here whose tabs depend on the layout: 0x102 brings the base-line tab
    // and 1 the arc-text tab. A type of 0 stands for a mixed selection and gets no page of its
    // own.
    const Case cases[] = {
        {"points", true, EntityType::Point, false, 0, Texts({"点", "常规"})},
        {"curves", true, EntityType::Bezier, false, 0, Texts({"直线", "常规", "填充"})},
        {"rectangles", true, EntityType::Rectangle, false, 0, Texts({"矩形", "常规", "填充"})},
        {"ellipses", true, EntityType::EllipseArc, false, 0, Texts({"圆弧", "常规", "填充"})},
        {"polygons", true, EntityType::RegularPolygon, false, 0, Texts({"多边形", "常规", "填充"})},
        {"text on a base line", true, EntityType::ArcText, false, 0x102,
         Texts({"文本", "基准线", "常规", "填充"})},
        {"text", true, EntityType::ArcText, false, 1, Texts({"文本", "圆弧文本", "常规", "填充"})},
        {"bar codes", true, EntityType::Barcode, false, 0, Texts({"条码", "常规", "填充"})},
        {"bitmaps", true, EntityType::Bitmap, false, 0, Texts({"位图", "常规"})},
        {"mixed", true, 0, false, 0, Texts({"常规", "填充"})},
        {"groups", true, EntityType::Group, false, 0, Texts({"常规", "填充"})},
        {"automation only", true, EntityType::Delay, true, 0, Texts({"常规"})},
        {"nothing", false, 0, true, 0, Texts({"常规"})},
    };
    for (const Case& c : cases) {
        // Passing through the empty selection gives each case the same start, with only the
        // general tab. The next set must still open on its first tab, although the general page
        // was in front and would fit.
        sheet->UpdatePages(false, 0, false, true, 0);
        sheet->UpdatePages(c.any, c.type, false, c.noFill, c.layout);
        EXPECT_EQ(Tabs(*sheet), c.tabs) << c.what;
        EXPECT_EQ(sheet->CurrentKind(), sheet->TabKinds().front()) << c.what;
    }
}

TEST_F(ObjectPropertySheetTest, ThePageInFrontStaysWhileItFits)
{
    sheet->UpdatePages(true, EntityType::Rectangle, false, false, 0);
    EXPECT_EQ(sheet->CurrentKind(), Sheet::KindRectangle);
    sheet->UpdatePages(true, EntityType::Rectangle, false, false, 0);
    EXPECT_EQ(sheet->CurrentKind(), Sheet::KindRectangle);
    EXPECT_TRUE(sheet->Page(Sheet::KindRectangle)->isVisible());
    sheet->UpdatePages(true, EntityType::EllipseArc, false, false, 0);
    // The new set has no rectangle tab, so the sheet falls back to the first one.
    EXPECT_EQ(sheet->CurrentKind(), Sheet::KindArc);
    EXPECT_FALSE(sheet->Page(Sheet::KindRectangle)->isVisible());

    sheet->UpdatePages(true, EntityType::Rectangle, false, false, 0);
    // The tabs are rectangle, general and fill, so index 1 is the general page, now chosen by
    // hand. The bitmap set holds it too, also at index 1, and so it stays in front.
    sheet->GetTabCtrl()->setCurrentIndex(1);
    EXPECT_TRUE(sheet->Page(Sheet::KindGeneral)->isVisible());
    sheet->UpdatePages(true, EntityType::Bitmap, false, false, 0);
    EXPECT_EQ(sheet->CurrentKind(), Sheet::KindGeneral);
    EXPECT_EQ(sheet->GetTabCtrl()->currentIndex(), 1);
    // Only the page in front is shown.
    int shown = 0;
    for (int kind = 0; kind < Sheet::KindCount; ++kind)
        shown += sheet->Page(kind)->isVisible() ? 1 : 0;
    EXPECT_EQ(shown, 1);
}

TEST_F(ObjectPropertySheetTest, LockedAndEmptySelectionsDisableEveryControl)
{
    // Both buttons belong to the general page, which is in every tab set used here, so the same
    // two can be watched through all the updates.
    auto* apply = sheet->Page(Sheet::KindGeneral)->Control<QPushButton>(1506);
    ASSERT_NE(apply, nullptr);
    QPushButton* array = sheet->GeneralPage()->ArrayButton();

    sheet->UpdatePages(false, 0, false, true, 0);
    EXPECT_EQ(Tabs(*sheet), Texts({"常规"}));
    EXPECT_FALSE(apply->isEnabled());
    EXPECT_FALSE(array->isEnabled());

    sheet->UpdatePages(true, EntityType::Rectangle, false, false, 0);
    EXPECT_TRUE(apply->isEnabled());
    EXPECT_TRUE(array->isEnabled());

    // Locked: the usual tabs, nothing enabled, and the array button left alone.
    sheet->UpdatePages(true, EntityType::Group, true, false, 0);
    EXPECT_EQ(Tabs(*sheet), Texts({"常规", "填充"}));
    // isEnabled is also false for a child of a disabled parent, so this holds whether the page or
    // its single controls were disabled.
    for (int kind : sheet->TabKinds())
        for (QWidget* w : sheet->Page(kind)->findChildren<QWidget*>())
            EXPECT_FALSE(w->isEnabled()) << kind;
    // A group is never given a virtual array.
    sheet->UpdatePages(true, EntityType::Group, false, false, 0);
    EXPECT_FALSE(array->isEnabled());
    // Apply being enabled shows that the array button is held back by the group type and not by a
    // lock.
    EXPECT_TRUE(apply->isEnabled());
}

TEST_F(ObjectPropertySheetTest, CaptionsFollowTheLanguage)
{
    sheet->UpdatePages(true, EntityType::ArcText, false, false, 2);
    EXPECT_EQ(sheet->GetTabCtrl()->tabText(1), QString::fromUtf8("基准线"));
    for (int kind = 0; kind < Sheet::KindCount; ++kind)
        EXPECT_FALSE(Sheet::TabTextForKind(kind).isEmpty()) << kind;
    // KindCount is one past the last kind and must give an empty caption.
    EXPECT_TRUE(Sheet::TabTextForKind(Sheet::KindCount).isEmpty());
}

/// The pages built at the sheet's start and the tab row: what a new sheet holds.
qsizetype BuiltChildren(const Sheet& sheet)
{
    // Widgets nested inside a page are left out; with them the number would no longer tell how
    // many pages exist.
    return sheet.findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size();
}

// Gives the reference size: a throwaway sheet with every page really built, against which the size
// of a sheet with pages still waiting is checked.
QSize AllPagesBuilt()
{
    Sheet sheet;
    sheet.BuildAllPages();
    return sheet.sizeHint();
}

TEST_F(ObjectPropertySheetTest, LaterPagesWaitForTheirUseAndTheSizeStillFitsEveryPage)
{
    // The fixture's sheets measured the later pages; a new sheet reads their size and builds none.
    Sheet kept;
    EXPECT_EQ(BuiltChildren(kept), 4);
    const QSize size = kept.sizeHint();
    // The count is taken again because asking for the size must not build a page in this sheet.
    EXPECT_EQ(BuiltChildren(kept), 4);
    EXPECT_EQ(size, AllPagesBuilt());

    // Another language whose bar-code page is the widest: measured anew, and the sheet fits it.
    QTemporaryDir dir;
    const QString path = dir.filePath("Wide.txt");
    {
        // The inner scope closes the file, so its text is on disk before it is loaded as a
        // language.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The key is the page id times 100000 plus the control id, so this line gives one bar-code
        // label a caption of 90 letters. The ull suffix keeps the product in 64 bits; in 32 bits a
        // page id of 42950 would already overflow, as 4295000000 exceeds 4294967295.
        file.write(QByteArray::number(IDD_BARCODE_PAGE * 100000ull + IDC_BAR_HEIGHT_LABEL) + "=" +
                   QByteArray(90, 'W') + "\n");
    }
    ASSERT_TRUE(LoadLanguageFile(path));
    // A new sheet is made because kept was built under the earlier language.
    const QSize wide = Sheet().sizeHint();
    EXPECT_GT(wide.width(), size.width());
    EXPECT_EQ(wide, AllPagesBuilt());
    ResetLanguage();
    EXPECT_EQ(Sheet().sizeHint(), size);

    // A kept size that is too small is corrected once the larger page is built.
    QImage tooSmall(2, 1, QImage::Format_ARGB32);
    tooSmall.fill(0);
    // The key is taken from kept after the language was reset, so the sheets made below look up
    // this same entry.
    CIconImageCache::Instance().Store(kept.LaterPagesSizeKey(), tooSmall);
    {
        Sheet stale;
        // The bound is "at most" because the bad size may make the sheet narrower but need not.
        EXPECT_LE(stale.sizeHint().width(), size.width());
        stale.BuildAllPages();
        EXPECT_EQ(stale.sizeHint(), size);
    }
    // Another new sheet must get the right size as well, so the correction has to outlive the
    // sheet that made it.
    EXPECT_EQ(Sheet().sizeHint(), size);
}

TEST_F(ObjectPropertySheetTest, ThePanelRebuildsTheSheetAfterASelectionChange)
{
    auto* main = dynamic_cast<CMainFrame*>(theApp.GetMainWnd());
    ASSERT_NE(main, nullptr);
    CObjectPropertyDlg* panelSheet = main->GetPropertyBarDlg()->GetObjectPropertySheet();
    VX_Rectangle* r = AddRect(0, 0, 40, 20);
    Select({r});
    QCoreApplication::processEvents();
    EXPECT_EQ(Tabs(*panelSheet), Texts({"矩形", "常规", "填充"}));
    ClearSel();
    QCoreApplication::processEvents();
    EXPECT_EQ(Tabs(*panelSheet), Texts({"常规"}));
}

TEST_F(ObjectPropertySheetTest, ASelectedTextShowsItsPagesAndEnterAppliesWithOneUndoStep)
{
    auto* main = dynamic_cast<CMainFrame*>(theApp.GetMainWnd());
    ASSERT_NE(main, nullptr);
    CObjectPropertyDlg* panelSheet = main->GetPropertyBarDlg()->GetObjectPropertySheet();
    QStringList messages;
    SetMessageBoxAnswerer([&](const MessageBoxRequest& r) {
        messages << r.text;
        return IDOK;
    });
    tagVXLOGFONT font;
    font.m_faceName = QStringLiteral("DejaVu Sans");
    auto* text = new VX_ArcText(font, VX_Point(), QStringLiteral("Lumora"));
    doc->RegisterNewEntity(text, 35);
    Select({text});
    QCoreApplication::processEvents();
    ASSERT_EQ(Tabs(*panelSheet), Texts({"文本", "圆弧文本", "常规", "填充"}));
    CTextPage* page = panelSheet->TextPage();
    ASSERT_TRUE(page->isVisible());
    auto* height = page->Control<QLineEdit>(1386); // the height
    ASSERT_NE(height, nullptr);
    EXPECT_EQ(height->text().toDouble(), 10.0) << "loaded when shown";

    const auto press = [](QWidget* w, int key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &event);
    };
    // Read after the text was registered and selected, so that only the steps made through the
    // page count.
    const std::size_t undos = doc->GetUndoManager().GetUndoCount();
    height->setText(QStringLiteral("4"));
    page->FaceList()->setCurrentIndex(
        CTextPage::FindFace(page->FaceList(), QStringLiteral("DejaVu Sans Mono")));
    press(page, Qt::Key_Escape);
    EXPECT_TRUE(page->isVisible()) << "Escape does nothing";
    EXPECT_EQ(doc->GetUndoManager().GetUndoCount(), undos);
    // This applies the 4 typed before Escape, so Escape must also leave the unsaved input in
    // place.
    press(page, Qt::Key_Return);
    tagVXLOGFONT after;
    text->GetTextProperty(after);
    EXPECT_EQ(after.m_height, 4.0);
    EXPECT_EQ(after.m_faceName, QStringLiteral("DejaVu Sans Mono"));
    // Height and face changed together, yet one step covers both, and the single Undo below has to
    // bring both back.
    EXPECT_EQ(doc->GetUndoManager().GetUndoCount(), undos + 1);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();

    // The arc page refuses a radius out of range with the range message and records nothing.
    panelSheet->GetTabCtrl()->setCurrentIndex(1);
    CArcTextPage* arc = panelSheet->ArcTextPage();
    ASSERT_TRUE(arc->isVisible());
    arc->Edit(1419)->setText(QStringLiteral("0.0005")); // radius X
    arc->OnApply();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.front().contains(QString::fromUtf8("的范围是:"))) << messages.front().toStdString();
    EXPECT_EQ(doc->GetUndoManager().GetUndoCount(), undos + 1);

    // The refused radius recorded nothing, so this takes back the text change and not a step of
    // the arc page.
    doc->Undo();
    QCoreApplication::processEvents();
    text->GetTextProperty(after);
    EXPECT_EQ(after.m_height, 10.0);
    EXPECT_EQ(after.m_faceName, QStringLiteral("DejaVu Sans"));
    // The answerer refers to the local message list, so it is dropped before that list goes out of
    // scope.
    SetMessageBoxAnswerer({});
}

} // namespace
