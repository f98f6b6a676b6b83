#pragma once
// The accelerator table of the job window: every key of a menu command, the second keys of
// the clipboard commands and the keys without a menu label (F5). A text field with the focus
// keeps its own editing keys (Qt asks it first through the shortcut override).

#include <QKeySequence>
#include <QList>

#include <vector>

class QAction;
class QWidget;

struct Accelerator
{
    unsigned command;
    QList<QKeySequence> keys;
};

const std::vector<Accelerator>& AcceleratorTable();
/// Gives every menu action of the window (actions in its menus) the keys of its command.
void ApplyAccelerators(QWidget* window);
