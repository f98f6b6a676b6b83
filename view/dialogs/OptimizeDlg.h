#pragma once
// COptimizeDlg (dialog 333): how Optimise marking reorders the job: the rule (0 shortest
// path, 1 by rows, 2 by columns), pen by pen or not, and the number of rows or columns
// (1 ... 10000, 5 when shown; only the band rules use it). Built in code; controls carry ids.

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

class COptimizeDlg : public QDialog
{
public:
    explicit COptimizeDlg(QWidget* parent = nullptr);

    int m_mode = 0;
    int m_layerFirst = 0;
    int m_count = 5;

    /// A count outside 1 ... 10000 gives the range message and keeps the dialog open.
    void accept() override;

private:
    void OnSelchangeMode();

    QComboBox* m_modeCombo = nullptr; ///< child widgets
    QCheckBox* m_layerFirstCheck = nullptr;
    QLabel* m_countLabel = nullptr;
    QLineEdit* m_countEdit = nullptr;
};
