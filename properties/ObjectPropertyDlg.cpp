/*
 * Decides which property pages a selection offers and shows one of them under a tab row.
 * UpdatePages turns the panel's summary of the selection into m_tabKinds, which runs parallel to
 * the tabs; CurrentKind and ShowCurrentPage find the page in front through that list. Build
 * creates a page on request and keeps it in m_pages, so a page's edits and connections last as
 * long as the sheet. sizeHint needs the size of pages that may not exist yet, so it takes their
 * largest size from the icon image cache or builds them all once to measure it.
 */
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

#include <resources/IconImageCache.h>

#include <DisplayUnit.h>
#include <LanguageText.h>
#include <VX_Entity.h>

#include <QCryptographicHash>
#include <QFontInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QProxyStyle>
#include <QSignalBlocker>
#include <QTabBar>

#include <algorithm>

namespace {

/// The pages sit under the tab row: left + 1, top + 20 (or the row's height), right - 2,
/// bottom - 2.
QRect PageRect(const QWidget* sheet, const QTabBar* tab)
{
    // A sheet of 300 x 200 with a tab row 24 high gives a page at (1, 24) of 297 x 174. sizeHint
    // adds the same margins back, so the two must change together.
    return sheet->rect().adjusted(1, std::max(20, tab->sizeHint().height()), -2, -2);
}

/// The pages built at first use; the others are built with the sheet.
bool BuiltLater(int kind)
{
    // Names the same three kinds the constructor builds. They stay out of the kept size because
    // sizeHint asks them directly.
    return kind != CObjectPropertyDlg::KindGeneral && kind != CObjectPropertyDlg::KindFill &&
           kind != CObjectPropertyDlg::KindText;
}

/// A size kept in the icon image cache: two pixels, the width and the height.
QImage SizeImage(QSize size)
{
    // Each pixel holds a number in its low 24 bits under a full alpha byte: 420 x 610 becomes
    // 0xFF0001A4 and 0xFF000262. The format is not premultiplied, so the colour bits come back
    // unchanged. A negative side, as in an invalid size, is stored as 0.
    QImage image(2, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, 0xFF000000u | (static_cast<unsigned>(std::max(0, size.width())) & 0xFFFFFFu));
    image.setPixel(1, 0, 0xFF000000u | (static_cast<unsigned>(std::max(0, size.height())) & 0xFFFFFFu));
    return image;
}

} // namespace

CObjectPropertyDlg::CObjectPropertyDlg(QWidget* parent) : QWidget(parent)
{
    setProperty("dialogId", unsigned{IDD_OBJECT_PROPERTY});
    // The tab row comes before the first Build, which asks it for its height to place the page.
    m_tab = new QTabBar(this);
    m_tab->setProperty("controlId", unsigned{IDC_OBJECT_PROPERTY_TAB});
    m_tab->setExpanding(false);
    m_tab->setDrawBase(true);
    // The pages an empty selection shows and the text page (its font lists follow the system's
    // fonts, which no key could cover cheaply); the others wait for their first use.
    m_text = static_cast<CTextPage*>(Build(KindText));
    m_fill = static_cast<CFillPage*>(Build(KindFill));
    m_general = static_cast<CGeneralPage*>(Build(KindGeneral));
    connect(m_tab, &QTabBar::currentChanged, this, [this] { OnSelchangeTab(); });
    // Starts in the state of an empty selection, with the general page in front and locked.
    UpdatePages(false, 0, false, false, 0);
}

CPropertyPage* CObjectPropertyDlg::Build(int kind) const
{
    // A reference into m_pages, so the assignments below also record the page. The index is not
    // checked here; Page does that for kinds that come from outside.
    CPropertyPage*& slot = m_pages[static_cast<std::size_t>(kind)];
    if (slot)
        return slot;
    auto* self = const_cast<CObjectPropertyDlg*>(this); // the pages are the sheet's children
    switch (kind) {
    case KindGeneral:
        slot = new CGeneralPage(self);
        break;
    case KindFill:
        slot = new CFillPage(self);
        break;
    case KindPoint:
        slot = new CDotPage(self);
        break;
    case KindLine:
        slot = new CLinePage(self);
        break;
    case KindRectangle:
        slot = new CRectanglePage(self);
        break;
    case KindArc:
        slot = new CArcPage(self);
        break;
    case KindPolygon:
        slot = new CPolygonPage(self);
        break;
    case KindText:
        slot = new CTextPage(self);
        break;
    case KindArcText:
        slot = new CArcTextPage(self);
        break;
    case KindBarcode:
        slot = new CBarcodePage(self);
        break;
    case KindBitmap:
        slot = new CBitmapPage(self);
        break;
    default:
        slot = new CBaseLinePage(self);
        break;
    }
    // A new page stays hidden until ShowCurrentPage wants it. It gets its place here because
    // PlacePages, run on resizing and tab changes, only reaches pages that already exist.
    slot->hide();
    slot->setGeometry(PageRect(this, m_tab));
    // While MeasureLaterPages runs for the first time the size is still invalid, so its builds
    // skip this block and the result is stored once, after the last page.
    if (BuiltLater(kind) && m_laterPagesSize.isValid()) {
        // A page larger than its kept size (a key that missed what changed it) corrects the
        // kept size for the next start; not after a switch of language or unit, whose pages
        // are measured under their own key.
        const QSize grown = m_laterPagesSize.expandedTo(slot->sizeHint());
        // The larger of each side counts: 300 x 400 kept and a page of 320 x 380 give 320 x 400.
        // The size is compared first, so the key is only computed when a page really outgrew it.
        if (grown != m_laterPagesSize && LaterPagesSizeKey() == m_laterPagesKey) {
            m_laterPagesSize = grown;
            CIconImageCache::Instance().Store(m_laterPagesKey, SizeImage(grown));
            CIconImageCache::Instance().SaveInBackground();
        }
    }
    return slot;
}

void CObjectPropertyDlg::BuildAllPages()
{
    for (int kind = 0; kind < KindCount; ++kind)
        Build(kind);
}

CPropertyPage* CObjectPropertyDlg::Page(int kind) const
{
    // The -1 of CurrentKind ends up here as null, which ShowCurrentPage relies on when no tab is
    // in front.
    return kind >= 0 && kind < KindCount ? Build(kind) : nullptr;
}

CRectanglePage* CObjectPropertyDlg::RectanglePage() const
{
    // The cast holds because Build creates exactly this class for the kind. Asking for the page
    // builds it, so this is not a cheap test of whether it exists.
    return static_cast<CRectanglePage*>(Page(KindRectangle));
}

CArcTextPage* CObjectPropertyDlg::ArcTextPage() const
{
    return static_cast<CArcTextPage*>(Page(KindArcText));
}

CBaseLinePage* CObjectPropertyDlg::BaseLinePage() const
{
    return static_cast<CBaseLinePage*>(Page(KindBaseLine));
}

int CObjectPropertyDlg::CurrentKind() const
{
    // Tab i stands for m_tabKinds[i]. A tab bar without tabs reports -1, which is passed on as
    // kind -1.
    const int tab = m_tab->currentIndex();
    return tab >= 0 && tab < static_cast<int>(m_tabKinds.size()) ? m_tabKinds[static_cast<std::size_t>(tab)]
                                                                 : -1;
}

QString CObjectPropertyDlg::TabTextForKind(int kind)
{
    // Must follow the order of PageKind. The text is looked up at each call, so RelabelTabs gets
    // the language in force at that moment.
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
        if (!page)
            continue; // built unlocked and enabled
        // Lifts the lock left by the previous selection; pages that get a tab are locked again
        // further down when needed.
        page->SetLocked(false);
        CPropertyPage::EnableChildren(page, true);
    }
    // The page in front stays only while something was selected: after nothing (general
    // alone) a rectangle shows its own page first.
    const int previous = m_hadSelection ? CurrentKind() : -1;
    // Set only after the previous kind was read, since that depends on the old flag and on the tab
    // list cleared below.
    m_hadSelection = hasSelection;
    // Removing and adding tabs moves the current index. Without the blocker OnSelchangeTab would
    // show and load pages while the list is half built; ShowCurrentPage is called by hand at the
    // end instead.
    const QSignalBlocker block(m_tab);
    // Hidden before the list is cleared, as the list is what tells which pages had a tab.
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
            // Only the low byte of the layout counts: 0x102 gives 2 and the base line page, 0x103
            // gives 3 and the arc text page.
            first = {KindText, (textLayout & 0xFF) == 2 ? KindBaseLine : KindArcText};
            break;
        case EntityType::Barcode:
            first = {KindBarcode};
            break;
        case EntityType::Bitmap:
            first = {KindBitmap};
            break;
        // A selection of another type gets no page of its own, only the common ones that follow.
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
    // Comes after the tabs are added, since the height of the row, and with it the top of the
    // pages, follows from them.
    PlacePages();

    // With the fill page in front before and the tabs rectangle, general, fill now, index 2 is
    // chosen; with point and general only, fill is not found and the first tab comes forward. A
    // previous kind of -1 is never in the list.
    const auto it = std::find(m_tabKinds.begin(), m_tabKinds.end(), previous);
    m_tab->setCurrentIndex(it != m_tabKinds.end() ? static_cast<int>(it - m_tabKinds.begin()) : 0);
    // The lock is set before the page is shown, because showing it loads the fields and then
    // applies the lock.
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
        // The pages share one rectangle, so the current one is also put on top.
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
    // Pages not built yet are skipped; Build gives them the same rectangle later.
    m_tab->setGeometry(0, 0, width(), m_tab->sizeHint().height());
    const QRect r = PageRect(this, m_tab);
    for (CPropertyPage* page : m_pages)
        if (page)
            page->setGeometry(r);
}

QString CObjectPropertyDlg::LaterPagesSizeKey() const
{
    // What the pages' size hints follow beyond the program itself (the icon image cache's
    // own key covers the build and Qt): the language file, the font and how its glyphs measure,
    // the style, the unit in the labels and the screen.
    const QFont shown = font();
    const QFontMetrics metrics(shown);
    QByteArray material = LanguageFingerprint();
    material += '\n' + shown.toString().toUtf8() + '\n' + QFontInfo(shown).family().toUtf8();
    // The widths of a Latin and a Chinese sample catch a font whose name stays the same while its
    // glyphs come from elsewhere.
    material += '\n' + QByteArray::number(metrics.height()) + ' ' +
                QByteArray::number(metrics.horizontalAdvance(QStringLiteral("Wg0.:"))) + ' ' +
                QByteArray::number(metrics.horizontalAdvance(QString::fromUtf8("\u5B57\u4F53\u9AD8")));
    // A proxy style wraps another one, so the wrapped style's name goes into the key.
    const auto* proxy = qobject_cast<const QProxyStyle*>(style());
    material +=
        '\n' + (proxy ? proxy->baseStyle() : style())->name().toUtf8() + '\n' + QByteArray::number(GetUnit());
    material += '\n' + QByteArray::number(logicalDpiX()) + ' ' + QByteArray::number(logicalDpiY()) + ' ' +
                QByteArray::number(devicePixelRatioF());
    // Hashing turns material of any length into 64 hexadecimal digits, a name of fixed length.
    return QStringLiteral("object-property-pages-size/") +
           QString::fromLatin1(QCryptographicHash::hash(material, QCryptographicHash::Sha256).toHex());
}

QSize CObjectPropertyDlg::MeasureLaterPages() const
{
    const QString key = LaterPagesSizeKey();
    // Remembered so that Build can later tell whether the kept size still belongs to the present
    // language, font and unit.
    m_laterPagesKey = key;
    const QImage kept = CIconImageCache::Instance().Find(key);
    // An image of any other shape counts as not found and leads to measuring.
    if (kept.width() == 2 && kept.height() == 1)
        return {static_cast<int>(kept.pixel(0, 0) & 0xFFFFFFu),
                static_cast<int>(kept.pixel(1, 0) & 0xFFFFFFu)};
    QSize size;
    // The costly path: every later page is built here and stays built. The size starts invalid, at
    // -1 x -1, so the first page's hint replaces it.
    for (int kind = 0; kind < KindCount; ++kind)
        if (BuiltLater(kind))
            size = size.expandedTo(Build(kind)->sizeHint());
    CIconImageCache::Instance().Store(key, SizeImage(size));
    return size;
}

QSize CObjectPropertyDlg::LaterPagesSize() const
{
    if (!m_laterPagesSize.isValid())
        m_laterPagesSize = MeasureLaterPages();
    return m_laterPagesSize;
}

QSize CObjectPropertyDlg::sizeHint() const
{
    // Asked for first, because measuring may fill m_pages. The loop then covers the pages built
    // with the sheet and any page whose hint has grown since.
    QSize pages = LaterPagesSize();
    for (const CPropertyPage* page : m_pages)
        if (page)
            pages = pages.expandedTo(page->sizeHint());
    // Pages of 300 x 400 under a row 24 high give 303 x 474; the 3 is the side margins of
    // PageRect.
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
        // Accepting the key keeps it from travelling to the parent, where a dialog would close on
        // it.
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}
