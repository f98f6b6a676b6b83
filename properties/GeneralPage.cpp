/*
 * Shows the selection box in the display unit and turns typed numbers into a move followed by a
 * scale. m_pos and m_size hold the last values loaded or read successfully; OnChangeSize takes its
 * proportions from them before ReadControls overwrites them. LoadFromSelection fills members and
 * edits from the document, and OnApply converts back to mm. The virtual array bypasses these
 * members and travels between the document and its dialog directly.
 */
#include "GeneralPage.h"

#include "ArrayDlg.h"

#include <frame/Globals.h>
#include <resources/PropertyIds.h>

#include <DisplayUnit.h>
#include <VX_Entity.h>
#include <VX_Point.h>

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Below this a size counts as zero and is never used as a divisor.
constexpr double kTiny = 1e-8;

} // namespace

CGeneralPage::CGeneralPage(QWidget* parent) : CPropertyPage(IDD_GENERAL_PAGE, parent)
{
    auto* outer = new QVBoxLayout(this); // owned by the page
    const unsigned posIds[3] = {IDC_GENERAL_POS_X, IDC_GENERAL_POS_Y, IDC_GENERAL_POS_Z};
    const unsigned sizeIds[3] = {IDC_GENERAL_SIZE_X, IDC_GENERAL_SIZE_Y, IDC_GENERAL_SIZE_Z};
    const unsigned posLabels[3] = {IDC_GENERAL_POS_X_LABEL, IDC_GENERAL_POS_Y_LABEL, IDC_GENERAL_POS_Z_LABEL};
    const unsigned sizeLabels[3] = {IDC_GENERAL_SIZE_X_LABEL, IDC_GENERAL_SIZE_Y_LABEL,
                                    IDC_GENERAL_SIZE_Z_LABEL};
    const char* axes[3] = {"X:", "Y:", "Z:"};
    for (int group = 0; group < 2; ++group) {
        auto* box =
            new QGroupBox(QString::fromUtf8(group == 0 ? "位置:" : "尺寸:"), this); // owned by the page
        box->setProperty("controlId",
                         group == 0 ? unsigned{IDC_GENERAL_POS_GROUP} : unsigned{IDC_GENERAL_SIZE_GROUP});
        auto* grid = new QGridLayout(box); // owned by the group
        for (int a = 0; a < 3; ++a) {
            QLabel* label = Caption(group == 0 ? posLabels[a] : sizeLabels[a], axes[a]);
            QLineEdit* edit = Edit(group == 0 ? posIds[a] : sizeIds[a]);
            (group == 0 ? m_posEdit : m_sizeEdit)[a] = edit;
            grid->addWidget(label, a, 0);
            grid->addWidget(edit, a, 1);
            grid->addWidget(UnitLabel("mm"), a, 2);
        }
        outer->addWidget(box);
    }
    m_lock = Check(IDC_GENERAL_RATIO_LOCK, "比例锁定");
    outer->addWidget(m_lock);
    auto* buttons = new QHBoxLayout;                              // owned by the outer layout
    m_array = new QPushButton(QString::fromUtf8("虚阵列"), this); // owned by the page
    m_array->setProperty("controlId", unsigned{IDC_GENERAL_ARRAY});
    // Keeps Enter in an edit from pressing this button when the page sits in a dialog.
    m_array->setAutoDefault(false);
    connect(m_array, &QPushButton::clicked, this, [this] { OnVirtualArray(); });
    buttons->addWidget(m_array);
    buttons->addStretch(1);
    buttons->addWidget(ApplyButton(IDC_GENERAL_APPLY));
    outer->addLayout(buttons);
    outer->addStretch(1);
    // textEdited is sent for typing only, so the setText calls in OnChangeSize do not trigger it
    // for the other axes.
    for (int a = 0; a < 3; ++a)
        connect(m_sizeEdit[a], &QLineEdit::textEdited, this, [this, a] { OnChangeSize(a); });
    Translate();
}

// The members change only after all six edits were read, so a bad number leaves the previous
// position, size and lock in force.
bool CGeneralPage::ReadControls()
{
    double pos[3], size[3];
    for (int a = 0; a < 3; ++a)
        if (!Read(m_posEdit[a], pos[a]) || !Read(m_sizeEdit[a], size[a]))
            return false;
    for (int a = 0; a < 3; ++a) {
        m_pos[a] = pos[a];
        m_size[a] = size[a];
    }
    m_ratioLock = m_lock->isChecked();
    return true;
}

void CGeneralPage::WriteControls()
{
    for (int a = 0; a < 3; ++a) {
        Write(m_posEdit[a], m_pos[a]);
        Write(m_sizeEdit[a], m_size[a]);
    }
    m_lock->setChecked(m_ratioLock);
}

void CGeneralPage::LoadFromSelection()
{
    double pos[3] = {0, 0, 0}, size[3] = {0, 0, 0};
    // Without a job nothing is selected: a closed job's box does not stay shown.
    if (CLumoraDoc* doc = GetActiveDoc()) {
        doc->GetSelectionPosition(&pos[0], &pos[1], &pos[2]);
        doc->GetSelectionSize(&size[0], &size[1], &size[2]);
    }
    // One negative size makes all six numbers 0, position included.
    const bool negative = size[0] < 0.0 || size[1] < 0.0 || size[2] < 0.0;
    for (int a = 0; a < 3; ++a) {
        m_pos[a] = negative ? 0.0 : MmToOthers(pos[a]);
        m_size[a] = negative ? 0.0 : MmToOthers(size[a]);
        // Rounding the members and not just the text makes later proportions start from the
        // numbers the user sees.
        RoundToDecimals(m_pos[a], 5);
        RoundToDecimals(m_size[a], 5);
    }
    WriteControls();
}

void CGeneralPage::OnChangeSize(int axis)
{
    if (axis < 0 || axis > 2)
        return;
    bool ok = false;
    const QString text = m_sizeEdit[axis]->text().trimmed();
    const double typed = text.toDouble(&ok);
    // Unfinished input is left alone: while "0.5" is typed, "0" and "0." are skipped and m_size
    // keeps the old size for the ratio.
    if (text.isEmpty() || !ok || typed < kTiny)
        return;
    if (std::abs(m_size[axis]) < kTiny) {
        // A size that is nothing cannot set a proportion; y and z show it again at once.
        if (axis != 0)
            Write(m_sizeEdit[axis], m_size[axis]);
        return;
    }
    // Must run before ReadControls replaces the old sizes. With 20, 10 and 0 and the lock on,
    // typing 40 in x first passes "4", giving y 2, then "40", giving y 20; z stays 0.
    double ratio[3];
    for (int a = 0; a < 3; ++a)
        ratio[a] = m_size[a] / m_size[axis];
    const double stored = m_size[axis];
    if (!ReadControls())
        return;
    if (std::abs(m_size[axis]) < kTiny) {
        m_size[axis] = stored;
        WriteControls();
        return;
    }
    // Without the lock ReadControls has already stored the typed size, so a lock set later keeps
    // the new proportion.
    if (!m_ratioLock)
        return;
    for (int a = 0; a < 3; ++a) {
        // The edit being typed in is not rewritten, which would move the cursor.
        if (a == axis)
            continue;
        m_size[a] = ratio[a] * m_size[axis];
        RoundToDecimals(m_size[a], 5);
        m_sizeEdit[a]->setText(QString::asprintf("%f", m_size[a]));
    }
}

void CGeneralPage::OnApply()
{
    CLumoraDoc* doc = GetActiveDoc();
    if (!doc || !ReadControls())
        return;
    // Recorded before the selection is touched, so that undo returns to the state before both the
    // move and the scale.
    doc->RecordModifyUndo();
    Bracket(*doc, [&] {
        double c[3] = {0, 0, 0};
        doc->GetSelectionPosition(&c[0], &c[1], &c[2]);
        double t[3], s[3];
        for (int a = 0; a < 3; ++a) {
            t[a] = OthersToMm(m_pos[a]);
            s[a] = OthersToMm(m_size[a]);
        }
        // The move takes offsets, not a target: from x 10 to a typed 25 it is 15.
        doc->MoveSelection(t[0] - c[0], t[1] - c[1], t[2] - c[2], false);
        double b[3] = {0, 0, 0}, m[3] = {0, 0, 0};
        // Read again after the move, because this point is the fixed centre of the scaling and so
        // keeps the typed position.
        doc->GetSelectionPosition(&b[0], &b[1], &b[2]);
        doc->GetSelectionSize(&m[0], &m[1], &m[2]);
        // An axis without extent keeps factor 1, which avoids a division by zero: a flat drawing
        // stays flat whatever z size is typed. A width of 20 with 30 typed gives 1.5.
        double f[3] = {1.0, 1.0, 1.0};
        for (int a = 0; a < 3; ++a)
            if (m[a] > kTiny)
                f[a] = s[a] / m[a];
        doc->ScaleSelection(VX_Point(b[0], b[1], b[2]), f[0], f[1], f[2], true);
    });
}

void CGeneralPage::OnVirtualArray()
{
    CArrayDlg dlg;
    CLumoraDoc* doc = GetActiveDoc();
    if (doc) {
        // Start values for the query, a single cell without spacing. Without a job the dialog
        // opens with its own defaults.
        int order = 1, columns = 1, rows = 1;
        double dx = 0.0, dy = 0.0;
        doc->GetAlignType(order, columns, rows, dx, dy);
        dlg.m_order = order;
        dlg.m_columns = columns;
        dlg.m_rows = rows;
        dlg.m_columnSpacing = MmToOthers(dx);
        dlg.m_rowSpacing = MmToOthers(dy);
        RoundToDecimals(dlg.m_columnSpacing, 5);
        RoundToDecimals(dlg.m_rowSpacing, 5);
        dlg.ShowValues();
    }
    if (dlg.exec() != QDialog::Accepted)
        return;
    // Asked for again because the dialog runs its own event loop, during which the active job may
    // have changed or closed.
    if ((doc = GetActiveDoc()))
        doc->SetAlignType(dlg.m_order, dlg.m_columns, dlg.m_rows, OthersToMm(dlg.m_columnSpacing),
                          OthersToMm(dlg.m_rowSpacing));
}

void CGeneralPage::SetObjectType(int entityType, bool noFill)
{
    m_objectType = entityType;
    // Either condition alone disables the button.
    m_array->setEnabled(entityType != EntityType::Group && !noFill);
}
