/*
 * Finds the object list through the application's main window afresh on each call, falling back to
 * a do-nothing object when any link is absent.
 */
#include "ObjectListRows.h"

#include "MainFrame.h"

#include <WinApp.h>

namespace {

class CNoObjectList final : public CObjectListRows
{
public:
    void AddEntityRow(VX_Entity*) override {}
    void InsertEntityRow(int, VX_Entity*) override {}
    void DeleteEntityRow(int) override {}
    void SelectRow(int, bool) override {}
    void SelectRows(const std::vector<int>&) override {}
    void SetRowName(int, const QString&) override {}
    void RebuildList(const VX_EntityList&) override {}
};

} // namespace

CObjectListRows& ObjectListRows()
{
    // Static, so the returned reference stays valid after the call.
    static CNoObjectList none;
    CWinApp* app = AfxGetApp();
    auto* frame = app ? dynamic_cast<CMainFrame*>(app->GetMainWnd()) : nullptr;
    CObjectListRows* list = frame ? frame->GetObjectListDlg() : nullptr;
    return list ? *list : none;
}
