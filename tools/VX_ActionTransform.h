#pragma once
// VX_ActionTransform: what the five one-gesture transform tools (move, scale, rotate, lean,
// rotation-centre move) share: the press they started from, the XOR preview of the selection
// box (drawn once, erased by drawing again, forgotten when the view renders anew), the
// rotation-centre marker toggles they owe, and the end of the gesture, which pops the tool.
// Owned by the document's tool stack. User-interface thread.

#include "VX_ActionDrawEdit.h"

#include <VX_Rectangle.h>

#include <QPoint>

#include <memory>

class VX_ActionTransform : public VX_ActionDrawEdit
{
public:
    /// A press goes to the grips, as in every tool.
    void OnLButtonDown(unsigned flags, const QPoint& point) override;
    /// Interrupted mid-gesture: the preview and the snap marker go, the centre marker and
    /// the grips the gesture hid come back; the selection stays as it was.
    void End() override;
    void Draw(QPainter* dc, int mode) override;
    void ResetFeedback() override;

protected:
    VX_ActionTransform(CLumoraDoc* doc, CLumoraView* view, int toolId);

    /// Stores the press, hides the grips; `withCentre` keeps the rotation-centre marker shown.
    void StartGesture(int grip, int x, int y, bool withCentre);
    /// The selection box in the current projection as a rectangle object.
    VX_Rectangle BoxRectangle() const;
    /// Replaces the shown preview by `preview` (displaced by the offset).
    void ShowPreview(const VX_Rectangle& preview, const VX_Point& offset = VX_Point());
    void ErasePreview();
    /// Toggles the rotation-centre marker in the back buffer and remembers the owed toggle.
    void ToggleCentre();
    /// Undoes an owed centre toggle.
    void RestoreCentre();
    /// Hides (4) or shows (0) the grips in the back buffer.
    void DrawGripsInBuffer(int mode);
    /// Ends the gesture: the tool pops itself (and is deleted: return at once).
    void Finish();
    /// The pointer's world point in projection coordinates: the snapped point when a snap
    /// applies. `snapped` tells which.
    VX_Point PointerWorld(const QPoint& point, bool* snapped = nullptr);
    /// Pane 0 of the status bar.
    static void ShowStatus(const QString& text);
    /// The projection's offset (dH, dV) as a space vector.
    VX_Point PlaneToSpace(double dh, double dv) const;
    int ViewMode() const;

    QPoint m_Press;
    int m_StartGrip = 0;

private:
    void DrawPreview(QPainter* dc) const;

    std::unique_ptr<VX_Rectangle> m_Preview;
    VX_Point m_PreviewOffset;
    bool m_PreviewShown = false;
    bool m_Flat = false;       ///< the box is a line: its outline is drawn open
    bool m_CentreOwed = false; ///< this tool toggled the centre marker once more than back
};
