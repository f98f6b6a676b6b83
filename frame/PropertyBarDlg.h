#pragma once
// The property panel (dialog 215) inside the property docking bar: tab control 1363 with the
// object-property tab and the marking-parameters tab. It owns three pages as child widgets,
// made in the order mark panel (133), pen parameters (132), object properties (227): tab 0
// shows the object-property sheet, tab 1 the pen-parameter page with the mark panel below it.
// The pages keep their sizes; when the panel is smaller than the pages of its tab, its own
// scroll bars appear (line 2 px, page 10 px) and move the pages and the tab control.
// User-interface thread only.

#include <QWidget>

class CMarkPanelDlg;
class CMarkParamDlg;
class CObjectPropertyDlg;
class QScrollBar;
class QTabBar;

class CPropertyBarDlg : public QWidget
{
public:
    explicit CPropertyBarDlg(QWidget* parent = nullptr);
    ~CPropertyBarDlg() override;

    /// After a selection change: the pen page shows the pen when something is selected, and
    /// the object-property sheet rebuilds its tabs (queued, so never inside a page's handler;
    /// the last summary wins).
    void RefreshProperties(bool hasSelection, int propertyBarType, int pen, bool readOnly, bool allAutomation,
                           int textAlign);
    void ShowByLaserType(int laserType);
    void ReloadCurrentPen();
    /// Tab texts again from the string table (after a language switch).
    void RelabelTabs();
    /// Tab 0: the object-property sheet; tab 1: the pen pages. Then the mark buttons follow
    /// the board and the scroll bars the pages.
    void OnSelchangeTab(int tab);

    CMarkPanelDlg* GetMarkPanel() { return m_markPanel; }
    CMarkParamDlg* GetMarkParamPage() { return m_markParam; }
    CObjectPropertyDlg* GetObjectPropertySheet() { return m_objectProperty; }
    QTabBar* GetTabCtrl() { return m_tab; }
    QScrollBar* GetHScrollBar() { return m_hBar; }
    QScrollBar* GetVScrollBar() { return m_vBar; }

    /// Shows or hides the bars by the size of the current tab's pages (positions back to 0).
    void UpdateScrollBars();

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void OnInitDialog();
    /// Moves the pages and the tab control by the scroll position.
    void ScrollPages();
    bool PenTabShown() const;

    QTabBar* m_tab = nullptr; ///< child widgets
    CMarkParamDlg* m_markParam = nullptr;
    CMarkPanelDlg* m_markPanel = nullptr;
    CObjectPropertyDlg* m_objectProperty = nullptr;
    QScrollBar* m_hBar = nullptr;
    QScrollBar* m_vBar = nullptr;
    /// The latest selection summary for the sheet, and whether its rebuild is queued.
    struct SheetSummary
    {
        bool hasSelection = false;
        int entityType = 0;
        bool readOnly = false;
        bool noFill = false;
        int textLayout = 0;
    } m_sheetSummary;
    bool m_sheetUpdateQueued = false;
};
