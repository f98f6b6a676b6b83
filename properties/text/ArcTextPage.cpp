/*
 * Edits the arc layout of the selected text: the settings come from the active document, are shown
 * in controls, and go back on Apply once they pass the checks. Values live in three places: m_Arc
 * with lengths in millimetres, the double and int fields with lengths in the display unit, and the
 * controls. LoadFromSelection and OnApply convert between the first two, DoDataExchange moves
 * between the last two. A refresh rewrites every bound control from the fields, so OnEqualRadius
 * and OnSelchangeTextPosition read the controls first to keep what was typed. With equal radii on,
 * radius Y follows radius X.
 */
#include "ArcTextPage.h"

#include "LayoutIconCombo.h"

#include <frame/Globals.h>
#include <resources/CommonTextIds.h>
#include <resources/PenParamIds.h>
#include <resources/Resource.h>
#include <resources/TextIds.h>

#include <document/LumoraDoc.h>

#include <DisplayUnit.h>
#include <LanguageText.h>
#include <LanguageUi.h>
#include <MessageBox.h>

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QToolButton>

#include <cmath>

namespace {

// One arrow click moves a value by this much in the unit its field shows: display units for
// lengths, degrees for angles.
constexpr double kStep = 0.05;

// Rounds to five decimals, halves away from zero: 12.3456789 becomes 12.34568. Unit conversion and
// repeated steps leave small binary errors that would otherwise add up in the fields.
double Round5(double v)
{
    return std::round(v * 1e5) / 1e5;
}

// Returns the widget it was given, so that creating, numbering and placing a control fit in one
// expression. ById reads the number back.
template <class W> W* Tagged(W* w, int id)
{
    w->setProperty("controlId", id);
    return w;
}

// Searches the page's children at any depth, so it also finds the arrows inside their small boxes.
// The first widget of type W with the number wins, null if there is none. A widget without a
// number reads as 0, so 0 cannot serve as an id. Callers use the result unchecked: an id they ask
// for must have been created in the constructor with that widget type.
template <class W> W* ById(const QWidget* page, int id)
{
    for (W* w : page->findChildren<W*>())
        if (w->property("controlId").toInt() == id)
            return w;
    return nullptr;
}

} // namespace

CArcTextPage::CArcTextPage(QWidget* parent)
    : CPropertyPage(IDD_ARC_TEXT_PAGE, parent), m_TextPositionIcon(IDI_ARC_POSITION_FREE),
      m_ApproachIcon(IDI_APPROACH_FIRST)
{
    setWindowTitle(QString::fromUtf8("圆弧文本"));
    auto* grid = new QGridLayout(this);
    int row = 0;
    // Builds an up and a down arrow in a box of their own. Only the up arrow carries the id, so
    // Spin(id) returns that button and its parent is the box holding both. Up passes -1 and down
    // 1, the signs Step expects.
    auto spin = [this](int id, void (CArcTextPage::*step)(int)) {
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
    struct Field
    {
        const char* caption;
        int labelId, editId, spinId;
        void (CArcTextPage::*step)(int);
        const char* unit;
    };
    // One row of the grid for each entry. The step handler sits beside the edit id, so a new field
    // needs a matching pair here and an entry in DoDataExchange.
    const Field fields[] = {
        {"圆心 X:", IDC_ARC_CENTRE_X_LABEL, IDC_ARC_CENTRE_X, IDC_ARC_CENTRE_X_SPIN,
         &CArcTextPage::OnDeltaposSpin1418, "mm"},
        {"Y:", IDC_ARC_CENTRE_Y_LABEL, IDC_ARC_CENTRE_Y, IDC_ARC_CENTRE_Y_SPIN,
         &CArcTextPage::OnDeltaposSpin1417, "mm"},
        {"半径 X:", IDC_ARC_RADIUS_X_LABEL, IDC_ARC_RADIUS_X, IDC_ARC_RADIUS_X_SPIN,
         &CArcTextPage::OnDeltaposSpin1420, "mm"},
        {"Y:", IDC_ARC_RADIUS_Y_LABEL, IDC_ARC_RADIUS_Y, IDC_ARC_RADIUS_Y_SPIN,
         &CArcTextPage::OnDeltaposSpin1421, "mm"},
        {"水平位移:", IDC_ARC_OFFSET_LABEL, IDC_ARC_OFFSET, IDC_ARC_OFFSET_SPIN,
         &CArcTextPage::OnDeltaposSpin1425, "mm"},
        {"与基准线距离:", IDC_ARC_DISTANCE_LABEL, IDC_ARC_DISTANCE, IDC_ARC_DISTANCE_SPIN,
         &CArcTextPage::OnDeltaposSpin1426, "mm"},
        {"基准角度:", IDC_ARC_BASE_ANGLE_LABEL, IDC_ARC_BASE_ANGLE, IDC_ARC_BASE_ANGLE_SPIN,
         &CArcTextPage::OnDeltaposSpin1428, "度"},
        {"扫描角度:", IDC_ARC_SCAN_ANGLE_LABEL, IDC_ARC_SCAN_ANGLE, IDC_ARC_SCAN_ANGLE_SPIN,
         &CArcTextPage::OnDeltaposSpin1429, "度"},
    };
    for (const Field& f : fields) {
        grid->addWidget(Tagged(new QLabel(QString::fromUtf8(f.caption), this), f.labelId), row, 0);
        grid->addWidget(Tagged(new QLineEdit(this), f.editId), row, 1);
        grid->addWidget(spin(f.spinId, f.step), row, 2);
        auto* unit = new QLabel(QString::fromUtf8(f.unit), this);
        // The first byte tells the units apart: "mm" labels share the id IDC_UNIT_LABEL, while the
        // degree sign gets its own text id. As the id is shared, ById could reach only the first
        // of these labels.
        if (f.unit[0] == 'm')
            Tagged(unit, IDC_UNIT_LABEL);
        else
            WithTextId(unit, IDS_UNIT_DEGREE);
        grid->addWidget(unit, row++, 3);
    }
    const struct
    {
        const char* caption;
        int id;
    } checks[] = {{"显示圆弧", IDC_ARC_SHOW},
                  {"设为相等半径", IDC_ARC_EQUAL_RADII},
                  {"逆向排列", IDC_ARC_REVERSE},
                  {"使能扫描角", IDC_ARC_SCAN_ON},
                  {"圆弧文本", IDC_ARC_ON}};
    int col = 0;
    // Three boxes to a row: the eight fields fill rows 0 to 7, so the five boxes take three places
    // in row 8 and two in row 9. The increment after the loop leaves that half-filled row and
    // continues at row 10.
    for (const auto& c : checks) {
        grid->addWidget(Tagged(new QCheckBox(QString::fromUtf8(c.caption), this), c.id), row, col);
        if (++col == 3)
            col = 0, ++row;
    }
    ++row;
    // The lists hold five position icons and six approach icons with consecutive ids. The icon's
    // distance from the first id is the value stored in m_Arc, and LoadFromSelection limits it to
    // 4 and 5 to match these counts.
    m_textPosition = Tagged(new CLayoutIconCombo(this), IDC_ARC_TEXT_POSITION);
    for (unsigned id = IDI_ARC_POSITION_FREE; id < IDI_ARC_POSITION_FREE + 5; ++id)
        m_textPosition->AddIcon(id);
    m_approach = Tagged(new CLayoutIconCombo(this), IDC_ARC_APPROACH);
    for (unsigned id = IDI_APPROACH_FIRST; id < IDI_APPROACH_FIRST + 6; ++id)
        m_approach->AddIcon(id);
    grid->addWidget(Tagged(new QLabel(QString::fromUtf8("文本位置:"), this), IDC_ARC_TEXT_POSITION_LABEL),
                    row, 0);
    grid->addWidget(m_textPosition, row++, 1);
    grid->addWidget(Tagged(new QLabel(QString::fromUtf8("接近基准线方式:"), this), IDC_ARC_APPROACH_LABEL),
                    row, 0);
    grid->addWidget(m_approach, row++, 1);
    auto* apply = Tagged(new QPushButton(QString::fromUtf8("应用"), this), IDC_ARC_APPLY);
    grid->addWidget(apply, row, 3);
    grid->setRowStretch(row + 1, 1); // room the sheet gives is left below the fields
    connect(apply, &QPushButton::clicked, this, [this] { OnApply(); });
    // Qt sends clicked, editingFinished and activated on user action, not on setChecked or
    // setText, so refreshing the controls from DoDataExchange does not call these handlers again.
    connect(Check(IDC_ARC_EQUAL_RADII), &QCheckBox::clicked, this, [this] { OnEqualRadius(); });
    // m_EqualRadii is tested before the read, so with separate radii leaving the field neither
    // reads the page nor shows a message.
    connect(Edit(IDC_ARC_RADIUS_X), &QLineEdit::editingFinished, this, [this] {
        if (m_EqualRadii != 0 && DoDataExchange(true))
            MirrorRadiusY();
    });
    connect(m_textPosition, &QComboBox::activated, this, [this] { OnSelchangeTextPosition(); });
    TranslateDialog(this, IDD_ARC_TEXT_PAGE);
    DoDataExchange(false);
}

QLineEdit* CArcTextPage::Edit(int id) const
{
    return ById<QLineEdit>(this, id);
}

QCheckBox* CArcTextPage::Check(int id) const
{
    return ById<QCheckBox>(this, id);
}

QToolButton* CArcTextPage::Spin(int id) const
{
    return ById<QToolButton>(this, id);
}

// Both directions use the same two tables, so a control added there is loaded and saved alike.
// When reading, each number is stored as soon as it passes; after a failure the fields before the
// bad one already hold their new values, while the check boxes and icons are untouched.
bool CArcTextPage::DoDataExchange(bool save)
{
    struct Number
    {
        int id;
        double* value;
        double low, high; ///< the framework's range; low > high: none
        int labelId;
    };
    const Number numbers[] = {
        {IDC_ARC_CENTRE_X, &m_CentreX, 1, 0, 0},
        {IDC_ARC_CENTRE_Y, &m_CentreY, 1, 0, 0},
        {IDC_ARC_RADIUS_X, &m_RadiusX, 1, 0, 0},
        {IDC_ARC_RADIUS_Y, &m_RadiusY, 1, 0, 0},
        {IDC_ARC_DISTANCE, &m_BaseDistance, 1, 0, 0},
        {IDC_ARC_OFFSET, &m_HorizontalOffset, 1, 0, 0},
        {IDC_ARC_SCAN_ANGLE, &m_ScanAngle, 1.0, 360.0, IDC_ARC_SCAN_ANGLE_LABEL},
        {IDC_ARC_BASE_ANGLE, &m_BaseAngle, 0.0, 360.0, IDC_ARC_BASE_ANGLE_LABEL},
    };
    const std::pair<int, int*> checks[] = {{IDC_ARC_SHOW, &m_ShowArc},
                                           {IDC_ARC_EQUAL_RADII, &m_EqualRadii},
                                           {IDC_ARC_REVERSE, &m_ReverseOrder},
                                           {IDC_ARC_SCAN_ON, &m_ScanAngleOn},
                                           {IDC_ARC_ON, &m_ArcText}};
    // The C locale writes a decimal point whatever the system language is, and the read below
    // expects the same.
    if (!save) {
        for (const Number& n : numbers)
            Edit(n.id)->setText(QLocale::c().toString(*n.value, 'g', 15));
        for (const auto& [id, value] : checks)
            Check(id)->setChecked(*value != 0);
        DDX_IconCombo(false, m_textPosition, m_TextPositionIcon);
        DDX_IconCombo(false, m_approach, m_ApproachIcon);
        return true;
    }
    for (const Number& n : numbers) {
        bool ok = false;
        // The conversion also accepts words such as "inf" and "nan", so the finite test is needed
        // besides ok.
        const double v = QLocale::c().toDouble(Edit(n.id)->text().trimmed(), &ok);
        if (!ok || !std::isfinite(v)) {
            AfxMessageBox(IDS_ENTER_NUMBER);
            Edit(n.id)->setFocus();
            return false;
        }
        // A pair such as 1, 0 switches the range test off. For the scan angle, 1 and 360 pass and
        // 0.5 is refused, with the focus put on that field.
        if (n.low <= n.high && (v < n.low || v > n.high)) {
            RangeMessage(static_cast<unsigned>(n.labelId), n.low, n.high);
            Edit(n.id)->setFocus();
            return false;
        }
        *n.value = v;
    }
    for (const auto& [id, value] : checks)
        *value = Check(id)->isChecked();
    DDX_IconCombo(true, m_textPosition, m_TextPositionIcon);
    DDX_IconCombo(true, m_approach, m_ApproachIcon);
    return true;
}

// Without an active document m_Arc keeps its former contents and the page shows those. Lengths are
// converted from millimetres; angles are only rounded.
void CArcTextPage::LoadFromSelection()
{
    if (CLumoraDoc* doc = GetActiveDoc())
        doc->GetArcTextProperty(m_Arc);
    const tagARCLOGFONT& a = m_Arc;
    m_CentreX = Round5(MmToOthers(a.m_centreX));
    m_CentreY = Round5(MmToOthers(a.m_centreY));
    m_RadiusX = Round5(MmToOthers(a.m_radiusX));
    m_RadiusY = Round5(MmToOthers(a.m_radiusY));
    m_HorizontalOffset = MmToOthers(a.m_horizontalOffset);
    m_BaseDistance = MmToOthers(a.m_baseDistance);
    m_BaseAngle = Round5(a.m_baseAngle);
    m_ScanAngle = Round5(a.m_scanAngle);
    m_ArcText = a.m_layoutKind == VX_ArcText::LayoutArc;
    m_ShowArc = a.m_showArc;
    m_EqualRadii = a.m_equalRadii;
    m_ReverseOrder = a.m_reverseOrder;
    m_ScanAngleOn = a.m_scanAngleOn;
    // A stored value beyond the list is shown as its last icon: approach 9 becomes 5, the sixth
    // icon.
    m_ApproachIcon = static_cast<int>(IDI_APPROACH_FIRST) + std::min<int>(a.m_approach, 5);
    m_TextPositionIcon = static_cast<int>(IDI_ARC_POSITION_FREE) + std::min<int>(a.m_textPosition, 4);
    // The controls must be filled before OnEqualRadius, which starts by reading them back and
    // would otherwise overwrite the loaded fields with the old contents.
    DoDataExchange(false);
    OnEqualRadius();
}

void CArcTextPage::OnEqualRadius()
{
    if (!DoDataExchange(true))
        return;
    const bool equal = m_EqualRadii != 0;
    MirrorRadiusY();
    Check(IDC_ARC_SCAN_ON)->setEnabled(equal);
    Edit(IDC_ARC_SCAN_ANGLE)->setEnabled(equal);
    Edit(IDC_ARC_RADIUS_Y)->setEnabled(!equal);
    // Disabling the parent box greys both arrows, as the id belongs to the up arrow alone.
    Spin(IDC_ARC_RADIUS_Y_SPIN)->parentWidget()->setEnabled(!equal);
}

// Expects m_RadiusX to be current. It returns early when nothing differs, which spares a rewrite
// of the controls.
void CArcTextPage::MirrorRadiusY()
{
    // The greyed field shows the radius the layout uses, not the one typed before.
    if (m_EqualRadii == 0 || m_RadiusY == m_RadiusX)
        return;
    m_RadiusY = m_RadiusX;
    DoDataExchange(false);
}

void CArcTextPage::OnSelchangeTextPosition()
{
    if (!DoDataExchange(true))
        return;
    const double angles[] = {0.0, 270.0, 180.0, 90.0};
    // The third icon gives position 2, hence angles[1], 270 degrees. Position 0 leaves the base
    // angle as typed.
    const int position = m_TextPositionIcon - static_cast<int>(IDI_ARC_POSITION_FREE);
    if (position >= 1 && position <= 4)
        m_BaseAngle = angles[position - 1];
    DoDataExchange(false);
}

void CArcTextPage::OnApply()
{
    if (!DoDataExchange(true))
        return;
    // The engine lays a text on radii this small straight; the page says so instead.
    constexpr double kMinRadius = 0.001, kMaxRadius = 100000.0;
    // The limits are in millimetres, so the fields are converted before the test. With equal radii
    // X is tested twice, and a leftover Y cannot block Apply.
    for (double r : {OthersToMm(m_RadiusX), OthersToMm(m_EqualRadii ? m_RadiusX : m_RadiusY)})
        if (r < kMinRadius || r > kMaxRadius) {
            RangeMessage(IDC_ARC_RADIUS_X_LABEL, kMinRadius, kMaxRadius);
            return;
        }
    CLumoraDoc* doc = GetActiveDoc();
    if (!doc)
        return;
    // Writes into the settings loaded earlier, so members this page does not set go back
    // unchanged.
    tagARCLOGFONT& a = m_Arc;
    if (m_ArcText)
        a.m_layoutKind = VX_ArcText::LayoutArc;
    a.m_showArc = static_cast<std::uint8_t>(m_ShowArc != 0);
    a.m_equalRadii = static_cast<std::uint8_t>(m_EqualRadii != 0);
    a.m_reverseOrder = static_cast<std::uint8_t>(m_ReverseOrder != 0);
    a.m_scanAngleOn = static_cast<std::uint8_t>(m_ScanAngleOn != 0);
    a.m_scanAngle = m_ScanAngle;
    a.m_baseAngle = m_BaseAngle;
    a.m_centreX = OthersToMm(m_CentreX);
    a.m_centreY = OthersToMm(m_CentreY);
    a.m_radiusX = OthersToMm(m_RadiusX);
    a.m_radiusY = OthersToMm(m_RadiusY);
    a.m_horizontalOffset = OthersToMm(m_HorizontalOffset);
    a.m_baseDistance = OthersToMm(m_BaseDistance);
    // The reverse of the mapping in LoadFromSelection. Without the lower limit a difference of -1
    // would wrap to 255 in the unsigned byte.
    a.m_approach =
        static_cast<std::uint8_t>(std::max(0, m_ApproachIcon - static_cast<int>(IDI_APPROACH_FIRST)));
    a.m_textPosition =
        static_cast<std::uint8_t>(std::max(0, m_TextPositionIcon - static_cast<int>(IDI_ARC_POSITION_FREE)));
    Bracket(*doc, [&] { doc->SetArcTextProperty(a); });
}

void CArcTextPage::Step(double& value, int delta, bool keepPositive)
{
    if (delta == 0)
        return;
    if (delta < 0)
        value += kStep;
    else if (!keepPositive || value > kStep)
        value -= kStep;
    value = Round5(value);
    DoDataExchange(false);
}

// The numbers in these handler names do not follow the field order: 1418 is centre X and 1417 is
// centre Y. A centre may be negative, so no lower limit applies.
void CArcTextPage::OnDeltaposSpin1418(int delta)
{
    Step(m_CentreX, delta, false);
}

void CArcTextPage::OnDeltaposSpin1417(int delta)
{
    Step(m_CentreY, delta, false);
}

// Step has changed X alone, so Y must follow: with equal radii, 10 becomes 10.05 in both fields.
void CArcTextPage::OnDeltaposSpin1420(int delta)
{
    Step(m_RadiusX, delta, true);
    MirrorRadiusY();
}

// Needs no mirroring, because OnEqualRadius disables these arrows while the radii are equal.
void CArcTextPage::OnDeltaposSpin1421(int delta)
{
    Step(m_RadiusY, delta, true);
}

// The offset and the distance below are signed, so both may step through zero.
void CArcTextPage::OnDeltaposSpin1425(int delta)
{
    Step(m_HorizontalOffset, delta, false);
}

void CArcTextPage::OnDeltaposSpin1426(int delta)
{
    Step(m_BaseDistance, delta, false);
}

void CArcTextPage::OnDeltaposSpin1428(int delta)
{
    Step(m_BaseAngle, delta, false);
}

void CArcTextPage::OnDeltaposSpin1429(int delta)
{
    Step(m_ScanAngle, delta, false);
}
