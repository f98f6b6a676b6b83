/*
 * Decides from a state snapshot alone whether an editing command may run, and lists the commands
 * whose state has to be refreshed. The rules read no document or view themselves, so the caller
 * must fill a fresh EditCommandState before asking. Two shared conditions, an editing user with a
 * document and an unlocked selection, carry most of the switch.
 */
#include "EditCommandRules.h"

#include <resources/FrameIds.h>
#include <resources/Resource.h>

#include <VX_Entity.h>

bool EditCommandEnabled(unsigned id, const EditCommandState& s)
{
    // Level 0 fails here, which leaves an operator only the two selection commands that test the
    // document and pool directly.
    const bool editor = s.hasDoc && s.level != 0;
    const bool editable = editor && s.count != 0 && !s.state3;
    switch (id) {
    case ID_EDIT_CUT:
    case ID_EDIT_COPY:
    case ID_EDIT_DELETE:
    case ID_EDIT_CENTER:
    case ID_ARRANGE_MIRROR_V:
    case ID_ARRANGE_MIRROR_H:
        return editable;
    case ID_EDIT_PASTE:
        return editor && s.canPaste;
    case ID_EDIT_SELECT_ALL:
    case ID_EDIT_INVERT_SELECTION:
        // The pool keeps removed objects for undo: no level rule, and a job emptied by
        // deletion still enables them (they then select nothing).
        return s.hasDoc && s.poolCount != 0;
    case ID_ARRANGE_COMBINE:
        return !s.view3D && editor && s.combineFlag;
    // Breaking apart needs a single object of at least two segments; with one segment there is
    // nothing to split.
    case ID_ARRANGE_BREAK_APART:
        return !s.view3D && editor && s.count == 1 && !s.firstLocked && s.firstSegments > 1;
    case ID_ARRANGE_GROUP:
        return editor && s.count >= 2 && !s.state3;
    case ID_ARRANGE_UNGROUP:
        return editor && !s.state3 && s.ungroupFlag;
    case ID_ARRANGE_LOCK:
        // Lock and unlock look at the first selected object alone. In a mixed selection whose
        // first object is unlocked, Lock is enabled and Unlock is not.
        return editor && s.count != 0 && !s.firstLocked;
    case ID_ARRANGE_UNLOCK:
        return editor && s.count != 0 && s.firstLocked;
    case ID_ARRANGE_UNLOCK_ALL:
        return editor;
    case ID_ARRANGE_ALIGN:
    case ID_ARRANGE_DISTRIBUTE:
        return editor && s.count >= 2;
    case ID_ARRANGE_FIT_TO_PATH:
        return editor && s.count == 1 && s.commonType == EntityType::ArcText && s.textCanAttach;
    case ID_ARRANGE_DETACH:
        return editor && s.count == 1 && s.commonType == EntityType::ArcText && s.textCanBreak;
    case ID_ARRANGE_TO_CURVE:
        return editor && s.convertFlag;
    case ID_ARRANGE_SELECT_BY_PEN:
        return editor;
    case ID_ARRANGE_OPTIMIZE_ORDER:
        return editor && s.orderCount != 0;
    case ID_ARRANGE_DOT_ENERGY:
        // There is no count test here: the common type alone has to tell that points are selected.
        return !s.view3D && editor && s.commonType == EntityType::Point;
    case ID_ARRANGE_DASHED:
        return !s.view3D && editor && s.convertFlag;
    case ID_EDIT_ARRAY:
        return editable;
    case ID_ARRANGE_AUTO_CONNECT:
        return editor && s.canAutoConnect;
    default:
        // The image border and to-image commands have no handler: never enabled.
        return false;
    }
}

// Keep this list in step with the switch above. CLumoraView::RegisterEditCommands attaches the
// enable rule to these ids only, so a rule whose id is absent here is not applied to its menu
// item.
const std::vector<unsigned>& EditCommandIds()
{
    static const std::vector<unsigned> ids = {
        ID_EDIT_CUT,
        ID_EDIT_COPY,
        ID_EDIT_PASTE,
        ID_EDIT_DELETE,
        ID_EDIT_SELECT_ALL,
        ID_EDIT_INVERT_SELECTION,
        ID_EDIT_CENTER,
        ID_ARRANGE_COMBINE,
        ID_ARRANGE_BREAK_APART,
        ID_ARRANGE_GROUP,
        ID_ARRANGE_UNGROUP,
        ID_ARRANGE_MIRROR_V,
        ID_ARRANGE_MIRROR_H,
        ID_ARRANGE_LOCK,
        ID_ARRANGE_UNLOCK,
        ID_ARRANGE_UNLOCK_ALL,
        ID_ARRANGE_ALIGN,
        ID_ARRANGE_DISTRIBUTE,
        ID_ARRANGE_FIT_TO_PATH,
        ID_ARRANGE_DETACH,
        ID_ARRANGE_TO_CURVE,
        ID_ARRANGE_SELECT_BY_PEN,
        ID_ARRANGE_OPTIMIZE_ORDER,
        ID_ARRANGE_DOT_ENERGY,
        ID_ARRANGE_DASHED,
        ID_EDIT_ARRAY,
        ID_ARRANGE_AUTO_CONNECT,
        ID_SPECIAL_IMAGE_BORDER,
        ID_SPECIAL_TO_IMAGE,
    };
    return ids;
}
