/*
 * Turns registered menu descriptions into Qt popups and finds or removes their items by command
 * id. LoadMenu looks the description up and fill builds it recursively, storing the id as a
 * property on each command's action; CommandIdOf reads it back, and FindCommand, FindPopupOf,
 * RemoveCommand and IsChecked rest on that. A resource must therefore be registered before
 * LoadMenu, which returns false otherwise.
 */
#include "Menu.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

#include <map>

namespace {

constexpr const char* kCommandProperty = "commandId";

// Holds pointers, not copies, so a registered MenuDef must outlive its use. Registering an id
// again replaces the entry.
std::map<unsigned, const MenuDef*>& registry()
{
    static std::map<unsigned, const MenuDef*> r;
    return r;
}

void fill(QMenu* menu, const MenuDef& def, const std::function<void(unsigned)>& onCommand,
          const std::function<void(QMenu*)>& aboutToShow)
{
    for (const MenuDef& item : def.items) {
        const QString text = QString::fromUtf8(item.text ? item.text : "");
        // Child items decide first, so an entry with children becomes a popup even if it has an
        // id; without children, id 0 means a separator whatever its text.
        if (!item.items.empty()) {
            QMenu* sub = menu->addMenu(text);
            QObject::connect(sub, &QMenu::aboutToShow, sub, [sub, aboutToShow] { aboutToShow(sub); });
            fill(sub, item, onCommand, aboutToShow);
        } else if (item.id == 0) {
            menu->addSeparator();
        } else {
            QAction* action = menu->addAction(text);
            action->setProperty(kCommandProperty, item.id);
            const qsizetype tab = text.indexOf(QLatin1Char('\t'));
            if (tab >= 0) {
                // For "Open\tCtrl+O" the tab is at 4 and the key text is "Ctrl+O". Text that gives
                // no key sequence sets no shortcut.
                const QKeySequence keys(text.mid(tab + 1));
                if (!keys.isEmpty())
                    action->setShortcut(keys);
            }
            const unsigned id = item.id;
            QObject::connect(action, &QAction::triggered, action, [id, onCommand] { onCommand(id); });
        }
    }
}

void collect(const QMenu* menu, std::vector<QAction*>& out)
{
    for (QAction* a : menu->actions()) {
        if (a->menu())
            collect(a->menu(), out);
        else if (CommandIdOf(a) != 0)
            out.push_back(a);
    }
}

} // namespace

void RegisterMenuResource(unsigned id, const MenuDef* menu)
{
    registry()[id] = menu;
}

const MenuDef* FindMenuResource(unsigned id)
{
    auto it = registry().find(id);
    return it == registry().end() ? nullptr : it->second;
}

unsigned CommandIdOf(const QAction* action)
{
    return action ? action->property(kCommandProperty).toUInt() : 0;
}

// Each deleted popup leaves its parent's child list, so nothing is deleted twice, provided this
// object goes before the parent widget.
CMenu::~CMenu()
{
    for (QMenu* m : m_popups)
        delete m;
}

bool CMenu::LoadMenu(unsigned resourceId, QWidget* parent, std::function<void(unsigned)> onCommand,
                     std::function<void(QMenu*)> aboutToShow)
{
    const MenuDef* def = FindMenuResource(resourceId);
    if (!def)
        return false;
    m_resourceId = resourceId;
    for (const MenuDef& top : def->items) {
        auto* popup = new QMenu(QString::fromUtf8(top.text ? top.text : ""), parent);
        QObject::connect(popup, &QMenu::aboutToShow, popup, [popup, aboutToShow] { aboutToShow(popup); });
        fill(popup, top, onCommand, aboutToShow);
        m_popups.push_back(popup);
    }
    return true;
}

std::vector<QAction*> CMenu::CommandActions() const
{
    std::vector<QAction*> out;
    for (const QMenu* m : m_popups)
        collect(m, out);
    return out;
}

QAction* CMenu::FindCommand(unsigned id) const
{
    for (QAction* a : CommandActions())
        if (CommandIdOf(a) == id)
            return a;
    return nullptr;
}

QMenu* CMenu::FindPopupOf(unsigned id) const
{
    QAction* a = FindCommand(id);
    if (!a)
        return nullptr;
    // An action can also sit in other widgets such as a tool bar, so the first one that is a menu
    // is taken.
    for (QObject* o : a->associatedObjects())
        if (auto* m = qobject_cast<QMenu*>(o))
            return m;
    return nullptr;
}

bool CMenu::RemoveCommand(unsigned id, bool withSeparatorAfter)
{
    QAction* a = FindCommand(id);
    QMenu* popup = FindPopupOf(id);
    if (!a || !popup)
        return false;
    if (withSeparatorAfter) {
        const QList<QAction*> actions = popup->actions();
        const qsizetype i = actions.indexOf(a);
        if (i >= 0 && i + 1 < actions.size() && actions[i + 1]->isSeparator()) {
            QAction* separator = actions[i + 1];
            popup->removeAction(separator);
            delete separator;
        }
    }
    popup->removeAction(a);
    // Pointers to this action taken earlier from FindCommand or CommandActions are invalid from
    // here on.
    delete a;
    return true;
}

bool CMenu::IsChecked(unsigned id) const
{
    // A command without an item counts as not checked.
    const QAction* a = FindCommand(id);
    return a && a->isCheckable() && a->isChecked();
}
