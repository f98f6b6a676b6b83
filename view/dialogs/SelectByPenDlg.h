#pragma once
// CSelectByPenDlg (dialog 278): the pens 0 to 254 with their colours; the chosen pen is the
// selected row (-1 once a click leaves no row selected). Row 0 starts selected; without an
// active document the list stays empty and the pen stays 0. A double click on a row chooses
// it and closes the dialog with OK.

#include <QDialog>

class CColorListCtrl;
class CLumoraDoc;

class CSelectByPenDlg : public QDialog
{
public:
    explicit CSelectByPenDlg(CLumoraDoc* doc, QWidget* parent = nullptr);

    int GetPen() const { return m_pen; }
    CColorListCtrl* List() const { return m_list; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CColorListCtrl* m_list = nullptr; ///< child widget
    int m_pen = 0;
};
