#pragma once
// CDotEnergyOptimizeDlg (dialog 346): the longest and the shortest laser-on time, in
// microseconds as the points keep them, that dot-energy optimisation spreads over the selected
// points (each 1 ... 600000000). Built in code; controls carry ids.

#include <QDialog>

#include <cstdint>

class QLineEdit;

class CDotEnergyOptimizeDlg : public QDialog
{
public:
    explicit CDotEnergyOptimizeDlg(QWidget* parent = nullptr);

    std::uint32_t m_longest = 100;
    std::uint32_t m_shortest = 10;

    /// The longest time, then the shortest, outside 1 ... 600000000 give the range message
    /// with the field's label and keep the dialog open.
    void accept() override;

private:
    QLineEdit* m_longestEdit = nullptr; ///< child widgets
    QLineEdit* m_shortestEdit = nullptr;
};
