/*
 * Edits how the selected text sits on its baseline: offset, distance, letter style, position,
 * approach, direction and whether the line shows. LoadFromSelection copies the document's settings
 * into m_Baseline and from there into fields in the display unit; DoDataExchange moves the fields
 * to and from the controls, and OnApply converts them back and hands m_Baseline to the document.
 * Nothing reaches the document before Apply. Choices are held as icon ids in the fields but as
 * small indexes in m_Baseline, so both directions must use the same icon order.
 */
#include "BaseLinePage.h"

#include "LayoutIconCombo.h"

#include <frame/Globals.h>
#include <resources/PenParamIds.h>
#include <resources/Resource.h>
#include <resources/TextIds.h>

#include <document/LumoraDoc.h>

#include <DisplayUnit.h>
#include <LanguageUi.h>
#include <MessageBox.h>

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

#include <cmath>

namespace {

// Five decimals hide the residue of the unit conversion: 2.0000004 is shown as 2.
double Round5(double v)
{
    return std::round(v * 1e5) / 1e5;
}

// Stores the control's number as a Qt property and returns the same pointer, so the call can wrap
// the creation.
template <class W> W* Tagged(W* w, int id)
{
    w->setProperty("controlId", id);
    return w;
}

// The place in this array is the value stored in m_textPosition: 0 at the end, 1 in the middle, 2
// at the start. The constructor fills the list in the same order; reordering the entries would
// change the meaning of stored settings.
const unsigned kPositionIcons[] = {IDI_BASELINE_AT_END, IDI_BASELINE_MIDDLE, IDI_BASELINE_AT_START};
// Indexed by m_letterStyle in the same way: 0 turned, 1 upright.
const unsigned kStyleIcons[] = {IDI_LETTERS_TURNED, IDI_LETTERS_UPRIGHT};

/// The position of an icon in its list; 0 for another.
int IndexOf(const unsigned* icons, int count, int icon)
{
    // The ids are compared one by one, so unlike the approach icons these need not be consecutive.
    for (int i = 0; i < count; ++i)
        if (static_cast<int>(icons[i]) == icon)
            return i;
    return 0;
}

} // namespace

// The icon fields start on the first entry of their lists, so the refresh at the end of the
// constructor has a listed icon to show before any selection is loaded.
CBaseLinePage::CBaseLinePage(QWidget* parent)
    : CPropertyPage(IDD_BASELINE_PAGE, parent), m_StyleIcon(IDI_LETTERS_TURNED),
      m_PositionIcon(IDI_BASELINE_AT_END), m_ApproachIcon(IDI_APPROACH_FIRST)
{
    setWindowTitle(QString::fromUtf8("基准线"));
    auto* grid = new QGridLayout(this);
    m_offset = Tagged(new QLineEdit(this), IDC_BASELINE_OFFSET);
    m_distance = Tagged(new QLineEdit(this), IDC_BASELINE_DISTANCE);
    // Carries the same id and caption as the reverse box of the arc page. This page keeps pointers
    // to its controls, so its own code does not look them up by id.
    m_reverse = Tagged(new QCheckBox(QString::fromUtf8("逆向排列"), this), IDC_ARC_REVERSE);
    m_show = Tagged(new QCheckBox(QString::fromUtf8("显示基准线"), this), IDC_BASELINE_SHOW);
    m_style = Tagged(new CLayoutIconCombo(this), IDC_BASELINE_STYLE);
    for (unsigned id : kStyleIcons)
        m_style->AddIcon(id);
    m_position = Tagged(new CLayoutIconCombo(this), IDC_BASELINE_POSITION);
    for (unsigned id : kPositionIcons)
        m_position->AddIcon(id);
    m_approach = Tagged(new CLayoutIconCombo(this), IDC_BASELINE_APPROACH);
    // Six consecutive ids; LoadFromSelection limits the stored approach to 5, the last of them.
    for (unsigned id = IDI_APPROACH_FIRST; id < IDI_APPROACH_FIRST + 6; ++id)
        m_approach->AddIcon(id);
    int row = 0;
    grid->addWidget(Tagged(new QLabel(QString::fromUtf8("水平偏移"), this), IDC_BASELINE_OFFSET_LABEL), row,
                    0);
    grid->addWidget(m_offset, row, 1);
    grid->addWidget(Tagged(new QLabel(QStringLiteral("mm"), this), IDC_UNIT_LABEL), row++, 2);
    grid->addWidget(Tagged(new QLabel(QString::fromUtf8("与基准线距离"), this), IDC_BASELINE_DISTANCE_LABEL),
                    row, 0);
    grid->addWidget(m_distance, row, 1);
    grid->addWidget(Tagged(new QLabel(QStringLiteral("mm"), this), IDC_UNIT_LABEL), row++, 2);
    grid->addWidget(Tagged(new QLabel(QString::fromUtf8("文字样式"), this), IDC_BASELINE_STYLE_LABEL), row,
                    0);
    grid->addWidget(m_style, row++, 1);
    grid->addWidget(Tagged(new QLabel(QString::fromUtf8("文字位置"), this), IDC_BASELINE_POSITION_LABEL), row,
                    0);
    grid->addWidget(m_position, row++, 1);
    grid->addWidget(
        Tagged(new QLabel(QString::fromUtf8("接近基准线方式"), this), IDC_BASELINE_APPROACH_LABEL), row, 0);
    grid->addWidget(m_approach, row++, 1);
    grid->addWidget(m_reverse, row, 0);
    grid->addWidget(m_show, row++, 1);
    auto* apply = Tagged(new QPushButton(QString::fromUtf8("应用"), this), IDC_BASELINE_APPLY);
    grid->addWidget(apply, row, 2);
    grid->setRowStretch(row + 1, 1); // room the sheet gives is left below the fields
    connect(apply, &QPushButton::clicked, this, [this] { OnApply(); });
    TranslateDialog(this, IDD_BASELINE_PAGE);
    DoDataExchange(false);
}

// Reading stops at the first bad number, shows the message and puts the focus there. The offset is
// stored before the distance is read, so it may already be new when the distance fails; check
// boxes and icons follow after both have passed.
bool CBaseLinePage::DoDataExchange(bool save)
{
    // Neither number has a range: negative values and zero are accepted.
    const std::pair<QLineEdit*, double*> numbers[] = {{m_offset, &m_HorizontalOffset},
                                                      {m_distance, &m_BaseDistance}};
    if (!save) {
        for (const auto& [edit, value] : numbers)
            edit->setText(QLocale::c().toString(*value, 'g', 15));
        m_reverse->setChecked(m_ReverseOrder != 0);
        m_show->setChecked(m_ShowBaseline != 0);
        DDX_IconCombo(false, m_style, m_StyleIcon);
        DDX_IconCombo(false, m_position, m_PositionIcon);
        DDX_IconCombo(false, m_approach, m_ApproachIcon);
        return true;
    }
    for (const auto& [edit, value] : numbers) {
        bool ok = false;
        // Expects a decimal point in any system language, matching the text written above. Spaces
        // around the number are ignored, and an empty field counts as an error, not as zero.
        const double v = QLocale::c().toDouble(edit->text().trimmed(), &ok);
        if (!ok || !std::isfinite(v)) {
            AfxMessageBox(IDS_ENTER_NUMBER);
            edit->setFocus();
            return false;
        }
        *value = v;
    }
    m_ReverseOrder = m_reverse->isChecked();
    m_ShowBaseline = m_show->isChecked();
    DDX_IconCombo(true, m_style, m_StyleIcon);
    DDX_IconCombo(true, m_position, m_PositionIcon);
    DDX_IconCombo(true, m_approach, m_ApproachIcon);
    return true;
}

// With no active document the page shows what m_Baseline held before.
void CBaseLinePage::LoadFromSelection()
{
    if (CLumoraDoc* doc = GetActiveDoc())
        doc->GetOnBaselineProperty(m_Baseline);
    const tagOnBaseline& b = m_Baseline;
    m_HorizontalOffset = Round5(MmToOthers(b.m_horizontalOffset));
    m_BaseDistance = Round5(MmToOthers(b.m_baseDistance));
    m_ReverseOrder = b.m_reverseOrder;
    m_ShowBaseline = b.m_showBaseline;
    // The limit keeps the index inside the array: a stored 7 is read as 2, the start position. The
    // style is limited to 1 for the same reason.
    m_PositionIcon = static_cast<int>(kPositionIcons[std::min<int>(b.m_textPosition, 2)]);
    m_ApproachIcon = static_cast<int>(IDI_APPROACH_FIRST) + std::min<int>(b.m_approach, 5);
    m_StyleIcon = static_cast<int>(kStyleIcons[std::min<int>(b.m_letterStyle, 1)]);
    DoDataExchange(false);
}

// Stops before touching m_Baseline if a number is unreadable or no document is active.
void CBaseLinePage::OnApply()
{
    if (!DoDataExchange(true))
        return;
    CLumoraDoc* doc = GetActiveDoc();
    if (!doc)
        return;
    tagOnBaseline& b = m_Baseline;
    b.m_reverseOrder = static_cast<std::uint8_t>(m_ReverseOrder != 0);
    // Turns the icon back into its index: the middle icon gives 1. An id not in the list gives 0,
    // the first entry.
    b.m_textPosition = static_cast<std::uint8_t>(IndexOf(kPositionIcons, 3, m_PositionIcon));
    // The approach is the distance from the first icon id, so the fourth icon gives 3. The lower
    // limit prevents a negative difference from wrapping in the unsigned byte.
    b.m_approach =
        static_cast<std::uint8_t>(std::max(0, m_ApproachIcon - static_cast<int>(IDI_APPROACH_FIRST)));
    // The fields hold display units and m_Baseline millimetres, so both lengths are converted
    // here, the reverse of the load.
    b.m_baseDistance = OthersToMm(m_BaseDistance);
    b.m_horizontalOffset = OthersToMm(m_HorizontalOffset);
    b.m_letterStyle = static_cast<std::uint8_t>(IndexOf(kStyleIcons, 2, m_StyleIcon));
    b.m_showBaseline = static_cast<std::uint8_t>(m_ShowBaseline != 0);
    Bracket(*doc, [&] { doc->SetOnBaselineProperty(b); });
}
