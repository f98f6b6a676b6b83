#pragma once
// CJumpMapDlg (dialog 233, "Set Jump Map"): the digit table of a custom number system. Apply
// Radix grows the table (new digits 0-9, then "A" on by character code) or shrinks it; Apply
// Value replaces the selected digit's text. OK refuses a table that cannot count (an empty,
// repeated or prefix-of-another digit). User-interface thread.

#include <QDialog>
#include <QStringList>

class QLineEdit;
class QListWidget;

class CJumpMapDlg : public QDialog
{
public:
    explicit CJumpMapDlg(QWidget* parent = nullptr);

    QStringList m_digits; ///< index = digit value; the opener sets it before showing
    int m_radix = 0;

    /// Fills the rows and the radix from the members.
    void ShowTable();
    void OnApplyRadix();
    void OnApplyValue();
    void accept() override;

    QListWidget* DigitList() const { return m_list; }
    QLineEdit* ValueEdit() const { return m_value; }
    QLineEdit* RadixEdit() const { return m_radixEdit; }

private:
    /// The radix typed, 2 ... 64; the range message otherwise.
    bool ReadRadix(int& radix);
    static QString Row(int value, const QString& text);

    QListWidget* m_list = nullptr; ///< child widgets
    QLineEdit* m_value = nullptr;
    QLineEdit* m_radixEdit = nullptr;
};
