#pragma once
// CAlignDlg (dialog 161): which edges or centres Align lines up, per axis; -1 for an axis
// with no choice. Starts with no choice. Built in code; controls carry their ids.

#include <QDialog>

class QButtonGroup;

class CAlignDlg : public QDialog
{
public:
    explicit CAlignDlg(QWidget* parent = nullptr);

    /// 0 left, 1 centre, 2 right; -1 none.
    int Horizontal() const;
    /// 0 top, 1 centre, 2 bottom; -1 none.
    int Vertical() const;
    /// Chooses as a click on the radio would (-1 clears the axis).
    void SetChoice(int horizontal, int vertical);

private:
    QButtonGroup* m_h = nullptr; ///< owned by the dialog
    QButtonGroup* m_v = nullptr;
};
