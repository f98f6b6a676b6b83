// The text page: faces found exactly before by prefix, names cut whole, up-down steps and
// their floors, the slant range message, and Apply and "修改文本" changing the selected text.
#include <DocFixture.h>

#include <properties/text/TextPage.h>
#include <tools/InputTextDlg.h>

#include <MessageBox.h>
#include <NewComboBox.h>
#include <TestApplication.h>
#include <VX_ArcText.h>

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// FindFace does not care about letter case: "dejavu sans" finds entry 0 and "ar" finds "Arial" at
// 3.
TEST(TextPageStatic, FindsTheExactFaceBeforeAPrefixAndCutsNamesWhole)
{
    EnsureApplication();
    CNewComboBox list;
    list.addItems({"DejaVu Sans", "DejaVu Sans Mono", "Futural", "Arial"});
    struct Case
    {
        const char* name;
        int index;
    };
    // A name that no entry equals or begins with gives -1, as "Times" does here.
    const Case cases[] = {
        {"dejavu sans", 0}, // exact, though a longer face begins with it
        {"DejaVu Sans M", 1}, {"ar", 3},
        {"Arial", 3},         {"DejaVu", 1}, // prefix search starts at the second entry
        {"Times", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CTextPage::FindFace(&list, QString::fromUtf8(c.name)), c.index) << c.name;

    // A cut name keeps at most 31 UTF-16 units, so 40 letters become 31.
    EXPECT_EQ(CTextPage::CutFaceName(QString(40, QLatin1Char('a'))).size(), 31);
    // The script letter lies outside the basic plane and takes two QChars, at positions 30 and 31.
    // A plain cut at 31 would keep only its first half, so the result must stop at 30.
    const QString withPair = QString(30, QLatin1Char('a')) + QString::fromUtf8("𝒜b");
    EXPECT_EQ(CTextPage::CutFaceName(withPair), QString(30, QLatin1Char('a'))) << "no half character";
}

TEST(TextPageStatic, TheLayoutChoicesShowPictures)
{
    EnsureApplication();
    CTextPage page;
    int radios = 0;
    for (const QRadioButton* b : page.findChildren<QRadioButton*>()) {
        ++radios;
        EXPECT_FALSE(b->icon().isNull()) << b->text().toStdString();
    }
    EXPECT_EQ(radios, 8); // spacing mode 2, orientation 2, alignment 4
}

TEST(TextPageStatic, UpDownsStepByAFiftiethAndKeepTheirFloors)
{
    EnsureApplication();
    CTextPage page;
    page.m_Height = 0.05;
    // A positive delta steps down and a negative one up, by 0.05 each. From 0.05 a step down would
    // reach 0, so the height stays; the step up gives 0.1.
    page.OnDeltaposSpin1703(1);
    EXPECT_DOUBLE_EQ(page.m_Height, 0.05);
    page.OnDeltaposSpin1703(-1);
    EXPECT_DOUBLE_EQ(page.m_Height, 0.1);
    page.m_CharSpacing = 0.05;
    // Character spacing may reach 0, unlike the height: 0.05 goes to 0.0, and the next step down
    // stays there.
    page.OnDeltaposSpin1704(1);
    EXPECT_DOUBLE_EQ(page.m_CharSpacing, 0.0);
    page.OnDeltaposSpin1704(1);
    EXPECT_DOUBLE_EQ(page.m_CharSpacing, 0.0);
    page.m_LineSpacing = 1.0;
    // A delta of 0 is neither up nor down and must leave the value alone.
    page.OnDeltaposSpin1705(0);
    EXPECT_DOUBLE_EQ(page.m_LineSpacing, 1.0);
}

class TextPage : public DocFixture
{
protected:
    void SetUp() override
    {
        DocFixture::SetUp();
        page = std::make_unique<CTextPage>();
        tagVXLOGFONT font;
        font.m_faceName = QStringLiteral("DejaVu Sans");
        // Registering leaves the new text selected, which is why the tests can call
        // LoadFromSelection at once. The fixture keeps a plain pointer and does not delete the
        // text.
        text = new VX_ArcText(font, VX_Point(), QStringLiteral("Lumora"));
        doc->RegisterNewEntity(text, 35);
        SetMessageBoxAnswerer([this](const MessageBoxRequest& r) {
            messages << r.text;
            return IDOK;
        });
    }
    void TearDown() override
    {
        // Both answerers outlive a test, and they capture this fixture or a test's locals, so they
        // are cleared here.
        SetMessageBoxAnswerer({});
        CInputTextDlg::SetAnswerer({});
        // The page goes while the application is still running; DocFixture::TearDown shuts it
        // down.
        page.reset();
        DocFixture::TearDown();
    }
    // Finds an edit field by its "controlId" property, as the handlers' fields have no accessor
    // here; null when no field carries the id.
    QLineEdit* Edit(int id) const
    {
        for (QLineEdit* e : page->findChildren<QLineEdit*>())
            if (e->property("controlId").toInt() == id)
                return e;
        return nullptr;
    }
    // Reads the font back from the text object itself, so a check sees what Apply stored and not
    // what the page shows.
    tagVXLOGFONT Font() const
    {
        tagVXLOGFONT f;
        text->GetTextProperty(f);
        return f;
    }

    VX_ArcText* text = nullptr;
    std::unique_ptr<CTextPage> page;
    QStringList messages;
};

TEST_F(TextPage, ApplyChangesTheSelectedTextWithinTheSlantRange)
{
    page->LoadFromSelection();
    EXPECT_EQ(page->FaceList()->currentText(), QStringLiteral("DejaVu Sans"));
    EXPECT_DOUBLE_EQ(page->m_Height, 10.0);
    EXPECT_EQ(page->FaceList()->GetPreviewText(), QStringLiteral("Lumora"));
    struct Case
    {
        const char* slant;
        bool applied;
    };
    // The limits belong to the range: -75 and 75 are applied, while 75.5 and -75.01 just outside
    // are refused.
    const Case cases[] = {{"75.5", false}, {"-75", true}, {"75", true}, {"-75.01", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slant);
        messages.clear();
        const std::size_t undos = doc->GetUndoManager().GetUndoCount();
        // Field 32968 ends up in m_charSpacing and 32876 in m_slant, both through OnApply. A bad
        // slant must hold back the whole Apply, hence the unchanged undo count below.
        Edit(32968)->setText(QStringLiteral("1"));
        Edit(32876)->setText(QString::fromUtf8(c.slant));
        page->OnApply();
        if (c.applied) {
            EXPECT_TRUE(messages.isEmpty());
            EXPECT_EQ(Font().m_slant, QString::fromUtf8(c.slant).toDouble());
            EXPECT_EQ(Font().m_charSpacing, 1.0);
            EXPECT_EQ(doc->GetUndoManager().GetUndoCount(), undos + 1);
        } else {
            ASSERT_EQ(messages.size(), 1);
            EXPECT_EQ(messages.front(), QString::fromUtf8("倾斜角:的范围是:-75.000000 - 75.000000"));
            EXPECT_EQ(doc->GetUndoManager().GetUndoCount(), undos);
        }
    }
}

TEST_F(TextPage, ModifyTextEditsTheStaticContentAndCancelChangesNothing)
{
    page->LoadFromSelection();
    EXPECT_TRUE(page->ModifyButton()->isEnabled());
    EXPECT_FALSE(page->AutoButton()->isEnabled()) << "static content: the variable-text dialog is off";
    QString shown;
    // The answerer stands in for the dialog: it gets the text by reference, and its return value
    // is the button pressed.
    CInputTextDlg::SetAnswerer([&](QString& t) {
        shown = t;
        return IDCANCEL;
    });
    const std::size_t undos = doc->GetUndoManager().GetUndoCount();
    page->OnModifyText();
    EXPECT_EQ(shown, QStringLiteral("Lumora"));
    EXPECT_EQ(text->GetTextContent(), QStringLiteral("Lumora"));
    EXPECT_EQ(doc->GetUndoManager().GetUndoCount(), undos);
    CInputTextDlg::SetAnswerer([](QString& t) {
        // With OK the changed string becomes the content, line break included.
        t = QStringLiteral("two\nlines");
        return IDOK;
    });
    page->OnModifyText();
    EXPECT_EQ(text->GetTextContent(), QStringLiteral("two\nlines"));
}

} // namespace
