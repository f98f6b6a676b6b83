/*
 * Gives the document window its icon and maximises it before each activation.
 */
#include "ChildFrame.h"

#include <resources/ToolBarIcons.h>

#include <QMdiArea>

CChildFrame::CChildFrame()
{
    setWindowIcon(DocumentIcon());
}

void CChildFrame::ActivateFrame()
{
    showMaximized();
    CMDIChildWnd::ActivateFrame();
}
