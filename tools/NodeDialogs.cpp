/*
 * Implements three dialogs for editing nodes: alignment choices, coordinates and a precise move.
 * The two number dialogs share a base that builds three labelled fields, places the window and
 * converts between text and doubles. Their showEvent fills the fields from the public members
 * before calling the base; accept reads them back and closes only if all were valid. Callers
 * therefore set the members before showing the dialog and use the results after acceptance.
 */
#include "NodeDialogs.h"

#include "DialogButton.h"

#include <resources/NodeEditIds.h>
#include <resources/Resource.h>

#include <DisplayUnit.h>
#include <LanguageUi.h>
#include <MessageBox.h>

#include <QCheckBox>
#include <QCursor>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kControlId = "controlId";

// Puts OK and Cancel in the given row across all three columns. The lambdas call the virtual
// accept and reject, so OK reaches the derived dialog's own checks.
void AddButtons(QDialog* dlg, QGridLayout* grid, int row)
{
    QPushButton* ok = DialogButton(dlg, " 确定", IDOK);
    QPushButton* cancel = DialogButton(dlg, "取消", IDCANCEL);
    ok->setDefault(true);
    auto* buttons = new QHBoxLayout; // owned by the grid
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, row, 0, 1, 3);
    QObject::connect(ok, &QPushButton::clicked, dlg, [dlg] { dlg->accept(); });
    QObject::connect(cancel, &QPushButton::clicked, dlg, [dlg] { dlg->reject(); });
}

// Fixed four decimals: 1.23456 becomes "1.2346", which is also what an enabled field gives when
// read back.
QString Number(double v)
{
    return QString::number(v, 'f', 4);
}

} // namespace

// --- align ---

CNodeAlignDlg::CNodeAlignDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QString::fromUtf8("节点对齐"));
    auto* grid = new QGridLayout(this); // owned by the dialog
    const struct
    {
        const char* text;
        unsigned id;
    } boxes[] = {
        {"水平对齐", IDC_NODE_ALIGN_HORIZONTAL},
        {"对齐控制点", IDC_NODE_ALIGN_CONTROL_POINTS},
        {"垂直对齐", IDC_NODE_ALIGN_VERTICAL},
    };
    // The order of this table must match the indexes read in accept.
    for (int i = 0; i < 3; ++i) {
        m_boxes[i] = new QCheckBox(QString::fromUtf8(boxes[i].text), this);
        m_boxes[i]->setProperty(kControlId, boxes[i].id);
        grid->addWidget(m_boxes[i], i, 0, 1, 3);
    }
    AddButtons(this, grid, 3);
    TranslateDialog(this, IDD_NODE_ALIGN);
}

void CNodeAlignDlg::accept()
{
    m_horizontal = m_boxes[0]->isChecked();
    m_controlPoints = m_boxes[1]->isChecked();
    m_vertical = m_boxes[2]->isChecked();
    QDialog::accept();
}

// --- the number dialogs ---

CNodeNumbersDlg::CNodeNumbersDlg(QWidget* parent, unsigned dialogId, const char* const labels[3],
                                 const unsigned ids[3])
    : QDialog(parent), m_dialogId(dialogId)
{
    auto* grid = new QGridLayout(this); // owned by the dialog
    // Fields take rows 1 to 3 and the buttons row 4; row 0 stays free for a derived dialog's
    // heading.
    for (int i = 0; i < 3; ++i) {
        auto* label = new QLabel(QString::fromUtf8(labels[i]), this);
        label->setProperty(kControlId, unsigned(IDC_NODE_LABEL_FIRST + i));
        m_edits[i] = new QLineEdit(this);
        m_edits[i]->setProperty(kControlId, ids[i]);
        auto* unit = new QLabel(QStringLiteral("inch"), this);
        unit->setProperty(kControlId, unsigned(IDC_UNIT_LABEL));
        unit->setProperty("unitLabel", true);
        grid->addWidget(label, i + 1, 0);
        grid->addWidget(m_edits[i], i + 1, 1);
        grid->addWidget(unit, i + 1, 2);
    }
    AddButtons(this, grid, 4);
    TranslateDialog(this, dialogId);
    TranslateUnitText(this, dialogId, IDC_UNIT_LABEL, GetUnit() == UNIT_INCH ? UNIT_CODE_INCH : UNIT_CODE_MM);
}

void CNodeNumbersDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // At the cursor, on the side that faces the view's middle, and on the screen.
    const QPoint cursor = QCursor::pos();
    QPoint at = cursor;
    const QSize size = frameGeometry().size();
    // Without a valid view rectangle the top-left corner stays at the cursor. Otherwise, with the
    // view's centre at x 500, the cursor at 800 and a width of 200, the left edge moves to 600, so
    // the dialog ends at the cursor.
    if (m_viewRect.isValid()) {
        if (cursor.x() > m_viewRect.center().x())
            at.rx() -= size.width();
        if (cursor.y() > m_viewRect.center().y())
            at.ry() -= size.height();
    }
    if (const QScreen* screen = QGuiApplication::screenAt(cursor)) {
        const QRect area = screen->availableGeometry();
        // The inner max keeps the upper bound from falling below the lower one when the dialog is
        // larger than the screen, which std::clamp requires. For an area from 0 to 1919 and a
        // width of 300, the left edge stays within 0 to 1619.
        at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - size.width())));
        at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() - size.height())));
    }
    move(at);
}

bool CNodeNumbersDlg::ReadFields(double* values[3])
{
    // Values are collected here first, so a bad third field leaves the caller's first two
    // untouched.
    double read[3] = {};
    for (int i = 0; i < 3; ++i) {
        if (!m_edits[i]->isEnabled()) {
            // A disabled field keeps the caller's full value instead of the rounded text.
            read[i] = *values[i];
            continue;
        }
        bool ok = false;
        // QString::toDouble reads the C locale whatever the system's.
        read[i] = m_edits[i]->text().trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(read[i])) {
            m_edits[i]->setFocus();
            m_edits[i]->selectAll();
            return false;
        }
    }
    for (int i = 0; i < 3; ++i)
        *values[i] = read[i];
    return true;
}

void CNodeNumbersDlg::ShowFields(const double values[3])
{
    for (int i = 0; i < 3; ++i)
        m_edits[i]->setText(Number(values[i]));
}

// --- coordinates ---

namespace {
const char* const kAxes[3] = {"X", "Y", "Z"};
const unsigned kAxisIds[3] = {IDC_NODE_X, IDC_NODE_Y, IDC_NODE_Z};
const char* const kSteps[3] = {"dx", "dy", "dz"};
const unsigned kStepIds[3] = {IDC_NODE_DX, IDC_NODE_DY, IDC_NODE_DZ};
} // namespace

CNodeCoordinateDlg::CNodeCoordinateDlg(QWidget* parent)
    : CNodeNumbersDlg(parent, IDD_NODE_COORDINATE, kAxes, kAxisIds)
{
    m_position = new QLabel(QString::fromUtf8("当前位置"), this);
    m_position->setProperty(kControlId, unsigned(IDC_NODE_POSITION));
    // The cast holds because the base constructor installed a QGridLayout; the label fills its
    // free row 0.
    static_cast<QGridLayout*>(layout())->addWidget(m_position, 0, 0, 1, 3);
}

void CNodeCoordinateDlg::showEvent(QShowEvent* event)
{
    const double values[3] = {m_x, m_y, m_z};
    ShowFields(values);
    // With several nodes only Z can be edited, and ReadFields then returns X and Y unchanged.
    m_edits[0]->setEnabled(m_singleNode);
    m_edits[1]->setEnabled(m_singleNode);
    // Shows the values held at opening with six decimals, so 1.5 reads "X:1.500000"; typing in the
    // fields doesn't update it.
    m_position->setText(QString::asprintf("X:%f Y:%f Z:%f", m_x, m_y, m_z));
    CNodeNumbersDlg::showEvent(event);
}

void CNodeCoordinateDlg::accept()
{
    // Pointers let ReadFields write straight into the members, and it does so only when all three
    // fields pass.
    double* values[3] = {&m_x, &m_y, &m_z};
    if (ReadFields(values))
        QDialog::accept();
}

// --- precise move ---

CNodePreciseMoveDlg::CNodePreciseMoveDlg(QWidget* parent)
    : CNodeNumbersDlg(parent, IDD_NODE_PRECISE_MOVE, kSteps, kStepIds)
{
}

void CNodePreciseMoveDlg::showEvent(QShowEvent* event)
{
    // Shows the offsets currently held, so a reused dialog starts from the last accepted ones
    // unless the caller resets them.
    const double values[3] = {m_dx, m_dy, m_dz};
    ShowFields(values);
    CNodeNumbersDlg::showEvent(event);
}

void CNodePreciseMoveDlg::accept()
{
    double* values[3] = {&m_dx, &m_dy, &m_dz};
    // On failure the dialog stays open with the focus on the rejected field and the offsets
    // unchanged.
    if (ReadFields(values))
        QDialog::accept();
}
