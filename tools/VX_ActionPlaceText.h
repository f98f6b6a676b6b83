#pragma once
// VX_ActionPlaceText: the base of the tools that place an object made from a typed string
// (text, bar code). A click outside a grip asks for the string in the text input dialog and
// places the object the tool makes at the snapped point, in the current pen, selected; Cancel
// creates nothing. A press on a grip transforms the selection; the right button returns to the
// Select tool. Keeps no state between clicks. Owned by the document's tool stack.
// User-interface thread.

#include "VX_ActionDrawEdit.h"

#include <QCursor>
#include <QString>

#include <memory>

class VX_Entity;
class VX_Point;

class VX_ActionPlaceText : public VX_ActionDrawEdit
{
public:
    VX_ActionPlaceText(CLumoraDoc* doc, CLumoraView* view, int toolId);

    void OnLButtonDown(unsigned flags, const QPoint& point) override;
    void OnLButtonUp(unsigned flags, const QPoint& point) override;
    void OnRButtonDown(unsigned flags, const QPoint& point) override;
    void OnMouseMove(unsigned flags, const QPoint& point) override;

    void SetToolCursor() const;

protected:
    /// The tool's cursor; its hot spot is the placing point.
    virtual QCursor ToolCursor() const = 0;
    /// The string the input dialog opens with.
    virtual QString PresetText() const { return QString(); }
    /// The new object for the typed string at the point.
    virtual std::unique_ptr<VX_Entity> MakeObject(const VX_Point& position, const QString& text) const = 0;
};
