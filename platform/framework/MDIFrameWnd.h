#pragma once
// Base of the main window: an MDI area for the document windows, the menu bar (the default
// menu without a document, the document template's menu with one), the command route
// view -> document -> child frame -> main frame -> application, and the refresh of enable and
// check states before a menu opens and on a short idle timer. Owned by the application object.
// User-interface thread only.

#include "CmdTarget.h"
#include "Menu.h"

#include <QMainWindow>
#include <QTimer>

class CDocument;
class CMDIChildWnd;
class CView;
class QMdiArea;
class QMdiSubWindow;

class CMDIFrameWnd : public QMainWindow, public CCmdTarget
{
public:
    CMDIFrameWnd();
    ~CMDIFrameWnd() override;

    /// Loads the default menu (resource id) and the first template's document menu, then runs
    /// OnCreate; false when a menu is missing or OnCreate fails.
    bool LoadFrame(unsigned resourceId);

    QMdiArea* MdiArea() const { return m_mdiArea; }
    CMDIChildWnd* MDIGetActive() const;
    CView* GetActiveView() const;
    CDocument* GetActiveDocument() const;

    CMenu& GetDefaultMenu() { return m_defaultMenu; }
    CMenu& GetDocumentMenu() { return m_documentMenu; }
    /// The menu shown now.
    CMenu& GetMenu();

    /// Runs the command on the first target of the route that has a handler, unless the
    /// route's enable handler disables it now (then false).
    bool RouteCommand(unsigned id);
    /// Fills ui from the first target of the route that knows the id; false when none does.
    bool RouteUpdate(CCmdUI& ui);
    /// Applies the enable and check states to every command item of the shown menu.
    void UpdateCommandUI();
    /// Rewrites the recent-file items of both menus.
    void RefreshRecentFiles();
    void RecalcLayout();

protected:
    /// Runs before the window closes; the default asks to save modified documents, closes
    /// them and ends the event loop. Derived frames store their state first.
    virtual void OnClose();
    /// -1 fails the frame's creation.
    virtual int OnCreate() { return 0; }
    /// The active document window changed (null: none left).
    virtual void OnActivateChild(CMDIChildWnd* child);

    void closeEvent(QCloseEvent* event) override;

private:
    void updateMenu(QMenu* popup);
    void showMenu(CMenu& menu);
    void refreshRecentFiles(CMenu& menu);
    void keepMaximizedState(QMdiSubWindow* w);

    QMdiArea* m_mdiArea;
    CMenu m_defaultMenu;
    CMenu m_documentMenu;
    CMenu* m_shownMenu = nullptr;
    bool m_childrenMaximized = true; ///< the document windows open maximized
    QTimer m_idleTimer;
};
