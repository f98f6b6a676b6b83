#pragma once
// The point editors and the pick tool of node editing. VX_ActionEditEllipse (5) drags an
// arc's end points, VX_ActionEditRectangle (4) a rectangle's corner handles and
// VX_ActionEditPolygon (6) a polygon's vertices: a press grabs the point, the drag shows the
// reshaped working copy in XOR, and every release after a grab commits (one undo step, also
// without movement). VX_ActionEditPick (2) waits for a click on an unlocked object and starts
// its editor. StartNodeEditing is the factory of all of them. User-interface thread.

#include "VX_ActionEditObject.h"

class CLumoraView;

/// Node editing of the target: its editor (paths, arcs, rectangles, polygons) or, for no
/// target, a locked one or any other kind, the pick tool. The caller has ended the tools before.
void StartNodeEditing(CLumoraView* view, VX_Entity* target);

class VX_ActionEditPoints : public VX_ActionEditObject
{
public:
    void End() override;
    void Reload() override;
    void Draw(QPainter* dc, int mode) override;
    void OnLButtonDown(unsigned flags, const QPoint& point) override;
    void OnLButtonUp(unsigned flags, const QPoint& point) override;
    void OnMouseMove(unsigned flags, const QPoint& point) override;
    void OnLButtonDblClk(unsigned, const QPoint&) override {}
    void OnRButtonDown(unsigned, const QPoint&) override {}
    void OnRButtonUp(unsigned, const QPoint&) override {}
    /// A point is grabbed (from the press to the release).
    bool IsGrabbing() const { return m_first >= 0; }
    int GetFirstIndex() const { return m_first; }
    int GetSecondIndex() const { return m_second; }

protected:
    VX_ActionEditPoints(CLumoraDoc* doc, CLumoraView* view, int toolId);
    /// The editor's hit test on the working copy: false for no hit; a hit sets the indices
    /// (both -1 when the point it found is not one the editor drags).
    virtual bool HitPoint(const VX_Point& w, double tol) = 0;
    /// Moves the grabbed point of the working copy to w.
    virtual void MovePoint(const VX_Point& w) = 0;
    /// The hit test through the working copy's end points; pointOf maps an end-point number
    /// to the point index (-1: not one the editor drags).
    bool HitEndpoint(const VX_Point& w, double tol, int (*pointOf)(int));

    int m_first = -1;
    int m_second = -1;
    bool m_ended = false;
};

class VX_ActionEditEllipse : public VX_ActionEditPoints
{
public:
    VX_ActionEditEllipse(CLumoraDoc* doc, CLumoraView* view);

protected:
    bool HitPoint(const VX_Point& w, double tol) override;
    void MovePoint(const VX_Point& w) override;
};

class VX_ActionEditRectangle : public VX_ActionEditPoints
{
public:
    VX_ActionEditRectangle(CLumoraDoc* doc, CLumoraView* view);

protected:
    bool HitPoint(const VX_Point& w, double tol) override;
    void MovePoint(const VX_Point& w) override;
};

class VX_ActionEditPolygon : public VX_ActionEditPoints
{
public:
    VX_ActionEditPolygon(CLumoraDoc* doc, CLumoraView* view);

protected:
    bool HitPoint(const VX_Point& w, double tol) override;
    void MovePoint(const VX_Point& w) override;
};

class VX_ActionEditPick : public VX_ActionEditObject
{
public:
    VX_ActionEditPick(CLumoraDoc* doc, CLumoraView* view);
    void OnLButtonDown(unsigned flags, const QPoint& point) override;
    void OnLButtonUp(unsigned flags, const QPoint& point) override;
    void OnLButtonDblClk(unsigned flags, const QPoint& point) override;
    void OnRButtonDown(unsigned flags, const QPoint& point) override;
    void OnRButtonUp(unsigned flags, const QPoint& point) override;
    void OnMouseMove(unsigned flags, const QPoint& point) override;
    void Draw(QPainter*, int) override {}
};
