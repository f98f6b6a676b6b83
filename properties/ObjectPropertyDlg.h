#pragma once
// CObjectPropertyDlg (227): the object-property sheet in the property panel's object tab. One
// tab row (1481) over twelve pages, one per page kind; each rebuild of the tabs (UpdatePages)
// puts the pages that fit the selected kind first, then 常规 always and 填充 for fillable
// selections. The page that was showing stays in front while it still fits (and something was
// selected before). Read-only or empty
// selections disable every control. Pages of kinds not built yet (bar code, bitmap) are
// empty. The general, fill and text pages are built with the sheet, the others at their first
// use; the sheet's size still fits every page (the largest of the later pages' size hints is
// measured once per build, language, font, style, unit and screen and kept in the icon image
// cache). User-interface thread.

#include <QWidget>

#include <QSize>
#include <QString>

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
    CRectanglePage* RectanglePage() const;
    CTextPage* TextPage() const { return m_text; }
    CArcTextPage* ArcTextPage() const;
    CBaseLinePage* BaseLinePage() const;

    /// Room for the largest page under the tab row, 50 pixels more below.
    QSize sizeHint() const override;
    /// Builds every page not built yet (the size of the later pages is then measured anew).
    void BuildAllPages();
    /// The largest size hint of the pages built at their first use, as kept or measured.
    QSize LaterPagesSize() const;
    /// The name the later pages' size is kept under for the current language, font, style,
    /// unit and screen.
    QString LaterPagesSizeKey() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void PlacePages();
    /// The page of a kind, built now when it is not yet.
    CPropertyPage* Build(int kind) const;
    /// The later pages' size: kept under the key, else every page built and measured.
    QSize MeasureLaterPages() const;

    QTabBar* m_tab = nullptr; ///< child widgets
    CTextPage* m_text = nullptr;
    CFillPage* m_fill = nullptr;
    CGeneralPage* m_general = nullptr;
    /// Null until built (the general, fill and text pages at once).
    mutable std::array<CPropertyPage*, KindCount> m_pages{};
    mutable QSize m_laterPagesSize;  ///< invalid until measured or read
    mutable QString m_laterPagesKey; ///< the key it was measured or read under
    std::vector<int> m_tabKinds;
    bool m_hadSelection = false;
};
