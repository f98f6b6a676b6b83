/*
 * Moves text properties between three places: the document's record in m_Font, the plain fields in
 * display units, and the controls. LoadFromSelection goes from record to fields to controls;
 * OnApply goes back the same way, and touches the record only after the numbers, the slant and the
 * face have passed. DoDataExchange is the step between fields and controls in both directions,
 * except for the face name, which travels through FillFontList and OnApply. The arrow buttons
 * change a field and then redraw the controls from the fields.
 */
#include "TextPage.h"

#include <frame/Globals.h>
#include <properties/vartext/AutoTextDlg.h>
#include <resources/PenParamIds.h>
#include <resources/Resource.h>
#include <resources/TextIds.h>
#include <resources/ToolBarIcons.h>
#include <tools/InputTextDlg.h>

#include <document/LumoraDoc.h>

#include <DisplayUnit.h>
#include <LanguageText.h>
#include <LanguageUi.h>
#include <MessageBox.h>
#include <NewComboBox.h>
#include <NumberTextQt.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <cmath>

namespace {

// One arrow click, in the display unit, whichever unit that is.
constexpr double kStep = 0.05;
constexpr double kSlantLimit = 75.0;

// Removes the binary noise left by unit conversion and repeated steps: three steps of 0.05 add up
// to 0.15000000000000002, which becomes 15000 after scaling and rounding, and so 0.15 again.
// Without it the edit fields could show long tails of digits.
double Round5(double v)
{
    return std::round(v * 1e5) / 1e5;
}

// Stores the control id as a property of the widget and returns the widget with its own type, so
// that creation and tagging fit in one expression.
template <class W> W* Tagged(W* w, int id)
{
    w->setProperty("controlId", id);
    return w;
}

QLabel* Label(QWidget* parent, const char* text, int id)
{
    return Tagged(new QLabel(QString::fromUtf8(text), parent), id);
}

// Makes an exclusive group whose button ids are the positions 0, 1, 2 and so on, not the control
// ids. OnApply stores these positions in the record, so the order of the items is part of the
// data: reordering them would change what stored texts mean.
QButtonGroup* Radios(QWidget* parent, QBoxLayout* into,
                     std::initializer_list<std::pair<const char*, int>> items)
{
    auto* group = new QButtonGroup(parent);
    int i = 0;
    for (const auto& [text, id] : items) {
        auto* b = Tagged(new QRadioButton(QString::fromUtf8(text), parent), id);
        group->addButton(b, i++);
        into->addWidget(b);
    }
    return group;
}

// Checks the button at a position. A position with no button, such as -1 for "no choice", clears
// the group instead.
void CheckRadio(QButtonGroup* group, int id)
{
    if (QAbstractButton* b = group->button(id)) {
        b->setChecked(true);
        return;
    }
    // An exclusive group does not let its checked button be unchecked, so the rule is lifted while
    // the buttons are cleared and put back afterwards.
    group->setExclusive(false);
    for (QAbstractButton* b : group->buttons())
        b->setChecked(false);
    group->setExclusive(true);
}

} // namespace

CTextPage::CTextPage(QWidget* parent) : CPropertyPage(IDD_TEXT_PAGE, parent)
{
    setWindowTitle(QString::fromUtf8("文本"));
    auto* grid = new QGridLayout(this);
    int row = 0;

    m_fontKind = Tagged(new QComboBox(this), IDC_TEXT_FONT_KIND);
    m_fontKind->addItems({QStringLiteral("True Type"), QStringLiteral("SHX"), QStringLiteral("ZGF")});
    m_face = Tagged(new CNewComboBox(this), IDC_TEXT_FACE);
    grid->addWidget(Label(this, "字体", IDC_TEXT_FONT_LABEL), row, 0);
    grid->addWidget(m_fontKind, row, 1);
    grid->addWidget(m_face, row++, 2, 1, 2);

    // Builds a pair of arrow buttons that call the given step method, -1 for up and 1 for down,
    // which is the sign the OnDeltaposSpin methods expect. The control id goes on the up button.
    auto spin = [this](int id, auto step) {
        auto* box = new QWidget(this);
        auto* v = new QVBoxLayout(box);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(0);
        auto* up = Tagged(new QToolButton(box), id);
        up->setArrowType(Qt::UpArrow);
        auto* down = new QToolButton(box);
        down->setArrowType(Qt::DownArrow);
        v->addWidget(up);
        v->addWidget(down);
        connect(up, &QToolButton::clicked, this, [this, step] { (this->*step)(-1); });
        connect(down, &QToolButton::clicked, this, [this, step] { (this->*step)(1); });
        return box;
    };
    m_height = NumberEdit(IDC_TEXT_HEIGHT);
    grid->addWidget(Label(this, "字高:", IDC_TEXT_HEIGHT_LABEL), row, 0);
    grid->addWidget(m_height, row, 1);
    grid->addWidget(spin(IDC_TEXT_HEIGHT_SPIN, &CTextPage::OnDeltaposSpin1703), row, 2);
    grid->addWidget(Tagged(new QLabel(QStringLiteral("mm"), this), IDC_UNIT_LABEL), row++, 3);
    m_charSpacing = NumberEdit(IDC_TEXT_CHAR_SPACING);
    grid->addWidget(Label(this, "字距:", IDC_TEXT_CHAR_SPACING_LABEL), row, 0);
    grid->addWidget(m_charSpacing, row, 1);
    grid->addWidget(spin(IDC_TEXT_CHAR_SPACING_SPIN, &CTextPage::OnDeltaposSpin1704), row, 2);
    grid->addWidget(Tagged(new QLabel(QStringLiteral("mm"), this), IDC_UNIT_LABEL), row++, 3);
    m_lineSpacing = NumberEdit(IDC_TEXT_LINE_SPACING);
    grid->addWidget(Label(this, "行间距:", IDC_TEXT_LINE_SPACING_LABEL), row, 0);
    grid->addWidget(m_lineSpacing, row, 1);
    grid->addWidget(spin(IDC_TEXT_LINE_SPACING_SPIN, &CTextPage::OnDeltaposSpin1705), row, 2);
    grid->addWidget(Tagged(new QLabel(QStringLiteral("mm"), this), IDC_UNIT_LABEL), row++, 3);
    m_slant = NumberEdit(IDC_TEXT_SLANT);
    m_slantLabel = Label(this, "倾斜角:", IDC_TEXT_SLANT_LABEL);
    grid->addWidget(m_slantLabel, row, 0);
    grid->addWidget(m_slant, row, 1);
    grid->addWidget(Label(this, "度", IDC_TEXT_DEGREES_LABEL), row++, 3);

    m_bold = Tagged(new QCheckBox(QString::fromUtf8("粗体"), this), IDC_TEXT_BOLD);
    m_italic = Tagged(new QCheckBox(QString::fromUtf8("斜体"), this), IDC_TEXT_ITALIC);
    m_variable = Tagged(new QCheckBox(QString::fromUtf8("自动文本"), this), IDC_TEXT_VARIABLE);
    // A click reads the controls into the fields. The two content buttons are not switched here;
    // they follow when the page is applied or loaded.
    connect(m_variable, &QCheckBox::clicked, this, [this] { DoDataExchange(true); });
    grid->addWidget(m_bold, row, 0);
    grid->addWidget(m_italic, row, 1);
    grid->addWidget(m_variable, row++, 2);

    auto* spacingBox =
        Tagged(new QGroupBox(QString::fromUtf8("字距设定模式"), this), IDC_TEXT_SPACING_MODE_GROUP);
    auto* spacingRow = new QHBoxLayout(spacingBox);
    m_spacingMode = Radios(this, spacingRow,
                           {{"空白区距离", IDC_TEXT_SPACING_GAP}, {"中心点距离", IDC_TEXT_SPACING_CENTRES}});
    grid->addWidget(spacingBox, row++, 0, 1, 4);
    auto* orientationRow = new QHBoxLayout;
    m_orientation =
        Radios(this, orientationRow, {{"水平", IDC_TEXT_HORIZONTAL}, {"竖直", IDC_TEXT_VERTICAL}});
    grid->addLayout(orientationRow, row++, 0, 1, 4);
    auto* alignmentRow = new QHBoxLayout;
    m_alignment = Radios(this, alignmentRow,
                         {{"不排", IDC_TEXT_ALIGN_NONE},
                          {"左排", IDC_TEXT_ALIGN_LEFT},
                          {"中排", IDC_TEXT_ALIGN_CENTRE},
                          {"右排", IDC_TEXT_ALIGN_RIGHT}});
    grid->addLayout(alignmentRow, row++, 0, 1, 4);
    // The layout choices show what they do beside their names.
    const std::pair<unsigned, const char*> pictures[] = {
        {IDC_TEXT_SPACING_GAP, "text-spacing-gap"},   {IDC_TEXT_SPACING_CENTRES, "text-spacing-centre"},
        {IDC_TEXT_HORIZONTAL, "text-horizontal"},     {IDC_TEXT_VERTICAL, "text-vertical"},
        {IDC_TEXT_ALIGN_NONE, "text-align-none"},     {IDC_TEXT_ALIGN_LEFT, "text-align-left"},
        {IDC_TEXT_ALIGN_CENTRE, "text-align-centre"}, {IDC_TEXT_ALIGN_RIGHT, "text-align-right"},
    };
    // The pictures are matched to the buttons by control id, not by order. The search goes through
    // nested children too, which matters because the spacing buttons end up inside their group
    // box.
    for (const auto& [id, picture] : pictures)
        for (QRadioButton* b : findChildren<QRadioButton*>())
            if (b->property("controlId").toUInt() == id) {
                b->setIcon(QPixmap::fromImage(DrawPicture(picture, 16)));
                b->setIconSize(QSize(16, 16));
            }

    m_fixedWidth = Tagged(new QCheckBox(QString::fromUtf8("固定文本宽度"), this), IDC_TEXT_FIXED_WIDTH);
    m_fixedTextWidth = NumberEdit(IDC_TEXT_FIXED_TEXT_WIDTH);
    grid->addWidget(m_fixedWidth, row, 0);
    grid->addWidget(m_fixedTextWidth, row, 1);
    grid->addWidget(Tagged(new QLabel(QStringLiteral("mm"), this), IDC_UNIT_LABEL), row++, 3);

    auto* apply = Tagged(new QPushButton(QString::fromUtf8("应用"), this), IDC_TEXT_APPLY);
    m_auto = Tagged(new QPushButton(QString::fromUtf8("自动"), this), IDC_TEXT_AUTO);
    m_modify = Tagged(new QPushButton(QString::fromUtf8("修改文本"), this), IDC_TEXT_MODIFY);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {m_modify, m_auto, apply})
        buttons->addWidget(b);
    grid->addLayout(buttons, row++, 0, 1, 4);
    grid->setRowStretch(row, 1); // room the sheet gives is left below the fields
    connect(apply, &QPushButton::clicked, this, [this] { OnApply(); });
    connect(m_modify, &QPushButton::clicked, this, [this] { OnModifyText(); });
    connect(m_auto, &QPushButton::clicked, this, [this] { OnAutoText(); });
    connect(m_fontKind, &QComboBox::activated, this, [this] { OnSelchangeFontKind(); });

    // OnInitDialog: TrueType first, its faces listed.
    m_fontKind->setCurrentIndex(0);
    FillFontList();
    EnableContentButtons();
    TranslateDialog(this, IDD_TEXT_PAGE);
}

QLineEdit* CTextPage::NumberEdit(int id)
{
    return Tagged(new QLineEdit(this), id);
}

// On loading, numbers are written in the C locale with up to 15 significant digits, so the decimal
// sign is a point whatever the system's language. On saving, they are read by the same rule. The
// numbers are stored one after another, so when the third cannot be read the first two fields
// already hold their new values, while the kind, the check boxes and the radio choices keep the
// old ones.
bool CTextPage::DoDataExchange(bool save)
{
    struct Number
    {
        QLineEdit* edit;
        double* value;
    };
    const Number numbers[] = {{m_height, &m_Height},
                              {m_charSpacing, &m_CharSpacing},
                              {m_lineSpacing, &m_LineSpacing},
                              {m_slant, &m_Slant},
                              {m_fixedTextWidth, &m_FixedTextWidth}};
    if (!save) {
        m_fontKind->setCurrentIndex(m_FontKind);
        for (const Number& n : numbers)
            n.edit->setText(QLocale::c().toString(*n.value, 'g', 15));
        m_fixedWidth->setChecked(m_FixedWidth != 0);
        m_bold->setChecked(m_Bold != 0);
        m_italic->setChecked(m_Italic != 0);
        m_variable->setChecked(m_VariableText != 0);
        CheckRadio(m_spacingMode, m_SpacingMode);
        CheckRadio(m_orientation, m_Orientation);
        CheckRadio(m_alignment, m_Alignment);
        return true;
    }
    for (const Number& n : numbers) {
        bool ok = false;
        const double v = QLocale::c().toDouble(n.edit->text().trimmed(), &ok);
        // The finite test is needed because text such as "inf" or "nan" converts without an error.
        if (!ok || !std::isfinite(v)) {
            AfxMessageBox(IDS_ENTER_NUMBER);
            n.edit->setFocus();
            return false;
        }
        *n.value = v;
    }
    // The combo reports -1 when nothing is chosen; that counts as the first kind. The radio groups
    // below keep their -1, which OnApply takes as "leave the record as it is".
    m_FontKind = std::max(m_fontKind->currentIndex(), 0);
    m_FixedWidth = m_fixedWidth->isChecked();
    m_Bold = m_bold->isChecked();
    m_Italic = m_italic->isChecked();
    m_VariableText = m_variable->isChecked();
    m_SpacingMode = m_spacingMode->checkedId();
    m_Orientation = m_orientation->checkedId();
    m_Alignment = m_alignment->checkedId();
    return true;
}

void CTextPage::EnableContentButtons()
{
    // The two buttons exclude each other: variable content is edited through the item list, static
    // content through the input dialog. The field decides, not the check box, so m_VariableText
    // must be current before this is called.
    m_auto->setEnabled(m_VariableText != 0);
    m_modify->setEnabled(m_VariableText == 0);
}

int CTextPage::FindFace(const CNewComboBox* list, const QString& name)
{
    // With an empty list both loops are skipped, so the remainder below is not taken with zero.
    const int n = list->count();
    for (int i = 0; i < n; ++i)
        if (list->itemText(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    // The order of search is 1, 2, up to n - 1, then 0. With "Arial Black", "Courier" and "Arial
    // Narrow" in the list, "Arial" has no exact match and finds entry 2, not entry 0. An empty
    // name is a prefix of any entry and so gives entry 1, or entry 0 in a list of one.
    for (int k = 1; k <= n; ++k) {
        const int i = k % n;
        if (list->itemText(i).startsWith(name, Qt::CaseInsensitive))
            return i;
    }
    return -1;
}

QString CTextPage::CutFaceName(const QString& name)
{
    constexpr qsizetype kMax = 31;
    if (name.size() <= kMax)
        return name;
    // Lengths count UTF-16 units. If the 31st unit is the first half of a surrogate pair, cutting
    // there would leave a broken character, so the pair is dropped whole and 30 units remain.
    qsizetype n = kMax;
    if (name.at(n - 1).isHighSurrogate())
        --n;
    return name.left(n);
}

// Lists the faces of the kind in the combo, sorted without regard to case, and selects the one
// m_FaceName finds, or the first. m_FaceName holds the name last loaded or applied, so changing
// the kind and going back selects that face again.
void CTextPage::FillFontList()
{
    m_face->clear();
    QStringList faces = VX_ListTextFaces(m_fontKind->currentIndex());
    faces.sort(Qt::CaseInsensitive);
    m_face->addItems(faces);
    m_face->SetFontType(static_cast<eFontType>(std::max(m_fontKind->currentIndex(), 0)));
    if (m_face->count() == 0)
        return;
    const int i = FindFace(m_face, m_FaceName);
    m_face->setCurrentIndex(i >= 0 ? i : 0);
}

void CTextPage::OnSelchangeFontKind()
{
    FillFontList();
}

// Fills record, fields and controls in that order. Without a document the record from the last
// load stays and is shown again.
void CTextPage::LoadFromSelection()
{
    CLumoraDoc* doc = GetActiveDoc();
    if (doc)
        doc->GetTextProperty(m_Font);
    const tagVXLOGFONT& f = m_Font;
    // A kind beyond the combo's three entries falls back to the first. The combo is set at once
    // because FillFontList reads it.
    m_FontKind = f.m_fontKind <= 2 ? f.m_fontKind : 0;
    m_fontKind->setCurrentIndex(m_FontKind);
    // The record holds millimetres and the fields the display unit, hence the conversion and the
    // rounding. The slant is an angle and is only rounded.
    m_Height = Round5(MmToOthers(f.m_height));
    m_CharSpacing = Round5(MmToOthers(f.m_charSpacing));
    m_LineSpacing = Round5(MmToOthers(f.m_lineSpacing));
    m_FixedTextWidth = Round5(MmToOthers(f.m_fixedTextWidth));
    m_Slant = Round5(f.m_slant);
    m_FixedWidth = f.m_fixedWidth;
    m_Bold = f.m_bold;
    m_Italic = f.m_italic;
    m_VariableText = f.m_variableText;
    m_SpacingMode = f.m_spacingMode;
    m_Orientation = f.m_orientation;
    m_Alignment = f.m_alignment;
    m_FaceName = f.m_faceName;
    FillFontList();
    // The stored name stays even when no entry matches it (a substituted face).
    if (FindFace(m_face, m_FaceName) < 0)
        m_face->setEditText(m_FaceName);
    EnableContentButtons();
    QString content;
    if (doc && doc->GetTextContent(content))
        m_face->SetPreviewText(content);
    DoDataExchange(false);
}

// Checks first and writes afterwards: any failed check returns before the record or the document
// has changed.
void CTextPage::OnApply()
{
    if (!DoDataExchange(true))
        return;
    // Both limits are allowed: 75 passes and 75.1 is refused, with the limits shown as "-75.000000
    // - 75.000000".
    if (m_Slant < -kSlantLimit || m_Slant > kSlantLimit) {
        // This page's own form: the caption, "range is:" at once, the limits joined by " - ".
        AfxMessageBox(QString::asprintf("%s%s%f - %f", m_slantLabel->text().toUtf8().constData(),
                                        GetLanguageText(IDS_RANGE_IS).toUtf8().constData(), -kSlantLimit,
                                        kSlantLimit));
        return;
    }
    // The name is cut before it is checked, so the name that is checked is the one that gets
    // stored.
    const QString face = CutFaceName(m_face->currentText().trimmed());
    QString error;
    if (!VX_CheckTextFace(m_FontKind, face, &error)) {
        AfxMessageBox(error);
        return;
    }
    CLumoraDoc* doc = GetActiveDoc();
    if (!doc)
        return;
    // Writes into the loaded record in place, so members without a control here keep the values
    // they were loaded with.
    tagVXLOGFONT& f = m_Font;
    f.m_height = OthersToMm(m_Height);
    f.m_charSpacing = OthersToMm(m_CharSpacing);
    f.m_lineSpacing = OthersToMm(m_LineSpacing);
    f.m_fixedTextWidth = OthersToMm(m_FixedTextWidth);
    f.m_slant = m_Slant;
    f.m_fixedWidth = static_cast<std::uint8_t>(m_FixedWidth != 0);
    f.m_bold = static_cast<std::uint8_t>(m_Bold != 0);
    f.m_italic = static_cast<std::uint8_t>(m_Italic != 0);
    // A choice of -1 leaves the record's value alone; cast to a byte it would turn into 255. The
    // orientation and the alignment are guarded in the same way.
    if (m_SpacingMode >= 0)
        f.m_spacingMode = static_cast<std::uint8_t>(m_SpacingMode);
    f.m_fontKind = static_cast<std::uint8_t>(m_FontKind);
    f.m_variableText = static_cast<std::uint8_t>(m_VariableText != 0);
    f.m_faceName = face;
    m_FaceName = face;
    if (m_Orientation >= 0)
        f.m_orientation = static_cast<std::uint8_t>(m_Orientation);
    if (m_Alignment >= 0)
        f.m_alignment = static_cast<std::uint8_t>(m_Alignment);
    // The bracket makes the whole change one undo step.
    Bracket(*doc, [&] { doc->SetTextProperty(f); });
    EnableContentButtons();
}

// The number fields have to be readable before the dialog opens. What is read stays in the page's
// fields and is not applied to the document here.
void CTextPage::OnAutoText()
{
    if (!DoDataExchange(true))
        return;
    // The dialog reads and writes the selection's items itself.
    CAutoTextDlg dlg(GetActiveDoc(), nullptr);
    dlg.exec();
}

void CTextPage::OnModifyText()
{
    CLumoraDoc* doc = GetActiveDoc();
    if (!doc)
        return;
    CInputTextDlg dlg;
    QString text;
    // When the document gives no static content the dialog is not opened at all.
    if (!doc->GetStaticTextContent(text))
        return;
    dlg.m_strText = text;
    if (dlg.DoModal() == IDOK)
        doc->SetStaticTextContent(dlg.m_strText);
}

// The height stops above zero: 0.1 goes down to 0.05, and 0.05 stays because the test is strict.
// The spacings below test with >= and can reach 0. A blocked step still falls through to the
// rounding and the redraw; just a delta of 0 returns early.
void CTextPage::OnDeltaposSpin1703(int delta)
{
    if (delta < 0)
        m_Height += kStep;
    else if (delta > 0 && m_Height > kStep)
        m_Height -= kStep;
    else if (delta == 0)
        return;
    m_Height = Round5(m_Height);
    DoDataExchange(false);
}

void CTextPage::OnDeltaposSpin1704(int delta)
{
    // At 0.05 a step down gives 0. A negative spacing is not lowered any further by the arrow,
    // though the up arrow can raise it.
    if (delta < 0)
        m_CharSpacing += kStep;
    else if (delta > 0 && m_CharSpacing >= kStep)
        m_CharSpacing -= kStep;
    else if (delta == 0)
        return;
    m_CharSpacing = Round5(m_CharSpacing);
    DoDataExchange(false);
}

void CTextPage::OnDeltaposSpin1705(int delta)
{
    if (delta < 0)
        m_LineSpacing += kStep;
    else if (delta > 0 && m_LineSpacing >= kStep)
        m_LineSpacing -= kStep;
    else if (delta == 0)
        return;
    m_LineSpacing = Round5(m_LineSpacing);
    DoDataExchange(false);
}
