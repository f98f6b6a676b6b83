#pragma once
// Base of the views: a widget that shows one document inside a child frame, and a command
// target that comes first in the command route. User-interface thread only.

#include "CmdTarget.h"

#include <QWidget>

class CDocument;
class CMDIChildWnd;

class CView : public QWidget, public CCmdTarget
{
public:
    CView();
    ~CView() override;

    CDocument* GetDocument() const { return m_document; }
    CMDIChildWnd* GetParentFrame() const;

    /// Called once when the frame is first shown with the document.
    virtual void OnInitialUpdate();
    /// A change of the document; the default repaints.
    virtual void OnUpdate(CView* sender, long hint, const void* hintData);
    virtual void OnDraw(QPainter& painter);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    friend class CDocument;
    CDocument* m_document = nullptr;
};
