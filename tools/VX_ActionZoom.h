#pragma once
// The zoom tools. VX_ActionZoomIn (tool id 20): a click zooms one step in at the pointer; a
// press dragged out draws a dotted band (a phase of the tool, not a modal loop) and the
// release zooms to the band. VX_ActionZoomOut (tool id 21): a click zooms one step out at the
// pointer. Both: the right button returns to the Select tool. A zoom limit's message opens
// after the mouse handler returns. Owned by the document's tool stack. User-interface thread.

#include "VX_ActionDrawEdit.h"

class VX_ActionZoomIn : public VX_ActionDrawEdit
{
public:
    VX_ActionZoomIn(CLumoraDoc* doc, CLumoraView* view);

    void OnLButtonDown(unsigned flags, const QPoint& point) override;
    void OnLButtonUp(unsigned flags, const QPoint& point) override;
    void OnRButtonDown(unsigned flags, const QPoint& point) override;
    void OnMouseMove(unsigned flags, const QPoint& point) override;
    void End() override;
    void ResetFeedback() override;
    void Draw(QPainter* dc, int mode) override;

    void SetToolCursor() const;
    bool IsTrackingBand() const { return m_Tracking; }

private:
    /// Shows or hides the band in XOR.
    void ToggleBand();
    void DrawBand(QPainter* dc) const;

    bool m_Tracking = false;
    bool m_BandShown = false;
    QPoint m_BandStart;
    QPoint m_BandEnd;
};

class VX_ActionZoomOut : public VX_ActionDrawEdit
{
public:
    VX_ActionZoomOut(CLumoraDoc* doc, CLumoraView* view);

    void OnLButtonDown(unsigned flags, const QPoint& point) override;
    void OnLButtonUp(unsigned flags, const QPoint& point) override;
    void OnRButtonDown(unsigned flags, const QPoint& point) override;
    void OnMouseMove(unsigned flags, const QPoint& point) override;

    void SetToolCursor() const;
};
