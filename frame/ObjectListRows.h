#pragma once
// CObjectListRows: what the document tells the object-list panel about its rows (one row per
// object of the document order, in that order). The panel implements it; the main frame hands
// it out (CMainFrame::GetObjectListDlg), and ObjectListRows() gives a stand-in that does
// nothing while no panel exists, so the document never tests for the panel.
// User-interface thread.

#include <VX_Entity.h>

#include <QString>

#include <vector>

class CObjectListRows
{
public:
    virtual ~CObjectListRows() = default;

    virtual void AddEntityRow(VX_Entity* entity) = 0;
    virtual void InsertEntityRow(int row, VX_Entity* entity) = 0;
    virtual void DeleteEntityRow(int row) = 0;
    virtual void SelectRow(int row, bool select) = 0;
    /// Selects exactly these rows (ascending).
    virtual void SelectRows(const std::vector<int>& rows) = 0;
    virtual void SetRowName(int row, const QString& name) = 0;
    /// Rebuilds every row from the document order.
    virtual void RebuildList(const VX_EntityList& order) = 0;
};

/// The active main frame's object list, or a stand-in that ignores every call.
CObjectListRows& ObjectListRows();
