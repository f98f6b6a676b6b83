#pragma once
// The pen dialog bar (bar id 1009): the docking bar that holds the pen bar's dialog (299) and
// handles its eight pen buttons. A click on pen button N makes pen N current in the active
// document, the pen page and the pen bar, checks that one button and puts the selection on
// pen N (one undo step; nothing without a selection or with a locked one). It starts with
// pen 0 highlighted. User-interface thread only.

#include <PanelDialogBar.h>

#include <array>

class CPenBarDlg;
class QPushButton;

class CPenDialogBar : public CPanelDialogBar
{
public:
    explicit CPenDialogBar(QWidget* parent = nullptr);

    /// Highlights pen 0.
    void InitBar() override;
    /// The pen bar's dialog towards its controls first, then the buttons are bound.
    void DoDataExchange(bool toMembers) override;

    /// Pen N (0-7) becomes current: pen table, pen page, pen bar, frame.
    void SelectPen(int pen);
    /// Checks only the button of the id; with an active document its selection goes to pen N.
    void HighlightPen(int pen, unsigned buttonId);
    /// Pen button N was clicked (commands 1850-1857).
    void OnPen(int pen);

    CPenBarDlg* GetPenBarDlg() const { return m_penBarDlg; }

private:
    CPenBarDlg* m_penBarDlg = nullptr; ///< child widget
    std::array<QPushButton*, 8> m_buttons{};
};
