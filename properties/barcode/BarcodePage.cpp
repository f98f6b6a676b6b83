/*
 * Shows the bar code of the selection as a property page and writes it back on Apply.
 * LoadFromSelection fills the value, bar-code record and font record, derives the members from
 * them and puts these into the controls; OnApply goes the opposite way and has the document try
 * the result before it is set. The chosen symbology decides which fields can be used. The font
 * dialog changes only the page's own copy until Apply, whereas the automatic text, extended
 * property and marking mode dialogs work on the document themselves.
 */
#include "BarcodePage.h"

#include "BarcodeDialogs.h"
#include "BarcodeFaultText.h"

#include <frame/Globals.h>
#include <marking/PenFieldText.h>
#include <properties/vartext/AutoTextDlg.h>
#include <resources/PropertyIds.h>

#include <document/LumoraDoc.h>

#include <Barcode.h>
#include <DisplayUnit.h>
#include <LanguageText.h>
#include <MessageBox.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <cmath>

namespace {

// Limits of the reverse offset in the unit shown, since OnApply compares them before converting.
// They hold even while the reverse offset is switched off.
constexpr double kReverseLow = 0.001;
constexpr double kReverseHigh = 1000.0;
// A point is 1/72 inch, so this is 72 / 25.4 and the next constant its reciprocal, 25.4 / 72.
constexpr double kPointsPerMm = 2.8346456692913384;
constexpr double kMmPerPoint = 0.3527777777777778;

} // namespace

CBarcodePage::CBarcodePage(QWidget* parent) : CPropertyPage(IDD_BARCODE_PAGE, parent)
{
    setWindowTitle(QString::fromUtf8("条码"));
    auto* grid = new QGridLayout(this); // owned by the page
    int row = 0;
    // Adds one grid row and advances the shared counter. A null unit leaves the third column
    // empty.
    const auto line = [&](unsigned captionId, const char* caption, QWidget* field, QWidget* unit) {
        grid->addWidget(Caption(captionId, caption), row, 0);
        grid->addWidget(field, row, 1);
        if (unit)
            grid->addWidget(unit, row, 2);
        ++row;
    };
    // A fixed unit for height and bar widths, which LoadFromSelection and OnApply pass on without
    // conversion. Rows whose values are converted use UnitLabel instead.
    const auto mm = [this] { return new QLabel(QStringLiteral("mm"), this); }; // owned by the page

    m_codeType = WithControlId(new QComboBox(this), IDC_BAR_CODE_TYPE);
    line(IDC_BAR_CODE_TYPE_LABEL, "码制：", m_codeType, nullptr);
    m_value = Edit(IDC_BAR_VALUE);
    line(IDC_BAR_VALUE_LABEL, "码值：", m_value, nullptr);
    m_help = WithControlId(new QPlainTextEdit(this), IDC_BAR_HELP);
    m_help->setReadOnly(true);
    m_help->setMaximumHeight(m_help->fontMetrics().lineSpacing() * 4);
    grid->addWidget(m_help, row++, 0, 1, 3);
    m_height = Edit(IDC_BAR_HEIGHT);
    line(IDC_BAR_HEIGHT_LABEL, "高度：", m_height, mm());
    m_wide = Edit(IDC_BAR_WIDE);
    line(IDC_BAR_WIDE_LABEL, "宽单元宽度：", m_wide, mm());
    m_narrow = Edit(IDC_BAR_NARROW);
    line(IDC_BAR_NARROW_LABEL, "窄单元宽度：", m_narrow, mm());
    // The quiet zone is kept but not shown, as the page has always done.
    m_quiet = Edit(IDC_BAR_QUIET);
    QLabel* quietCaption = Caption(IDC_BAR_QUIET_LABEL, "空白条宽度：");
    // The hidden edit still takes part in DoDataExchange, so the loaded width returns to the
    // record on Apply.
    m_quiet->hide();
    quietCaption->hide();
    m_units = Edit(IDC_BAR_UNITS);
    line(IDC_BAR_UNITS_LABEL, "单元", m_units, nullptr);

    m_readable = WithControlId(new QComboBox(this), IDC_BAR_READABLE);
    // The position is the stored value: None 0, Top 1, Bottom 2.
    m_readable->addItems({QStringLiteral("None"), QStringLiteral("Top"), QStringLiteral("Bottom")});
    line(IDC_BAR_READABLE_LABEL, "可读字符：", m_readable, nullptr);
    m_face = Edit(IDC_BAR_FACE);
    m_face->setReadOnly(true);
    auto* font = WithControlId(new QPushButton(QString::fromUtf8("字体"), this), IDC_BAR_FONT);
    // Without this, Enter in an edit of a surrounding dialog could press the button.
    font->setAutoDefault(false);
    grid->addWidget(font, row, 0);
    grid->addWidget(m_face, row++, 1, 1, 2);
    m_symbolGap = Edit(IDC_BAR_SYMBOL_GAP);
    line(IDC_BAR_SYMBOL_GAP_LABEL, "符码间距：", m_symbolGap, UnitLabel("mm"));
    m_charSpacing = Edit(IDC_BAR_CHAR_SPACING);
    line(IDC_BAR_CHAR_SPACING_LABEL, "字符间距：", m_charSpacing, UnitLabel("mm"));
    m_offsetX = Edit(IDC_BAR_TEXT_OFFSET_X);
    line(IDC_BAR_TEXT_OFFSET_X_LABEL, "文本偏移量X：", m_offsetX, UnitLabel("mm"));
    m_offsetY = Edit(IDC_BAR_TEXT_OFFSET_Y);
    line(IDC_BAR_TEXT_OFFSET_Y_LABEL, "文本偏移量Y：", m_offsetY, UnitLabel("mm"));

    m_reverseOn = Check(IDC_BAR_REVERSE_ON, "反向偏移");
    m_reverseOffset = Edit(IDC_BAR_REVERSE_OFFSET);
    grid->addWidget(m_reverseOn, row, 0);
    grid->addWidget(m_reverseOffset, row, 1);
    grid->addWidget(UnitLabel("mm"), row++, 2);
    m_variable = Check(IDC_BAR_VARIABLE, "自动文本");
    m_keepSize = Check(IDC_BAR_KEEP_SIZE, "保持当前尺寸");
    grid->addWidget(m_variable, row, 0);
    grid->addWidget(m_keepSize, row++, 1, 1, 2);

    auto* buttons = new QHBoxLayout; // owned by the grid
    m_auto = WithControlId(new QPushButton(QString::fromUtf8("自动属性"), this), IDC_BAR_AUTO);
    auto* ext = WithControlId(new QPushButton(QString::fromUtf8("扩展属性"), this), IDC_BAR_EXT_PROP);
    m_markMode = WithControlId(new QPushButton(QString::fromUtf8("标刻方式"), this), IDC_BAR_MARK_MODE);
    for (QPushButton* b : {m_auto, ext, m_markMode}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addWidget(ApplyButton(IDC_BAR_APPLY));
    grid->addLayout(buttons, row++, 0, 1, 3);
    // The counter now stands on an empty row, which takes all spare height and keeps the controls
    // at the top.
    grid->setRowStretch(row, 1);

    // Only a choice by the user sends activated, so setting the combo in DoDataExchange does not
    // call the handler.
    connect(m_codeType, &QComboBox::activated, this, [this] { OnSelchangeCodeType(); });
    connect(font, &QPushButton::clicked, this, [this] { OnFont(); });
    connect(ext, &QPushButton::clicked, this, [this] { OnExtProperties(); });
    connect(m_markMode, &QPushButton::clicked, this, [this] { OnMarkMode(); });
    connect(m_auto, &QPushButton::clicked, this, [this] { OnAutoText(); });
    // The items can be made before the variable content is applied (an empty code is refused).
    connect(m_variable, &QCheckBox::toggled, m_auto, &QPushButton::setEnabled);

    // OnInitDialog: the library's symbologies, code type = list position.
    for (int i = 0; i < GetSupportBarcodeCount(); ++i)
        m_codeType->addItem(GetBarcodeName(i));
    EnableVariableText();
    Translate();
}

// Copies members to controls when save is false and controls to members when it is true. On
// reading, the first number that fails ends the exchange, with earlier ones already stored, so
// callers must stop on false.
bool CBarcodePage::DoDataExchange(bool save)
{
    struct Number
    {
        QLineEdit* edit;
        double* value;
    };
    // One table serves both directions, so a new numeric field needs a single entry here to be
    // shown and read.
    const Number numbers[] = {
        {m_height, &m_Height},        {m_wide, &m_WideWidth},      {m_narrow, &m_NarrowWidth},
        {m_quiet, &m_QuietZoneWidth}, {m_symbolGap, &m_SymbolGap}, {m_charSpacing, &m_CharSpacing},
        {m_offsetX, &m_TextOffsetX},  {m_offsetY, &m_TextOffsetY}, {m_reverseOffset, &m_ReverseOffset}};
    if (!save) {
        m_readable->setCurrentIndex(m_ReadableText);
        m_codeType->setCurrentIndex(m_CodeType);
        for (const Number& n : numbers)
            Write(n.edit, *n.value);
        m_value->setText(m_Value);
        m_face->setText(m_FaceName);
        m_reverseOn->setChecked(m_ReverseOffsetOn != 0);
        m_variable->setChecked(m_VariableText != 0);
        m_keepSize->setChecked(m_KeepSize != 0);
        Write(m_units, m_Units);
        return true;
    }
    for (const Number& n : numbers)
        if (!Read(n.edit, *n.value))
            return false;
    if (!Read(m_units, m_Units))
        return false;
    m_ReadableText = std::max(m_readable->currentIndex(), 0);
    m_CodeType = std::max(m_codeType->currentIndex(), 0);
    m_Value = m_value->text();
    m_FaceName = m_face->text();
    m_ReverseOffsetOn = m_reverseOn->isChecked();
    m_VariableText = m_variable->isChecked();
    m_KeepSize = m_keepSize->isChecked();
    return true;
}

// The table is indexed by list position and must keep the order of the library's symbologies.
// Position 23 gives the QR text, and 25 and 26 share the DataMatrix text. With 27 entries, -1 or
// 27 falls back to the first text.
unsigned CBarcodePage::ShowSymbologyHelp(int codeType)
{
    static constexpr unsigned kHelp[] = {
        IDS_BAR_HELP_ADDON2,       IDS_BAR_HELP_ADDON5,     IDS_BAR_HELP_CODE11,
        IDS_BAR_HELP_CODE128,      IDS_BAR_HELP_CODE128A,   IDS_BAR_HELP_CODE128B,
        IDS_BAR_HELP_CODE128C,     IDS_BAR_HELP_IATA25,     IDS_BAR_HELP_CODE39,
        IDS_BAR_HELP_CODE39_FULL,  IDS_BAR_HELP_CODE93,     IDS_BAR_HELP_GS1_128,
        IDS_BAR_HELP_EAN13,        IDS_BAR_HELP_EAN8,       IDS_BAR_HELP_INTERLEAVED25,
        IDS_BAR_HELP_INDUSTRIAL25, IDS_BAR_HELP_ISBN,       IDS_BAR_HELP_MATRIX25,
        IDS_BAR_HELP_MSI,          IDS_BAR_HELP_POSTNET,    IDS_BAR_HELP_CODABAR,
        IDS_BAR_HELP_UPCA,         IDS_BAR_HELP_UPCE,       IDS_BAR_HELP_QR,
        IDS_BAR_HELP_PDF417,       IDS_BAR_HELP_DATAMATRIX, IDS_BAR_HELP_DATAMATRIX,
    };
    return codeType >= 0 && codeType < int(std::size(kHelp)) ? kHelp[codeType] : IDS_BAR_HELP_ADDON2;
}

// Reads the combo rather than m_CodeType, so the combo must be set before this is called.
// One-dimensional codes get the reverse offset field; the others get units, marking mode and keep
// size.
void CBarcodePage::ApplySymbologyRule()
{
    const int type = std::max(m_codeType->currentIndex(), 0);
    m_help->setPlainText(GetLanguageText(ShowSymbologyHelp(type)));
    const bool oneD = IsBarcode1D(type);
    m_reverseOffset->setEnabled(oneD);
    m_units->setEnabled(!oneD);
    m_markMode->setEnabled(!oneD);
    m_keepSize->setEnabled(!oneD);
    // Comes last so that the calls above cannot overwrite what it sets.
    ApplyLock();
}

// Follows the member, so the value edit changes its state only on load and Apply. The button also
// follows the check box at once through the connection made in the constructor.
void CBarcodePage::EnableVariableText()
{
    m_auto->setEnabled(m_VariableText != 0);
    m_value->setReadOnly(m_VariableText != 0);
}

void CBarcodePage::OnAutoText()
{
    // The dialog reads and writes the selection's items itself, as the text page's does.
    CAutoTextDlg dlg(GetActiveDoc(), nullptr);
    dlg.exec();
}

// Only the page changes here; the new code type reaches the document with Apply.
void CBarcodePage::OnSelchangeCodeType()
{
    if (!DoDataExchange(true))
        return;
    ApplySymbologyRule();
}

void CBarcodePage::LoadFromSelection()
{
    CLumoraDoc* doc = GetActiveDoc();
    // With no document or no bar code to read, the controls keep what they show.
    if (!doc || !doc->GetBarcodeProperty(m_Value, m_Barcode, m_Font))
        return;
    const tagVXLOGBARCODE& b = m_Barcode;
    // The offsets, the gap and the character spacing go from millimetres to the display unit. The
    // height and the three widths below are taken over unconverted, and OnApply has to mirror this
    // split.
    m_TextOffsetX = RoundTo5(MmToOthers(b.m_textOffsetX));
    m_TextOffsetY = RoundTo5(MmToOthers(b.m_textOffsetY));
    m_ReverseOffset = RoundTo5(MmToOthers(b.m_reverseOffset));
    m_SymbolGap = RoundTo5(MmToOthers(b.m_symbolGap));
    m_CharSpacing = RoundTo5(MmToOthers(m_Font.m_charSpacing));
    m_Height = RoundTo5(b.m_height);
    m_WideWidth = RoundTo5(b.m_wideWidth);
    m_NarrowWidth = RoundTo5(b.m_narrowWidth);
    m_QuietZoneWidth = RoundTo5(b.m_quietZoneWidth);
    m_FaceName = m_Font.m_faceName;
    m_VariableText = m_Font.m_variableText;
    m_ReverseOffsetOn = b.m_reverseOffsetOn;
    m_Units = b.m_units;
    m_KeepSize = b.m_keepSize;
    // A stored type outside the library's list, or a text position above 2, becomes 0 so that the
    // combos always get an entry.
    m_CodeType = b.m_codeType < GetSupportBarcodeCount() ? b.m_codeType : 0;
    m_ReadableText = b.m_readableText <= 2 ? b.m_readableText : 0;
    EnableVariableText();
    DoDataExchange(false);
    // Must follow the exchange, because the rule depends on the type now selected in the combo.
    ApplySymbologyRule();
}

void CBarcodePage::OnApply()
{
    if (!DoDataExchange(true))
        return;
    // The negated form also refuses NaN, for which both comparisons are false.
    if (!(m_ReverseOffset >= kReverseLow && m_ReverseOffset <= kReverseHigh)) {
        ShowRangeMessage(m_reverseOn->text(), kReverseLow, kReverseHigh);
        return;
    }
    CLumoraDoc* doc = GetActiveDoc();
    if (!doc)
        return;
    // The loaded record is changed in place, so fields the page does not show go back with their
    // loaded values.
    tagVXLOGBARCODE& b = m_Barcode;
    b.m_textOffsetX = OthersToMm(m_TextOffsetX);
    b.m_textOffsetY = OthersToMm(m_TextOffsetY);
    b.m_reverseOffset = OthersToMm(m_ReverseOffset);
    b.m_symbolGap = OthersToMm(m_SymbolGap);
    m_Font.m_charSpacing = OthersToMm(m_CharSpacing);
    b.m_quietZoneWidth = m_QuietZoneWidth;
    b.m_height = m_Height;
    b.m_narrowWidth = m_NarrowWidth;
    b.m_wideWidth = m_WideWidth;
    b.m_reverseOffsetOn = m_ReverseOffsetOn;
    b.m_readableText = static_cast<std::uint8_t>(m_ReadableText);
    b.m_codeType = static_cast<std::uint8_t>(m_CodeType);
    m_Font.m_variableText = static_cast<std::uint8_t>(m_VariableText != 0);
    m_Font.m_faceName = m_FaceName;
    b.m_units = m_Units;
    b.m_keepSize = m_KeepSize;
    // A value the symbology refuses never replaces a code that marks.
    int fault = 0;
    // The trial comes before the set, so a refusal leaves the document's code as it was and the
    // user's input on the page for correction.
    const QString error = doc->TryBarcodeProperty(m_Value, b, m_Font, &fault);
    if (!error.isEmpty()) {
        AfxMessageBox(BarcodeFaultText(fault, error));
        return;
    }
    Bracket(*doc, [&] { doc->SetBarcodeProperty(m_Value, b, m_Font); });
    EnableVariableText();
    // The page shows what the code made of the values once this call has returned.
    QTimer::singleShot(0, this, [this] {
        // The page may have been hidden before the event loop gets here; then nothing is reloaded.
        if (isVisible())
            LoadFromSelection();
    });
}

void CBarcodePage::OnFont()
{
    QFont initial(m_Font.m_faceName);
    // The height is in millimetres, the font dialog wants whole points: 10 mm gives 28.3, cut to
    // 28. At least 1 is passed because Qt requires a size above zero.
    initial.setPointSize(std::max(1, static_cast<int>(m_Font.m_height * kPointsPerMm)));
    initial.setItalic(m_Font.m_italic != 0);
    initial.setWeight(m_Font.m_bold ? QFont::Bold : QFont::Normal);
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, initial, nullptr);
    if (!ok)
        return;
    // Any weight above normal counts as bold, including medium and semi-bold faces.
    m_Font.m_bold = static_cast<std::uint8_t>(chosen.weight() > QFont::Normal);
    // Back to millimetres: 12 points give about 4.23 mm.
    m_Font.m_height = chosen.pointSizeF() * kMmPerPoint;
    m_Font.m_italic = static_cast<std::uint8_t>(chosen.italic());
    m_Font.m_fontKind = 0;
    m_FaceName = chosen.family();
    // The edit has to be updated as well, because OnApply reads the face name back from it.
    m_face->setText(m_FaceName);
}

// The dialog loads and applies by itself, so its result is not needed here and Cancel takes no
// handling. OnMarkMode works the same way.
void CBarcodePage::OnExtProperties()
{
    CBarcodeExtPropDlg dlg;
    dlg.exec();
}

void CBarcodePage::OnMarkMode()
{
    CBarcodeMarkModeDlg dlg;
    dlg.exec();
}
