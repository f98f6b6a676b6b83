// The bar-code page and its dialogs on the selected code: the one- and two-dimensional field
// rule, the range and encoder messages that leave the code as it was, the display unit, and
// dialogs 277 (family options, list positions out of range) and 351 (shape rule, ranges).
#include <DocFixture.h>

#include <properties/barcode/BarcodeDialogs.h>
#include <properties/barcode/BarcodePage.h>
#include <resources/PropertyIds.h>

#include <DisplayUnit.h>
#include <LanguageText.h>
#include <VX_Barcode.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Each test puts one or more barcodes into the fixture's document, drives the page or a dialog
// through its real controls, and reads the outcome from the entity, the undo count and the
// messages gathered in boxes. AddCode also selects the new code, and that has to happen before the
// page or a dialog loads, because neither is handed a code directly. Controls are looked up by
// their "controlId" property. Refusal cases check that a message appears, and accepted ones that
// the page or dialog raised none.
class BarcodePageTest : public DocFixture
{
protected:
    void SetUp() override
    {
        DocFixture::SetUp();
        SetUnit(UNIT_MM);
        page = std::make_unique<CBarcodePage>();
    }
    void TearDown() override
    {
        // The page goes before the base fixture takes the document down. Millimetres are restored
        // because one test switches to inches and the setting would otherwise reach the next test.
        page.reset();
        SetUnit(UNIT_MM);
        DocFixture::TearDown();
    }
    // The pointer is handed to the document and no test deletes it. Fields of the record other
    // than the code type keep their defaults, which some tests rely on.
    VX_Barcode* AddCode(int codeType, const char* value)
    {
        tagVXLOGBARCODE rec;
        rec.m_codeType = static_cast<std::uint8_t>(codeType);
        auto* code = new VX_Barcode(tagVXLOGFONT(), rec, VX_Point(), QString::fromUtf8(value));
        doc->RegisterNewEntity(code, 36);
        Select({code});
        return code;
    }
    // Searches nested children too and matches both the widget class and the id, so W must be the
    // control's real type. Callers dereference the result at once. A child without the property
    // reads as 0, so 0 cannot serve as an id here.
    template <class W = QLineEdit> static W* Field(const QWidget* w, unsigned id)
    {
        for (W* c : w->findChildren<W*>())
            if (c->property("controlId").toUInt() == id)
                return c;
        return nullptr;
    }
    QLineEdit* Edit(unsigned id) const { return Field(page.get(), id); }
    // Tests compare this with a count taken just before the action, so earlier steps on the stack
    // do not matter.
    std::size_t Undos() { return doc->GetUndoManager().GetUndoCount(); }
    // Returns a copy: changing it has no effect on the code until it is passed to
    // SetBarcodeProperty.
    static tagVXLOGBARCODE Record(const VX_Barcode& code)
    {
        QString value;
        tagVXLOGBARCODE rec;
        tagVXLOGFONT font;
        code.GetBarcodeProperty(value, rec, font);
        return rec;
    }

    std::unique_ptr<CBarcodePage> page;
};

// One page is used for all rows without reloading, so the third row also proves that the fields
// change over from the one-dimensional state.
TEST_F(BarcodePageTest, OneDimensionalCodesUseTheReverseOffsetTwoDimensionalOnesUnitsAndMarkMode)
{
    const struct
    {
        int codeType;
        bool oneD;
        unsigned help;
    } cases[] = {{12, true, IDS_BAR_HELP_EAN13},
                 {3, true, IDS_BAR_HELP_CODE128},
                 {23, false, IDS_BAR_HELP_QR},
                 {26, false, IDS_BAR_HELP_DATAMATRIX}};
    AddCode(12, "123456789012");
    page->LoadFromSelection();
    // 27 entries give list positions 0 to 26, and the position doubles as the code type.
    EXPECT_EQ(page->CodeTypeCombo()->count(), 27);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.codeType);
        page->CodeTypeCombo()->setCurrentIndex(c.codeType);
        page->OnSelchangeCodeType();
        EXPECT_EQ(page->HelpEdit()->toPlainText(), GetLanguageText(c.help));
        EXPECT_EQ(Edit(IDC_BAR_REVERSE_OFFSET)->isEnabled(), c.oneD);
        EXPECT_EQ(Edit(IDC_BAR_UNITS)->isEnabled(), !c.oneD);
        EXPECT_EQ(Field<QCheckBox>(page.get(), IDC_BAR_KEEP_SIZE)->isEnabled(), !c.oneD);
        EXPECT_EQ(Field<QPushButton>(page.get(), IDC_BAR_MARK_MODE)->isEnabled(), !c.oneD);
    }
    // 27 is one past the last position and -1 is Qt's index for no selection; both fall back to
    // the same help text.
    EXPECT_EQ(CBarcodePage::ShowSymbologyHelp(27), unsigned{IDS_BAR_HELP_ADDON2});
    EXPECT_EQ(CBarcodePage::ShowSymbologyHelp(-1), unsigned{IDS_BAR_HELP_ADDON2});
}

TEST_F(BarcodePageTest, ApplyKeepsTheReverseOffsetInRangeAndRefusesValuesTheCodeCannotTake)
{
    VX_Barcode* code = AddCode(12, "123456789012");
    // The offsets 0.0009 and 1000.5 lie just outside the range, 0.001 and 1000 exactly on its
    // ends. "ABC" comes with a valid offset, so only the encoder can refuse it.
    const struct
    {
        const char* value;
        const char* reverseOffset;
        bool applied;
        QString message; ///< empty: no message
    } cases[] = {
        {"400638133393", "0.0009", false, QString::fromUtf8("反向偏移 的范围是:0.001000--1000.000000")},
        {"400638133393", "1000.5", false, QString::fromUtf8("反向偏移 的范围是:0.001000--1000.000000")},
        {"400638133393", "0.001", true, {}},
        {"400638133394", "1000", true, {}},
        {"ABC", "1", false, QStringLiteral("*")}, // the encoder's reason
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value + std::string(" ") + c.reverseOffset);
        // Reloading replaces whatever a refused row left in the fields. The boxes are cleared
        // afterwards so that only messages from Apply count.
        page->LoadFromSelection();
        boxes.clear();
        const QString before = code->GetTextContent();
        const std::size_t undos = Undos();
        Field(page.get(), IDC_BAR_VALUE)->setText(QString::fromUtf8(c.value));
        Edit(IDC_BAR_REVERSE_OFFSET)->setText(QString::fromUtf8(c.reverseOffset));
        Edit(IDC_BAR_HEIGHT)->setText(QStringLiteral("12"));
        page->OnApply();
        if (c.applied) {
            EXPECT_TRUE(boxes.empty());
            // The content stays the twelve digits typed; no thirteenth check digit is added to it.
            EXPECT_EQ(code->GetTextContent(), QString::fromUtf8(c.value));
            EXPECT_DOUBLE_EQ(Record(*code).m_height, 12.0);
            // Value, offset and height go in together as a single undo step.
            EXPECT_EQ(Undos(), undos + 1);
            EXPECT_TRUE(code->GetEncodeError().isEmpty());
        } else {
            // Must be an ASSERT, because front() on an empty container is undefined.
            ASSERT_EQ(boxes.size(), 1u);
            if (c.message != QStringLiteral("*"))
                EXPECT_EQ(boxes.front().text, c.message);
            else
                EXPECT_FALSE(boxes.front().text.isEmpty());
            EXPECT_EQ(code->GetTextContent(), before);
            EXPECT_EQ(Undos(), undos);
        }
    }
}

TEST_F(BarcodePageTest, InchesForGapAndOffsetsMillimetresForHeightAndBarsAndVariableTextLocksTheValue)
{
    VX_Barcode* code = AddCode(23, "Lumora");
    tagVXLOGBARCODE rec = Record(*code);
    // Dividing by 25.4 gives the expected inches: 2.54 mm becomes 0.1 and 25.4 mm becomes 1.0,
    // while the height must still read 10.
    rec.m_symbolGap = 2.54;
    rec.m_textOffsetX = 25.4;
    rec.m_height = 10.0;
    tagVXLOGFONT font;
    // SetBarcodeProperty takes the font as well, so the current one is fetched and passed back
    // unchanged.
    code->GetTextProperty(font);
    code->SetBarcodeProperty(QStringLiteral("Lumora"), rec, font);
    SetUnit(UNIT_INCH);
    page->LoadFromSelection();
    EXPECT_DOUBLE_EQ(page->m_SymbolGap, 0.1);
    EXPECT_DOUBLE_EQ(page->m_TextOffsetX, 1.0);
    EXPECT_DOUBLE_EQ(page->m_Height, 10.0);
    // This test never sets the narrow width, so 0.5 is the value the code was created with, shown
    // unconverted.
    EXPECT_DOUBLE_EQ(page->m_NarrowWidth, 0.5);
    EXPECT_FALSE(Edit(IDC_BAR_VALUE)->isReadOnly());

    // The variable-text flag sits in the font record, not the barcode record, and the page learns
    // of it only on the next load.
    font.m_variableText = 1;
    code->SetTextProperty(font);
    page->LoadFromSelection();
    EXPECT_TRUE(Edit(IDC_BAR_VALUE)->isReadOnly());
    EXPECT_TRUE(Field<QPushButton>(page.get(), IDC_BAR_AUTO)->isEnabled()) << "the variable-content dialog";
    font.m_variableText = 0;
    code->SetTextProperty(font);
    page->LoadFromSelection();
    EXPECT_FALSE(Field<QPushButton>(page.get(), IDC_BAR_AUTO)->isEnabled());
    // Ticking the box must enable the button by itself; the code's own flag is still 0 here.
    Field<QCheckBox>(page.get(), IDC_BAR_VARIABLE)->setChecked(true);
    EXPECT_TRUE(Field<QPushButton>(page.get(), IDC_BAR_AUTO)->isEnabled()) << "items before Apply";
}

TEST_F(BarcodePageTest, ExtendedPropertiesShowTheFamilyAndRefuseASizeTooSmall)
{
    VX_Barcode* qr = AddCode(23, "Lumora-0001");
    // m_version is a list position counted from zero, so 4 shows "5" and 39 shows "40". The
    // positions 45 and -1 are outside the list and show its first entry.
    const struct
    {
        int stored;
        const char* shown;
    } positions[] = {{39, "40"}, {45, "1"}, {-1, "1"}, {4, "5"}};
    for (const auto& p : positions) {
        SCOPED_TRACE(p.stored);
        tagQRData data;
        data.m_version = p.stored;
        qr->SetQRData(data);
        CBarcodeExtPropDlg dlg;
        dlg.LoadFromBarcode();
        EXPECT_EQ(dlg.QrVersionCombo()->currentText(), QString::fromUtf8(p.shown));
        EXPECT_TRUE(dlg.QrVersionCombo()->isEnabled());
        EXPECT_FALSE(Field<QCheckBox>(&dlg, IDC_EXT_CHECK_DIGIT)->isEnabled());
        EXPECT_FALSE(Field(&dlg, IDC_EXT_PDF_ROWS)->isEnabled());
    }

    // A 100-character value does not fit version 1: refused, the dialog stays open.
    tagQRData data;
    // Starting from position 4 lets the test tell a refused change to position 0 from one that was
    // stored.
    data.m_version = 4;
    qr->SetQRData(data);
    doc->SetStaticTextContent(QString(100, QLatin1Char('7')));
    CBarcodeExtPropDlg dlg;
    dlg.open();
    dlg.QrVersionCombo()->setCurrentIndex(0);
    boxes.clear();
    // Counted after the content was set, so the final +1 covers both accepts: the refused one must
    // add nothing.
    const std::size_t undos = Undos();
    dlg.accept();
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(qr->GetQRData().m_version, 4);
    // Position 9 is version 10, which has room for 100 digits, and the same open dialog is simply
    // tried again.
    dlg.QrVersionCombo()->setCurrentIndex(9);
    dlg.accept();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(qr->GetQRData().m_version, 9);
    EXPECT_EQ(Undos(), undos + 1);
}

TEST_F(BarcodePageTest, ExtendedPropertiesOfACode128SetItsCheckDigitAndCheckPdf417Rows)
{
    VX_Barcode* code = AddCode(3, "ABC-12345");
    {
        // The block destroys this dialog before the PDF417 code is added and selected.
        CBarcodeExtPropDlg dlg;
        dlg.open();
        QCheckBox* check = Field<QCheckBox>(&dlg, IDC_EXT_CHECK_DIGIT);
        EXPECT_TRUE(check->isEnabled());
        EXPECT_FALSE(dlg.QrVersionCombo()->isEnabled());
        check->setChecked(true);
        dlg.accept();
        EXPECT_EQ(code->GetBarcode1DData().m_checkDigit, 1);
    }
    VX_Barcode* pdf = AddCode(24, "Lumora");
    // 2 and 91 rows miss the limits of 3 and 90 by one, as 31 columns misses 30. 90 x 30 makes
    // 2700 codewords against a maximum of 928; 10 x 30 makes 300 and fits.
    const struct
    {
        const char* rows;
        const char* columns;
        bool accepted;
    } cases[] = {{"2", "3", false},
                 {"91", "3", false},
                 {"3", "31", false},
                 {"90", "30", false}, // in range, but more codewords than a PDF417 holds: the encoder refuses
                 {"10", "30", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.rows) + "x" + c.columns);
        CBarcodeExtPropDlg dlg;
        dlg.open();
        boxes.clear();
        Field(&dlg, IDC_EXT_PDF_ROWS)->setText(QString::fromUtf8(c.rows));
        Field(&dlg, IDC_EXT_PDF_COLUMNS)->setText(QString::fromUtf8(c.columns));
        dlg.accept();
        EXPECT_EQ(!dlg.isVisible(), c.accepted);
        EXPECT_EQ(boxes.size(), c.accepted ? 0u : 1u);
    }
    // Only the last row is accepted, so these numbers come from it; a new accepted row after it
    // would change them.
    EXPECT_EQ(pdf->GetPDF417Data().m_rows, 10);
    EXPECT_EQ(pdf->GetPDF417Data().m_columns, 30);
}

TEST_F(BarcodePageTest, MarkModeFollowsTheShapeAndChecksEveryRange)
{
    VX_Barcode* code = AddCode(23, "Lumora");
    CBarcodeMarkModeDlg dlg;
    dlg.open();
    QComboBox* shape = Field<QComboBox>(&dlg, IDC_MODE_SHAPE);
    ASSERT_EQ(shape->count(), 3);
    const struct
    {
        // Shape 0 uses laser-on time and dot spacing, shape 1 none of the three fields, shape 2
        // only the segments.
        int shape;
        bool laserOn, dotSpacing, segments;
    } rule[] = {{0, true, true, false}, {1, false, false, false}, {2, false, false, true}};
    for (const auto& r : rule) {
        shape->setCurrentIndex(r.shape);
        dlg.OnSelchangeShape();
        EXPECT_EQ(Field(&dlg, IDC_MODE_LASER_ON)->isEnabled(), r.laserOn) << r.shape;
        EXPECT_EQ(Field(&dlg, IDC_MODE_DOT_SPACING)->isEnabled(), r.dotSpacing) << r.shape;
        EXPECT_EQ(Field(&dlg, IDC_MODE_SEGMENTS)->isEnabled(), r.segments) << r.shape;
    }

    // The rows run under shape 1, where dot spacing, laser-on time and segments are all greyed,
    // yet each is still checked on accept.
    const struct
    {
        unsigned field;
        const char* value;
        const char* message; ///< nullptr: accepted
    } cases[] = {
        {IDC_MODE_MARGIN, "-0.1", "边距 的范围是:0.000000--10000.000000"},
        {IDC_MODE_MARGIN, "10000.5", "边距 的范围是:0.000000--10000.000000"},
        {IDC_MODE_DOT_SPACING, "-1", "点间距 的范围是:0.000000--10000.000000"},
        {IDC_MODE_LASER_ON, "0", "开光时间 的范围是:1--600000000"},
        {IDC_MODE_SEGMENTS, "2", "圆分段数 的范围是:3--1000"}, // checked while disabled
        {IDC_MODE_SEGMENTS, "3", nullptr},
    };
    shape->setCurrentIndex(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        dlg.open();
        // After a refusal the dialog is still open with the bad text in it, so it is loaded again
        // explicitly. Loading also resets the shape and the module box, which are therefore set
        // afterwards.
        dlg.LoadFromBarcode();
        shape->setCurrentIndex(1);
        Field<QCheckBox>(&dlg, IDC_MODE_BY_MODULE)->setChecked(true);
        boxes.clear();
        Field(&dlg, c.field)->setText(QString::fromUtf8(c.value));
        dlg.accept();
        if (c.message) {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes.front().text, QString::fromUtf8(c.message));
            EXPECT_TRUE(dlg.isVisible());
        } else {
            EXPECT_TRUE(boxes.empty());
            EXPECT_FALSE(dlg.isVisible());
        }
    }
    tagLogBarMarkType mark;
    // Only the last row is accepted. Its segment count of 3 is stored even though shape 1 greys
    // that field.
    code->GetMarkType(mark);
    EXPECT_EQ(mark.m_shape, 1);
    EXPECT_EQ(mark.m_circleSegments, 3);
    EXPECT_EQ(mark.m_moduleMarking, 1);
}

} // namespace
