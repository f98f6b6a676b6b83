/*
 * Applies the current language to menus and dialogs and runs the menu in which it is chosen. The
 * numeric keys for the texts are computed from ids kept as dynamic properties on actions and
 * widgets, and each object also remembers its first text, to return to when the language file has
 * none. LoadLanguageMenu lists the files found, and SelectLanguage loads the chosen one into the
 * text tables. Texts already shown change only when the translate functions run after that.
 */
#include "LanguageUi.h"

#include "LanguageText.h"

#include <AppDirectory.h>

#include <QAbstractButton>
#include <QAction>
#include <QActionGroup>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QWidget>

#include <algorithm>
#include <map>

namespace {

constexpr const char* kCommandId = "commandId";
constexpr const char* kControlId = "controlId";
constexpr const char* kDefaultText = "defaultText";
constexpr const char* kDialogId = "dialogId";
constexpr const char* kLanguageFile = "languageFile";
constexpr const char* kUnitLabel = "unitLabel";
constexpr unsigned kFirstRecentFileId = 57616;
constexpr const char* kRecentPlaceholder = "recentPlaceholder";

/// The text of the key in the current language, else the default remembered on the object.
QString Translated(QObject* object, unsigned key, const QString& current)
{
    // Stored on the first call only, because later on the current text may itself be a
    // translation. A title "Open" shown as "Öffnen" for a while thus still returns to "Open".
    if (!object->property(kDefaultText).isValid())
        object->setProperty(kDefaultText, current);
    QString text;
    // Asks the language file alone; the general lookup would fall back to the default table and
    // bypass the text remembered on the object.
    if (FindLanguageFileText(key, &text))
        return text;
    return object->property(kDefaultText).toString();
}

/// The nearest ancestor that is a translated dialog (or page) of its own: its controls are
/// keyed by its id, not by the id of a dialog it sits in.
const QWidget* OwningDialog(const QWidget* w)
{
    // Starts at the parent, so a page with a dialog id of its own still counts as a control of the
    // dialog around it.
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (p->property(kDialogId).isValid())
            return p;
    return nullptr;
}

unsigned CommandId(const QAction* a)
{
    return a->property(kCommandId).toUInt();
}

/// The recent-file items carry file names, not texts of the menu.
bool IsRecentFileItem(unsigned id)
{
    // Sixteen ids, 57616 to 57631.
    return id >= kFirstRecentFileId && id <= kFirstRecentFileId + 15;
}

bool IsLanguageItem(const QAction* a)
{
    // The property's presence decides and not its value: the built-in language carries an empty
    // path and is a language item too.
    return a->property(kLanguageFile).isValid();
}

/// The first recent-file item shows a placeholder while the list is empty (the frame keeps it
/// in "recentPlaceholder"); only the placeholder is a text of the menu.
void TranslateRecentFilePlaceholder(QAction* a)
{
    const QVariant kept = a->property(kRecentPlaceholder);
    // While files are listed the item shows a file name, so the placeholder's text comes from the
    // property when there is one.
    const QString before = kept.isValid() ? kept.toString() : a->text();
    const QString text = Translated(a, kMenuItemTextBase + kFirstRecentFileId, before);
    if (kept.isValid())
        a->setProperty(kRecentPlaceholder, text);
    // The visible text changes only if it was the placeholder; a file name differs from it and
    // stays.
    if (!kept.isValid() || a->text() == before)
        a->setText(text);
}

void TranslateItems(QMenu* menu, unsigned popupKey)
{
    {
        // The title's default is remembered on the menu's action, since that is the object passed
        // on.
        const QString text = Translated(menu->menuAction(), popupKey, menu->title());
        menu->setTitle(text);
    }
    // Numbers the submenus of this popup: under key 120 the third gets 123, and the ninth and all
    // later ones share 129.
    unsigned nested = 0;
    for (QAction* a : menu->actions()) {
        if (QMenu* sub = a->menu()) {
            // Only top-level popups number their nested ones; deeper ones share their key.
            const unsigned key = popupKey % 10 == 0 ? popupKey + std::min(++nested, 9u) : popupKey;
            TranslateItems(sub, key);
        } else if (CommandId(a) == kFirstRecentFileId) {
            // This id also lies in the recent-file range that the next branch leaves out, so it
            // has to be handled first.
            TranslateRecentFilePlaceholder(a);
        } else if (const unsigned id = CommandId(a); id != 0 && !IsLanguageItem(a) && !IsRecentFileItem(id)) {
            // Separators and other actions without a command id read as 0 and are left alone;
            // language names and file names are not translated.
            a->setText(Translated(a, kMenuItemTextBase + id, a->text()));
        }
    }
}

// Collects the leaf actions in menu order; an action that opens a submenu is replaced by that
// submenu's content.
void AllActions(const QMenu* menu, std::vector<QAction*>& out)
{
    for (QAction* a : menu->actions()) {
        if (a->menu())
            AllActions(a->menu(), out);
        else
            out.push_back(a);
    }
}

QAction* FindItem(const std::vector<QMenu*>& popups, unsigned id)
{
    std::vector<QAction*> all;
    for (const QMenu* m : popups)
        AllActions(m, all);
    for (QAction* a : all)
        if (CommandId(a) == id)
            return a;
    return nullptr;
}

} // namespace

QStringList LanguageFolders()
{
    // The order is the priority, since both the file search and the menu take the first folder
    // that has a name.
    QStringList folders{QString::fromStdString(GetAppDirectory() + "Language")};
    const QString beside =
        QFileInfo(QString::fromStdString(GetModuleFileName())).absolutePath() + QStringLiteral("/Language");
    // Left out when it is the same folder as the first, which would only be searched twice.
    if (!GetModuleFileName().empty() && QFileInfo(beside) != QFileInfo(folders.front()))
        folders.append(beside);
    folders.append(QString::fromLatin1(kBuiltInLanguageFolder));
    return folders;
}

QString FindLanguageFile(const QStringList& folders, const QString& name)
{
    // A name with a separator could point outside the listed folders, so it finds nothing.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return {};
    for (const QString& folder : folders) {
        const QFileInfo f(QDir(folder).filePath(name + QStringLiteral(".txt")));
        if (f.isFile() && f.isReadable())
            return f.filePath();
    }
    return {};
}

// Gives the files the ids after firstId, which belongs to the built-in language, up to and
// including lastId. With 100 and 103, three files get 101 to 103 and a fourth is dropped. Returns
// the last id given out, or firstId when there was no file.
unsigned LoadLanguageMenu(QMenu* languageMenu, unsigned firstId, unsigned lastId, const QStringList& folders,
                          const QString& chosen, const std::function<void(unsigned)>& onCommand)
{
    if (!languageMenu)
        return firstId;
    QAction* builtIn = nullptr;
    for (QAction* a : languageMenu->actions())
        if (CommandId(a) == firstId)
            builtIn = a;
    if (builtIn) {
        builtIn->setCheckable(true);
        // An empty path marks the built-in language: SelectLanguage then resets instead of loading
        // a file.
        builtIn->setProperty(kLanguageFile, QString());
    }
    std::map<QString, QFileInfo> byName; // name order; the first folder with a name wins
    for (const QString& folder : folders)
        for (const QFileInfo& f :
             QDir(folder).entryInfoList({QStringLiteral("*.txt")}, QDir::Files | QDir::Readable))
            byName.try_emplace(f.completeBaseName(), f);
    unsigned id = firstId;
    bool checked = false;
    for (const auto& [name, f] : byName) {
        if (id >= lastId)
            break;
        ++id;
        auto* a = languageMenu->addAction(name);
        a->setProperty(kCommandId, id);
        a->setProperty(kLanguageFile, f.absoluteFilePath());
        a->setCheckable(true);
        if (!chosen.isEmpty() && name == chosen) {
            a->setChecked(true);
            checked = true;
        }
        // The handler needs this item's own number, as id goes on counting.
        const unsigned itemId = id;
        QObject::connect(a, &QAction::triggered, a, [onCommand, itemId] {
            if (onCommand)
                onCommand(itemId);
        });
    }
    // Also checked when the chosen language has no file any more or fell beyond lastId.
    if (builtIn)
        builtIn->setChecked(!checked);
    return id;
}

// Switches the tables and then the check marks. It returns false without an error text when the id
// is no language item, and with one when the file fails to load, which leaves the previous
// language in force.
bool SelectLanguage(const std::vector<QMenu*>& menuPopups, unsigned id, QString* errorText)
{
    QAction* item = FindItem(menuPopups, id);
    if (!item || !IsLanguageItem(item))
        return false;
    const QString file = item->property(kLanguageFile).toString();
    if (file.isEmpty())
        ResetLanguage();
    else if (!LoadLanguageFile(file, errorText))
        return false;
    std::vector<QAction*> all;
    for (const QMenu* m : menuPopups)
        AllActions(m, all);
    // Set for every language item, because a click toggles a checkable action: choosing the
    // current language again would otherwise leave it unchecked.
    for (QAction* a : all)
        if (IsLanguageItem(a))
            a->setChecked(a == item);
    return true;
}

// The result is the file's base name, the form that LoadLanguageMenu compares with its chosen name
// and FindLanguageFile takes. It is empty for the built-in language.
QString LanguageNameOf(const std::vector<QMenu*>& menuPopups, unsigned id)
{
    QAction* item = FindItem(menuPopups, id);
    if (!item || !IsLanguageItem(item) || item->property(kLanguageFile).toString().isEmpty())
        return {};
    return QFileInfo(item->property(kLanguageFile).toString()).completeBaseName();
}

void TranslateMenu(const std::vector<QMenu*>& menuPopups, unsigned menuResource)
{
    // Popups are ten keys apart to leave room for nine nested ones: popup 3 of resource 2 gets the
    // base plus 2030. From index 99 on they share a key.
    for (std::size_t i = 0; i < menuPopups.size(); ++i)
        TranslateItems(menuPopups[i], kMenuPopupTextBase + menuResource * 1000 +
                                          static_cast<unsigned>(std::min<std::size_t>(i, 99)) * 10);
}

// These ids point straight into the text tables, which hold the defaults as well, so nothing has
// to be remembered on the widget.
void TranslateTextIds(QWidget* w)
{
    if (const QVariant tip = w->property("toolTipId"); tip.isValid())
        w->setToolTip(GetLanguageText(tip.toUInt()));
    const QVariant idVar = w->property("textId");
    if (!idVar.isValid())
        return;
    const QString text = GetLanguageText(idVar.toUInt());
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        b->setText(text);
    else if (auto* l = qobject_cast<QLabel*>(w))
        l->setText(text);
    else if (auto* g = qobject_cast<QGroupBox*>(w))
        g->setTitle(text);
}

void TranslateDialog(QWidget* dialog, unsigned dialogId)
{
    if (!dialog)
        return;
    // Kept on the dialog so that a text can be traced back to its key.
    if (!dialog->property(kDialogId).isValid())
        dialog->setProperty(kDialogId, dialogId);
    // The base itself is the title's key and a control adds its id, so control ids have to stay
    // below the factor or they run into the next dialog's keys.
    const unsigned base = dialogId * kDialogTextFactor;
    dialog->setWindowTitle(Translated(dialog, base, dialog->windowTitle()));
    for (QWidget* w : dialog->findChildren<QWidget*>()) {
        // Done for every descendant, nested dialogs included, since these ids do not depend on the
        // dialog.
        TranslateTextIds(w);
        const QVariant idVar = w->property(kControlId);
        // The search is recursive and also returns the controls of nested dialogs, which are keyed
        // by their own id. The test relies on the dialog's id having been set above.
        if (!idVar.isValid() || OwningDialog(w) != dialog)
            continue;
        const unsigned key = base + idVar.toUInt();
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            b->setText(Translated(b, key, b->text()));
        else if (auto* l = qobject_cast<QLabel*>(w))
            l->setText(Translated(l, key, l->text()));
        else if (auto* g = qobject_cast<QGroupBox*>(w))
            g->setTitle(Translated(g, key, g->title()));
    }
}

// Swaps the unit word inside the text now shown, so "(mm)" becomes "(inch)" and back, and a
// repeated call changes nothing. It belongs after TranslateDialog, which writes a keyed label's
// text anew.
void TranslateUnitText(QWidget* dialog, unsigned, unsigned, unsigned unitCode)
{
    if (!dialog)
        return;
    const bool inch = unitCode == UNIT_CODE_INCH;
    for (QLabel* l : dialog->findChildren<QLabel*>()) {
        // Only labels marked as unit labels are touched; in others "mm" may be part of a word.
        if (!l->property(kUnitLabel).toBool())
            continue;
        QString text = l->text();
        if (inch)
            text.replace(QStringLiteral("mm"), QStringLiteral("inch"));
        else
            text.replace(QStringLiteral("inch"), QStringLiteral("mm"));
        l->setText(text);
    }
}
