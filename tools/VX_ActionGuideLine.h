#pragma once
// The guide-line tools, each pushed over the current tool for one gesture and popped at its
// end. VX_ActionAddGuideLine (tool id 24): a press in a ruler band drags a new guide line out
// of it (the top band gives a horizontal line, the left band a vertical one); released outside
// the bands it is added to the job. VX_ActionDragGuideLine (tool id 25): the Select tool's press
// on a guide line moves it. The preview is one dotted red XOR line in the view's back buffer.
// Guides are saved with the job (the job becomes modified) and have no undo.
// Owned by the document's tool stack. User-interface thread.

#include "VX_ActionDrawEdit.h"

struct GuideLine;

class VX_ActionAddGuideLine : public VX_ActionDrawEdit
{
public:
    /// Which band the press was in.
    enum Orientation : int
    {
        None = 0,
        Horizontal = 1, ///< from the top band
        Vertical = 2,   ///< from the left band
    };

    VX_ActionAddGuideLine(CLumoraDoc* doc, CLumoraView* view);

    void OnLButtonDown(unsigned flags, const QPoint& point) override;
    void OnLButtonUp(unsigned flags, const QPoint& point) override;
    void OnMouseMove(unsigned flags, const QPoint& point) override;
    void ResetFeedback() override;
    void Draw(QPainter* dc, int mode) override;

    int GetOrientation() const { return m_Orientation; }

private:
    void MovePreview(const QPoint& a, const QPoint& b);

    int m_Orientation = None;
    int m_Shown = 0;
    QPoint m_P1; ///< the preview line, client pixels
    QPoint m_P2;
};

class VX_ActionDragGuideLine : public VX_ActionDrawEdit
{
public:
    /// The guide's direction, as the Select tool's request gives it.
    enum Orientation : int
    {
        Vertical = 1,   ///< moved in x
        Horizontal = 2, ///< moved in y
    };

    VX_ActionDragGuideLine(CLumoraDoc* doc, CLumoraView* view);

    /// Takes the guide of the request; a null request or an index outside the guides pops the
    /// tool at once.
    void Begin(const ToolRequest* request);
    void OnLButtonDown(unsigned flags, const QPoint& point) override;
    void OnLButtonUp(unsigned flags, const QPoint& point) override;
    void OnMouseMove(unsigned flags, const QPoint& point) override;

private:
    void MovePreview(const QPoint& a, const QPoint& b);

    int m_ToolId = 0;
    int m_Grip = 0;
    int m_Orientation = 0;
    int m_Index = -1;
    GuideLine* m_Guide = nullptr; ///< in the document's guide lines, not owned
    QPoint m_P1;
    QPoint m_P2;
    int m_Moved = 0;
};
