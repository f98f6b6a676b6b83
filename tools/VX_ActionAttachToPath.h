#pragma once
// VX_ActionAttachToPath (tool id 47): picks the path that the selected text is fitted to.
// Pushed over the current tool by Arrange > Fit to path; one click ends it: on an object that
// is a path or can become one it fits the text first, on nothing or any other object it only
// pops. A locked object is refused with a question: Yes keeps picking, No gives up.
// User-interface thread.

#include "VX_ActionDrawEdit.h"

class VX_ActionAttachToPath : public VX_ActionDrawEdit
{
public:
    VX_ActionAttachToPath(CLumoraDoc* doc, CLumoraView* view);

    void Begin(const ToolRequest* request);
    void OnLButtonDown(unsigned flags, const QPoint& point) override;
    void OnLButtonUp(unsigned flags, const QPoint& point) override;
    void OnMouseMove(unsigned flags, const QPoint& point) override;
    /// The tool draws nothing of its own (the grips of the tool below stay as they are).
    void Draw(QPainter* dc, int mode) override;

private:
    /// Pops this tool: nothing of it may be used afterwards.
    void Finish();
};
