// The main frame: language switch of menus, tool tips and dialogs; arrow nudge; board plug and
// unplug on pane 4; bar state kept across a restart; pane texts from a worker thread.
#include <DocFixture.h>

#include <frame/LogSettingsDlg.h>
#include <frame/MainFrame.h>
#include <resources/FrameIds.h>
#include <resources/FrameStrings.h>
#include <resources/Menus.h>
#include <resources/StringTable.h>

#include <AppDirectory.h>
#include <BoardApi.h>
#include <Hostcfg.h>
#include <LanguageText.h>
#include <LanguageUi.h>
#include <Menu.h>
#include <SimBoard.h>
#include <StatusBar.h>

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QStatusTipEvent>
#include <QToolBar>

#include <functional>
#include <thread>

namespace {

// Drives a main frame through its own calls and reads the outcome back from menus, tool bars,
// status panes and dialogs. Tests on AppFixture call Start() themselves where they need a frame,
// because a language file or a simulated board has to be in place before it comes up; tests on
// DocFixture find doc and Main() ready. The loaded language texts and theApp are shared by the
// whole process, so the language tests go back to the built-in texts before they end. Changes that
// arrive through the event loop are awaited with WaitFor() or Pump() before they are checked.
void WriteFile(const QString& path, const QByteArray& text)
{
    // QFile::open creates the file but not its folders, so the parent path has to exist first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // A failed ASSERT leaves just this helper, which must return void for that reason; the calling
    // test goes on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}

// Finds a button's action by its commandId property, or gives null when no action of the bar
// carries that command. The bar id must belong to an existing bar, since the result of
// GetControlBar() is used unchecked.
QAction* ToolButton(CMainFrame* main, unsigned barId, unsigned command)
{
    auto* bar = qobject_cast<QToolBar*>(main->GetControlBar(barId));
    // The control bar may be a container with the tool bar somewhere inside it; findChild searches
    // the nested children too.
    if (!bar)
        bar = main->GetControlBar(barId)->findChild<QToolBar*>();
    for (QAction* a : bar->actions())
        if (a->property("commandId").toUInt() == command)
            return a;
    return nullptr;
}

// Runs the event loop until done() holds or five seconds have passed. The limit costs time just in
// a failing test, as a condition that is met ends the loop at once.
bool WaitFor(const std::function<bool()>& done)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Asked once more, so a condition met during the last pass still counts as success.
    return done();
}

} // namespace

using MainFrameTest = DocFixture;
using MainFrameStartTest = AppFixture;

TEST_F(MainFrameStartTest, LanguageSwitchRetranslatesMenusToolTipsAndBack)
{
    // Written before Start(), because the language entry is looked up in the menu right
    // afterwards. The number 1057600 carries the menu text of New, while 57600 carries its prompt
    // and tool tip. The doubled backslashes put a literal \n and \t into the file: "Create a new
    // document\nNew" has to come out as status tip before the \n and tool tip after it.
    WriteFile(
        QString::fromStdString(GetAppDirectory() + "Language/English.txt"),
        "2129000=&File\n1057600=&New\\tCtrl+N\n57600=Create a new document\\nNew\n61448=Object list bar\n");
    ASSERT_TRUE(Start());
    CMainFrame* main = Main();
    CMenu& menu = main->GetDocumentMenu();
    // ID_LANGUAGE_FIRST is the built-in Chinese; the language from the file follows at the next
    // id, captioned with the file's base name.
    ASSERT_NE(menu.FindCommand(ID_LANGUAGE_FIRST + 1), nullptr);
    EXPECT_EQ(menu.FindCommand(ID_LANGUAGE_FIRST + 1)->text(), "English");
    QAction* newButton = ToolButton(main, ID_BAR_SYSTEM, ID_FILE_NEW);
    ASSERT_NE(newButton, nullptr);
    EXPECT_EQ(newButton->toolTip(), QString("新建"));

    main->OnLanguage(ID_LANGUAGE_FIRST + 1);
    EXPECT_EQ(menu.Popups().front()->title(), "&File");
    EXPECT_EQ(menu.FindCommand(ID_FILE_NEW)->text(), "&New\tCtrl+N");
    EXPECT_EQ(menu.FindCommand(ID_FILE_SAVE)->text(), QString("保存(&S)\tCtrl+S")); // not in the file
    EXPECT_EQ(newButton->toolTip(), "New");
    EXPECT_EQ(newButton->statusTip(), "Create a new document");
    EXPECT_EQ(main->GetControlBar(ID_BAR_OBJECT_LIST)->windowTitle(), "Object list bar");
    EXPECT_TRUE(menu.IsChecked(ID_LANGUAGE_FIRST + 1));

    // Going back must restore the built-in texts on the same menu and button objects, without a
    // restart.
    main->OnLanguage(ID_LANGUAGE_FIRST);
    EXPECT_EQ(menu.Popups().front()->title(), QString("文件(&F)"));
    EXPECT_EQ(menu.FindCommand(ID_FILE_NEW)->text(), QString("新建(&N)\tCtrl+N"));
    EXPECT_EQ(newButton->toolTip(), QString("新建"));
    EXPECT_FALSE(menu.IsChecked(ID_LANGUAGE_FIRST + 1));
}

// No frame is started here: the texts are loaded straight from a file and the dialog is built on
// its own.
TEST_F(MainFrameStartTest, DialogIsTranslatedByItsIdsOnItsNextOpening)
{
    WriteFile(folders.Path("en.txt"), "35600000=Log settings\n35601994=Enable\n");
    ASSERT_TRUE(LoadLanguageFile(folders.Path("en.txt")));
    CLogSettingsDlg dlg;
    EXPECT_EQ(dlg.windowTitle(), "Log settings");
    QAbstractButton* enable = nullptr;
    // Searched by control id and not by caption, because the caption is what is being tested.
    for (QAbstractButton* b : dlg.findChildren<QAbstractButton*>())
        if (b->property("controlId").toUInt() == IDC_LOG_ENABLE)
            enable = b;
    ASSERT_NE(enable, nullptr);
    EXPECT_EQ(enable->text(), "Enable");
    ResetLanguage();
    // A second dialog is built after the reset, since the texts are expected to be picked up on
    // construction.
    CLogSettingsDlg chinese;
    EXPECT_EQ(chinese.windowTitle(), QString("日志设定"));
}

TEST_F(MainFrameTest, EveryDefaultTextHasAnEnglishText)
{
    ASSERT_TRUE(LoadLanguageFile(QStringLiteral(LUMORA_SOURCE_DIR "/resources/language/English.txt")));
    // Gathers the ids without an English text instead of stopping at the first, so one run lists
    // them together.
    std::vector<unsigned> missing;
    for (auto table : {GetDefaultStringTable(), GetFrameStringTable()})
        for (const LanguageTextEntry& e : table)
            if (!FindLanguageFileText(e.id, nullptr))
                missing.push_back(e.id);
    // Menu texts are stored under kMenuItemTextBase plus the command id. Language entries and
    // recently used files are skipped: their captions are made from file names at run time, so no
    // fixed translation can exist.
    for (CMenu* m : {&Main()->GetDocumentMenu(), &Main()->GetDefaultMenu()})
        for (QAction* a : m->CommandActions())
            if (const unsigned id = CommandIdOf(a); id < ID_LANGUAGE_FIRST &&
                                                    (id < ID_FILE_MRU_FILE1 || id > ID_FILE_MRU_LAST) &&
                                                    !FindLanguageFileText(kMenuItemTextBase + id, nullptr))
                missing.push_back(kMenuItemTextBase + id);
    // Reset ahead of the verdict, so that a failure here does not leave English texts to later
    // tests.
    ResetLanguage();
    EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
}

TEST_F(MainFrameTest, ArrowNudgesTheSelectionWithOneUndoStepUnlessLocked)
{
    VX_Rectangle* r = AddRect(0, 0);
    Select({r});
    const double d = Hostcfg::GetAdjustSpace();
    // With a step of zero the position checks below would pass without any movement.
    ASSERT_GT(d, 0.0);
    const std::size_t undo = doc->GetUndoManager().GetUndoCount();
    const VX_Rect before = doc->GetSelectionBox();
    Main()->OnHotKey(ID_HOTKEY_RIGHT);
    EXPECT_NEAR(doc->GetSelectionBox().xmin, before.xmin + d, 1e-9);
    EXPECT_NEAR(doc->GetSelectionBox().ymin, before.ymin, 1e-9);
    EXPECT_EQ(doc->GetUndoManager().GetUndoCount(), undo + 1);
    // Up raises y, so the y axis of the document points upwards. The box is still compared with
    // the one from before both nudges, as the first moved x alone.
    Main()->OnHotKey(ID_HOTKEY_UP);
    EXPECT_NEAR(doc->GetSelectionBox().ymin, before.ymin + d, 1e-9);

    // The lock is set directly on the object, so OnSelectionChanged() is called by hand before the
    // key is sent. Undo count and box are then read afresh, because the two nudges above have
    // changed both.
    r->SetLock(true);
    doc->OnSelectionChanged();
    const std::size_t lockedUndo = doc->GetUndoManager().GetUndoCount();
    const VX_Rect lockedBox = doc->GetSelectionBox();
    Main()->OnHotKey(ID_HOTKEY_LEFT);
    EXPECT_EQ(doc->GetUndoManager().GetUndoCount(), lockedUndo);
    EXPECT_NEAR(doc->GetSelectionBox().xmin, lockedBox.xmin, 1e-9);
}

TEST_F(MainFrameStartTest, BoardRemovalAndArrivalUpdatePaneFour)
{
    // Has to come before Start(), as the board is expected to be connected as soon as the start is
    // over.
    SetSimBoardPresent(true);
    ASSERT_TRUE(Start());
    CMainFrame* main = Main();
    EXPECT_EQ(theApp.m_boardConnected, 1);
    EXPECT_EQ(main->GetStatusBar()->GetPaneText(4), "SN:SIM0000001");
    // Unplug() and Plug() are reached through the simulated type; the cast gives null if another
    // kind of board is in use.
    auto board = std::dynamic_pointer_cast<CSimBoard>(Board::GetMarkBoard());
    ASSERT_NE(board, nullptr);

    board->Unplug();
    // The pane is read straight after the flag turns, with no further wait, so both must be
    // updated in the same pass of the event loop.
    EXPECT_TRUE(WaitFor([&] { return theApp.m_boardConnected == 0; }));
    EXPECT_EQ(main->GetStatusBar()->GetPaneText(4), "SN:00000000");

    board->Plug();
    EXPECT_TRUE(WaitFor([&] { return theApp.m_boardConnected == 1; }));
    EXPECT_EQ(main->GetStatusBar()->GetPaneText(4), "SN:SIM0000001");
}

TEST_F(MainFrameStartTest, BarStateSurvivesARestartAndAnOldVersionFallsBack)
{
    ASSERT_TRUE(Start());
    CMainFrame* main = Main();
    EXPECT_TRUE(main->IsControlBarVisible(ID_BAR_DRAW));
    EXPECT_FALSE(main->IsControlBarVisible(ID_BAR_3D_MODE));
    // All three bars are moved away from their state after a start, so the restart can tell a
    // restored bar from one that follows the tool or view.
    main->ShowControlBar(ID_BAR_DRAW, false);
    main->ShowControlBar(ID_BAR_3D_DISPLAY, true);
    main->ShowControlBar(ID_BAR_NODE_EDIT, true);
    main->SaveBarState();
    Stop();
    ASSERT_TRUE(Start());
    main = Main();
    EXPECT_FALSE(main->IsControlBarVisible(ID_BAR_DRAW));
    // The node-edit bar follows the current tool (Select after a start) and the 3-D display bar
    // the view's mode (2-D after a start), not the saved state.
    EXPECT_FALSE(main->IsControlBarVisible(ID_BAR_NODE_EDIT));
    EXPECT_FALSE(main->IsControlBarVisible(ID_BAR_3D_DISPLAY));
    EXPECT_FALSE(main->IsControlBarVisible(ID_BAR_3D_MODE));

    Stop();
    // Written between Stop() and Start(), so the ending frame cannot overwrite it and the next one
    // reads it. The draw bar was saved as hidden; seeing it again shows that the defaults were
    // used.
    theApp.WriteProfileBinary("ControlBar", "State", QByteArray("not a bar state"));
    ASSERT_TRUE(Start());
    EXPECT_TRUE(Main()->IsControlBarVisible(ID_BAR_DRAW));
}

TEST_F(MainFrameTest, UserLevelZeroDisablesAndUnchecksTheRestrictedBars)
{
    theApp.m_userLevel = 0;
    for (unsigned id : {ID_VIEW_OFFSET_BAR, ID_VIEW_PEN_BAR, ID_VIEW_SPECIAL_BAR, ID_ARRANGE_SCULPT}) {
        CCmdUI ui(id);
        // A true result means a handler has answered, so the flags below are its answer and not
        // leftovers of an unrouted command.
        ASSERT_TRUE(Main()->RouteUpdate(ui));
        EXPECT_FALSE(ui.m_enabled) << id;
        EXPECT_FALSE(ui.m_checked) << id;
    }
    theApp.m_userLevel = 2;
    CCmdUI special(ID_VIEW_SPECIAL_BAR);
    Main()->RouteUpdate(special);
    EXPECT_TRUE(special.m_enabled);
    EXPECT_TRUE(special.m_checked);
}

TEST_F(MainFrameTest, TheFloatingBarsLeaveTheMenuAndTheSystemToolBarsButtonsFree)
{
    CMainFrame* main = Main();
    main->show();
    // Screen positions are meaningful once the frame is shown.
    ASSERT_TRUE(WaitFor([&] { return main->isVisible(); }));
    auto* system = qobject_cast<QToolBar*>(main->GetControlBar(ID_BAR_SYSTEM));
    ASSERT_NE(system, nullptr);
    ASSERT_FALSE(system->actions().isEmpty());
    QWidget* first = system->widgetForAction(system->actions().front());
    ASSERT_NE(first, nullptr);
    // Taken in screen coordinates, because the floating bars are windows of their own and report
    // their position on the screen.
    const QRect button(first->mapToGlobal(QPoint(0, 0)), first->size());
    const QRect menu(main->menuBar()->mapToGlobal(QPoint(0, 0)), main->menuBar()->size());
    // The node-edit bar comes with its tool, the 3-D display bar with the 3-D mode.
    const std::pair<unsigned, std::function<void(bool)>> bars[] = {
        {ID_BAR_NODE_EDIT, [&](bool on) { main->ShowNodeEditBar(on); }},
        {ID_BAR_3D_DISPLAY, [&](bool) { ASSERT_TRUE(main->RouteCommand(ID_VIEW_3D)); }},
    };
    for (const auto& [id, show] : bars) {
        // The 3-D entry ignores its argument and sends ID_VIEW_3D both times: the first call
        // enters the mode, the second leaves it.
        show(true);
        QWidget* window = main->GetControlBar(id)->window();
        // A docked bar would give the main frame as its window, and the overlap checks below would
        // compare the frame with itself.
        ASSERT_NE(window, main) << id;
        EXPECT_TRUE(window->isVisible()) << id;
        EXPECT_FALSE(QRect(window->pos(), window->size()).intersects(button)) << id;
        EXPECT_FALSE(QRect(window->pos(), window->size()).intersects(menu)) << id;
        show(false);
        EXPECT_FALSE(window->isVisible()) << id;
    }
}

TEST_F(MainFrameTest, PaneTextFromAWorkerWhileTheInterfaceThreadWaits)
{
    std::thread worker([] { WM_SET_PANE_TEXT(0, QStringLiteral("from the worker")); });
    worker.join(); // the user-interface thread waits; a blocking delivery would never return
    // The worker has already ended when the queued text is delivered here.
    Pump();
    EXPECT_EQ(Main()->GetStatusBar()->GetPaneText(0), "from the worker");
}

TEST_F(MainFrameTest, SelectionInfoNamesKindAndSize)
{
    EXPECT_EQ(SelectionInfoText(doc), QString("没有对象被选取"));
    // A single object is named with its kind and its own size, 20 by 10.
    VX_Rectangle* a = AddRect(0, 0, 20, 10);
    Select({a});
    EXPECT_EQ(SelectionInfoText(doc), QString("选取：1对象：矩形尺寸：20.00,10.00"));
    VX_Rectangle* b = AddRect(20, 2, 10, 10);
    VX_Rectangle* c = AddRect(5, 0, 1, 1);
    // The size is that of the common box: a spans x 0 to 20 and y 0 to 10, b spans x 20 to 30 and
    // y 2 to 12, and c lies inside a, giving 30 by 12. Colons differ between the two texts,
    // full-width in one and ASCII before this size.
    Select({a, b, c});
    EXPECT_EQ(SelectionInfoText(doc), QString("选取：3对象被选取 尺寸:30.00,12.00"));
}

TEST_F(MainFrameTest, ToolTipAndPromptOfAButtonAndThePaneAfterwards)
{
    CMainFrame* main = Main();
    QAction* save = ToolButton(main, ID_BAR_SYSTEM, ID_FILE_SAVE);
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->toolTip(), QString("保存"));
    main->OnSetStatusPaneText(0, "before");
    // Qt sends such an event when the pointer enters an action; sending it directly needs no
    // mouse.
    QStatusTipEvent hover(save->statusTip());
    QCoreApplication::sendEvent(main, &hover);
    EXPECT_EQ(main->GetStatusBar()->GetPaneText(0), QString("保存活动文档"));
    // The braces matter: with round ones the line would declare a function. An empty tip stands
    // for leaving the button and has to bring back the earlier pane text.
    QStatusTipEvent leave{QString()};
    QCoreApplication::sendEvent(main, &leave);
    EXPECT_EQ(main->GetStatusBar()->GetPaneText(0), "before");
    EXPECT_EQ(main->GetDocumentMenu().FindCommand(ID_FILE_SAVE)->statusTip(), QString("保存活动文档"));
}
