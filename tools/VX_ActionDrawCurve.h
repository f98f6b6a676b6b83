#pragma once
// VX_ActionDrawCurve (tool id 33): a Bezier path placed node by node. Each press places a
// node at the snapped point and the drag pulls out its control points, mirrored about the
// anchor (a press within 4 pixels of the last node re-edits it instead: its control points
// collapse and the drag pulls them out again). The path enters the document when its second
// node is released, with one undo step, and grows in place afterwards. The right button or
// Space ends the curve and returns to Select; C closes it.
// While drawing the tool shows only its transient overlay (the last node's marks and the
// segment being pulled) in XOR; every fixed piece belongs to the rendered path.
// Owned by the document's tool stack. User-interface thread.

#include "VX_ActionDrawEdit.h"

#include <VX_BezierNode.h>

class VX_Bezier;
class VX_BezierSegment;

class VX_ActionDrawCurve : public VX_ActionDrawEdit
{
public:
    enum class State
    {
        NoNode,
        OneNode, ///< the first node exists only in the tool
        Placing  ///< the path is in the document
    };
    /// Pixel distance within which a press re-edits the last node.
    static constexpr double kReeditTolerance = 4.0;

    VX_ActionDrawCurve(CLumoraDoc* doc, CLumoraView* view);

    /// Ends the curve: the nodes fixed so far stay in the path, a node still dragged is dropped.
    void End() override;
    void EndObject() override { End(); }
    void OnLButtonDown(unsigned flags, const QPoint& point) override;
    void OnLButtonUp(unsigned flags, const QPoint& point) override;
    void OnRButtonDown(unsigned flags, const QPoint& point) override;
    void OnMouseMove(unsigned flags, const QPoint& point) override;
    void OnKeyDown(unsigned key, unsigned repeat, unsigned flags) override;
    void Draw(QPainter* dc, int mode) override;
    void ResetFeedback() override;

    State GetState() const;
    bool IsButtonDown() const { return m_ButtonDown; }
    void SetToolCursor() const;

private:
    /// The overlay as the state stands: drawn once shows it, twice erases it.
    void DrawOverlay(QPainter* dc) const;
    void ToggleOverlay();
    void HideOverlay();
    void ShowOverlay();
    static bool Pulled(const VX_BezierNode& node);

    int m_PressKind = 1; ///< 1 a new node, 2 the last node re-edited
    int m_NodeCount = 0; ///< nodes fixed so far
    VX_BezierNode m_Previous;
    VX_BezierNode m_Current;
    VX_BezierSegment* m_Subpath = nullptr; ///< owned by the path
    VX_Bezier* m_Path = nullptr;           ///< owned by the document once registered
    bool m_ButtonDown = false;
    bool m_OverlayShown = false;
};
