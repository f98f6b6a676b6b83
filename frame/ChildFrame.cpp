#include "ChildFrame.h"

#include <QMdiArea>

CChildFrame::CChildFrame() = default;

void CChildFrame::ActivateFrame()
{
    showMaximized();
    CMDIChildWnd::ActivateFrame();
}
