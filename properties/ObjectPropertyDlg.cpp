#include "ObjectPropertyDlg.h"

#include "BitmapPage.h"
#include "FillPage.h"
#include "GeneralPage.h"
#include "ShapePages.h"
#include "barcode/BarcodePage.h"
#include "text/ArcTextPage.h"
#include "text/BaseLinePage.h"
#include "text/TextPage.h"

#include <resources/FrameIds.h>
#include <resources/PanelIds.h>
#include <resources/PropertyIds.h>
#include <resources/Resource.h>

#include <LanguageText.h>
#include <VX_Entity.h>

#include <QKeyEvent>
#include <QSignalBlocker>
#include <QTabBar>

#include <algorithm>

namespace {

/// The pages sit under the tab row: left + 1, top + 20 (or the row's height), right - 2,
/// bottom - 2.
QRect PageRect(const QWidget* sheet, const QTabBar* tab)
{
    return sheet->rect().adjusted(1, std::max(20, tab->sizeHint().height()), -2, -2);
}

} // namespace

CObjectPropertyDlg::CObjectPropertyDlg(QWidget* parent) : QWidget(parent)
{
    setProperty("dialogId", unsigned{IDD_OBJECT_PROPERTY});
    m_tab = new QTabBar(this);
    m_tab->setProperty("controlId", unsigned{IDC_OBJECT_PROPERTY_TAB});
    m_tab->setExpanding(false);
    m_tab->setDrawBase(true);
    // Member order.
    m_dot = new CDotPage(this);
    m_line = new CLinePage(this);
    m_rectangle = new CRectanglePage(this);
    m_arc = new CArcPage(this);
    m_text = new CTextPage(this);
    m_arcText = new CArcTextPage(this);
    m_fill = new CFillPage(this);
    m_bitmap = new CBitmapPage(this);
    m_barcode = new CBarcodePage(this);
    m_polygon = new CPolygonPage(this);
    m_general = new CGeneralPage(this);
    m_baseLine = new CBaseLinePage(this);
    m_pages = {m_general, m_fill, m_dot,     m_line,    m_rectangle, m_arc,
               m_polygon, m_text, m_arcText, m_barcode, m_bitmap,    m_baseLine};
    for (CPropertyPage* page : m_pages)
        page->hide();
    connect(m_tab, &QTabBar::currentChanged, this, [this] { OnSelchangeTab(); });
    UpdatePages(false, 0, false, false, 0);
}

CPropertyPage* CObjectPropertyDlg::Page(int kind) const
{
    return kind >= 0 && kind < KindCount ? m_pages[static_cast<std::size_t>(kind)] : nullptr;
}

int CObjectPropertyDlg::CurrentKind() const
{
    const int tab = m_tab->currentIndex();
    return tab >= 0 && tab < static_cast<int>(m_tabKinds.size()) ? m_tabKinds[static_cast<std::size_t>(tab)]
                                                                 : -1;
}

QString CObjectPropertyDlg::TabTextForKind(int kind)
{
    static constexpr unsigned kCaptions[KindCount] = {
        IDS_TAB_GENERAL,    IDS_TAB_FILL,       IDS_TYPE_POINT,   IDS_TYPE_LINE,
        IDS_TYPE_RECTANGLE, IDS_TYPE_ARC,       IDS_TYPE_POLYGON, IDS_PROMPT_TEXT,
        IDS_TAB_ARC_TEXT,   IDS_PROMPT_BARCODE, IDS_TAB_BITMAP,   IDS_TAB_BASE_LINE};
    return kind >= 0 && kind < KindCount ? GetLanguageText(kCaptions[kind]) : QString();
}

void CObjectPropertyDlg::UpdatePages(bool hasSelection, int entityType, bool readOnly, bool noFill,
                                     int textLayout)
{
    for (CPropertyPage* page : m_pages) {
        page->SetLocked(false);
        CPropertyPage::EnableChildren(page, true);
    }
    // The page in front stays only while something was selected: after nothing (general
    // alone) a rectangle shows its own page first.
    const int previous = m_hadSelection ? CurrentKind() : -1;
    m_hadSelection = hasSelection;
    const QSignalBlocker block(m_tab);
    for (int kind : m_tabKinds)
        Page(kind)->hide();
    m_tabKinds.clear();
    while (m_tab->count() > 0)
        m_tab->removeTab(0);

    std::vector<int> first;
    if (hasSelection) {
        switch (entityType) {
        case EntityType::Point:
            first = {KindPoint};
            break;
        case EntityType::Bezier:
            first = {KindLine};
            break;
        case EntityType::Rectangle:
            first = {KindRectangle};
            break;
        case EntityType::EllipseArc:
            first = {KindArc};
            break;
        case EntityType::RegularPolygon:
            first = {KindPolygon};
            break;
        case EntityType::ArcText:
            first = {KindText, (textLayout & 0xFF) == 2 ? KindBaseLine : KindArcText};
            break;
        case EntityType::Barcode:
            first = {KindBarcode};
            break;
        case EntityType::Bitmap:
            first = {KindBitmap};
            break;
        default:
            break;
        }
    }
    m_tabKinds = first;
    m_tabKinds.push_back(KindGeneral);
    if (entityType != EntityType::Bitmap && entityType != EntityType::Point && !noFill)
        m_tabKinds.push_back(KindFill);
    for (int kind : m_tabKinds)
        m_tab->addTab(TabTextForKind(kind));
    PlacePages();

    const auto it = std::find(m_tabKinds.begin(), m_tabKinds.end(), previous);
    m_tab->setCurrentIndex(it != m_tabKinds.end() ? static_cast<int>(it - m_tabKinds.begin()) : 0);
    const bool locked = readOnly || !hasSelection;
    for (int kind : m_tabKinds)
        Page(kind)->SetLocked(locked);
    ShowCurrentPage();
    if (!readOnly)
        m_general->SetObjectType(entityType, noFill);
}

void CObjectPropertyDlg::ShowCurrentPage()
{
    const int current = CurrentKind();
    for (int kind : m_tabKinds)
        if (kind != current)
            Page(kind)->hide();
    if (CPropertyPage* page = Page(current)) {
        // Hidden first, so that showing it loads it anew from the selection.
        page->hide();
        page->show();
        page->raise();
    }
}

void CObjectPropertyDlg::OnSelchangeTab()
{
    ShowCurrentPage();
}

void CObjectPropertyDlg::RelabelTabs()
{
    for (int i = 0; i < m_tab->count() && i < static_cast<int>(m_tabKinds.size()); ++i)
        m_tab->setTabText(i, TabTextForKind(m_tabKinds[static_cast<std::size_t>(i)]));
}

void CObjectPropertyDlg::PlacePages()
{
    m_tab->setGeometry(0, 0, width(), m_tab->sizeHint().height());
    const QRect r = PageRect(this, m_tab);
    for (CPropertyPage* page : m_pages)
        page->setGeometry(r);
}

QSize CObjectPropertyDlg::sizeHint() const
{
    QSize pages;
    for (const CPropertyPage* page : m_pages)
        pages = pages.expandedTo(page->sizeHint());
    return {pages.width() + 3, pages.height() + std::max(20, m_tab->sizeHint().height()) + 50};
}

void CObjectPropertyDlg::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    PlacePages();
}

void CObjectPropertyDlg::keyPressEvent(QKeyEvent* event)
{
    // Escape and Enter never close the sheet.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}
