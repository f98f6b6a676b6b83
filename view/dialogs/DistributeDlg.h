#pragma once
// CDistributeDlg (dialog 259): how Distribute spreads the selection per axis (-1 none) and
// whether over the selection's own range. Starts with no choice and the check off.

#include <QDialog>

class QButtonGroup;
class QCheckBox;

class CDistributeDlg : public QDialog
{
public:
    explicit CDistributeDlg(QWidget* parent = nullptr);

    /// 0 left edges, 1 centres, 2 equal gaps, 3 right edges; -1 none.
    int Horizontal() const;
    /// 0 top edges, 1 centres, 2 equal gaps, 3 bottom edges; -1 none.
    int Vertical() const;
    int WithinSelection() const;
    void SetChoice(int horizontal, int vertical, bool withinSelection);

private:
    QButtonGroup* m_h = nullptr; ///< owned by the dialog
    QButtonGroup* m_v = nullptr;
    QCheckBox* m_within = nullptr;
};
