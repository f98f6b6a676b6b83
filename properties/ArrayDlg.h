#pragma once
// CArrayDlg (dialog 229): the virtual array of the selection: columns and rows (1 ... 1000),
// their spacings in the display unit and the order the copies are visited in (1 rows back and
// forth, 2 columns back and forth, 3 rows, 4 columns; icons 231-234). User-interface thread.

#include <QDialog>

class CDrawnIconComboBox;
class QLineEdit;

class CArrayDlg : public QDialog
{
public:
    explicit CArrayDlg(QWidget* parent = nullptr);

    int m_columns = 0;
    double m_columnSpacing = 0.0; ///< display unit
    double m_rowSpacing = 0.0;
    int m_rows = 0;
    int m_orderIcon = 231;
    int m_order = 1;

    /// Writes the members to the controls (the opener calls it after filling them).
    void ShowValues();
    /// Rows, then columns, outside 1 ... 1000 give the range message and keep the dialog open.
    void accept() override;

    CDrawnIconComboBox* OrderCombo() const { return m_orderCombo; }

private:
    QLineEdit* m_columnsEdit = nullptr; ///< child widgets
    QLineEdit* m_columnSpacingEdit = nullptr;
    QLineEdit* m_rowSpacingEdit = nullptr;
    QLineEdit* m_rowsEdit = nullptr;
    CDrawnIconComboBox* m_orderCombo = nullptr;
};
