/*
 * Joins the document windows, two menus and the command handlers into one main window. Menu items
 * and shortcuts arrive in RouteCommand, which asks RouteUpdate for permission and then tries the
 * targets in the same order. An opening popup and the idle timer also call RouteUpdate and let
 * apply copy the answer to the items. The activation signal of the MDI area picks the menu through
 * showMenu. LoadFrame reads the application's first document template, so templates must be
 * registered before it runs.
 */
#include "MDIFrameWnd.h"

#include "DocTemplate.h"
#include "Document.h"
#include "FrameworkIds.h"
#include "MDIChildWnd.h"
#include "RecentFileList.h"
#include "View.h"
#include "WinApp.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>

namespace {

constexpr int kIdleRefreshMs = 250;
constexpr const char* kPlaceholderText = "recentPlaceholder";

// An id no target knows leaves its item disabled. Check mark and text change only when a handler
// set them, so an item otherwise keeps what it last showed.
void apply(QAction* action, const CCmdUI& ui, bool known)
{
    action->setEnabled(known && ui.m_enabled);
    if (ui.m_checkSet) {
        action->setCheckable(true);
        action->setChecked(ui.m_checked);
    }
    if (ui.m_textSet)
        action->setText(ui.m_text);
}

} // namespace

CMDIFrameWnd::CMDIFrameWnd() : m_mdiArea(new QMdiArea(this))
{
    setCentralWidget(m_mdiArea);
    QObject::connect(m_mdiArea, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* w) {
        // Null also comes when another top-level window (a progress or message box) takes
        // the focus: the document stays current, and so do its menus.
        showMenu(w || m_mdiArea->currentSubWindow() ? m_documentMenu : m_defaultMenu);
        keepMaximizedState(w);
        OnActivateChild(dynamic_cast<CMDIChildWnd*>(w));
    });
    QObject::connect(&m_idleTimer, &QTimer::timeout, this, [this] { UpdateCommandUI(); });
    m_idleTimer.start(kIdleRefreshMs);
}

void CMDIFrameWnd::keepMaximizedState(QMdiSubWindow* w)
{
    // The document windows share one state, as the area does between two open ones: after
    // the maximized window closes, the next one is maximized too, not left small.
    if (!w)
        return;
    // Activation can come many times for one window; the property makes the connection happen
    // once.
    if (!w->property("lumoraStateWatched").toBool()) {
        w->setProperty("lumoraStateWatched", true);
        QObject::connect(w, &QMdiSubWindow::windowStateChanged, this,
                         [this, w](Qt::WindowStates, Qt::WindowStates now) {
                             // Only the active window speaks for the shared state; changes to the
                             // others in the background are ignored.
                             if (w == m_mdiArea->activeSubWindow())
                                 m_childrenMaximized = now.testFlag(Qt::WindowMaximized);
                         });
    }
    if (m_childrenMaximized && !w->isMaximized() && !w->isMinimized())
        w->showMaximized();
}

CMDIFrameWnd::~CMDIFrameWnd()
{
    m_idleTimer.stop();
    // The document windows go first, while the frame is still whole.
    for (QMdiSubWindow* w : m_mdiArea->subWindowList())
        delete w;
}

bool CMDIFrameWnd::LoadFrame(unsigned resourceId)
{
    auto onCommand = [this](unsigned id) { RouteCommand(id); };
    auto aboutToShow = [this](QMenu* popup) { updateMenu(popup); };
    if (!m_defaultMenu.LoadMenu(resourceId, this, onCommand, aboutToShow))
        return false;
    if (CWinApp* app = AfxGetApp(); app && !app->GetDocTemplates().empty()) {
        const unsigned docMenu = app->GetDocTemplates().front()->ResourceId();
        if (!m_documentMenu.LoadMenu(docMenu, this, onCommand, aboutToShow))
            return false;
    }
    // Fills the menu bar for the first time. It comes before OnCreate, so a derived frame finds
    // the menus built and can change their items there.
    showMenu(MDIGetActive() && m_documentMenu.IsLoaded() ? m_documentMenu : m_defaultMenu);
    if (OnCreate() == -1)
        return false;
    RefreshRecentFiles();
    return true;
}

CMDIChildWnd* CMDIFrameWnd::MDIGetActive() const
{
    // currentSubWindow also answers while another window (a message box) is active.
    return dynamic_cast<CMDIChildWnd*>(m_mdiArea->currentSubWindow());
}

CView* CMDIFrameWnd::GetActiveView() const
{
    CMDIChildWnd* child = MDIGetActive();
    return child ? child->GetActiveView() : nullptr;
}

CDocument* CMDIFrameWnd::GetActiveDocument() const
{
    CView* view = GetActiveView();
    return view ? view->GetDocument() : nullptr;
}

CMenu& CMDIFrameWnd::GetMenu()
{
    return m_shownMenu ? *m_shownMenu : m_defaultMenu;
}

bool CMDIFrameWnd::RouteCommand(unsigned id)
{
    // A command runs only while its enable handler allows it now: a shortcut or a button
    // that was not refreshed yet passes no rule.
    CCmdUI ui(id);
    // An id unknown to the route is not refused here: RouteUpdate returns false and the handlers
    // below are still tried.
    if (RouteUpdate(ui) && !ui.m_enabled)
        return false;
    if (CMDIChildWnd* child = MDIGetActive()) {
        if (CView* view = child->GetActiveView()) {
            if (view->OnCmdMsg(id))
                return true;
            if (CDocument* doc = view->GetDocument(); doc && doc->OnCmdMsg(id))
                return true;
        }
        if (child->OnCmdMsg(id))
            return true;
    }
    if (OnCmdMsg(id))
        return true;
    CWinApp* app = AfxGetApp();
    return app && app->OnCmdMsg(id);
}

bool CMDIFrameWnd::RouteUpdate(CCmdUI& ui)
{
    if (CMDIChildWnd* child = MDIGetActive()) {
        if (CView* view = child->GetActiveView()) {
            if (view->OnUpdateCmdMsg(ui))
                return true;
            if (CDocument* doc = view->GetDocument(); doc && doc->OnUpdateCmdMsg(ui))
                return true;
        }
        if (child->OnUpdateCmdMsg(ui))
            return true;
    }
    if (OnUpdateCmdMsg(ui))
        return true;
    CWinApp* app = AfxGetApp();
    return app && app->OnUpdateCmdMsg(ui);
}

// Handles the popup's own items only. Separators and nested popups carry no id and are skipped; a
// nested popup triggers its own refresh when it opens.
void CMDIFrameWnd::updateMenu(QMenu* popup)
{
    for (QAction* a : popup->actions()) {
        const unsigned id = CommandIdOf(a);
        if (id == 0)
            continue;
        CCmdUI ui(id);
        const bool known = RouteUpdate(ui);
        apply(a, ui, known);
    }
}

void CMDIFrameWnd::UpdateCommandUI()
{
    for (QAction* a : GetMenu().CommandActions()) {
        CCmdUI ui(CommandIdOf(a));
        const bool known = RouteUpdate(ui);
        apply(a, ui, known);
    }
}

void CMDIFrameWnd::showMenu(CMenu& menu)
{
    // A document menu that was never loaded is ignored, so without a template the default menu
    // stays.
    if (m_shownMenu == &menu || !menu.IsLoaded())
        return;
    m_shownMenu = &menu;
    // This takes the entries off the bar but deletes no popup: they belong to their CMenu and are
    // needed when the menus switch back.
    menuBar()->clear();
    for (QMenu* popup : menu.Popups())
        menuBar()->addMenu(popup);
}

void CMDIFrameWnd::RefreshRecentFiles()
{
    refreshRecentFiles(m_defaultMenu);
    refreshRecentFiles(m_documentMenu);
}

void CMDIFrameWnd::refreshRecentFiles(CMenu& menu)
{
    QAction* first = menu.FindCommand(ID_FILE_MRU_FILE1);
    QMenu* popup = menu.FindPopupOf(ID_FILE_MRU_FILE1);
    if (!first || !popup)
        return;
    // Saved once, before the first file name replaces it; a later save would keep a file name as
    // the placeholder.
    if (!first->property(kPlaceholderText).isValid())
        first->setProperty(kPlaceholderText, first->text());
    for (QAction* a : popup->actions()) {
        const unsigned id = CommandIdOf(a);
        // The first item stays as the anchor for position and placeholder, so only ids 57617 to
        // 57631 go. The loop runs over a copy of the action list, which allows deleting inside it.
        if (id > ID_FILE_MRU_FILE1 && id <= ID_FILE_MRU_LAST) {
            popup->removeAction(a);
            delete a;
        }
    }
    CWinApp* app = AfxGetApp();
    const CRecentFileList* list = app ? app->GetRecentFileList() : nullptr;
    const int count = list ? list->GetCount() : 0;
    if (count == 0) {
        first->setText(first->property(kPlaceholderText).toString());
        first->setEnabled(false);
        return;
    }
    auto label = [list](int i) {
        return QStringLiteral("&%1 %2").arg(i + 1).arg(QDir::toNativeSeparators((*list)[i]));
    };
    first->setText(label(0));
    const QList<QAction*> actions = popup->actions();
    QAction* before = nullptr; // the item after the last recent file
    const qsizetype at = actions.indexOf(first);
    if (at + 1 < actions.size())
        before = actions[at + 1];
    // Each item goes in before the same neighbour, which keeps the list order; with no neighbour,
    // insertAction appends. For i = 1 the label starts with "&2" and the id is 57617.
    for (int i = 1; i < count; ++i) {
        auto* a = new QAction(label(i), popup);
        const unsigned id = ID_FILE_MRU_FILE1 + static_cast<unsigned>(i);
        // This must be the property name that CommandIdOf reads, or the next refresh would not
        // find the item to remove it.
        a->setProperty("commandId", id);
        QObject::connect(a, &QAction::triggered, this, [this, id] { RouteCommand(id); });
        popup->insertAction(before, a);
    }
}

void CMDIFrameWnd::RecalcLayout()
{
    if (QLayout* l = layout())
        l->activate();
}

void CMDIFrameWnd::OnActivateChild(CMDIChildWnd*) {}

void CMDIFrameWnd::OnClose()
{
    CWinApp* app = AfxGetApp();
    if (app) {
        // A refusal here keeps the window open, and this function has not closed any document yet.
        if (!app->SaveAllModified())
            return;
        app->CloseAllDocuments();
    }
    hide();
    QCoreApplication::quit();
}

void CMDIFrameWnd::closeEvent(QCloseEvent* event)
{
    event->ignore(); // OnClose decides; the application destroys the frame after the loop
    OnClose();
}
