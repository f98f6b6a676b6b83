#include "LanguageUi.h"

#include "LanguageText.h"

#include <QAbstractButton>
#include <QAction>
#include <QActionGroup>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QWidget>

#include <algorithm>

namespace {

constexpr const char* kCommandId = "commandId";
constexpr const char* kControlId = "controlId";
constexpr const char* kDefaultText = "defaultText";
constexpr const char* kLanguageFile = "languageFile";
constexpr const char* kUnitLabel = "unitLabel";
constexpr unsigned kFirstRecentFileId = 57616;

/// The text of the key in the current language, else the default remembered on the object.
QString Translated(QObject* object, unsigned key, const QString& current)
{
    if (!object->property(kDefaultText).isValid())
        object->setProperty(kDefaultText, current);
    QString text;
    if (FindLanguageFileText(key, &text))
        return text;
    return object->property(kDefaultText).toString();
}

unsigned CommandId(const QAction* a)
{
    return a->property(kCommandId).toUInt();
}

/// The recent-file items carry file names, not texts of the menu.
bool IsRecentFileItem(unsigned id)
{
    return id >= kFirstRecentFileId && id <= kFirstRecentFileId + 15;
}

bool IsLanguageItem(const QAction* a)
{
    return a->property(kLanguageFile).isValid();
}

void TranslateItems(QMenu* menu, unsigned popupKey)
{
    {
        const QString text = Translated(menu->menuAction(), popupKey, menu->title());
        menu->setTitle(text);
    }
    unsigned nested = 0;
    for (QAction* a : menu->actions()) {
        if (QMenu* sub = a->menu()) {
            // Only top-level popups number their nested ones; deeper ones share their key.
            const unsigned key = popupKey % 10 == 0 ? popupKey + std::min(++nested, 9u) : popupKey;
            TranslateItems(sub, key);
        } else if (const unsigned id = CommandId(a); id != 0 && !IsLanguageItem(a) && !IsRecentFileItem(id)) {
            a->setText(Translated(a, kMenuItemTextBase + id, a->text()));
        }
    }
}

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

unsigned LoadLanguageMenu(QMenu* languageMenu, unsigned firstId, unsigned lastId, const QString& folder,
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
        builtIn->setProperty(kLanguageFile, QString());
    }
    const QFileInfoList files =
        QDir(folder).entryInfoList({QStringLiteral("*.txt")}, QDir::Files | QDir::Readable, QDir::Name);
    unsigned id = firstId;
    bool checked = false;
    for (const QFileInfo& f : files) {
        if (id >= lastId)
            break;
        ++id;
        auto* a = languageMenu->addAction(f.completeBaseName());
        a->setProperty(kCommandId, id);
        a->setProperty(kLanguageFile, f.absoluteFilePath());
        a->setCheckable(true);
        if (!chosen.isEmpty() && f.completeBaseName() == chosen) {
            a->setChecked(true);
            checked = true;
        }
        const unsigned itemId = id;
        QObject::connect(a, &QAction::triggered, a, [onCommand, itemId] {
            if (onCommand)
                onCommand(itemId);
        });
    }
    if (builtIn)
        builtIn->setChecked(!checked);
    return id;
}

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
    for (QAction* a : all)
        if (IsLanguageItem(a))
            a->setChecked(a == item);
    return true;
}

QString LanguageNameOf(const std::vector<QMenu*>& menuPopups, unsigned id)
{
    QAction* item = FindItem(menuPopups, id);
    if (!item || !IsLanguageItem(item) || item->property(kLanguageFile).toString().isEmpty())
        return {};
    return QFileInfo(item->property(kLanguageFile).toString()).completeBaseName();
}

void TranslateMenu(const std::vector<QMenu*>& menuPopups, unsigned menuResource)
{
    for (std::size_t i = 0; i < menuPopups.size(); ++i)
        TranslateItems(menuPopups[i], kMenuPopupTextBase + menuResource * 1000 +
                                          static_cast<unsigned>(std::min<std::size_t>(i, 99)) * 10);
}

void TranslateDialog(QWidget* dialog, unsigned dialogId)
{
    if (!dialog)
        return;
    const unsigned base = dialogId * kDialogTextFactor;
    dialog->setWindowTitle(Translated(dialog, base, dialog->windowTitle()));
    for (QWidget* w : dialog->findChildren<QWidget*>()) {
        const QVariant idVar = w->property(kControlId);
        if (!idVar.isValid())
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

void TranslateUnitText(QWidget* dialog, unsigned, unsigned, unsigned unitCode)
{
    if (!dialog)
        return;
    const bool inch = unitCode == UNIT_CODE_INCH;
    for (QLabel* l : dialog->findChildren<QLabel*>()) {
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
