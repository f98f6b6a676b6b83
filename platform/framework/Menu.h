#pragma once
// Menus built from the menu resources: a resource is a tree of MenuDef (popups, items with a
// command id, separators); CMenu turns one into QMenus whose actions carry the command id,
// and offers the item operations start-up and the frame need (find, remove, check).

#include <QString>

#include <functional>
#include <vector>

class QAction;
class QMenu;
class QWidget;

/// One entry of a menu resource: a popup (items not empty), a command (id not 0) or a
/// separator (no text, id 0). Text is UTF-8; "&" marks the mnemonic, "\t" the shortcut shown.
struct MenuDef
{
    const char* text = nullptr;
    unsigned id = 0;
    std::vector<MenuDef> items;
};

/// Registry of the menu resources by id; the program registers its own at start-up.
void RegisterMenuResource(unsigned id, const MenuDef* menu);
const MenuDef* FindMenuResource(unsigned id);

class CMenu
{
public:
    CMenu() = default;
    ~CMenu();
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    /// Builds the top-level popups of the resource as children of parent. Every command
    /// item calls onCommand with its id; every popup calls aboutToShow before it opens.
    bool LoadMenu(unsigned resourceId, QWidget* parent, std::function<void(unsigned)> onCommand,
                  std::function<void(QMenu*)> aboutToShow);
    bool IsLoaded() const { return !m_popups.empty(); }
    unsigned ResourceId() const { return m_resourceId; }
    const std::vector<QMenu*>& Popups() const { return m_popups; }

    /// The item of the command, searched through every popup; null when there is none.
    QAction* FindCommand(unsigned id) const;
    /// The popup that holds the command's item directly.
    QMenu* FindPopupOf(unsigned id) const;
    /// Removes the command's item (and the separator right after it, when asked).
    bool RemoveCommand(unsigned id, bool withSeparatorAfter = false);
    bool IsChecked(unsigned id) const;
    /// Every command item of every popup, depth first.
    std::vector<QAction*> CommandActions() const;

private:
    unsigned m_resourceId = 0;
    std::vector<QMenu*> m_popups; // owned through their Qt parent, deleted with this object
};

/// The command id an action carries, 0 for none.
unsigned CommandIdOf(const QAction* action);
