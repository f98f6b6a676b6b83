#pragma once
// VX_ActionSelect (tool id 1): the resting tool of the editor view. Selects by click,
// Shift-click, Ctrl-click into a container and rubber band (window from left to right,
// crossing from right to left); a press on a selected object starts a move (a rotation in
// rotate-grip mode), a press on an unselected one selects it and moves it at once; grips go to
// the base; a double click on a guide line opens its dialog; the right button shows the edit
// popup; Space returns to the previous tool. The rubber band is a phase of the tool, and the
// popup and the dialog open after the press handler has returned.
// Owned by the document's tool stack. User-interface thread.

#include "VX_ActionDrawEdit.h"

#include <VX_Entity.h>

#include <QPoint>

#include <utility>
#include <vector>

class VX_Rect;

class VX_ActionSelect : public VX_ActionDrawEdit
{
public:
    enum class Phase
    {
        Idle,
        RubberBand
    };

    VX_ActionSelect(CLumoraDoc* doc, CLumoraView* view);

    /// Null request: the tool pops itself; otherwise nothing.
    void Begin(const ToolRequest* request);

    void OnLButtonDown(unsigned flags, const QPoint& point) override;
    void OnLButtonUp(unsigned flags, const QPoint& point) override;
    void OnLButtonDblClk(unsigned flags, const QPoint& point) override;
    void OnRButtonDown(unsigned flags, const QPoint& point) override;
    void OnMouseMove(unsigned flags, const QPoint& point) override;
    void OnKeyDown(unsigned key, unsigned repeat, unsigned flags) override;
    /// A band in progress goes without selecting.
    void End() override;
    void Draw(QPainter* dc, int mode) override;
    void ResetFeedback() override;

    Phase GetPhase() const { return m_Phase; }
    /// Crossing selection over a list: every unlocked, non-automation object (a container as
    /// a whole) whose box lies inside the band or whose outline crosses it.
    void SelectInRect(const std::vector<VX_Entity*>& list, const VX_Rect& band);
    /// True when a member of the list (recursively) lies inside or crosses the band.
    bool SelectInGroup(const VX_EntityList& list, const VX_Rect& band) const;

    /// The popup's items (command id, enabled) for the document as it stands.
    static std::vector<std::pair<unsigned, bool>> EditMenuItems(CLumoraDoc* doc);
    /// Runs a popup command (cut, copy, paste or delete) on the document.
    static void RunEditCommand(CLumoraDoc* doc, unsigned command);
    /// Applies what the guide-line dialog chose to guide `index`: delete it, clear all, or
    /// move it to `position` (display unit). Sets the modified flag and repaints.
    static void ApplyGuideLineChoice(CLumoraDoc* doc, int index, bool deleteFlag, bool clearFlag,
                                     double position);
    /// Index of the first shown guide line within 2 pixels of the client point, else -1.
    int HitGuideLine(const QPoint& point) const;

private:
    /// Hides grips and marks, runs the change, shows the marks, refreshes, shows the grips.
    template <class Change> void SelectionRedraw(Change change);
    void DrawBand(QPainter* dc) const;
    void ToggleBand();
    void FinishBand(const QPoint& point);
    /// The member of a container under the world point within the tolerance, or null.
    static VX_Entity* MemberAt(const VX_Entity* container, const VX_Point& world, double tol);

    Phase m_Phase = Phase::Idle;
    QPoint m_BandStart;
    QPoint m_BandEnd;
    bool m_BandShown = false;
    int m_GuideIndex = -1;
};
