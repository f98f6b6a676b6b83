/*
 * Asks for the columns, rows, spacings and visiting order of an array and hands them back through
 * public members. The constructor builds the controls and tags them with ids, ShowValues copies
 * the members into them, and accept copies the entries back. accept writes the members only after
 * every check has passed, so a refused or cancelled entry never reaches the opener.
 */
#include "ArrayDlg.h"

#include "PropertyPage.h"

#include <marking/PenFieldText.h>
#include <resources/PropertyIds.h>
#include <resources/Resource.h>

#include <DisplayUnit.h>
#include <LanguageText.h>
#include <LanguageUi.h>
#include <MessageBox.h>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Serves both the range tests and the message in accept, so the two stay in step.
constexpr int kMaxCount = 1000;

// Makes a caption. With id 0 the controlId property stays unset, as for the two "mm" labels, which
// are marked as unit labels instead.
QLabel* Label(QWidget* parent, unsigned id, const char* text, bool unit = false)
{
    auto* l = new QLabel(QString::fromUtf8(text), parent); // owned by the dialog
    if (id)
        l->setProperty("controlId", id);
    if (unit)
        l->setProperty("unitLabel", true);
    return l;
}

} // namespace

CArrayDlg::CArrayDlg(QWidget* parent) : QDialog(parent)
{
    setProperty("dialogId", unsigned{IDD_ARRAY});
    setWindowTitle(QString::fromUtf8("阵列"));
    auto* grid = new QGridLayout(this); // owned by the dialog
    auto edit = [this](unsigned id) {
        auto* e = new QLineEdit(this); // owned by the dialog
        e->setProperty("controlId", id);
        return e;
    };
    // Made in the order of the rows, which Tab follows.
    m_columnsEdit = edit(IDC_ARRAY_COLUMNS);
    m_rowsEdit = edit(IDC_ARRAY_ROWS);
    m_columnSpacingEdit = edit(IDC_ARRAY_COLUMN_SPACING);
    m_rowSpacingEdit = edit(IDC_ARRAY_ROW_SPACING);
    grid->addWidget(Label(this, IDC_ARRAY_COLUMNS_LABEL, "列数"), 0, 0);
    grid->addWidget(m_columnsEdit, 0, 1);
    grid->addWidget(Label(this, IDC_ARRAY_ROWS_LABEL, "行数"), 1, 0);
    grid->addWidget(m_rowsEdit, 1, 1);
    grid->addWidget(Label(this, IDC_ARRAY_COLUMN_SPACING_LABEL, "列间距"), 2, 0);
    grid->addWidget(m_columnSpacingEdit, 2, 1);
    grid->addWidget(Label(this, 0, "mm", true), 2, 2);
    grid->addWidget(Label(this, IDC_ARRAY_ROW_SPACING_LABEL, "行间距"), 3, 0);
    grid->addWidget(m_rowSpacingEdit, 3, 1);
    grid->addWidget(Label(this, 0, "mm", true), 3, 2);
    grid->addWidget(Label(this, IDC_ARRAY_ORDER_LABEL, "排列方式"), 4, 0);
    m_orderCombo = new CDrawnIconComboBox(this); // owned by the dialog
    m_orderCombo->setProperty("controlId", unsigned{IDC_ARRAY_ORDER});
    // The icons go in by ascending id because accept derives m_order from the list position.
    for (unsigned id = IDI_ARRAY_ORDER_1; id <= IDI_ARRAY_ORDER_4; ++id)
        m_orderCombo->AddIcon(id);
    grid->addWidget(m_orderCombo, 4, 1);
    auto* ok = new QPushButton(QString::fromUtf8("确定"), this); // owned by the dialog
    ok->setProperty("controlId", unsigned{IDOK});
    ok->setDefault(true);
    auto* cancel = new QPushButton(QString::fromUtf8("取消"), this); // owned by the dialog
    cancel->setProperty("controlId", unsigned{IDCANCEL});
    // Without this, Cancel would become the default button while it has the focus, and Enter would
    // then discard the entries.
    cancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout; // owned by the grid
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 5, 0, 1, 3);
    connect(ok, &QPushButton::clicked, this, [this] { accept(); });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    TranslateDialog(this, IDD_ARRAY);
    TranslateUnitText(this, IDD_ARRAY, 0, GetUnit() == UNIT_INCH ? UNIT_CODE_INCH : UNIT_CODE_MM);
    // Shows the initial members, among them 0 columns and 0 rows, which accept refuses; the opener
    // sets its own values and calls ShowValues again.
    ShowValues();
}

void CArrayDlg::ShowValues()
{
    m_columnsEdit->setText(QString::number(m_columns));
    m_rowsEdit->setText(QString::number(m_rows));
    m_columnSpacingEdit->setText(NumberText(m_columnSpacing));
    m_rowSpacingEdit->setText(NumberText(m_rowSpacing));
    // The order counts from 1 and the list from 0, so order 3 selects index 2. An order of 0 or
    // less falls back to the first item.
    m_orderCombo->setCurrentIndex(std::max(0, m_order - 1));
    // Keeps the icon id in step with the order: order 3 gives 233.
    m_orderIcon = m_order + 230;
}

void CArrayDlg::accept()
{
    int columns = 0, rows = 0;
    double columnSpacing = 0.0, rowSpacing = 0.0;
    // Everything is parsed into locals first; the first entry that fails ends the call with the
    // dialog still open and the members unchanged.
    if (!ParseNumber(m_columnsEdit, columns) || !ParseNumber(m_columnSpacingEdit, columnSpacing) ||
        !ParseNumber(m_rowSpacingEdit, rowSpacing) || !ParseNumber(m_rowsEdit, rows))
        return;
    const auto range = [this](unsigned labelId) {
        const QLabel* label = nullptr;
        // The caption is found by its controlId and read from the screen, so the message names the
        // field as the user sees it. Without a match the name is empty.
        for (QLabel* l : findChildren<QLabel*>())
            if (l->property("controlId").toUInt() == labelId)
                label = l;
        // The temporary byte arrays live until the end of this full expression, so the pointers
        // passed to asprintf stay valid during the call.
        AfxMessageBox(QString::asprintf("%s %s%d--%d", label ? label->text().toUtf8().constData() : "",
                                        GetLanguageText(IDS_RANGE_IS).toUtf8().constData(), 1, kMaxCount));
    };
    if (rows < 1 || rows > kMaxCount) {
        range(IDC_ARRAY_ROWS_LABEL);
        return;
    }
    if (columns < 1 || columns > kMaxCount) {
        range(IDC_ARRAY_COLUMNS_LABEL);
        return;
    }
    m_columns = columns;
    m_rows = rows;
    m_columnSpacing = columnSpacing;
    m_rowSpacing = rowSpacing;
    m_orderIcon = m_orderCombo->GetSelectedIconId();
    // Reverses the mapping in ShowValues: index 2 becomes order 3.
    m_order = m_orderCombo->currentIndex() + 1;
    QDialog::accept();
}
