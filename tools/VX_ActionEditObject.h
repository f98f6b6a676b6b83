#pragma once
// VX_ActionEditObject: the base of the node editor and the point editors. It holds the
// document's object being edited and the working copy the gestures change; a commit records
// undo for that object (whatever else is selected) and copies the working copy into it.
// The editors follow the user's clicks: a press on another unlocked object restarts node
// editing there. User-interface thread.

#include "VX_ActionDrawEdit.h"

#include <VX_Entity.h>

class VX_ActionEditObject : public VX_ActionDrawEdit
{
public:
    VX_ActionEditObject(CLumoraDoc* doc, CLumoraView* view, int toolId);
    ~VX_ActionEditObject() override;

    /// The factory hands the document's object over; the working copy becomes its clone.
    void SetTarget(VX_Entity* object);
    VX_Entity* GetEdited() const { return m_edited; }
    VX_Entity* GetWorking() const { return m_work.get(); }

protected:
    /// A press found nothing of the edited object: an unlocked object under the pointer takes
    /// node editing over. True when this tool was replaced (deleted: return at once).
    bool FollowPick(const QPoint& point);
    /// The tool's view still belongs to the document (it is gone while a document closes).
    bool ViewAlive() const;
    /// The edited object is still in the document's order.
    bool EditedInDocument() const;
    /// The pick tool replaces this tool (deleted: return at once).
    void HandOverToPick();
    /// A fresh working copy of the edited object; false (and the pick tool current, this tool
    /// deleted) when the object left the document.
    bool RenewWorkingCopy();
    /// Undo for the edited object, then the working copy into it (boxes recomputed first).
    void CopyToEdited();
    /// The edited object's array box repainted in every view (hint 2).
    void RepaintEdited();
    /// The working copy in XOR: shows it when hidden, hides it when shown (show = desired).
    void ShowWorkingCopy(QPainter* dc, bool show, bool withMarks);
    void ResetFeedback() override;
    /// Node editing ends: the view renders without the editor's marks and the grips show.
    void ShowGripsOnCleanCanvas();

    VX_Entity* m_edited = nullptr; ///< the document's
    std::unique_ptr<VX_Entity> m_work;
    bool m_imageShown = false;
};
