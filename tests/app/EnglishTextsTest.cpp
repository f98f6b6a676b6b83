// In English no text of the program shows a Chinese character or full-width punctuation: every
// string id, every menu and popup, the main window with its bars and panels, and every dialog;
// tool tips end alike and pane 0 follows a switch. The language comes from the shipped files,
// found with an empty program folder.
#include <AppFixture.h>
#include <DocTestSupport.h>

#include <app/LumoraApp.h>
#include <frame/AboutDlg.h>
#include <frame/ChangePasswordDlg.h>
#include <frame/FileImportDlg.h>
#include <frame/Globals.h>
#include <frame/LogSettingsDlg.h>
#include <frame/MainFrame.h>
#include <frame/ObjectListDlg.h>
#include <frame/OffsetBarDlg.h>
#include <frame/PenBarDlg.h>
#include <frame/ProgressNoticeDlg.h>
#include <frame/PropertyBarDlg.h>
#include <frame/SculptDlg.h>
#include <frame/UserLevelDlg.h>
#include <frame/transform/TransformDlg.h>
#include <marking/AdvMarkParamDlg.h>
#include <marking/MarkDlg.h>
#include <marking/MarkPanelDlg.h>
#include <marking/MarkParamDlg.h>
#include <marking/MarkRunReporter.h>
#include <marking/NameDlg.h>
#include <properties/ArrayDlg.h>
#include <properties/BitmapPage.h>
#include <properties/FillPage.h>
#include <properties/GeneralPage.h>
#include <properties/ObjectPropertyDlg.h>
#include <properties/ShapePages.h>
#include <properties/text/ArcTextPage.h>
#include <properties/text/BaseLinePage.h>
#include <properties/text/TextPage.h>
#include <resources/FrameStrings.h>
#include <resources/ObjectListIds.h>
#include <resources/PenParamIds.h>
#include <resources/Resource.h>
#include <resources/StringTable.h>
#include <surface3d/Shape3DDialogs.h>
#include <tools/GuideLineDlg.h>
#include <tools/InputTextDlg.h>
#include <view/ImportFaultText.h>
#include <view/dialogs/AlignDlg.h>
#include <view/dialogs/BrokenLineDlg.h>
#include <view/dialogs/DistributeDlg.h>
#include <view/dialogs/DotEnergyOptimizeDlg.h>
#include <view/dialogs/OptimizeDlg.h>
#include <view/dialogs/SelectByPenDlg.h>
#include <view/dialogs/SolidArrayDlg.h>
#include <view/dialogs/ToleranceDlg.h>

#include <DeviceWindows.h>
#include <LanguageText.h>
#include <LanguageUi.h>
#include <Menu.h>
#include <StatusBar.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTextEdit>

#include <functional>
#include <set>

namespace {

/// One dialog (or panel) of the program shown as the program shows it: show builds it, opens
/// it when its texts are set on opening, and hands it to visit. Add a row for each new dialog
/// class: the walk then checks its texts too.
using Visit = std::function<void(QWidget*)>;
struct DialogFactory
{
    // Prefixes the place of each text this row walks and is the message when the row hands over no
    // widget.
    const char* name;
    // Has to call visit before it returns: the widget may be a local of the row, and
    // EveryDialogReadsInEnglish looks at its own flag right after this call.
    std::function<void(const Visit&)> show;
};

// Makes a row for a dialog whose texts are there after construction, since the dialog is visited
// without being opened. The arguments are captured by value because the row runs after this call
// has returned. A nullptr argument is deduced as std::nullptr_t and so still converts to the
// pointer type a constructor asks for; Built<CBrokenLineDlg>(10.0, nullptr) constructs
// CBrokenLineDlg(10.0, nullptr).
template <class T, class... Args> std::function<void(const Visit&)> Built(Args... args)
{
    return [=](const Visit& visit) {
        T dialog(args...);
        visit(&dialog);
    };
}

// Building the table opens nothing: a dialog comes to life when its row's show is called and is
// gone before the next row runs. Plain rows use Built; a row gets its own lambda when the dialog
// needs filling, has to be opened to be seen, or takes a value that must be read at that moment.
std::vector<DialogFactory> Dialogs()
{
    return {
        {"CLogSettingsDlg",
         [](const Visit& visit) {
             CLogSettingsDlg dlg;
             // Loaded with the application's own log settings before the visit, so the walk also
             // meets the texts that depend on them.
             dlg.Load(theApp.m_EnLog, theApp.m_LogPath, theApp.m_logSwitches, theApp.m_logLabels,
                      theApp.m_MaxLineNum);
             visit(&dlg);
         }},
        {"CProgressNoticeDlg",
         [](const Visit& visit) {
             CProgressNoticeDlg dlg;
             dlg.SetMessage(GetLanguageText(IDS_LOADING_SOFTWARE));
             visit(&dlg);
         }},
        {"CAdvMarkParamDlg",
         [](const Visit& visit) {
             CAdvMarkParamDlg dlg;
             // The answerer stands in for the operator: DoModal hands it the shown dialog, the
             // walk runs there and the modal call returns. It holds visit by reference, so the
             // previous answerer must be back before this row ends, or a later DoModal would call
             // through a dead reference.
             const auto old = CAdvMarkParamDlg::SetAnswerer([&](CAdvMarkParamDlg& shown) { visit(&shown); });
             dlg.DoModal();
             CAdvMarkParamDlg::SetAnswerer(old);
         }},
        {"CMarkDlg",
         [](const Visit& visit) {
             CMarkDlg dlg(*GetMarkEngine(), *GetMarkReporter());
             // Same idea as an answerer, but the visitor gets the window from GetWindow, because
             // CMarkDlg itself is not what is passed on as the widget.
             CMarkDlg::SetModalRunner([&](CMarkDlg& shown) { visit(shown.GetWindow()); });
             dlg.DoModal();
             // An empty runner replaces the one above, whose reference to visit ends with this
             // row.
             CMarkDlg::SetModalRunner({});
         }},
        {"CAboutDlg", Built<CAboutDlg>(nullptr)},
        {"device windows",
         [](const Visit& visit) {
             // One answerer serves all the calls below, so visit runs once per window that reports
             // to it and their texts all carry the name "device windows".
             const auto old = DeviceWindows::SetAnswerer([&](CSettingsWindow& w) { visit(&w); });
             Beamset::ShowLaserWindow();
             Lenscal::ShowOpticWindow(0, 0, 0);
             Lenscal::ShowOpticWindow(1, 0, 0);
             Hostcfg::ShowSystemSettingWindow(0);
             Axisdrv::ShowMotorWindow(0);
             Stagefit::ShowTableAdjustWindow(0);
             Stagefit::ShowSplitMarkWindow();
             Stagefit::ShowRotateMarkWindow();
             Stagefit::ShowDepthMarkWindow();
             DeviceWindows::SetAnswerer(old);
         }},
        {"CChangePasswordDlg", Built<CChangePasswordDlg>(1)},
        {"CUserLevelDlg", Built<CUserLevelDlg>(2)},
        {"CFileImportDlg", Built<CFileImportDlg>(nullptr)},
        {"CTransformDlg", Built<CTransformDlg>(nullptr)},
        {"CObjectListDlg", Built<CObjectListDlg>(nullptr)},
        {"CPenBarDlg", Built<CPenBarDlg>(nullptr)},
        {"CPropertyBarDlg", Built<CPropertyBarDlg>(nullptr)},
        {"CMarkPanelDlg", Built<CMarkPanelDlg>(nullptr)},
        {"CMarkParamDlg", Built<CMarkParamDlg>(nullptr)},
        {"CNameDlg", Built<CNameDlg>(nullptr)},
        {"CObjectPropertyDlg", Built<CObjectPropertyDlg>(nullptr)},
        {"CGeneralPage", Built<CGeneralPage>(nullptr)},
        {"CDotPage", Built<CDotPage>(nullptr)},
        {"CLinePage", Built<CLinePage>(nullptr)},
        {"CRectanglePage", Built<CRectanglePage>(nullptr)},
        {"CArcPage", Built<CArcPage>(nullptr)},
        {"CPolygonPage", Built<CPolygonPage>(nullptr)},
        {"CFillPage", Built<CFillPage>(nullptr)},
        {"CBitmapPage", Built<CBitmapPage>(nullptr)},
        {"CEnergyGrayMapDlg", Built<CEnergyGrayMapDlg>(nullptr)},
        {"CTextPage", Built<CTextPage>(nullptr)},
        {"CArcTextPage", Built<CArcTextPage>(nullptr)},
        {"CBaseLinePage", Built<CBaseLinePage>(nullptr)},
        {"CArrayDlg", Built<CArrayDlg>(nullptr)},
        {"CInputTextDlg", Built<CInputTextDlg>(nullptr)},
        {"CGuideLineDlg", Built<CGuideLineDlg>(nullptr)},
        {"CAlignDlg", Built<CAlignDlg>(nullptr)},
        {"CDistributeDlg", Built<CDistributeDlg>(nullptr)},
        {"CSelectByPenDlg",
         [](const Visit& visit) {
             // GetActiveDoc is asked when the row runs. With Built its result would be fixed when
             // the table is made.
             CSelectByPenDlg dlg(GetActiveDoc());
             visit(&dlg);
         }},
        {"COptimizeDlg", Built<COptimizeDlg>(nullptr)},
        {"CDotEnergyOptimizeDlg", Built<CDotEnergyOptimizeDlg>(nullptr)},
        {"CBrokenLineDlg", Built<CBrokenLineDlg>(10.0, nullptr)},
        {"CToleranceDlg", Built<CToleranceDlg>(nullptr)},
        {"CSolidArrayDlg", Built<CSolidArrayDlg>(1, nullptr)},
        {"COffsetBarDlg", Built<COffsetBarDlg>(nullptr)},
        {"CSculptDlg", Built<CSculptDlg>(nullptr)},
        {"CCylinderDlg", Built<CCylinderDlg>(nullptr)},
        {"CSphereDlg", Built<CSphereDlg>(nullptr)},
        {"CModel3DModifyDlg", Built<CModel3DModifyDlg>(nullptr)},
        {"CConeDlg", Built<CConeDlg>(nullptr)},
        {"CInclinedPlaneDlg", Built<CInclinedPlaneDlg>(nullptr)},
        {"CLadderPlaneDlg", Built<CLadderPlaneDlg>(nullptr)},
    };
}

/// The menu resources of the program: the menu bars and the context popups.
constexpr unsigned kMenuResources[] = {IDR_MAINFRAME, IDR_MARKTYPE, IDR_PEN_LIST_MENU, IDR_OBJECT_LIST_MENU};

// Takes a whole code point, not a UTF-16 unit, as the last range lies above 0xFFFF. For example
// "导" (U+5BFC) falls in the first range and "：" (U+FF1A) in the full-width one, while the degree
// sign (U+00B0) and curly quotes (U+2019) match none and are accepted in English texts.
bool IsCjkOrFullWidth(char32_t c)
{
    return (c >= 0x2E80 && c <= 0x9FFF) || // radicals, CJK symbols and punctuation, kana, ideographs
           (c >= 0xAC00 && c <= 0xD7AF) || // Hangul
           (c >= 0xF900 && c <= 0xFAFF) || // compatibility ideographs
           (c >= 0xFE30 && c <= 0xFE4F) || // compatibility forms
           (c >= 0xFF00 && c <= 0xFFEF) || // full-width and half-width forms ("：", "！")
           (c >= 0x20000 && c <= 0x3FFFF); // supplementary ideographs
}

// True for the entries of the language menu, both ends of the id range included. The walk passes
// over them because a language may be listed under its own name, in its own script; SetUp uses the
// same test to find the English entry.
bool IsLanguageItem(const QAction* a)
{
    const unsigned id = CommandIdOf(a);
    return id >= ID_LANGUAGE_FIRST && id <= ID_LANGUAGE_LAST;
}

/// Collects every text that is not English, and every tool tip that ends unlike the others.
class EnglishWalk
{
public:
    // Records at most one fault per text: the first matching character ends the search, and the
    // whole text goes into the message.
    void Text(const QString& where, const QString& text)
    {
        // toUcs4 joins surrogate pairs. U+20000 is stored in a QString as D840 DC00, and neither
        // half lies in a range of IsCjkOrFullWidth, so a loop over QChar would let it pass.
        for (char32_t c : text.toUcs4()) {
            if (IsCjkOrFullWidth(c)) {
                m_faults.insert(where.toStdString() + ": \"" + text.toStdString() + "\"");
                return;
            }
        }
    }

    /// Tool tips are short names: no full stop, colon or blank at the end.
    void ToolTip(const QString& where, const QString& tip)
    {
        // The script is checked first and the ending separately, so one tip can give two faults.
        // An empty tip passes, and the isEmpty test must stay in front because back() needs at
        // least one character. "Save" is accepted; "Save." and "Open..." are both faults, since
        // the last character decides.
        Text(where + " tool tip", tip);
        static const QString kBadEnds = QStringLiteral(".:;, \t\n");
        if (!tip.isEmpty() && kBadEnds.contains(tip.back()))
            m_faults.insert(where.toStdString() + ": tool tip ends in '" + QString(tip.back()).toStdString() +
                            "': \"" + tip.toStdString() + "\"");
    }

    // Checks one action and, through Menu, everything below it. Its tool tip is compared with the
    // one Qt would derive: "&Open\tCtrl+O" loses the ampersand and the part from the tab on,
    // giving "Open". A tip equal to that was not set on purpose, and its text has been checked
    // already.
    void Action(const QString& where, const QAction* a)
    {
        // Returning here also skips a submenu hanging on such an action.
        if (IsLanguageItem(a) || a->isSeparator())
            return;
        // The command id leads straight to the entry in the resources; an action without one is
        // named by its text.
        const QString here = where + " > " + (CommandIdOf(a) ? QString::number(CommandIdOf(a)) : a->text());
        Text(here, a->text());
        Text(here + " status tip", a->statusTip());
        // Qt makes a tool tip from the text when none is set; only a set one must end alike.
        if (a->toolTip() != QString(a->text()).remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0))
            ToolTip(here, a->toolTip());
        // Action and Menu call each other, so submenus are followed to any depth; the path in
        // where grows with each level.
        if (a->menu())
            Menu(here, a->menu());
    }

    // The title is checked here as well as through the action that opens the menu, since the two
    // can be set apart from each other.
    void Menu(const QString& where, const QMenu* menu)
    {
        Text(where, menu->title());
        for (const QAction* a : menu->actions())
            Action(where + " > " + menu->title(), a);
    }

    /// The widget and every child of it.
    void Widget(const QString& where, QWidget* root)
    {
        // A dialog's title has the key dialogId times kDialogTextFactor, which is the key of a
        // control with id 0. Naming it in the fault tells which language-file entry to correct. A
        // root without the property, such as a plain panel, is reported without a key.
        const QVariant dialog = root->property("dialogId");
        Text(where + (dialog.isValid()
                          ? QStringLiteral(" title (key %1)").arg(dialog.toUInt() * kDialogTextFactor)
                          : QStringLiteral(" title")),
             root->windowTitle());
        One(where, root);
        // findChildren descends through all levels and does not ask whether a widget is visible,
        // so texts on hidden pages and panels are checked too. It leaves out the root, hence the
        // separate call before it.
        for (QWidget* w : root->findChildren<QWidget*>())
            One(where + " > " + Name(w), w);
    }

    // One fault per line, in sorted order because they come from a set, so two runs with the same
    // faults give the same report.
    std::string Faults() const
    {
        std::string all;
        for (const std::string& f : m_faults)
            all += f + "\n";
        return all;
    }
    bool Clean() const { return m_faults.empty(); }

private:
    /// The widget's class and control id, and the language-file key of its text when it has one.
    static QString Name(const QWidget* w)
    {
        QString name = QString::fromLatin1(w->metaObject()->className());
        if (const QVariant id = w->property("controlId"); id.isValid()) {
            name += QLatin1Char('#') + id.toString();
            // Climbs to the nearest ancestor that carries a dialogId, because a control may sit
            // inside a group box or page instead of directly in its dialog. The key is then that
            // id times kDialogTextFactor plus the control id. The loop stops at the first hit so
            // that a panel embedded in another dialog keeps its own keys; with no hit the name has
            // no key.
            for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
                if (const QVariant dialog = p->property("dialogId"); dialog.isValid()) {
                    name +=
                        QStringLiteral(" (key %1)").arg(dialog.toUInt() * kDialogTextFactor + id.toUInt());
                    break;
                }
        } else if (!w->objectName().isEmpty()) {
            name += QLatin1Char('#') + w->objectName();
        }
        return name;
    }

    // Reads the texts of one widget without its children. The casts are independent tests, not an
    // else chain, so each kind of text a widget has is read whatever other kind it also is.
    void One(const QString& where, QWidget* w)
    {
        // Widget reads the window title of its root alone; a dock shows its title inside the main
        // window, so it is read here.
        if (qobject_cast<QDockWidget*>(w))
            Text(where + " title", w->windowTitle());
        ToolTip(where, w->toolTip());
        Text(where + " status tip", w->statusTip());
        Text(where + " what's this", w->whatsThis());
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            Text(where, b->text());
        if (auto* l = qobject_cast<QLabel*>(w))
            Text(where, l->text());
        if (auto* g = qobject_cast<QGroupBox*>(w))
            Text(where, g->title());
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            Text(where, e->text());
            Text(where + " placeholder", e->placeholderText());
        }
        if (auto* e = qobject_cast<QTextEdit*>(w))
            Text(where, e->toPlainText());
        if (auto* e = qobject_cast<QPlainTextEdit*>(w))
            Text(where, e->toPlainText());
        // All items are read, not just the current one, since the others appear as soon as the
        // list is dropped down.
        if (auto* c = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < c->count(); ++i)
                Text(where + " item " + QString::number(i), c->itemText(i));
        // Covers the tabs of a QTabWidget too: its tab bar is a child widget and comes by in the
        // walk.
        if (auto* t = qobject_cast<QTabBar*>(w))
            for (int i = 0; i < t->count(); ++i) {
                Text(where + " tab " + QString::number(i), t->tabText(i));
                Text(where + " tab " + QString::number(i) + " tool tip", t->tabToolTip(i));
            }
        // A view may have no model yet, and Model dereferences the pointer it gets.
        if (auto* v = qobject_cast<QAbstractItemView*>(w); v && v->model())
            Model(where, v->model());
        // Includes actions attached to a widget without a menu, such as shortcuts and the entries
        // of a tool bar or menu bar.
        for (const QAction* a : w->actions())
            Action(where, a);
        if (auto* m = qobject_cast<QMenu*>(w))
            Menu(where, m);
    }

    // Reads the horizontal headers, then the display text and tool tip of the top-level cells, as
    // index(r, c) is given no parent. At most the first 300 rows (0 to 299) are read, which bounds
    // the time spent on long lists; the headers are checked even when there are no rows.
    void Model(const QString& where, const QAbstractItemModel* model)
    {
        for (int c = 0; c < model->columnCount(); ++c)
            Text(where + " column " + QString::number(c), model->headerData(c, Qt::Horizontal).toString());
        for (int r = 0; r < std::min(model->rowCount(), 300); ++r)
            for (int c = 0; c < model->columnCount(); ++c) {
                const QModelIndex i = model->index(r, c);
                Text(where + QStringLiteral(" cell %1,%2").arg(r).arg(c), i.data().toString());
                Text(where + QStringLiteral(" cell %1,%2 tool tip").arg(r).arg(c),
                     i.data(Qt::ToolTipRole).toString());
            }
    }

    // A set, so the same text met twice at the same place is reported once.
    std::set<std::string> m_faults;
};

// The tests share this start: the program runs, and has been switched to English while running.
// DocEditing supplies the doc pointer and the Select and AddRect helpers used by the pane test.
class EnglishTextsTest : public DocEditing<AppFixture>
{
protected:
    /// Starts with an empty program folder and switches to the shipped English.
    void SetUp() override
    {
        AppFixture::SetUp();
        // A fatal failure in SetUp keeps googletest from running the test body, so the tests may
        // rely on a started program and a language that took effect. TearDown still runs.
        ASSERT_TRUE(Start());
        CMenu& menu = Main()->GetDocumentMenu();
        unsigned english = 0;
        // English is looked up by its label instead of by a fixed id, which also proves that the
        // shipped language file was found. The value stays 0 when no entry matches.
        for (QAction* a : menu.CommandActions())
            if (IsLanguageItem(a) && a->text() == "English")
                english = CommandIdOf(a);
        ASSERT_NE(english, 0u) << "View > Language offers no English";
        Main()->OnLanguage(english);
        // The check mark confirms the switch. Had it failed, each test would report a flood of
        // texts instead of this one cause.
        ASSERT_TRUE(menu.IsChecked(english));
    }
    void TearDown() override
    {
        // The language is not held by the fixture, so it is reset here; otherwise the next test in
        // this process could start with the English chosen above.
        ResetLanguage();
        AppFixture::TearDown();
    }
    // googletest makes a new fixture for each test, so the faults of one never show up in another.
    EnglishWalk walk;
};

} // namespace

// The tables supply the ids, while the text judged is what GetLanguageText returns for each, just
// as the program would show it. For a command text such as "Open a file\nOpen" the part after the
// last line break, "Open", is also held to the tool tip rules.
TEST_F(EnglishTextsTest, EveryStringIdReadsInEnglish)
{
    for (auto table : {GetDefaultStringTable(), GetFrameStringTable(), ImportFaultDefaultTexts()})
        for (const LanguageTextEntry& e : table) {
            const QString text = GetLanguageText(e.id);
            walk.Text(QStringLiteral("string %1").arg(e.id), text);
            // A command's prompt and tool tip: "prompt\ntip" (command ids lie in 0x8000-0xDFFF;
            // a message may hold a line break too).
            if (e.id >= 0x8000 && e.id < 0xE000 && text.contains(QLatin1Char('\n')))
                walk.ToolTip(QStringLiteral("string %1").arg(e.id), text.section(QLatin1Char('\n'), -1));
        }
    EXPECT_TRUE(walk.Clean()) << walk.Faults();
}

TEST_F(EnglishTextsTest, EveryMenuAndPopupReadsInEnglish)
{
    for (unsigned id : kMenuResources) {
        QWidget owner; // outlives the menu, which deletes its popups itself
        CMenu menu;
        // Both callbacks are empty because the menu is just read: no command is chosen and no
        // popup is opened.
        ASSERT_TRUE(menu.LoadMenu(
            id, &owner, [](unsigned) {}, [](QMenu*) {}))
            << id;
        // This menu is loaded fresh and not part of the main window, so the switch in SetUp has
        // not touched it and it must be translated before the walk.
        TranslateMenu(menu.Popups(), id);
        for (const QMenu* popup : menu.Popups())
            walk.Menu(QStringLiteral("menu %1").arg(id), popup);
    }
    EXPECT_TRUE(walk.Clean()) << walk.Faults();
}

TEST_F(EnglishTextsTest, MainWindowBarsStatusPanesAndPanelsReadInEnglish)
{
    // Bars, docks and panels are reached as children of the main window. Their texts were set at
    // the start and replaced by the switch in SetUp, so a panel that does not follow a running
    // switch is caught here.
    walk.Widget(QStringLiteral("main window"), Main());
    EXPECT_TRUE(walk.Clean()) << walk.Faults();
}

TEST_F(EnglishTextsTest, EveryDialogReadsInEnglish)
{
    for (const DialogFactory& f : Dialogs()) {
        // Starts false for each row, so a row whose window never reaches the visitor fails by name
        // instead of passing with nothing checked. The check does not stop the loop: the remaining
        // dialogs are still walked, and their faults are reported together at the end.
        bool shown = false;
        f.show([&](QWidget* dialog) {
            shown = dialog != nullptr;
            if (dialog)
                walk.Widget(QString::fromLatin1(f.name), dialog);
        });
        EXPECT_TRUE(shown) << f.name;
    }
    EXPECT_TRUE(walk.Clean()) << walk.Faults();
}

TEST_F(EnglishTextsTest, StartedAgainWithEnglishSavedEverythingIsEnglishFromTheStart)
{
    // The program is stopped and the language in memory dropped, so English after the second Start
    // has to come from the saved choice. This covers texts set once during start-up, which the
    // switch in SetUp would have replaced.
    Stop();
    ResetLanguage();
    ASSERT_TRUE(Start());
    // A known English text shows that the saved language was taken up, before the walk looks for
    // exceptions.
    EXPECT_EQ(GetLanguageText(IDS_NOTHING_SELECTED), "No object selected");
    walk.Widget(QStringLiteral("main window"), Main());
    for (const QMenu* popup : Main()->GetDocumentMenu().Popups())
        walk.Menu(QStringLiteral("document menu"), popup);
    EXPECT_TRUE(walk.Clean()) << walk.Faults();
}

TEST_F(EnglishTextsTest, PaneZeroShowsItsTextAgainInTheNewLanguage)
{
    struct Case
    {
        const char* name;
        unsigned command;
        bool selectOne;
        unsigned text; ///< the string id pane 0 shows after the command; 0: the selection summary
    };
    // The order matters: the document is the same for all cases, and the rectangle is added and
    // selected in the last one, so the first still finds nothing selected.
    const Case cases[] = {
        {"nothing selected", ID_DRAW_SELECT, false, IDS_NOTHING_SELECTED},
        {"prompt of a drawing tool", ID_DRAW_RECTANGLE, false, IDS_PROMPT_DRAW_RECTANGLE},
        {"summary of a selected object", ID_DRAW_SELECT, true, 0},
    };
    doc = GetActiveDoc();
    ASSERT_NE(doc, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp and the previous case leave another language active, so each case goes back to the
        // first one before the pane gets its text.
        Main()->OnLanguage(ID_LANGUAGE_FIRST);
        ASSERT_TRUE(Main()->RouteCommand(c.command));
        if (c.selectOne)
            Select({AddRect(0, 0)});
        // The selection text is put into the pane explicitly for the select tool. A drawing tool
        // must keep the prompt its command has set, so it is left alone.
        if (c.command == ID_DRAW_SELECT)
            ShowSelectionInfo();
        // A lambda, not a stored string: the same id or selection gives a different text after the
        // switch, so it is evaluated once in each language.
        const auto expected = [&] { return c.text ? GetLanguageText(c.text) : SelectionInfoText(doc); };
        const QString chinese = Main()->GetStatusBar()->GetPaneText(0);
        EXPECT_EQ(chinese, expected());
        Main()->OnLanguage(ID_LANGUAGE_FIRST + 1);
        // Comparing with expected() alone would also pass if the switch did nothing, as both sides
        // would keep the old text. This line requires that the pane really changed, the next that
        // it changed to the right text.
        EXPECT_NE(Main()->GetStatusBar()->GetPaneText(0), chinese);
        EXPECT_EQ(Main()->GetStatusBar()->GetPaneText(0), expected());
    }
}
