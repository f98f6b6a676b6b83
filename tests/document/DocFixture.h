#pragma once
// Test support for the document's editing services: a started application with its empty
// job, an object list that keeps its rows as the document tells it, a view that records the
// update hints, and a bare tool on the tool stack.

#include "../app/AppFixture.h"

#include <app/Globals.h>
#include <app/LumoraApp.h>
#include <document/LumoraDoc.h>
#include <frame/MainFrame.h>
#include <frame/ObjectListRows.h>
#include <document/VX_Action.h>

#include <VX_Archive.h>
#include <VX_EntityIO.h>
#include <VX_Rectangle.h>
#include <View.h>

#include <string>
#include <vector>

/// The object list as the document has described it.
class RecordingRows : public CObjectListRows
{
public:
    void AddEntityRow(VX_Entity* e) override { rows.push_back(e); }
    void InsertEntityRow(int row, VX_Entity* e) override { rows.insert(rows.begin() + row, e); }
    void DeleteEntityRow(int row) override { rows.erase(rows.begin() + row); }
    void SelectRow(int, bool) override {}
    void SelectRows(const std::vector<int>& r) override { selected = r; }
    void SetRowName(int row, const QString& name) override { names.emplace_back(row, name); }
    void RebuildList(const VX_EntityList& order) override { rows.assign(order.begin(), order.end()); }

    std::vector<VX_Entity*> rows;
    std::vector<int> selected;
    std::vector<std::pair<int, QString>> names;
};

/// Records the update hints the document sends.
class HintView : public CView
{
public:
    void OnUpdate(CView*, long hint, const void* hintData) override
    {
        hints.push_back(hint);
        if (hint == 45 || hint == 8)
            areas.push_back(*static_cast<const VX_Rect*>(hintData));
    }
    std::vector<long> hints;
    std::vector<VX_Rect> areas;
};

/// A tool with no drawing of its own; counts what the document asks of it.
class CountingTool : public VX_Action
{
public:
    CountingTool(CLumoraDoc* doc, int id, int* ended = nullptr) : VX_Action(doc, nullptr, id), m_ended(ended)
    {
    }
    ~CountingTool() override
    {
        if (m_ended)
            ++*m_ended;
    }
    void ClearSelection() override
    {
        ++clears;
        VX_Action::ClearSelection();
    }
    void Reload() override { ++reloads; }
    void DrawRotateCenter(QPainter*, int) override { ++markerToggles; }
    int clears = 0;
    int reloads = 0;
    int markerToggles = 0;

private:
    int* m_ended;
};

class DocFixture : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        ASSERT_TRUE(Start());
        doc = GetActiveDoc();
        ASSERT_NE(doc, nullptr);
        Main()->SetObjectListDlg(&rows);
        doc->AddView(&view);
    }
    void TearDown() override
    {
        if (doc)
            doc->RemoveView(&view);
        if (Main())
            Main()->SetObjectListDlg(nullptr);
        AppFixture::TearDown();
    }

    /// A new registered rectangle (selected, with its undo record), the selection then cleared.
    VX_Rectangle* AddRect(double x, double y, double w = 10, double h = 5)
    {
        RectangleData d;
        d.m_corners = {VX_Point{x, y + h}, VX_Point{x, y}, VX_Point{x + w, y + h}, VX_Point{x + w, y}};
        auto* r = new VX_Rectangle(d);
        doc->RegisterNewEntity(r, 45);
        ClearSel();
        return r;
    }
    void ClearSel()
    {
        doc->ClearSelection();
        doc->OnSelectionChanged();
    }
    void Select(std::initializer_list<VX_Entity*> list)
    {
        ClearSel();
        for (VX_Entity* e : list)
            doc->SelectEntity(e, true);
        doc->OnSelectionChanged();
        doc->UpdateBarButtons();
    }
    std::vector<VX_Entity*> Order() const
    {
        return {doc->GetEntityList().begin(), doc->GetEntityList().end()};
    }
    /// Every object of the order in its stored form, in order: the job as the user sees it.
    std::string JobText() const
    {
        VX_Archive ar;
        for (const VX_Entity* e : doc->GetEntityList())
            WriteEntityBlock(ar, *e);
        // Which objects are selected is not part of the job.
        std::string out;
        std::string_view all = ar.Buffer();
        while (!all.empty()) {
            const std::size_t end = all.find('\n');
            const std::string_view line = all.substr(0, end);
            if (line != "SEL 1")
                out.append(line).push_back('\n');
            all = end == std::string_view::npos ? std::string_view() : all.substr(end + 1);
        }
        return out;
    }

    CLumoraDoc* doc = nullptr;
    RecordingRows rows;
    HintView view;
};
