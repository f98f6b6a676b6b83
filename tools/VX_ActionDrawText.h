#pragma once
// VX_ActionDrawText (tool id 35): places a new text (10 mm, "宋体", TrueType) from the string
// typed in the text input dialog, as VX_ActionPlaceText says. User-interface thread.

#include "VX_ActionPlaceText.h"

struct tagVXLOGFONT;

class VX_ActionDrawText : public VX_ActionPlaceText
{
public:
    VX_ActionDrawText(CLumoraDoc* doc, CLumoraView* view);

    /// The font record of a new text.
    static tagVXLOGFONT NewTextFont();

protected:
    /// Cursor 320: a text cursor whose hot spot is its upper-left corner.
    QCursor ToolCursor() const override;
    std::unique_ptr<VX_Entity> MakeObject(const VX_Point& position, const QString& text) const override;
};
