// The editing commands the document answers for its views: undo, redo and the two mirror
// commands (the views route every command they do not handle to their document).
#include "LumoraDoc.h"

#include <document/DocumentIds.h>

#include <CmdUI.h>
#include <FrameworkIds.h>

void CLumoraDoc::RegisterEditCommands()
{
    OnCommand(ID_EDIT_UNDO, [this] { Undo(); });
    OnUpdateCommand(ID_EDIT_UNDO, [this](CCmdUI& ui) { ui.Enable(UserLevel() != 0 && CanUndo()); });
    OnCommand(ID_EDIT_REDO, [this] { Redo(); });
    OnUpdateCommand(ID_EDIT_REDO, [this](CCmdUI& ui) { ui.Enable(UserLevel() != 0 && CanRedo()); });
    // The mirror commands flip about the selection box's centre lines, in the XY plane
    // whatever the view plane.
    OnCommand(ID_ARRANGE_MIRROR_V, [this] {
        if (HasMainWindow())
            MirrorSelectionAboutCentre(true);
    });
    OnCommand(ID_ARRANGE_MIRROR_H, [this] {
        if (HasMainWindow())
            MirrorSelectionAboutCentre(false);
    });
    // The operator edits nothing and saves nothing.
    for (unsigned id : {ID_ARRANGE_MIRROR_V, ID_ARRANGE_MIRROR_H})
        OnUpdateCommand(id, [this](CCmdUI& ui) { ui.Enable(UserLevel() != 0); });
    for (unsigned id : {ID_FILE_SAVE, ID_FILE_SAVE_AS})
        OnUpdateCommand(id, [this](CCmdUI& ui) { ui.Enable(UserLevel() != 0); });
}
