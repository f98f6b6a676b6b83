#pragma once
// VX_Action: the base of every mouse tool. A tool belongs to one document's tool stack
// (CLumoraDoc::PushAction / PopAction), which deletes it when it is popped, and receives the
// events of one view. This base holds what the document calls on its current tool; the tool
// framework builds the event plumbing, grips and snapping on top of it.
// User-interface thread.

class CLumoraDoc;
class CLumoraView;
class QPainter;
class QPoint;

class VX_Action
{
public:
    /// `toolId` is the tool's kind (0 for the bare base).
    VX_Action(CLumoraDoc* doc, CLumoraView* view, int toolId = 0);
    virtual ~VX_Action();
    VX_Action(const VX_Action&) = delete;
    VX_Action& operator=(const VX_Action&) = delete;

    int GetToolId() const { return m_toolId; }
    CLumoraView* GetView() const { return m_view; }
    CLumoraDoc* GetDocument() const { return m_doc; }

    /// Finishes work in progress before the tool is discarded; nothing in the base.
    virtual void End();
    /// Ends an object the tool is building inside the document (a line or curve being drawn)
    /// before the document changes under it (undo, redo); nothing in the base.
    virtual void EndObject() {}
    /// True when the document has a selection.
    bool HasSelection() const;
    /// Ends the selection: the document's selection is emptied and its edit state becomes 0.
    /// Tools that draw grips hide them first. The caller refreshes (OnSelectionChanged).
    virtual void ClearSelection();
    /// Node editors rebuild their working copy from the edited object after it was changed
    /// elsewhere; nothing in the base.
    virtual void Reload();
    /// Toggles the rotation-centre marker in XOR (mode 4 before a change hides it, 0 after
    /// shows it again); the painter may be null when the view has no buffer. Nothing in the base.
    virtual void DrawRotateCenter(QPainter* dc, int mode);
    /// Draws the tool's overlay (grips, preview) in XOR; mode 0 shows, 4 hides. Nothing in the base.
    virtual void Draw(QPainter* dc, int mode);

    // Input the view routes to its document's current tool in 2-D mode: client pixels, flags
    // the MK_ bits and keys the VK_ codes of view/ViewInput.h. Nothing in the base.
    virtual void OnLButtonDown(unsigned /*flags*/, const QPoint& /*point*/) {}
    virtual void OnLButtonUp(unsigned /*flags*/, const QPoint& /*point*/) {}
    virtual void OnLButtonDblClk(unsigned /*flags*/, const QPoint& /*point*/) {}
    virtual void OnRButtonDown(unsigned /*flags*/, const QPoint& /*point*/) {}
    virtual void OnRButtonUp(unsigned /*flags*/, const QPoint& /*point*/) {}
    virtual void OnMouseMove(unsigned /*flags*/, const QPoint& /*point*/) {}
    virtual void OnKeyDown(unsigned /*key*/, unsigned /*repeat*/, unsigned /*flags*/) {}
    virtual void OnKeyUp(unsigned /*key*/, unsigned /*repeat*/, unsigned /*flags*/) {}
    virtual void OnMButtonUp(unsigned /*flags*/, const QPoint& /*point*/) {}
    virtual void OnMButtonDown(unsigned /*flags*/, const QPoint& /*point*/) {}
    /// The view rendered its back buffer anew, so none of the tool's XOR marks is on it any
    /// more: the tool forgets them (shown flags) and Draw(mode 0) shows them again.
    virtual void ResetFeedback() {}

private:
    CLumoraDoc* m_doc = nullptr;   // not owned
    CLumoraView* m_view = nullptr; // not owned
    int m_toolId = 0;
};
