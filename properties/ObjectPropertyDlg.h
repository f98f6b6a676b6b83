#pragma once
// CObjectPropertyDlg (227): the object-property sheet in the property panel's object tab. One
// tab row (1481) over twelve pages, one per page kind; each rebuild of the tabs (UpdatePages)
// puts the pages that fit the selected kind first, then 常规 always and 填充 for fillable
// selections. The page that was showing stays in front while it still fits (and something was
// selected before). Read-only or empty
// selections disable every control. Pages of kinds not built yet (bar code, bitmap) are
// empty. User-interface thread.

#include <QWidget>

#include <array>
#include <vector>

class CArcPage;
class CArcTextPage;
class CBaseLinePage;
class CDotPage;
class CFillPage;
class CGeneralPage;
class CLinePage;
class CPolygonPage;
class CPropertyPage;
class CRectanglePage;
class CTextPage;
class QTabBar;

class CObjectPropertyDlg : public QWidget
{
public:
    /// Page kinds, in page-table order.
    enum PageKind
    {
        KindGeneral,
        KindFill,
        KindPoint,
        KindLine,
        KindRectangle,
        KindArc,
        KindPolygon,
        KindText,
        KindArcText,
        KindBarcode,
        KindBitmap,
        KindBaseLine,
        KindCount
    };

    explicit CObjectPropertyDlg(QWidget* parent = nullptr);

    /// Rebuilds the tabs for the selection summary the panel passes.
    void UpdatePages(bool hasSelection, int entityType, bool readOnly, bool noFill, int textLayout);
    /// Shows the page of the selected tab and hides the others.
    void ShowCurrentPage();
    void OnSelchangeTab();
    /// The tab captions again in the current language.
    void RelabelTabs();
    static QString TabTextForKind(int kind);

    QTabBar* GetTabCtrl() const { return m_tab; }
    /// The page of a kind (null outside the kinds).
    CPropertyPage* Page(int kind) const;
    /// The kinds of the tabs, left to right.
    const std::vector<int>& TabKinds() const { return m_tabKinds; }
    /// The kind of the tab in front, -1 when none.
    int CurrentKind() const;

    CGeneralPage* GeneralPage() const { return m_general; }
    CFillPage* FillPage() const { return m_fill; }
    CRectanglePage* RectanglePage() const { return m_rectangle; }
    CTextPage* TextPage() const { return m_text; }
    CArcTextPage* ArcTextPage() const { return m_arcText; }
    CBaseLinePage* BaseLinePage() const { return m_baseLine; }

    /// Room for the largest page under the tab row, 50 pixels more below.
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void PlacePages();

    // Members in the sheet's order: the tab row, then the twelve pages.
    QTabBar* m_tab = nullptr; ///< child widgets
    CDotPage* m_dot = nullptr;
    CLinePage* m_line = nullptr;
    CRectanglePage* m_rectangle = nullptr;
    CArcPage* m_arc = nullptr;
    CTextPage* m_text = nullptr;
    CArcTextPage* m_arcText = nullptr;
    CFillPage* m_fill = nullptr;
    CPropertyPage* m_bitmap = nullptr;
    CPropertyPage* m_barcode = nullptr;
    CPolygonPage* m_polygon = nullptr;
    CGeneralPage* m_general = nullptr;
    CBaseLinePage* m_baseLine = nullptr;
    std::array<CPropertyPage*, KindCount> m_pages{};
    std::vector<int> m_tabKinds;
    bool m_hadSelection = false;
};
