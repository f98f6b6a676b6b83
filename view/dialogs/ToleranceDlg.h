#pragma once
// CToleranceDlg (dialog 294): the distance within which Auto connect joins curve ends, in the
// display unit (0.02 each time it opens). Built in code; controls carry ids.

#include <QDialog>

class QLineEdit;

class CToleranceDlg : public QDialog
{
public:
    explicit CToleranceDlg(QWidget* parent = nullptr);

    double m_tolerance = 0.02; ///< display unit

    void accept() override;

private:
    QLineEdit* m_edit = nullptr; ///< child widget
};
