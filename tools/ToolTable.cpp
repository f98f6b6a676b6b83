/*
 * Maps a tool id to plain functions that create and start the tool. The templates generate these
 * functions for each tool class, and the small row builders decide which start function a row
 * carries, so the way a tool starts can be read off the table. A caller looks up the row, calls
 * its create function, then calls begin or beginDrag where that pointer is set. The lookup itself
 * creates nothing.
 */
#include "ToolTable.h"

#include "ToolRequest.h"
#include <view/LumoraView.h>

#include "VX_ActionAttachToPath.h"
#include "VX_ActionDrawArc.h"
#include "VX_ActionDrawBarcode.h"
#include "VX_ActionDrawCurve.h"
#include "VX_ActionDrawDot.h"
#include "VX_ActionDrawEllipse.h"
#include "VX_ActionDrawPolygon.h"
#include "VX_ActionDrawPolyline.h"
#include "VX_ActionDrawRectangle.h"
#include "VX_ActionDrawText.h"
#include "VX_ActionGuideLine.h"
#include "VX_ActionLean.h"
#include "VX_ActionMove.h"
#include "VX_ActionMoveCenter.h"
#include "VX_ActionPan.h"
#include "VX_ActionRotate.h"
#include "VX_ActionScale.h"
#include "VX_ActionSculpt.h"
#include "VX_ActionSelect.h"
#include "VX_ActionZoom.h"

namespace {

template <class T> std::unique_ptr<VX_Action> Create(CLumoraDoc* doc, CLumoraView* view)
{
    return std::make_unique<T>(doc, view);
}

// The row pairs Begin<T> with Create<T>, so the tool is a T.
template <class T> void Begin(VX_Action* tool, const ToolRequest* request)
{
    static_cast<T*>(tool)->Begin(request);
}

// The same unchecked cast as in Begin, but T must offer a Begin that accepts a drag record; a row
// built for a tool without one does not compile.
template <class T> void BeginDrag(VX_Action* tool, const DragRequest* request)
{
    static_cast<T*>(tool)->Begin(request);
}

template <class T> constexpr ToolRow Started(int id)
{
    return {id, &Create<T>, &Begin<T>, nullptr};
}

template <class T> constexpr ToolRow Waiting(int id)
{
    return {id, &Create<T>, nullptr, nullptr};
}

template <class T> constexpr ToolRow Gesture(int id)
{
    return {id, &Create<T>, nullptr, nullptr, true};
}

template <class T> constexpr ToolRow Dragged(int id)
{
    return {id, &Create<T>, nullptr, &BeginDrag<T>};
}

// Ids 37-42 have no tool: they run the view's automation command of id + 32797 and leave the
// Select tool, not started, so Space repeats the command.
template <int Id> std::unique_ptr<VX_Action> RunAutomation(CLumoraDoc* doc, CLumoraView* view)
{
    // Without a view the command is skipped, but a Select tool is still returned, so the caller
    // gets a tool in either case.
    if (view)
        view->OnAutoCommand(static_cast<unsigned>(Id + 32797));
    return std::make_unique<VX_ActionSelect>(doc, view);
}

// create is a plain function pointer and cannot carry a value, so the id is a template argument
// and each id gets its own function. Id 37, for example, sends command 37 + 32797 = 32834.
template <int Id> constexpr ToolRow Automation()
{
    return {Id, &RunAutomation<Id>, nullptr, nullptr};
}

const ToolRow kTools[] = {
    Started<VX_ActionSelect>(ToolId::Select),
    Dragged<VX_ActionMove>(ToolId::Move),
    Started<VX_ActionScale>(ToolId::Scale),
    Dragged<VX_ActionRotate>(ToolId::Rotate),
    Started<VX_ActionLean>(ToolId::Lean),
    Started<VX_ActionMoveCenter>(ToolId::MoveCenter),
    Waiting<VX_ActionDrawDot>(ToolId::DrawDot),
    Waiting<VX_ActionDrawRectangle>(ToolId::DrawRectangle),
    Waiting<VX_ActionDrawEllipse>(ToolId::DrawEllipse),
    Started<VX_ActionAttachToPath>(ToolId::AttachToPath),
    Started<VX_ActionSculpt>(ToolId::Sculpt),
    Waiting<VX_ActionDrawArc>(ToolId::DrawArc),
    Waiting<VX_ActionDrawPolyline>(ToolId::DrawPolyline),
    Waiting<VX_ActionDrawPolygon>(ToolId::DrawPolygon),
    Waiting<VX_ActionDrawCurve>(ToolId::DrawCurve),
    Waiting<VX_ActionDrawText>(ToolId::DrawText),
    Waiting<VX_ActionDrawBarcode>(ToolId::DrawBarcode),
    Waiting<VX_ActionPan>(ToolId::Pan),
    Waiting<VX_ActionZoomIn>(ToolId::ZoomIn),
    Waiting<VX_ActionZoomOut>(ToolId::ZoomOut),
    Gesture<VX_ActionAddGuideLine>(ToolId::AddGuideLine),
    Started<VX_ActionDragGuideLine>(ToolId::DragGuideLine),
    Automation<ToolId::FirstAutomation>(),
    Automation<ToolId::FirstAutomation + 1>(),
    Automation<ToolId::FirstAutomation + 2>(),
    Automation<ToolId::FirstAutomation + 3>(),
    Automation<ToolId::FirstAutomation + 4>(),
    Automation<ToolId::LastAutomation>(),
};

} // namespace

const ToolRow* FindToolRow(int toolId)
{
    // The first row with the id wins, so a second row with the same id would never be reached. The
    // pointer refers to the static table and stays valid for the life of the program.
    for (const ToolRow& row : kTools)
        if (row.toolId == toolId)
            return &row;
    return nullptr;
}
