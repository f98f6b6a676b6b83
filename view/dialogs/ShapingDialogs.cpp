// The small dialogs of the shaping commands: optimise, dot energy, dashes, tolerance and the
// real array. Each reads its fields on OK and refuses values outside their ranges with the
// range message, keeping the dialog open.
#include "BrokenLineDlg.h"
#include "DotEnergyOptimizeDlg.h"
#include "OptimizeDlg.h"
#include "SolidArrayDlg.h"
#include "ToleranceDlg.h"

#include <frame/AppServices.h>
#include <marking/PenFieldText.h>
#include <properties/PropertyPage.h>
#include <resources/EditIds.h>
#include <resources/PropertyIds.h>

#include <DisplayUnit.h>
#include <LanguageText.h>
#include <LanguageUi.h>
#include <MessageBox.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Profile section used for both reading and writing the dash lengths; the two must agree or stored
// values are not found again.
constexpr const char* kSection = "CurrentSettings";

// An id of 0 leaves the label without the property, so it cannot be looked up by id as LabelText()
// does.
QLabel* Label(QWidget* parent, unsigned id, const char* text)
{
    auto* l = new QLabel(QString::fromUtf8(text), parent); // owned by the dialog
    if (id)
        l->setProperty("controlId", id);
    return l;
}

// A label marked as a length unit by a property instead of an id. Use it only for lengths in the
// display unit; the microsecond labels of the dot-energy dialog are plain labels for that reason.
QLabel* UnitLabel(QWidget* parent, const char* text = "mm")
{
    QLabel* l = Label(parent, 0, text);
    l->setProperty("unitLabel", true);
    return l;
}

QLineEdit* Edit(QWidget* parent, unsigned id)
{
    auto* e = new QLineEdit(parent); // owned by the dialog
    e->setProperty("controlId", id);
    return e;
}

/// The grid of a dialog with OK and Cancel below it.
QGridLayout* Frame(QDialog* dlg, unsigned dialogId, const char* title)
{
    // The grid is returned empty and the caller fills it afterwards; the buttons stay below it
    // because they are already in the outer layout.
    dlg->setProperty("dialogId", dialogId);
    dlg->setWindowTitle(QString::fromUtf8(title));
    auto* outer = new QVBoxLayout(dlg); // owned by the dialog
    auto* grid = new QGridLayout;       // owned by the outer layout
    outer->addLayout(grid);
    AddOkCancelButtons(dlg, outer);
    return grid;
}

// Call it when all labels exist, and before filling in texts that depend on the dialog's state, as
// the constructors here do.
void Translate(QDialog* dlg, unsigned dialogId)
{
    TranslateDialog(dlg, dialogId);
    // Any unit other than inch is treated as millimetres.
    TranslateUnitText(dlg, dialogId, 0, GetUnit() == UNIT_INCH ? UNIT_CODE_INCH : UNIT_CODE_MM);
}

// Reads the label as it now stands, so a range message names the field in the words the user sees.
// Empty when the dialog has no such label.
QString LabelText(const QWidget* dlg, unsigned id)
{
    const auto* l = FindControl<QLabel>(dlg, id);
    return l ? l->text() : QString();
}

} // namespace

// --- Optimise (333) ---

COptimizeDlg::COptimizeDlg(QWidget* parent) : QDialog(parent)
{
    QGridLayout* grid = Frame(this, IDD_OPTIMIZE, "优化");
    grid->addWidget(Label(this, IDC_OPTIMIZE_MODE_LABEL, "优化方式选择:"), 0, 0);
    m_modeCombo = new QComboBox(this); // owned by the dialog
    m_modeCombo->setProperty("controlId", unsigned{IDC_OPTIMIZE_MODE});
    grid->addWidget(m_modeCombo, 0, 1);
    m_layerFirstCheck = new QCheckBox(QString::fromUtf8("层顺序优先"), this); // owned by the dialog
    m_layerFirstCheck->setProperty("controlId", unsigned{IDC_OPTIMIZE_LAYER_FIRST});
    grid->addWidget(m_layerFirstCheck, 1, 0, 1, 2);
    m_countLabel = Label(this, IDC_OPTIMIZE_COUNT_LABEL, "行数:");
    grid->addWidget(m_countLabel, 2, 0);
    m_countEdit = Edit(this, IDC_OPTIMIZE_COUNT);
    grid->addWidget(m_countEdit, 2, 1);
    Translate(this, IDD_OPTIMIZE);
    // The order of the items is the meaning of m_mode: 0 shortest path, 1 rows, 2 columns.
    for (unsigned id : {IDS_OPTIMIZE_SHORTEST, IDS_OPTIMIZE_ROWS, IDS_OPTIMIZE_COLUMNS})
        m_modeCombo->addItem(GetLanguageText(id));
    m_modeCombo->setCurrentIndex(0);
    m_countLabel->setText(GetLanguageText(IDS_OPTIMIZE_ROW_COUNT));
    m_countEdit->setText(QString::number(m_count));
    // The signal is connected only after this, so the start state for mode 0 is set by hand: row
    // label, count shown but greyed.
    m_countEdit->setEnabled(false);
    connect(m_modeCombo, &QComboBox::currentIndexChanged, this, [this] { OnSelchangeMode(); });
}

// Mode 0 greys the count. Mode 1 enables it as a number of rows, and mode 2 enables it and
// relabels it as columns.
void COptimizeDlg::OnSelchangeMode()
{
    const int mode = m_modeCombo->currentIndex();
    m_countEdit->setEnabled(mode != 0);
    m_countLabel->setText(GetLanguageText(mode == 2 ? IDS_OPTIMIZE_COLUMN_COUNT : IDS_OPTIMIZE_ROW_COUNT));
}

// Members are written only after the count has passed, so a refused OK leaves the earlier values
// in place for the caller.
void COptimizeDlg::accept()
{
    int count = 0;
    if (!ParseNumber(m_countEdit, count))
        return;
    if (count < 1 || count > 10000) {
        // The label's present text is used, so the message speaks of rows or columns to suit the
        // mode.
        ShowRangeMessage(m_countLabel->text(), 1, 10000);
        return;
    }
    m_count = count;
    m_layerFirst = m_layerFirstCheck->isChecked() ? 1 : 0;
    m_mode = m_modeCombo->currentIndex();
    QDialog::accept();
}

// --- Dot energy (346) ---

CDotEnergyOptimizeDlg::CDotEnergyOptimizeDlg(QWidget* parent) : QDialog(parent)
{
    QGridLayout* grid = Frame(this, IDD_DOT_ENERGY, "优化打点能量");
    grid->addWidget(Label(this, IDC_DOT_LONGEST_LABEL, "最长开光时间"), 0, 0);
    m_longestEdit = Edit(this, IDC_DOT_LONGEST);
    grid->addWidget(m_longestEdit, 0, 1);
    // The times reach the points unchanged, and a point keeps microseconds.
    grid->addWidget(Label(this, IDC_DOT_LONGEST_UNIT, "us"), 0, 2);
    grid->addWidget(Label(this, IDC_DOT_SHORTEST_LABEL, "最短开光时间"), 1, 0);
    m_shortestEdit = Edit(this, IDC_DOT_SHORTEST);
    grid->addWidget(m_shortestEdit, 1, 1);
    grid->addWidget(Label(this, IDC_DOT_SHORTEST_UNIT, "us"), 1, 2);
    Translate(this, IDD_DOT_ENERGY);
    // The fields start from the members' defaults, 100 and 10.
    m_longestEdit->setText(QString::number(m_longest));
    m_shortestEdit->setText(QString::number(m_shortest));
}

void CDotEnergyOptimizeDlg::accept()
{
    double longest = 0.0, shortest = 0.0;
    if (!ParseNumber(m_longestEdit, longest) || !ParseNumber(m_shortestEdit, shortest))
        return;
    constexpr double kMax = 600000000.0;
    // Written as a negated range so that a NaN, which fails every comparison, also counts as bad.
    // The floor test refuses fractions: 10 passes, 2.5 and 0 do not.
    const auto bad = [](double v) { return !(v >= 1.0 && v <= kMax) || v != std::floor(v); };
    if (bad(longest)) {
        ShowRangeMessage(LabelText(this, IDC_DOT_LONGEST_LABEL), 1, 600000000);
        return;
    }
    if (bad(shortest)) {
        ShowRangeMessage(LabelText(this, IDC_DOT_SHORTEST_LABEL), 1, 600000000);
        return;
    }
    // The cast loses nothing: both values are whole and at most 600000000, well below the 32-bit
    // unsigned limit of 4294967295.
    m_longest = static_cast<std::uint32_t>(longest);
    m_shortest = static_cast<std::uint32_t>(shortest);
    QDialog::accept();
}

// --- Dashes (344) ---

CBrokenLineDlg::CBrokenLineDlg(double outlineLength, QWidget* parent)
    : QDialog(parent), m_outlineLength(outlineLength)
{
    QGridLayout* grid = Frame(this, IDD_BROKEN_LINE, "转虚线");
    grid->addWidget(Label(this, IDC_DASH_LENGTH_LABEL, "Len1"), 0, 0);
    m_dashEdit = Edit(this, IDC_DASH_LENGTH);
    grid->addWidget(m_dashEdit, 0, 1);
    grid->addWidget(UnitLabel(this), 0, 2);
    grid->addWidget(Label(this, IDC_DASH_GAP_LABEL, "Len2"), 1, 0);
    m_gapEdit = Edit(this, IDC_DASH_GAP);
    grid->addWidget(m_gapEdit, 1, 1);
    grid->addWidget(UnitLabel(this), 1, 2);
    Translate(this, IDD_BROKEN_LINE);
    // Without an application object there is no profile to read, and the defaults of the members
    // are shown as they are.
    if (AfxGetApp()) {
        // The profile keeps millimetres and the members the display unit, so a stored length means
        // the same after the user changes units. In inches, 0.2 mm becomes about 0.0079.
        m_dash = MmToOthers(GetApp().GetProfileDouble(kSection, "BrokenLineLen1", 0.2));
        m_gap = MmToOthers(GetApp().GetProfileDouble(kSection, "BrokenLineLen2", 0.2));
    }
    m_dashEdit->setText(NumberText(m_dash));
    m_gapEdit->setText(NumberText(m_gap));
}

void CBrokenLineDlg::accept()
{
    double dash = 0.0, gap = 0.0;
    if (!ParseNumber(m_dashEdit, dash) || !ParseNumber(m_gapEdit, gap))
        return;
    // A length of 0 never ends the cut, a tiny one makes millions of dashes.
    const double dashMm = OthersToMm(dash), gapMm = OthersToMm(gap);
    // Both limits are tested in millimetres, so the same real lengths are allowed whichever unit
    // is displayed.
    if (!InRange(dashMm, kMinLength, kMaxLength)) {
        ShowRangeMessage(LabelText(this, IDC_DASH_LENGTH_LABEL), kMinLength, kMaxLength);
        return;
    }
    if (!InRange(gapMm, kMinLength, kMaxLength)) {
        ShowRangeMessage(LabelText(this, IDC_DASH_GAP_LABEL), kMinLength, kMaxLength);
        return;
    }
    // One dash and one gap make a period, and the outline length over the period is the number of
    // dashes. With 0.2 mm each, 500000 mm of outline gives 500000 / 0.4 = 1250000 and is refused;
    // 100000 mm gives 250000 and passes. The range checks above keep the divisor above zero.
    if (m_outlineLength / (dashMm + gapMm) > kMaxDashes) {
        // Format 'f' with no decimals prints 1000000; the default format would give 1e+06.
        AfxMessageBox(GetLanguageText(IDS_TOO_MANY_DASHES) + QString::number(kMaxDashes, 'f', 0));
        return;
    }
    // The members keep the numbers as typed, in the display unit, while the profile below gets the
    // converted millimetres.
    m_dash = dash;
    m_gap = gap;
    if (AfxGetApp()) {
        GetApp().WriteProfileDouble(kSection, "BrokenLineLen1", dashMm);
        GetApp().WriteProfileDouble(kSection, "BrokenLineLen2", gapMm);
    }
    QDialog::accept();
}

// --- Tolerance (294) ---

CToleranceDlg::CToleranceDlg(QWidget* parent) : QDialog(parent)
{
    QGridLayout* grid = Frame(this, IDD_TOLERANCE, "误差设置");
    grid->addWidget(Label(this, IDC_TOLERANCE_LABEL, "误差:"), 0, 0);
    m_edit = Edit(this, IDC_TOLERANCE);
    grid->addWidget(m_edit, 0, 1);
    grid->addWidget(UnitLabel(this), 0, 2);
    Translate(this, IDD_TOLERANCE);
    m_edit->setText(NumberText(m_tolerance));
}

// Refuses only text that does not parse; the number is then kept as typed, with no unit conversion
// here.
void CToleranceDlg::accept()
{
    double value = 0.0;
    if (!ParseNumber(m_edit, value))
        return;
    m_tolerance = value;
    QDialog::accept();
}

// --- Real array (345) ---

CSolidArrayDlg::CSolidArrayDlg(int selected, QWidget* parent) : QDialog(parent), m_selected(selected)
{
    QGridLayout* grid = Frame(this, IDD_SOLID_ARRAY, "实阵列");
    grid->addWidget(Label(this, IDC_SARRAY_KIND_LABEL, "阵列模式"), 0, 0);
    m_kindCombo = new QComboBox(this); // owned by the dialog
    m_kindCombo->setProperty("controlId", unsigned{IDC_SARRAY_KIND});
    grid->addWidget(m_kindCombo, 0, 1);
    // The next free grid row, advanced by both add and check below, so controls appear in the
    // order of the calls.
    int row = 1;
    // Puts one field on its own row and records label, field and unit in the group, so that
    // ShowKind() can hide the whole row. A widget left out of the group would stay visible for
    // both kinds.
    const auto add = [&](std::vector<QWidget*>& group, QWidget* label, QWidget* field,
                         QWidget* unit = nullptr) {
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row, 1);
        group.insert(group.end(), {label, field});
        if (unit) {
            grid->addWidget(unit, row, 2);
            group.push_back(unit);
        }
        ++row;
    };
    m_rowsEdit = Edit(this, IDC_SARRAY_ROWS);
    add(m_rectGroup, Label(this, IDC_SARRAY_ROWS_LABEL, "行数"), m_rowsEdit);
    m_columnsEdit = Edit(this, IDC_SARRAY_COLUMNS);
    add(m_rectGroup, Label(this, IDC_SARRAY_COLUMNS_LABEL, "列数"), m_columnsEdit);
    m_rowSpacingEdit = Edit(this, IDC_SARRAY_ROW_SPACING);
    add(m_rectGroup, Label(this, IDC_SARRAY_ROW_SPACING_LABEL, "行间距"), m_rowSpacingEdit, UnitLabel(this));
    m_columnSpacingEdit = Edit(this, IDC_SARRAY_COLUMN_SPACING);
    add(m_rectGroup, Label(this, IDC_SARRAY_COLUMN_SPACING_LABEL, "列间距"), m_columnSpacingEdit,
        UnitLabel(this));
    m_orderCombo = new CDrawnIconComboBox(this); // owned by the dialog
    m_orderCombo->setProperty("controlId", unsigned{IDC_SARRAY_ORDER});
    // Relies on consecutive icon ids. The icons take indexes 0 to 3, which stand for the orders 1
    // to 4.
    for (unsigned id = IDI_ARRAY_ORDER_1; id <= IDI_ARRAY_ORDER_4; ++id)
        m_orderCombo->AddIcon(id);
    add(m_rectGroup, Label(this, IDC_SARRAY_ORDER_LABEL, "排列方式"), m_orderCombo);

    // The spin boxes hold their own limits: a value set outside lo to hi is clamped and rounded to
    // three decimals, so accept() does not check radius and angles again.
    const auto spin = [this](unsigned id, double lo, double hi) {
        auto* s = new QDoubleSpinBox(this); // owned by the dialog
        s->setProperty("controlId", id);
        s->setRange(lo, hi);
        s->setDecimals(3);
        s->setSingleStep(0.05);
        return s;
    };
    m_radiusSpin = spin(IDC_SARRAY_RADIUS, 0.0, 100000.0);
    add(m_circleGroup, Label(this, IDC_SARRAY_RADIUS_LABEL, "圆周半径"), m_radiusSpin, UnitLabel(this));
    m_countSpin = new QSpinBox(this); // owned by the dialog
    m_countSpin->setProperty("controlId", unsigned{IDC_SARRAY_COUNT});
    // Starts at 0, although a circle needs at least 2; accept() refuses 0 and 1 with a message,
    // and only when the circle is chosen.
    m_countSpin->setRange(0, kMaxCount);
    add(m_circleGroup, Label(this, IDC_SARRAY_COUNT_LABEL, "对象个数"), m_countSpin);
    m_startSpin = spin(IDC_SARRAY_START, 0.0, 360.0);
    add(m_circleGroup, Label(this, IDC_SARRAY_START_LABEL, "起始角度"), m_startSpin);
    m_stepSpin = spin(IDC_SARRAY_STEP, 0.0, 360.0);
    add(m_circleGroup, Label(this, IDC_SARRAY_STEP_LABEL, "对象夹角"), m_stepSpin);
    // A null group leaves the box visible for both kinds, as for the variable array.
    const auto check = [&](unsigned id, const char* text, std::vector<QWidget*>* group) {
        auto* c = new QCheckBox(QString::fromUtf8(text), this); // owned by the dialog
        c->setProperty("controlId", id);
        grid->addWidget(c, row++, 0, 1, 3);
        if (group)
            group->push_back(c);
        return c;
    };
    m_evenCheck = check(IDC_SARRAY_EVEN, "平均分布", &m_circleGroup);
    m_rotateCheck = check(IDC_SARRAY_ROTATE, "对象旋转", &m_circleGroup);
    m_ccwCheck = check(IDC_SARRAY_CCW, "逆时针复制对象", &m_circleGroup);
    m_variableCheck = check(IDC_SARRAY_VARIABLE, "使能变量阵列", nullptr);
    // With even distribution on, the angle between objects cannot be edited; ShowValues() sets the
    // same state at the start.
    connect(m_evenCheck, &QCheckBox::toggled, this, [this](bool on) { m_stepSpin->setEnabled(!on); });
    Translate(this, IDD_SOLID_ARRAY);
    for (unsigned id : {IDS_ARRAY_RECT, IDS_ARRAY_CIRCLE})
        m_kindCombo->addItem(GetLanguageText(id));
    connect(m_kindCombo, &QComboBox::currentIndexChanged, this, [this](int kind) { ShowKind(kind); });
    // Last, because it needs the combo items to exist before it can select one.
    ShowValues();
}

// Shows one group and hides the other; an index that is neither 0 nor 1, such as -1 for no item,
// hides both.
void CSolidArrayDlg::ShowKind(int kind)
{
    for (QWidget* w : m_rectGroup)
        w->setVisible(kind == 0);
    for (QWidget* w : m_circleGroup)
        w->setVisible(kind == 1);
}

// Copies the members into the controls, the reverse of the end of accept(). A new option has to be
// added in both places.
void CSolidArrayDlg::ShowValues()
{
    m_kindCombo->setCurrentIndex(m_kind);
    // Called directly because the combo signals only a change of index: the first added item
    // already made it 0, so choosing kind 0 again would leave the circle fields showing.
    ShowKind(m_kind);
    m_rowsEdit->setText(QString::number(m_rows));
    m_columnsEdit->setText(QString::number(m_columns));
    m_rowSpacingEdit->setText(NumberText(m_rowSpacing));
    m_columnSpacingEdit->setText(NumberText(m_columnSpacing));
    // Orders count from 1 and indexes from 0, so order 3 selects index 2. An order of 0 gives
    // index 0 instead of -1, which would select nothing.
    m_orderCombo->setCurrentIndex(std::max(0, m_order - 1));
    m_radiusSpin->setValue(m_radius);
    m_countSpin->setValue(m_count);
    m_startSpin->setValue(m_startAngle);
    m_stepSpin->setValue(m_stepAngle);
    m_evenCheck->setChecked(m_even);
    // Set here as well, since an unchecked box that is set to unchecked sends no toggled signal.
    m_stepSpin->setEnabled(!m_even);
    m_rotateCheck->setChecked(m_rotate);
    m_ccwCheck->setChecked(m_counterClockwise);
    m_variableCheck->setChecked(m_variable);
}

void CSolidArrayDlg::accept()
{
    const int kind = m_kindCombo->currentIndex();
    int rows = 0, columns = 0;
    double rowSpacing = 0.0, columnSpacing = 0.0;
    // The four fields are parsed for either kind, because their members are stored below in both
    // cases; the range checks apply to the chosen kind only.
    if (!ParseNumber(m_rowsEdit, rows) || !ParseNumber(m_columnsEdit, columns) ||
        !ParseNumber(m_rowSpacingEdit, rowSpacing) || !ParseNumber(m_columnSpacingEdit, columnSpacing))
        return;
    const int count = m_countSpin->value();
    long long places = 0;
    if (kind == 0) {
        if (rows < 1 || rows > kMaxCount) {
            ShowRangeMessage(LabelText(this, IDC_SARRAY_ROWS_LABEL), 1, kMaxCount);
            return;
        }
        if (columns < 1 || columns > kMaxCount) {
            ShowRangeMessage(LabelText(this, IDC_SARRAY_COLUMNS_LABEL), 1, kMaxCount);
            return;
        }
        // Widened before the multiplication, since a product such as 50000 * 50000 = 2500000000
        // does not fit a 32-bit int.
        places = static_cast<long long>(rows) * columns;
    } else {
        if (count < 2 || count > kMaxCount) {
            ShowRangeMessage(LabelText(this, IDC_SARRAY_COUNT_LABEL), 2, kMaxCount);
            return;
        }
        places = count;
    }
    // The limit is on all copies, not on places: 10 rows by 20 columns with 3 objects selected
    // count as 600. An empty selection counts as one object, as a factor of 0 would let any array
    // pass.
    if (places * std::max(1, m_selected) > kMaxCopies) {
        AfxMessageBox(GetLanguageText(IDS_TOO_MANY_COPIES) + QString::number(kMaxCopies));
        return;
    }
    // From here nothing can be refused, so the members change together or not at all.
    m_kind = kind;
    m_rows = rows;
    m_columns = columns;
    m_rowSpacing = rowSpacing;
    m_columnSpacing = columnSpacing;
    // Turns the index back into an order from 1 to 4, the counterpart of the subtraction in
    // ShowValues().
    m_order = m_orderCombo->currentIndex() + 1;
    m_radius = m_radiusSpin->value();
    m_count = count;
    m_startAngle = m_startSpin->value();
    m_stepAngle = m_stepSpin->value();
    m_even = m_evenCheck->isChecked();
    m_rotate = m_rotateCheck->isChecked();
    m_counterClockwise = m_ccwCheck->isChecked();
    m_variable = m_variableCheck->isChecked();
    QDialog::accept();
}
