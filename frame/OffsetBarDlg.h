#pragma once
// COffsetBarDlg (template 295): the offset strip docked at the top: the distance in the
// display unit (at least 0.025 mm when applied), outward or inward, whether the sources go,
// and Apply, which offsets the active document's selection. Its values last until the program
// ends. Apply is enabled above user level 0 while every selected object can become a curve
// and the first is not locked. User-interface thread.

#include <QWidget>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class CLumoraDoc;

class COffsetBarDlg : public QWidget
{
public:
    explicit COffsetBarDlg(QWidget* parent = nullptr);

    double m_distance = 1.0; ///< display unit
    int m_count = 1;
    bool m_deleteOld = true;
    int m_side = 0; ///< 0 outward, 1 inward

    void OnApply();
    /// Apply's state for the document's selection (null: none) at the level.
    void RefreshApply(const CLumoraDoc* doc, int level);
    /// Writes the values to the controls.
    void ShowValues();
    QPushButton* ApplyButton() const { return m_apply; }
    QLineEdit* DistanceEdit() const { return m_distanceEdit; }

private:
    QLineEdit* m_distanceEdit = nullptr; ///< child widgets
    QCheckBox* m_deleteCheck = nullptr;
    QRadioButton* m_outward = nullptr;
    QRadioButton* m_inward = nullptr;
    QPushButton* m_apply = nullptr;
};
