#pragma once
// VX_ActionSculpt (tool id 46): picks the target of the shaping window's Boolean. Pushed over
// the current tool by its button; a click on an object (an unselected one first, else a
// selected one, which is deselected) runs the Boolean and pops the tool. A locked target or a
// click on nothing asks whether to pick again; the question comes after the press has been
// handled, so no window opens while the press is still being dispatched. User-interface thread.

#include "VX_ActionDrawEdit.h"

class VX_ActionSculpt : public VX_ActionDrawEdit
{
public:
    VX_ActionSculpt(CLumoraDoc* doc, CLumoraView* view);

    void Begin(const ToolRequest* request);
    void OnLButtonDown(unsigned flags, const QPoint& point) override;
    void OnLButtonUp(unsigned flags, const QPoint& point) override;
    void OnMouseMove(unsigned flags, const QPoint& point) override;
    void Draw(QPainter* dc, int mode) override;

private:
    /// Asks, once the press has returned, whether to pick again; No pops the tool.
    void AskLater(unsigned textId);
    /// Pops this tool: nothing of it may be used afterwards.
    void Finish();
};
