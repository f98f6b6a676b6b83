#pragma once
// VX_ActionPan (tool id 19): moves the visible part of the job. As a normal tool a click grabs,
// moves without a button pan, a second click releases. As a temporary tool (the middle button)
// it is pushed over the current tool without ending it: press, drag, release, and the release
// pops it and restores the tool kinds the document had, so the tool below carries on as it was.
// Owned by the document's tool stack. User-interface thread.

#include "VX_ActionDrawEdit.h"

class VX_ActionPan : public VX_ActionDrawEdit
{
public:
    VX_ActionPan(CLumoraDoc* doc, CLumoraView* view);
    ~VX_ActionPan() override;

    /// Marks the tool temporary and remembers the document's tool kinds to restore on release.
    void SetTemporary();
    bool IsTemporary() const { return m_Temporary != 0; }
    int GetState() const { return m_State; }

    void OnLButtonDown(unsigned flags, const QPoint& point) override;
    void OnLButtonUp(unsigned flags, const QPoint& point) override;
    void OnRButtonDown(unsigned flags, const QPoint& point) override;
    void OnMouseMove(unsigned flags, const QPoint& point) override;
    void OnMButtonDown(unsigned flags, const QPoint& point) override;
    void OnMButtonUp(unsigned flags, const QPoint& point) override;
    void OnKeyDown(unsigned key, unsigned repeat, unsigned flags) override;

    void SetToolCursor() const;

private:
    /// Grab (state 0 -> 1) or release (1 -> 0).
    void ToggleGrab(const QPoint& point);
    void ReleaseCapture();

    int m_State = 0; ///< 0 idle, 1 grabbing
    int m_dx = 0;    ///< last displacement, client pixels
    int m_dy = 0;
    int m_AnchorX = 0; ///< pointer of the last pan step
    int m_AnchorY = 0;
    int m_Temporary = 0;
    bool m_Grabbed = false; ///< holds the view's mouse grab
    // The document's tool kinds when the temporary pan was pushed.
    int m_SavedCurKind = 0;
    int m_SavedPrevKind = 0;
    int m_SavedCommandKind = 0;
};
