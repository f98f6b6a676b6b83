#pragma once
// VX_ActionDrawText (tool id 35): a click outside a grip asks for a string in the text input
// dialog and places a new text there (10 mm, "宋体", TrueType), in the current pen, selected.
// Cancel creates nothing. A press on a grip transforms the selection; the right button
// returns to the Select tool. Keeps no state between clicks. Owned by the document's tool
// stack. User-interface thread.

#include "VX_ActionDrawEdit.h"

struct tagVXLOGFONT;

class VX_ActionDrawText : public VX_ActionDrawEdit
{
public:
    VX_ActionDrawText(CLumoraDoc* doc, CLumoraView* view);

    void OnLButtonDown(unsigned flags, const QPoint& point) override;
    void OnLButtonUp(unsigned flags, const QPoint& point) override;
    void OnRButtonDown(unsigned flags, const QPoint& point) override;
    void OnMouseMove(unsigned flags, const QPoint& point) override;

    /// Cursor 320: a text cursor whose hot spot is its upper-left corner.
    void SetToolCursor() const;
    /// The font record of a new text.
    static tagVXLOGFONT NewTextFont();
};
