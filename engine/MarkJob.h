#pragma once
// The job a run or a preview works on, taken by the user interface on its own thread when the
// operator asks for it: the objects in marking order, the pens and the mark panel's settings.
// The engine keeps the snapshot for the run; the lists belong to the document, which stays
// open while a run goes (the mark dialog is modal), and are copied before a worker walks them.

#include <VX_Entity.h>
#include <VX_Rect.h>

#include <functional>
#include <optional>

class VX_LayerManager;

/// What the job does around every pass: refresh variable contents before it (may report that
/// contents vary; false stops the run) and advance counters after it (true when contents
/// changed). Called on the user-interface thread only.
struct ContentRefresh
{
    std::function<bool(bool selectedOnly, int& contentsVary)> before;
    std::function<bool(bool selectedOnly)> after;
};

/// The overall count a Mark accepts, whatever way it is started.
inline constexpr int kMinOverallCount = 1;
inline constexpr int kMaxOverallCount = 10000000;

/// The run settings of the mark panel.
struct MarkPanelSettings
{
    int overallCount = 1;
    int continuous = 0;
    int selectedOnly = 0;
    int realPathPreview = 0;
};

struct MarkJob
{
    /// What checks and previews see: the selection (selected only) or every object.
    const VX_EntityList* objects = nullptr;
    /// What a run marks: the objects, or the 3-D preview copies in 3-D mode. Read again after
    /// every content refresh.
    const VX_EntityList* runObjects = nullptr;
    /// The preview's box when only the selection is marked.
    VX_Rect selectionBox;
    /// The document's pens; also what the pen download sends.
    VX_LayerManager* pens = nullptr;
    /// Absent without a mark panel: the settings of the last job stay.
    std::optional<MarkPanelSettings> settings;
    ContentRefresh refresh;
};
