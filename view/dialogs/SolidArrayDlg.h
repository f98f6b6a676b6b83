#pragma once
// CSolidArrayDlg (dialog 345): the real array: rectangular (rows, columns, their spacings and
// the visiting order 1-4) or circular (radius, count of places, step angle or an even
// division, rotated copies, direction), and staggered serial numbers. Lengths in the display
// unit, angles in degrees. Rows and columns must lie in 1 ... 1000, the count in 2 ... 1000,
// and no array may make more than 100,000 copies. Built in code; controls carry ids.

#include <QDialog>

#include <vector>

class CDrawnIconComboBox;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QSpinBox;

class CSolidArrayDlg : public QDialog
{
public:
    /// selected: the number of selected objects, each of which is copied.
    explicit CSolidArrayDlg(int selected, QWidget* parent = nullptr);

    int m_rows = 2;
    int m_columns = 2;
    double m_rowSpacing = 10.0; ///< display unit
    double m_columnSpacing = 10.0;
    int m_kind = 0; ///< 0 rectangular, 1 circular
    double m_radius = 30.0;
    int m_count = 7;
    double m_startAngle = 0.0; ///< degrees
    double m_stepAngle = 30.0;
    bool m_even = false;
    bool m_rotate = false;
    bool m_counterClockwise = true;
    bool m_variable = false;
    int m_order = 1;

    /// Writes the members to the controls (the opener calls it after filling them).
    void ShowValues();
    void accept() override;

    static constexpr int kMaxCount = 1000;
    static constexpr long long kMaxCopies = 100000;

private:
    void ShowKind(int kind);

    int m_selected;
    QComboBox* m_kindCombo = nullptr; ///< child widgets
    QLineEdit* m_rowsEdit = nullptr;
    QLineEdit* m_columnsEdit = nullptr;
    QLineEdit* m_rowSpacingEdit = nullptr;
    QLineEdit* m_columnSpacingEdit = nullptr;
    CDrawnIconComboBox* m_orderCombo = nullptr;
    QDoubleSpinBox* m_radiusSpin = nullptr;
    QSpinBox* m_countSpin = nullptr;
    QDoubleSpinBox* m_startSpin = nullptr;
    QDoubleSpinBox* m_stepSpin = nullptr;
    QCheckBox* m_evenCheck = nullptr;
    QCheckBox* m_rotateCheck = nullptr;
    QCheckBox* m_ccwCheck = nullptr;
    QCheckBox* m_variableCheck = nullptr;
    std::vector<QWidget*> m_rectGroup;
    std::vector<QWidget*> m_circleGroup;
};
