#pragma once
// The document window of the job template: always maximised inside the main frame.
// Owned by the main frame's MDI area. User-interface thread.

#include <MDIChildWnd.h>

class CChildFrame : public CMDIChildWnd
{
public:
    CChildFrame();

    void ActivateFrame() override;
};
