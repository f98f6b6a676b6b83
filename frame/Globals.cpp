/*
 * Finds the active document, view, pen table and object list by walking from the application
 * object through its main window. The marking engine and its reporter are members of the
 * application itself.
 */
#include "Globals.h"

#include <frame/AppServices.h>
#include <frame/MainFrame.h>

#include <document/LumoraDoc.h>
#include <view/LumoraView.h>

#include <MDIFrameWnd.h>
#include <NumberText.h>

#include <cmath>

CLumoraDoc* GetActiveDoc()
{
    CWinApp* app = AfxGetApp();
    CMDIFrameWnd* main = app ? app->GetMainWnd() : nullptr;
    if (!main)
        return nullptr;
    // A document of another class also gives null.
    return dynamic_cast<CLumoraDoc*>(main->GetActiveDocument());
}

CLumoraView* GetActiveView()
{
    CWinApp* app = AfxGetApp();
    CMDIFrameWnd* main = app ? app->GetMainWnd() : nullptr;
    return main ? dynamic_cast<CLumoraView*>(main->GetActiveView()) : nullptr;
}

VX_LayerManager* GetActiveLayerManager()
{
    CLumoraDoc* doc = GetActiveDoc();
    return doc ? &doc->GetLayerManager() : nullptr;
}

CMarkEngine* GetMarkEngine()
{
    return &GetApp().m_markEngine;
}

CObjectListDlg* GetObjectListDlg()
{
    CWinApp* app = AfxGetApp();
    auto* main = app ? dynamic_cast<CMainFrame*>(app->GetMainWnd()) : nullptr;
    return main ? main->GetObjectListDlg() : nullptr;
}

CMarkRunReporter* GetMarkReporter()
{
    return &GetApp().m_markReporter;
}

void RoundToDecimals(double& value, int decimals)
{
    // Rounding through text can leave a negative zero: -0.001 at two decimals becomes -0.00, which
    // the check below turns into 0.0.
    value = AtoF(FormatFixed(value, decimals));
    if (std::fabs(value) < 1e-5)
        value = 0.0;
}
