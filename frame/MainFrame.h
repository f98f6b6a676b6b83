#pragma once
// The main window: the MDI area with the document windows, the menus 128 and 129, the
// five-pane status bar, and the services other parts call (status-pane texts, bars by user
// level, language switch). Tool bars and docking panels come with the main-frame work.
// Owned by the application object. User-interface thread, except WM_SET_PANE_TEXT.

#include <MDIFrameWnd.h>

class CObjectListRows;
class CStatusBar;

class CMainFrame : public CMDIFrameWnd
{
public:
    CMainFrame();

    /// Status pane 0-4 gets the text; false for a pane that does not exist.
    bool OnSetStatusPaneText(int pane, const QString& text);
    CStatusBar* GetStatusBar() const { return m_wndStatusBar; }
    /// The object-list panel, null while there is none.
    CObjectListRows* GetObjectListDlg() const { return m_objectList; }
    void SetObjectListDlg(CObjectListRows* list) { m_objectList = list; }

    /// Shows the bars that the user level allows.
    void ShowBarsForUserLevel(int level);
    /// Switches the texts to the language of the command (35000-35010).
    void SwitchLanguage(unsigned languageCommand);
    /// Brings panels and downloads up to date for the active document.
    void RefreshForActiveDocument(int unused = 0);

protected:
    int OnCreate() override;
    void OnClose() override;
    void OnActivateChild(CMDIChildWnd* child) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    CStatusBar* m_wndStatusBar = nullptr;
    CObjectListRows* m_objectList = nullptr; ///< not owned
};

/// Status pane text, from any thread: a direct call on the user-interface thread, a blocking
/// call from another thread (which must not hold anything the user-interface thread waits for).
/// False without a main window or for a pane that does not exist.
bool WM_SET_PANE_TEXT(int pane, const QString& text);
