#pragma once
// CBrokenLineDlg (dialog 344): the dash and gap lengths of Convert to dashed line, in the
// display unit, read from and written back to the profile ("CurrentSettings",
// "BrokenLineLen1" and "BrokenLineLen2", millimetres, 0.2 by default). It refuses lengths
// outside 0.001 ... 10000 mm and lengths that would cut the selection's outlines into more than
// a million dashes, before anything changes. Built in code; controls carry ids.

#include <QDialog>

class QLineEdit;

class CBrokenLineDlg : public QDialog
{
public:
    /// outlineLength: the total length (mm) of the outlines to be cut.
    explicit CBrokenLineDlg(double outlineLength, QWidget* parent = nullptr);

    double m_dash = 0.2; ///< display unit
    double m_gap = 0.2;

    void accept() override;

    static constexpr double kMinLength = 0.001; ///< mm
    static constexpr double kMaxLength = 10000.0;
    static constexpr double kMaxDashes = 1000000.0;

private:
    double m_outlineLength;
    QLineEdit* m_dashEdit = nullptr; ///< child widgets
    QLineEdit* m_gapEdit = nullptr;
};
