/*
 * Lays out three pages under a tab row in a panel that may be smaller than they are, and scrolls
 * by moving the child widgets. The constructor builds everything through OnInitDialog. After that
 * a tab change, a resize or a show leads to UpdateScrollBars, which decides on the bars, sets them
 * to zero and has ScrollPages place the current tab's widgets. Selection changes come in through
 * RefreshProperties, which updates the pen page at once and the object sheet later, from the event
 * loop.
 */
#include "PropertyBarDlg.h"

#include <frame/AppServices.h>
#include <marking/MarkPanelDlg.h>
#include <marking/MarkParamDlg.h>
#include <properties/ObjectPropertyDlg.h>
#include <resources/PanelIds.h>
#include <resources/Resource.h>

#include <LanguageText.h>

#include <QScrollBar>
#include <QStyle>
#include <QTabBar>
#include <QTimer>

#include <algorithm>

namespace {

/// Where the pages sit at scroll position (0, 0): under the tab row, one pixel in.
constexpr int kPageLeft = 1;
constexpr int kPageTop = 20;
constexpr int kLineStep = 2;
constexpr int kPageStep = 10;
/// The object-property sheet's own size before it is placed (50 pixels are added below).
constexpr int kSheetWidth = 300;
constexpr int kSheetHeight = 430;
constexpr int kSheetExtraHeight = 50;
/// The panel's size in a new docking bar.
constexpr QSize kDefaultSize(310, 550);

QSize OwnSize(const QWidget* page)
{
    // A widget with neither a layout nor a hint of its own reports an invalid size hint; its
    // present size is used then.
    const QSize hint = page->sizeHint().expandedTo(page->minimumSizeHint());
    return hint.isValid() ? hint.expandedTo(page->minimumSize()) : page->size();
}

} // namespace

CPropertyBarDlg::CPropertyBarDlg(QWidget* parent) : QWidget(parent)
{
    setProperty("dialogId", unsigned{IDD_PROPERTY_PANEL});
    OnInitDialog();
}

CPropertyBarDlg::~CPropertyBarDlg() = default;

QSize CPropertyBarDlg::sizeHint() const
{
    // Wide enough for the widest page and a vertical bar, so no field or Apply is cut off.
    int width = kDefaultSize.width();
    // The pages may not exist yet if the size is asked for during construction.
    if (m_objectProperty && m_markParam) {
        const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
        // With a widest page of 400 and a bar of 16 this gives 400 + 1 + 16 = 417, which replaces
        // the default 310.
        width =
            std::max(width, std::max(m_objectProperty->width(), m_markParam->width()) + kPageLeft + extent);
    }
    return {width, kDefaultSize.height()};
}

void CPropertyBarDlg::OnInitDialog()
{
    // 1. Tabs.
    m_tab = new QTabBar(this);
    m_tab->setProperty("controlId", unsigned{IDC_PROPERTY_TAB});
    m_tab->setExpanding(false);
    m_tab->addTab(GetLanguageText(IDS_TAB_OBJECT_PROPERTIES));
    m_tab->addTab(GetLanguageText(IDS_TAB_MARK_PARAMETERS));

    // 2. Pages, in this order.
    m_markPanel = new CMarkPanelDlg(this);
    m_markParam = new CMarkParamDlg(this);
    m_objectProperty = new CObjectPropertyDlg(this);

    // 3. Layout. The sheet is as wide as the pen pages need, so they are never squeezed.
    const QSize paramSize = OwnSize(m_markParam);
    const QSize panelSize = OwnSize(m_markPanel);
    const QSize sheetSize = OwnSize(m_objectProperty);
    const int width = std::max({kSheetWidth, paramSize.width(), panelSize.width(), sheetSize.width()});
    // The sheet is at least 430 + 50 = 480 high.
    m_objectProperty->setGeometry(kPageLeft, kPageTop, width,
                                  std::max(kSheetHeight + kSheetExtraHeight, sheetSize.height()));
    m_markParam->setGeometry(kPageLeft, kPageTop, width, paramSize.height());
    // Directly below the pen page: with a pen page 500 high the mark panel starts at y = 520.
    m_markPanel->setGeometry(kPageLeft, kPageTop + paramSize.height(), width, panelSize.height());
    m_tab->setGeometry(kPageLeft, 0, width, m_tab->sizeHint().height());

    // 4. The object-property tab first.
    m_markPanel->hide();
    m_markParam->hide();
    m_objectProperty->show();
    m_tab->setCurrentIndex(0);
    // Connected only after the tabs are added and the first is selected, because OnSelchangeTab
    // ends in UpdateScrollBars and the bars are not created yet.
    connect(m_tab, &QTabBar::currentChanged, this, [this](int tab) { OnSelchangeTab(tab); });

    // 5. The panel's own scroll bars, over the pages.
    m_hBar = new QScrollBar(Qt::Horizontal, this);
    m_vBar = new QScrollBar(Qt::Vertical, this);
    m_hBar->setRange(0, m_markParam->width());
    m_vBar->setRange(0, m_markParam->height());
    for (QScrollBar* bar : {m_hBar, m_vBar}) {
        bar->setSingleStep(kLineStep);
        bar->setPageStep(kPageStep);
        bar->setValue(0);
        bar->hide();
        connect(bar, &QScrollBar::valueChanged, this, [this] { ScrollPages(); });
    }
}

void CPropertyBarDlg::RefreshProperties(bool hasSelection, int propertyBarType, int pen, bool readOnly,
                                        bool allAutomation, int textAlign)
{
    // With nothing selected the pen page keeps the pen it shows.
    if (m_markParam && hasSelection)
        m_markParam->ShowPen(pen);
    // Filled by position: allAutomation goes into noFill and textAlign into textLayout, so the
    // order must match SheetSummary. It is stored before the queue test, so a rebuild already
    // waiting picks up the newest values.
    m_sheetSummary = {hasSelection, propertyBarType, readOnly, allAutomation, textAlign};
    if (m_sheetUpdateQueued || !m_objectProperty)
        return;
    m_sheetUpdateQueued = true;
    // Three calls before the event loop runs again cause one UpdatePages, with the third call's
    // values. Passing this as context drops the call if the panel is destroyed first.
    QTimer::singleShot(0, this, [this] {
        // Cleared before the rebuild, so that a RefreshProperties call made during it can queue
        // another.
        m_sheetUpdateQueued = false;
        const SheetSummary& s = m_sheetSummary;
        m_objectProperty->UpdatePages(s.hasSelection, s.entityType, s.readOnly, s.noFill, s.textLayout);
    });
}

void CPropertyBarDlg::ShowByLaserType(int laserType)
{
    if (m_markParam)
        m_markParam->ShowByLaserType(laserType);
}

void CPropertyBarDlg::ReloadCurrentPen()
{
    if (m_markParam)
        m_markParam->ReloadCurrentPen();
}

void CPropertyBarDlg::RelabelTabs()
{
    m_tab->setTabText(0, GetLanguageText(IDS_TAB_OBJECT_PROPERTIES));
    m_tab->setTabText(1, GetLanguageText(IDS_TAB_MARK_PARAMETERS));
    m_objectProperty->RelabelTabs();
}

void CPropertyBarDlg::OnSelchangeTab(int tab)
{
    if (tab != 0 && tab != 1)
        return;
    // True when code, not the user, asks for the tab. The blocker keeps setCurrentIndex from
    // calling this method a second time.
    if (m_tab->currentIndex() != tab) {
        const QSignalBlocker block(m_tab);
        m_tab->setCurrentIndex(tab);
    }
    const bool pens = tab == 1;
    // Visibility has to be settled before UpdateScrollBars, which reads it through PenTabShown to
    // choose the pages to measure.
    m_markParam->setVisible(pens);
    m_markPanel->setVisible(pens);
    m_objectProperty->setVisible(!pens);
    m_markPanel->EnableMarkButtons(GetApp().m_boardConnected != 0);
    UpdateScrollBars();
}

bool CPropertyBarDlg::PenTabShown() const
{
    // isHidden() reports the page's own hidden state, so the answer holds even while the whole
    // panel is not on screen; isVisible() would be false then.
    return !m_markParam->isHidden();
}

void CPropertyBarDlg::ScrollPages()
{
    const int h = m_hBar->value();
    const int v = m_vBar->value();
    // Worked out from the bar values and not from the last position, so repeated calls do not add
    // up. At v = 30 the page sits at y = 20 - 30 = -10 and the tab row at -30.
    const QPoint origin(kPageLeft - h, kPageTop - v);
    if (PenTabShown()) {
        m_markParam->move(origin);
        m_markPanel->move(origin.x(), origin.y() + m_markParam->height());
        m_markParam->update();
        m_markPanel->update();
    } else {
        m_objectProperty->move(origin);
        m_objectProperty->update();
    }
    m_tab->move(kPageLeft - h, -v);
}

void CPropertyBarDlg::UpdateScrollBars()
{
    if (!m_markParam || !m_markPanel || !m_objectProperty) {
        m_hBar->hide();
        m_vBar->hide();
        return;
    }
    QSize content;
    if (PenTabShown())
        content = QSize(std::max(m_markParam->width(), m_markPanel->width()) + kPageLeft,
                        m_markParam->height() + m_markPanel->height() + kPageTop);
    else
        content = QSize(m_objectProperty->width() + kPageLeft, m_objectProperty->height() + kPageTop);

    // A shown bar takes room from the other direction, which may then need its bar too.
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    bool needH = false, needV = false;
    // Example with a bar of 16, a panel of 300 x 500 and content of 290 x 600: the first pass
    // finds only the vertical bar needed; the second has 300 - 16 = 284 left for 290, so the
    // horizontal one is needed too.
    for (int pass = 0; pass < 2; ++pass) {
        needH = content.width() > width() - (needV ? extent : 0);
        needV = content.height() > height() - (needH ? extent : 0);
    }
    m_hBar->setGeometry(0, height() - extent, width() - (needV ? extent : 0), extent);
    m_vBar->setGeometry(width() - extent, 0, extent, height() - (needH ? extent : 0));
    m_hBar->setVisible(needH);
    m_vBar->setVisible(needV);
    // The pages are siblings of the bars and would otherwise be able to cover them.
    m_hBar->raise();
    m_vBar->raise();
    // Back to the origin; a hidden bar must not leave the pages out of reach.
    const QSignalBlocker blockH(m_hBar);
    const QSignalBlocker blockV(m_vBar);
    m_hBar->setValue(0);
    m_vBar->setValue(0);
    // Called directly because the bars' signals are blocked, and because a value that was already
    // 0 would send none. It also places the pages of a tab just shown, which may still sit at an
    // older offset.
    ScrollPages();
}

void CPropertyBarDlg::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    UpdateScrollBars();
}

void CPropertyBarDlg::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    UpdateScrollBars();
}
