/*
 * Edits a table of digit texts in which the index is the digit's value, shown with one list row
 * per digit. The opener fills m_digits and m_radix and then calls ShowTable to build the rows.
 * From then on the apply handlers change table and list together, because a row number serves
 * directly as a table index. The edits go straight into m_digits, so Cancel does not bring the
 * earlier table back.
 */
#include "JumpMapDlg.h"

#include <resources/Resource.h>
#include <resources/VarTextIds.h>

#include <LanguageText.h>
#include <LanguageUi.h>
#include <MessageBox.h>
#include <VX_SerialCount.h>

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

CJumpMapDlg::CJumpMapDlg(QWidget* parent) : QDialog(parent)
{
    setProperty("dialogId", unsigned{IDD_JUMP_MAP});
    setWindowTitle(QStringLiteral("Set Jump Map"));
    auto* grid = new QGridLayout(this); // owned by the dialog
    m_list = WithControlId(new QListWidget(this), unsigned{IDC_JM_DIGITS});
    m_value = WithControlId(new QLineEdit(this), unsigned{IDC_JM_VALUE});
    m_radixEdit = WithControlId(new QLineEdit(this), unsigned{IDC_JM_RADIX});
    auto* applyRadix =
        WithControlId(new QPushButton(QStringLiteral("Apply Radix"), this), unsigned{IDC_JM_APPLY_RADIX});
    auto* applyValue =
        WithControlId(new QPushButton(QStringLiteral("Apply Value"), this), unsigned{IDC_JM_APPLY_VALUE});
    auto* ok = WithControlId(new QPushButton(QString::fromUtf8("确定"), this), unsigned{IDOK});
    auto* cancel = WithControlId(new QPushButton(QString::fromUtf8("取消"), this), unsigned{IDCANCEL});
    // In a QDialog, Enter presses an auto-default button. With these three taken out, OK is the
    // one left, so Enter in an edit field does not trigger an apply button.
    for (QPushButton* b : {applyRadix, applyValue, cancel})
        b->setAutoDefault(false);
    grid->addWidget(m_list, 0, 0, 4, 1);
    grid->addWidget(m_value, 0, 1);
    grid->addWidget(applyValue, 0, 2);
    grid->addWidget(WithControlId(new QLabel(QStringLiteral("Radix"), this), unsigned{IDC_JM_RADIX_LABEL}), 1,
                    1);
    grid->addWidget(m_radixEdit, 2, 1);
    grid->addWidget(applyRadix, 2, 2);
    grid->addWidget(ok, 4, 1);
    grid->addWidget(cancel, 4, 2);
    connect(applyRadix, &QPushButton::clicked, this, [this] { OnApplyRadix(); });
    connect(applyValue, &QPushButton::clicked, this, [this] { OnApplyValue(); });
    connect(ok, &QPushButton::clicked, this, [this] { accept(); });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    TranslateDialog(this, IDD_JUMP_MAP);
}

QString CJumpMapDlg::Row(int value, const QString& text)
{
    // The number goes in first: a digit text that itself contains "%1" is then inserted as it
    // stands and not replaced.
    return QStringLiteral("%1 ---> %2").arg(value).arg(text);
}

void CJumpMapDlg::ShowTable()
{
    m_list->clear();
    for (int i = 0; i < m_digits.size(); ++i)
        m_list->addItem(Row(i, m_digits[i]));
    m_radixEdit->setText(QString::number(m_radix));
}

bool CJumpMapDlg::ReadRadix(int& radix)
{
    bool ok = false;
    // toInt gives 0 for text that is not a number, so `radix` is overwritten on failure too and
    // callers use it only after true.
    radix = m_radixEdit->text().trimmed().toInt(&ok);
    if (ok && radix >= 2 && radix <= SerialCount::kMaxRadix)
        return true;
    AfxMessageBox(QString::asprintf("%s %s%d--%d", "Radix",
                                    GetLanguageText(IDS_RANGE_IS).toUtf8().constData(), 2,
                                    SerialCount::kMaxRadix));
    m_radixEdit->setFocus();
    return false;
}

void CJumpMapDlg::OnApplyRadix()
{
    int r = 0;
    if (!ReadRadix(r))
        return;
    m_radix = r;
    const int n = static_cast<int>(m_digits.size());
    // Only missing digits are added, so texts already edited stay. Going from 10 to 16 appends
    // values 10 to 15, and 10 + 55 = 65 is the code of "A", which ends the table at "F".
    for (int v = n; v < r; ++v) {
        // 0-9, then the characters from "A" on by their code (up to "v" for 63).
        const QString text = v < 10 ? QString::number(v) : QString(QChar(v + 55));
        m_digits.append(text);
        m_list->addItem(Row(v, text));
    }
    // Shrinking drops the highest values first, one table entry and one row at a time, so both
    // keep the same length.
    while (m_digits.size() > r) {
        m_digits.removeLast();
        // takeItem hands the row over to the caller, so it must be deleted here.
        delete m_list->takeItem(m_list->count() - 1);
    }
}

void CJumpMapDlg::OnApplyValue()
{
    const int i = m_list->currentRow();
    if (i < 0 || i >= m_digits.size())
        return;
    // The text is taken unchecked, even if empty or equal to another digit; accept() tests the
    // table as a whole, so two digits can be swapped through a temporary duplicate.
    m_digits[i] = m_value->text();
    m_list->item(i)->setText(Row(i, m_digits[i]));
    m_list->setCurrentRow(i);
}

void CJumpMapDlg::accept()
{
    int r = 0;
    if (!ReadRadix(r))
        return;
    // A digit that cannot be told apart would make later numbers impossible to type.
    const QString why = SerialCount::CheckDigitTable(m_digits);
    if (!why.isEmpty()) {
        AfxMessageBox(GetLanguageText(IDS_VT_BAD_DIGITS).arg(why));
        return;
    }
    // The radix handed back is the table's length. A number typed without Apply Radix must be in
    // range but has no other effect: 16 typed over ten digits still gives 10.
    m_radix = static_cast<int>(m_digits.size());
    QDialog::accept();
}
