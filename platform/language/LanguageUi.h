#pragma once
// Translation of menus and dialogs, the language submenu and the unit labels. Texts of the
// current language file are looked up by key; a text the file does not have keeps (or goes
// back to) the default text the widget was built with. Keys in a language file:
//   menu command item:  1000000 + command id
//   menu popup:         2000000 + menu resource * 1000 + top-level index * 10 + nested popup
//                       number (1 for the first popup inside a top-level popup, 0 for itself)
//   dialog caption:     dialog id * 100000; a control: dialog id * 100000 + control id
// Widgets to translate carry their control id in the dynamic property "controlId"; actions
// carry their command id in "commandId". User-interface thread only.

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QAction;
class QMenu;
class QWidget;

inline constexpr unsigned kMenuItemTextBase = 1000000;
inline constexpr unsigned kMenuPopupTextBase = 2000000;
inline constexpr unsigned kDialogTextFactor = 100000;

/// The language files built into the program (the shipped English one among them).
inline constexpr const char* kBuiltInLanguageFolder = ":/language";
/// Where language files ("<name>.txt") are looked for, in this order: "Language" in the program
/// folder (LUMORA_HOME when set), "Language" beside the executable, then the built-in files.
/// A name found in an earlier folder hides the same name in a later one.
QStringList LanguageFolders();

/// The file of the named language ("<name>.txt") in the first of the folders that has it;
/// empty when none has it.
QString FindLanguageFile(const QStringList& folders, const QString& name);

/// Adds one item per language file ("*.txt") of the folders to the language submenu, with ids
/// from firstId + 1 on (firstId is the built-in language's item, already in the menu), in name
/// order, at most up to lastId; a name is taken from the first folder that has it. The item
/// named chosen (a file's base name) gets the check mark, else the built-in item does.
/// Returns the last id used: firstId when there is none.
unsigned LoadLanguageMenu(QMenu* languageMenu, unsigned firstId, unsigned lastId, const QStringList& folders,
                          const QString& chosen, const std::function<void(unsigned)>& onCommand);
/// Checks the item of the id (and unchecks the others of its submenu) and loads its language;
/// the built-in item (no file) returns to the default texts. False when the file cannot be
/// read (the language stays as it was) or no item has the id.
bool SelectLanguage(const std::vector<QMenu*>& menuPopups, unsigned id, QString* errorText = nullptr);
/// The language name of the item of the id (the file's base name, empty for the built-in one).
QString LanguageNameOf(const std::vector<QMenu*>& menuPopups, unsigned id);

/// Translates every popup and command item of a menu built from the resource.
void TranslateMenu(const std::vector<QMenu*>& menuPopups, unsigned menuResource);
/// Gives the widget its control id (the "controlId" the translation looks for); returns it.
template <class W, class Id> W* WithControlId(W* w, Id id)
{
    w->setProperty("controlId", id);
    return w;
}
/// Gives the widget (a label, button or group box) the text of a string id, in the current
/// language now and again whenever its dialog is translated; returns it.
template <class W> W* WithTextId(W* w, unsigned textId)
{
    w->setProperty("textId", textId);
    TranslateTextIds(w);
    return w;
}
/// The same for the widget's tool tip.
template <class W> W* WithToolTipId(W* w, unsigned textId)
{
    w->setProperty("toolTipId", textId);
    TranslateTextIds(w);
    return w;
}
/// Sets the texts of the widget's "textId" and "toolTipId" (none: nothing changes).
void TranslateTextIds(QWidget* w);
/// The child of `parent` of kind W carrying that control id, or null.
template <class W> W* FindControl(const QObject* parent, unsigned id)
{
    for (W* w : parent->findChildren<W*>())
        if (w->property("controlId").toUInt() == id)
            return w;
    return nullptr;
}
/// Translates the dialog's caption, every child carrying a "controlId" and every child
/// carrying a "textId" or "toolTipId"; the dialog keeps its id in the property "dialogId".
void TranslateDialog(QWidget* dialog, unsigned dialogId);
/// Unit codes of TranslateUnitText: UNIT_CODE_MM minus the display unit.
inline constexpr unsigned UNIT_CODE_MM = 65535;
inline constexpr unsigned UNIT_CODE_INCH = 65534;
/// Renames the unit in the labels (children with the property "unitLabel") to unitCode's
/// unit: UNIT_CODE_MM millimetres, UNIT_CODE_INCH inches.
void TranslateUnitText(QWidget* dialog, unsigned dialogId, unsigned reserved, unsigned unitCode);
