#pragma once
// The tool table: every mouse tool is created by its id from one row, so the view that chooses
// tools knows none of them. A new tool adds its row here and nothing else.

#include <document/VX_Action.h>

#include <memory>

class CLumoraDoc;
class CLumoraView;
struct DragRequest;
struct ToolRequest;

struct ToolRow
{
    int toolId;
    /// Creates the tool for a view of the document; the tool stack will own it.
    std::unique_ptr<VX_Action> (*create)(CLumoraDoc* doc, CLumoraView* view);
    /// Starts the tool from its start record once it is current; null: the tool waits for input.
    void (*begin)(VX_Action* tool, const ToolRequest* request);
    /// Set only for tools started from a drag record (Move, Rotate), which a start record cannot start.
    void (*beginDrag)(VX_Action* tool, const DragRequest* request);
    /// The view pushes this tool for a gesture it starts itself (a ruler-band press); a start
    /// record gives the Select tool instead.
    bool gestureOnly = false;
};

/// The row of a tool id; null for an id with no tool of its own.
const ToolRow* FindToolRow(int toolId);
