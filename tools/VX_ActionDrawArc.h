#pragma once
// VX_ActionDrawArc (tool id 30): a circular arc from three clicks: the centre, the start (its
// distance gives the radius) and the end (only its direction counts). Between the clicks the
// rubber radii and the arc the next click would add are shown in XOR; the arc shown is the
// one added. A start or end click on the centre pixel creates nothing; an end on the start
// ray gives the full circle. The right button cancels in any state and returns to Select.
// Owned by the document's tool stack. User-interface thread.

#include "VX_ActionDrawEdit.h"

#include <QPoint>

#include <memory>

class VX_Ellipse;

class VX_ActionDrawArc : public VX_ActionDrawEdit
{
public:
    enum class State
    {
        WaitCentre,
        WaitStart,
        WaitEnd
    };

    VX_ActionDrawArc(CLumoraDoc* doc, CLumoraView* view);
    ~VX_ActionDrawArc() override;

    void End() override;
    void OnLButtonDown(unsigned flags, const QPoint& point) override;
    void OnLButtonUp(unsigned flags, const QPoint& point) override;
    void OnRButtonDown(unsigned flags, const QPoint& point) override;
    void OnMouseMove(unsigned flags, const QPoint& point) override;
    void Draw(QPainter* dc, int mode) override;
    void ResetFeedback() override;

    State GetState() const { return m_State; }
    void SetToolCursor() const;

    /// The arc about `centre` through `start`, ending on the ray through `end`.
    static std::unique_ptr<VX_Ellipse> BuildArc(const VX_Point& centre, const VX_Point& start,
                                                const VX_Point& end);

private:
    void DrawOverlay(QPainter* dc) const;
    void ToggleOverlay();
    void HideOverlay();
    void ShowOverlay();
    /// Snaps the client point: the snapped client position and world point.
    QPoint SnapPoint(const QPoint& point, VX_Point& world);

    State m_State = State::WaitCentre;
    QPoint m_Centre, m_Start, m_End; ///< client pixels
    VX_Point m_CentreWorld, m_StartWorld, m_EndWorld;
    std::unique_ptr<VX_Ellipse> m_Preview; ///< the arc the end click would add
    bool m_OverlayShown = false;
};
