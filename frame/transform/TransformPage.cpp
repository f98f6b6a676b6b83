/*
 * Builds the controls the pages share and keeps stored lengths, field text and display unit in
 * step. A derived constructor adds its rows, binds its lengths and then calls FinishPage for the
 * anchor grid and buttons. Stored lengths and field text are both in m_shownUnit, so a page must
 * call FollowUnit before it reads or refreshes them. FollowPlane does the same for the row layout,
 * comparing the view's plane with m_rowPlane. The read methods write their result only on success.
 */
#include "TransformPage.h"

#include <algorithm>

#include <frame/Globals.h>
#include <resources/PenParamIds.h>
#include <resources/Resource.h>
#include <resources/TransformIds.h>
#include <view/LumoraView.h>

#include <DisplayUnit.h>
#include <LanguageText.h>
#include <LanguageUi.h>
#include <MessageBox.h>
#include <NumberText.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr const char* kControlId = "controlId";
constexpr double kMmPerInch = 25.4;

// Any unit other than inches counts as millimetres.
double MmPerUnit(int unit)
{
    return unit == UNIT_INCH ? kMmPerInch : 1.0;
}

/// Place of each anchor in the 3 x 3 grid: (row, column).
constexpr int kAnchorCells[9][2] = {{0, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}, {2, 1}, {2, 0}, {1, 0}, {1, 1}};

} // namespace

// The unit at construction is the baseline for the first conversion, so lengths stored before a
// unit change are scaled from the right unit.
CTransformPage::CTransformPage(unsigned dialogId, QWidget* parent)
    : QWidget(parent), m_dialogId(dialogId), m_shownUnit(GetUnit())
{
    setProperty("dialogId", dialogId);
    m_body = new QVBoxLayout(this);
}

// An id of 0 leaves the label without a control id, as for the unit labels in AddLengthRows.
QLabel* CTransformPage::Label(const QString& text, unsigned id, bool unitLabel)
{
    auto* l = new QLabel(text, this);
    if (id)
        l->setProperty(kControlId, id);
    if (unitLabel)
        l->setProperty("unitLabel", true);
    return l;
}

QLineEdit* CTransformPage::Edit(unsigned id)
{
    auto* e = new QLineEdit(this);
    e->setProperty(kControlId, id);
    e->setMinimumWidth(90);
    return e;
}

QCheckBox* CTransformPage::Check(const char* text, unsigned id)
{
    auto* c = new QCheckBox(QString::fromUtf8(text), this);
    c->setProperty(kControlId, id);
    return c;
}

void CTransformPage::AddLengthRows(const char* heading, unsigned headingId, const char* const (&names)[3],
                                   const unsigned (&labels)[3], const unsigned (&edits)[3],
                                   double (&values)[3])
{
    Row rows[3];
    for (int axis = 0; axis < 3; ++axis) {
        rows[axis] = {Label(QString::fromUtf8(names[axis]), labels[axis]), Edit(edits[axis]),
                      Label(QStringLiteral("mm"), 0, true)};
        // Keeps a pointer to the caller's array element, so the array must live as long as the
        // page; a member array does.
        AddLength(rows[axis].edit, &values[axis]);
    }
    AddRows(heading, headingId, rows);
}

void CTransformPage::ShowAxes(const double (&values)[3])
{
    for (int axis = 0; axis < 3; ++axis)
        AxisEdit(axis)->setText(NumberText(values[axis]));
}

bool CTransformPage::ReadAxes(double (&values)[3]) const
{
    // Numbers are collected here first: if Z is bad after X and Y were read, all three stored
    // values stay unchanged.
    double v[3];
    for (int axis = 0; axis < 3; ++axis)
        if (!ReadNumber(AxisEdit(axis), AxisLabel(axis), v[axis]))
            return false;
    std::copy(v, v + 3, values);
    return true;
}

void CTransformPage::AddRows(const char* heading, unsigned headingId, const Row (&rows)[3])
{
    m_body->addWidget(Label(QString::fromUtf8(heading), headingId));
    // Must exist before the layout call below, which returns at once without a grid.
    m_rowGrid = new QGridLayout;
    m_body->addLayout(m_rowGrid);
    for (int axis = 0; axis < 3; ++axis)
        m_rows[axis] = rows[axis];
    // The rows follow the plane once a view is there; until then XY.
    ArrangeRowsForPlane(0);
}

void CTransformPage::ArrangeRowsForPlane(int plane)
{
    if (!m_rowGrid)
        return;
    // An unknown plane is laid out as XY, and m_rowPlane records 0 for it.
    if (plane < 0 || plane > 2)
        plane = 0;
    m_rowPlane = plane;
    const int shown[2] = {HorizontalAxis(plane), VerticalAxis(plane)};
    for (int axis = 0; axis < 3; ++axis) {
        const Row& r = m_rows[axis];
        // The old cells are given up first because an axis can change rows: Y is in row 1 for XY
        // but in row 0 for YZ.
        for (QWidget* w : {static_cast<QWidget*>(r.label), static_cast<QWidget*>(r.edit), r.tail})
            if (w)
                m_rowGrid->removeWidget(w);
        // For XZ, shown is {0, 2}: X gets row 0, Z gets row 1, and Y gets -1 and is hidden.
        const int row = axis == shown[0] ? 0 : axis == shown[1] ? 1 : -1;
        for (QWidget* w : {static_cast<QWidget*>(r.label), static_cast<QWidget*>(r.edit), r.tail})
            if (w)
                w->setVisible(row >= 0);
        if (row < 0)
            continue;
        m_rowGrid->addWidget(r.label, row, 0);
        m_rowGrid->addWidget(r.edit, row, 1);
        if (r.tail)
            m_rowGrid->addWidget(r.tail, row, 2);
    }
}

void CTransformPage::FinishPage()
{
    auto* group = new QGroupBox(this);
    auto* grid = new QGridLayout(group);
    grid->setSpacing(2);
    m_anchors = new QButtonGroup(this);
    m_anchors->setExclusive(true);
    for (int anchor = 0; anchor < 9; ++anchor) {
        QAbstractButton* b = nullptr;
        if (anchor == 8) {
            b = new QRadioButton(group);
        } else {
            auto* t = new QToolButton(group);
            t->setCheckable(true);
            t->setFixedSize(18, 16);
            b = t;
        }
        b->setProperty(kControlId, unsigned(IDC_ANCHOR_FIRST + anchor));
        // The button id is the anchor index, which lets Anchor return checkedId directly and
        // SetAnchor look the button up.
        m_anchors->addButton(b, anchor);
        // Anchors 0 to 7 run clockwise from the top left cell and 8 is the centre; anchor 3, for
        // example, goes to row 1, column 2.
        grid->addWidget(b, kAnchorCells[anchor][0], kAnchorCells[anchor][1], Qt::AlignCenter);
    }
    // idClicked reports clicks only, so SetAnchor can check a button without running
    // OnAnchorClicked.
    connect(m_anchors, &QButtonGroup::idClicked, this, [this](int anchor) { OnAnchorClicked(anchor); });
    auto* anchorRow = new QHBoxLayout;
    anchorRow->addWidget(group);
    anchorRow->addStretch(1);
    m_body->addLayout(anchorRow);
    m_body->addStretch(1);

    auto* apply = new QPushButton(QString::fromUtf8("应用"), this);
    apply->setProperty(kControlId, unsigned(IDC_TRANSFORM_APPLY));
    auto* copy = new QPushButton(QString::fromUtf8("应用于复制"), this);
    copy->setProperty(kControlId, unsigned(IDC_TRANSFORM_APPLY_COPY));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(apply);
    buttons->addWidget(copy);
    buttons->addStretch(1);
    m_body->addLayout(buttons);
    connect(apply, &QPushButton::clicked, this, [this] { OnApply(); });
    connect(copy, &QPushButton::clicked, this, [this] { OnApplyToCopy(); });
}

int CTransformPage::Anchor() const
{
    // -1 stands both for a grid not yet built and for a grid with nothing checked.
    return m_anchors ? m_anchors->checkedId() : -1;
}

// An index without a button, such as -1, clears the grid.
void CTransformPage::SetAnchor(int anchor)
{
    if (!m_anchors)
        return;
    if (QAbstractButton* b = m_anchors->button(anchor)) {
        b->setChecked(true);
        return;
    }
    // No anchor chosen: an exclusive group cannot uncheck its last button.
    m_anchors->setExclusive(false);
    for (QAbstractButton* b : m_anchors->buttons())
        b->setChecked(false);
    m_anchors->setExclusive(true);
}

QString CTransformPage::NumberText(double value)
{
    const QString fixed = QString::fromStdString(FormatFixed(value, 3));
    // The short form is used only if it reads back as the same number. 12.5 passes as 12.500; 1/3
    // does not and is shown with 15 significant digits, so reading the field loses little.
    if (AtoF(fixed.toStdString()) == value)
        return fixed;
    return QString::number(value, 'g', 15);
}

double CTransformPage::Rounded(double value)
{
    // Works in place on the by-value parameter, so the caller's number is untouched.
    RoundToDecimals(value, 3);
    return value;
}

bool CTransformPage::ReadNumber(QLineEdit* edit, const QLabel* label, double& value, bool quiet) const
{
    bool ok = false;
    const double v = edit->text().trimmed().toDouble(&ok);
    if (ok && std::isfinite(v)) {
        value = v;
        return true;
    }
    if (!quiet) {
        AfxMessageBox(label->text() + QLatin1Char(' ') + GetLanguageText(IDS_ENTER_NUMBER));
        edit->setFocus();
        edit->selectAll();
    }
    return false;
}

bool CTransformPage::ReadInteger(QLineEdit* edit, const QLabel* label, int& value, bool quiet) const
{
    bool ok = false;
    // Fails for a fraction such as "2.5", an empty field or a number beyond the range of int.
    const int v = edit->text().trimmed().toInt(&ok);
    if (ok) {
        value = v;
        return true;
    }
    if (!quiet) {
        AfxMessageBox(label->text() + QLatin1Char(' ') + GetLanguageText(IDS_ENTER_INTEGER));
        edit->setFocus();
        edit->selectAll();
    }
    return false;
}

bool CTransformPage::ActiveDocView(CLumoraDoc*& doc, CLumoraView*& view)
{
    doc = GetActiveDoc();
    view = GetActiveView();
    return doc && view;
}

int CTransformPage::FollowPlane()
{
    const CLumoraView* view = GetActiveView();
    const int plane = view ? view->GetZoom().GetViewMode() : 0;
    if (m_rowGrid && plane != m_rowPlane)
        ArrangeRowsForPlane(plane);
    // The view's mode is returned as it is, even where the rows fell back to XY, so a caller must
    // check it before using it as a plane.
    return plane;
}

void CTransformPage::AddLength(QLineEdit* edit, double* value)
{
    m_lengths.emplace_back(edit, value);
}

void CTransformPage::FollowUnit()
{
    const int unit = GetUnit();
    if (unit == m_shownUnit)
        return;
    // Old unit over new unit: from millimetres to inches the factor is 1 / 25.4, so 50.8 becomes
    // 2; the way back multiplies by 25.4.
    const double factor = MmPerUnit(m_shownUnit) / MmPerUnit(unit);
    // Updated together with the lengths, so a second call in the same unit returns early and does
    // not scale them twice.
    m_shownUnit = unit;
    TranslateUnitText(this, m_dialogId, IDC_UNIT_LABEL, unit == UNIT_INCH ? UNIT_CODE_INCH : UNIT_CODE_MM);
    for (auto& [edit, value] : m_lengths) {
        *value *= factor;
        // A typed number is converted too; text that is no number stays for the next read.
        bool ok = false;
        const double typed = edit->text().trimmed().toDouble(&ok);
        // Scales the typed number, not the stored one, so an entry not yet applied survives the
        // unit change.
        if (ok && std::isfinite(typed))
            edit->setText(NumberText(typed * factor));
    }
}

void CTransformPage::ApplyUnitLabels()
{
    FollowUnit();
    // Repeated here because FollowUnit returns before its own relabelling when the unit has not
    // changed.
    TranslateUnitText(this, m_dialogId, IDC_UNIT_LABEL,
                      GetUnit() == UNIT_INCH ? UNIT_CODE_INCH : UNIT_CODE_MM);
}

void CTransformPage::Retranslate()
{
    TranslateDialog(this, m_dialogId);
    // Runs after the dialog's translation so that the unit labels end up with the current unit's
    // text.
    TranslateUnitText(this, m_dialogId, IDC_UNIT_LABEL,
                      GetUnit() == UNIT_INCH ? UNIT_CODE_INCH : UNIT_CODE_MM);
}
