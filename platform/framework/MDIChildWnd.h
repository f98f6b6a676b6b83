#pragma once
// A document window inside the main frame's MDI area: holds one view of one document.
// Closing the last window of a document asks to save its changes and closes the document.
// Owned by the main frame's MDI area. User-interface thread only.

#include "CmdTarget.h"

#include <QMdiSubWindow>

class CDocument;
class CView;

class CMDIChildWnd : public QMdiSubWindow, public CCmdTarget
{
public:
    CMDIChildWnd();

    /// Puts the view in the window and attaches it to the document.
    void SetView(CView* view, CDocument* document);
    CView* GetActiveView() const { return m_view; }
    CDocument* GetActiveDocument() const;
    /// Shows and activates the window.
    virtual void ActivateFrame();
    /// Called once after the view is in place; false ends the window's creation.
    virtual bool OnCreate() { return true; }
    /// Closes the window without asking (the document's close does the asking).
    void DestroyFrame();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    CView* m_view = nullptr;
};
