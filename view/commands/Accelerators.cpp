/*
 * Holds the shortcut table of the menu commands and hands its keys to the actions in a window's
 * menus. ApplyAccelerators walks the window's actions, finds the command id of each menu action
 * and looks it up in the table, so the menus must exist before it is called.
 */
#include "Accelerators.h"

#include <resources/Resource.h>

#include <Menu.h>

#include <QAction>
#include <QMenu>
#include <QWidget>

const std::vector<Accelerator>& AcceleratorTable()
{
    // Built on the first call and kept, so the returned reference stays valid. The first key of an
    // entry is the one Qt treats as primary.
    static const std::vector<Accelerator> table = {
        {ID_EDIT_UNDO, {QKeySequence(Qt::CTRL | Qt::Key_Z), QKeySequence(Qt::ALT | Qt::Key_Backspace)}},
        {ID_EDIT_REDO, {QKeySequence(Qt::CTRL | Qt::Key_Y)}},
        {ID_EDIT_CUT, {QKeySequence(Qt::CTRL | Qt::Key_X), QKeySequence(Qt::SHIFT | Qt::Key_Delete)}},
        {ID_EDIT_COPY, {QKeySequence(Qt::CTRL | Qt::Key_C), QKeySequence(Qt::CTRL | Qt::Key_Insert)}},
        {ID_EDIT_PASTE, {QKeySequence(Qt::CTRL | Qt::Key_V), QKeySequence(Qt::SHIFT | Qt::Key_Insert)}},
        {ID_EDIT_DELETE, {QKeySequence(Qt::Key_Delete)}},
        {ID_EDIT_SELECT_ALL, {QKeySequence(Qt::CTRL | Qt::Key_A)}},
        {ID_EDIT_CENTER, {QKeySequence(Qt::Key_F5)}},
        {ID_ARRANGE_COMBINE, {QKeySequence(Qt::CTRL | Qt::Key_K)}},
        {ID_ARRANGE_BREAK_APART, {QKeySequence(Qt::CTRL | Qt::Key_B)}},
        {ID_ARRANGE_GROUP, {QKeySequence(Qt::CTRL | Qt::Key_M)}},
        {ID_ARRANGE_UNGROUP, {QKeySequence(Qt::CTRL | Qt::Key_Q)}},
        {ID_ARRANGE_MIRROR_V, {QKeySequence(Qt::CTRL | Qt::Key_H)}},
        {ID_ARRANGE_MIRROR_H, {QKeySequence(Qt::CTRL | Qt::Key_L)}},
        {ID_ARRANGE_FIT_TO_PATH, {QKeySequence(Qt::CTRL | Qt::Key_E)}},
        {ID_ARRANGE_DETACH, {QKeySequence(Qt::CTRL | Qt::Key_D)}},
        {ID_ARRANGE_TO_CURVE, {QKeySequence(Qt::CTRL | Qt::Key_U)}},
    };
    return table;
}

void ApplyAccelerators(QWidget* window)
{
    if (!window)
        return;
    // Only the menus' actions: a tool-bar button of the same command with the same key would
    // make the key ambiguous, and Qt then fires neither.
    for (QAction* action : window->findChildren<QAction*>()) {
        // The test is on the parent: an action merely inserted into a menu but owned by another
        // object is skipped.
        if (!qobject_cast<QMenu*>(action->parent()))
            continue;
        // setShortcuts replaces the action's whole key list; an action whose command is not in the
        // table keeps the keys it has.
        const unsigned id = CommandIdOf(action);
        for (const Accelerator& a : AcceleratorTable())
            if (a.command == id)
                action->setShortcuts(a.keys);
    }
}
