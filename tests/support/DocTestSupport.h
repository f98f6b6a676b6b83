#pragma once
// Test support for the document with or without the application: a listener that keeps the
// object-list rows, update hints and panel refreshes as the document tells them, a bare tool
// on the tool stack, and the editing helpers every document fixture shares.

#include <document/DocumentListener.h>
#include <document/LumoraDoc.h>
#include <document/VX_Action.h>

#include <VX_Archive.h>
#include <VX_EntityIO.h>
#include <VX_Rectangle.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

/// Keeps what the document tells its listeners: the object list as described, the update
/// hints with their areas, the property-panel refreshes and the preview restarts. Answers
/// for an active view only when asked to (activeView).
class RecordingListener : public CDocumentListener
{
public:
    void EntityRowAdded(CLumoraDoc&, VX_Entity* e) override { rows.push_back(e); }
    void EntityRowInserted(CLumoraDoc&, int row, VX_Entity* e) override
    {
        rows.insert(rows.begin() + row, e);
    }
    void EntityRowDeleted(CLumoraDoc&, int row) override { rows.erase(rows.begin() + row); }
    void EntityRowsSelected(CLumoraDoc&, const std::vector<int>& r) override { selected = r; }
    void EntityRowRenamed(CLumoraDoc&, int row, const QString& name) override
    {
        names.emplace_back(row, name);
    }
    void EntityRowsRebuilt(CLumoraDoc&, const VX_EntityList& order) override
    {
        rows.assign(order.begin(), order.end());
    }
    void SelectionPropertiesChanged(CLumoraDoc&, const DocumentSelectionProperties& sel) override
    {
        properties.push_back(sel);
    }
    void ViewsNeedUpdate(CLumoraDoc&, long hint, const void* hintData) override
    {
        hints.push_back(hint);
        if (hint == 45 || hint == 8)
            areas.push_back(*static_cast<const VX_Rect*>(hintData));
    }
    void JobChanged(CLumoraDoc&) override { ++jobChanges; }
    bool HasActiveView() const override { return activeView; }
    bool ActiveViewIs3D() const override { return view3D; }
    int UserLevel() const override { return userLevel; }

    std::vector<VX_Entity*> rows;
    std::vector<int> selected;
    std::vector<std::pair<int, QString>> names;
    std::vector<long> hints;
    std::vector<VX_Rect> areas;
    std::vector<DocumentSelectionProperties> properties;
    int jobChanges = 0;
    bool activeView = false;
    bool view3D = false;
    int userLevel = 2;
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

/// The editing helpers of the document fixtures, on the fixture's `doc`.
template <typename Base> class DocEditing : public Base
{
protected:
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
};
