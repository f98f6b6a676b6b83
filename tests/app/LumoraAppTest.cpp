// Start-up and shut-down of the application: one instance, the main window with its menus and panes, the
// first document, and the log settings and log folder of a new program folder.
#include <AppFixture.h>

#include <app/LumoraApp.h>
#include <document/LumoraDoc.h>
#include <frame/Globals.h>
#include <frame/MainFrame.h>
#include <resources/Resource.h>
#include <view/LumoraView.h>

#include <AppDirectory.h>
#include <CommandLineInfo.h>
#include <DocTemplate.h>
#include <MDIChildWnd.h>
#include <RecentFileList.h>
#include <SingleInstanceLock.h>
#include <StatusBar.h>

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>

#include <cerrno>
#include <cstring>

using LumoraAppTest = AppFixture;

// The two getters are called before Start() on purpose: with no main window yet they must return
// null and not fail. The same holds again after Stop().
TEST_F(LumoraAppTest, StartsWithChineseMenusAnEmptyMark1AndEndsCleanly)
{
    EXPECT_EQ(GetActiveDoc(), nullptr);
    EXPECT_EQ(GetActiveView(), nullptr);
    ASSERT_TRUE(Start());
    CMainFrame* main = Main();
    ASSERT_NE(main, nullptr);
    // The maximized state is tested as a bit because windowState() is a set of flags that can hold
    // others as well.
    EXPECT_TRUE(main->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(theApp.GetAppName(), "app_tests");
    EXPECT_EQ(theApp.m_userLevel, 2);
    EXPECT_EQ(theApp.GetRecentFileList()->GetSize(), 5);

    CLumoraDoc* doc = GetActiveDoc();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetTitle(), "Mark1");
    EXPECT_NE(GetActiveView(), nullptr);
    EXPECT_EQ(GetActiveLayerManager(), &doc->GetLayerManager());
    ASSERT_NE(main->MDIGetActive(), nullptr);
    EXPECT_TRUE(main->MDIGetActive()->isMaximized());
    EXPECT_EQ(main->windowTitle(), "app_tests - [Mark1]");

    const QList<QAction*> top = main->menuBar()->actions();
    ASSERT_FALSE(top.isEmpty());
    EXPECT_EQ(top.front()->text(), QString("文件(&F)"));
    CMenu& docMenu = main->GetDocumentMenu();
    for (unsigned removed : std::initializer_list<unsigned>{
             ID_SET_AXIS_ADJUST, ID_SET_PRINTER, ID_VIEW_3D_BAR, ID_FILE_SAVE_W3D, ID_FILE_OPEN_W3D,
             ID_FILE_IMPORT_STL, ID_HELP_FINDER, ID_ARRANGE_DOT_ENERGY})
        EXPECT_EQ(docMenu.FindCommand(removed), nullptr) << removed;
    ASSERT_NE(docMenu.FindCommand(ID_FILE_SAVE), nullptr);
    // The built-in English is always offered, and with a language the frame's menu loses Help
    // Topics too.
    EXPECT_EQ(main->GetDefaultMenu().FindCommand(ID_HELP_FINDER), nullptr);
    EXPECT_NE(docMenu.FindCommand(ID_LANGUAGE_FIRST + 1), nullptr);

    ASSERT_EQ(main->GetStatusBar()->GetCount(), 5);
    EXPECT_EQ(main->GetStatusBar()->GetPaneText(1), "X:0.000 Y:0.000");
    EXPECT_EQ(main->GetStatusBar()->GetPaneText(4), "SN:00000000");
    EXPECT_EQ(theApp.m_boardConnected, 0);
    // The flag is 0 while the listen thread runs. It is read again right after Stop() without any
    // waiting, so Stop() may return only once the thread has ended.
    EXPECT_EQ(g_bListenThreadEnded.load(), 0);
    EXPECT_TRUE(boxes.empty());

    EXPECT_EQ(Stop(), 0);
    EXPECT_EQ(g_bListenThreadEnded.load(), 1);
    EXPECT_EQ(theApp.GetMainWnd(), nullptr);
    EXPECT_EQ(GetActiveDoc(), nullptr);
}

TEST_F(LumoraAppTest, SecondInstanceShowsTheSystemTextInAnErrorBoxAndFails)
{
    // The test holds the lock itself and so plays the first instance. The name must be the one
    // Run() uses, or Run() would not be refused.
    CSingleInstanceLock first(QStringLiteral("TovelTechnology"));
    ASSERT_EQ(first.Acquire(), 0);
    EXPECT_EQ(theApp.Run(), 1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Error");
    // The system's wording for EEXIST differs by platform and locale, so the expected text is
    // built from strerror() and not spelled out.
    EXPECT_EQ(boxes[0].text, QString::fromLocal8Bit(std::strerror(EEXIST)));
    EXPECT_EQ(theApp.GetMainWnd(), nullptr);
    EXPECT_TRUE(first.IsHeld());
    // With the lock free again the same application object must start normally, so the refused
    // Run() may leave nothing behind that blocks a later start.
    first.Release();
    ASSERT_TRUE(Start());
}

TEST_F(LumoraAppTest, NoActiveDocumentOnceEveryWindowIsClosed)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Main()->RouteCommand(ID_FILE_CLOSE_ALL));
    Pump();
    EXPECT_EQ(GetActiveDoc(), nullptr);
    EXPECT_EQ(GetActiveView(), nullptr);
    EXPECT_EQ(GetActiveLayerManager(), nullptr);
}

TEST_F(LumoraAppTest, CloseAllKeepsTheDocumentWhoseQuestionWasCancelled)
{
    ASSERT_TRUE(Start());
    // Start() already made Mark1, so this adds Mark2 and there are two documents to ask about.
    theApp.OnFileNew();
    auto docs = theApp.GetDocTemplates().front()->GetDocuments();
    ASSERT_EQ(docs.size(), 2u);
    docs[0]->SetModifiedFlag();
    docs[1]->SetModifiedFlag();
    // The answers are used in the order of the questions: Mark1 is cancelled and stays, Mark2 is
    // closed without saving. Two boxes are expected because a cancel keeps only its own document
    // and does not end the round.
    answers = {IDCANCEL, IDNO};
    theApp.OnFileCloseAll();
    Pump();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_TRUE(boxes[0].text.contains("Mark1"));
    EXPECT_TRUE(boxes[1].text.contains("Mark2"));
    // The list is fetched again because docs was taken before the closing and still has two
    // entries.
    auto left = theApp.GetDocTemplates().front()->GetDocuments();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0]->GetTitle(), "Mark1");
}

TEST_F(LumoraAppTest, CommandRoutingEnablesOnlyHandledCommands)
{
    ASSERT_TRUE(Start());
    CMainFrame* main = Main();
    // The enabled and checked states read below are the ones this call sets. It has to be repeated
    // after a command changes something, as is done after the status bar is switched.
    main->UpdateCommandUI();
    CMenu& menu = main->GetMenu();
    EXPECT_TRUE(menu.FindCommand(ID_FILE_SAVE)->isEnabled());       // document
    EXPECT_TRUE(menu.FindCommand(ID_FILE_NEW)->isEnabled());        // application
    EXPECT_TRUE(menu.FindCommand(ID_VIEW_STATUS_BAR)->isChecked()); // frame, with a check mark
    EXPECT_FALSE(menu.FindCommand(ID_RUN_LASER_ON)->isEnabled());   // no board connected
    EXPECT_FALSE(menu.FindCommand(ID_FILE_MRU_FILE1)->isEnabled()); // no recent file yet
    ASSERT_TRUE(main->RouteCommand(ID_VIEW_STATUS_BAR));
    main->UpdateCommandUI();
    EXPECT_FALSE(menu.FindCommand(ID_VIEW_STATUS_BAR)->isChecked());
    // Routing refuses the same command that the menu shows as disabled, so the two ways to a
    // command agree.
    EXPECT_FALSE(main->RouteCommand(ID_RUN_LASER_ON));
}

TEST_F(LumoraAppTest, TheDocumentMenusAndMaximizedStateStayWhileDocumentsComeAndGo)
{
    ASSERT_TRUE(Start());
    CMainFrame* main = Main();
    ASSERT_NE(main->MDIGetActive(), nullptr);
    // What the area says when a dialog of its own becomes the active window.
    emit main->MdiArea()->subWindowActivated(nullptr);
    // The menus are compared by address, as GetMenu() must return the document menu object itself.
    // A null window in the signal does not mean that the last document is gone, so the frame may
    // not fall back to its default menu.
    EXPECT_EQ(&main->GetMenu(), &main->GetDocumentMenu());
    // Closing the maximized one of two leaves the other maximized.
    ASSERT_TRUE(main->RouteCommand(ID_FILE_NEW));
    ASSERT_EQ(main->MdiArea()->subWindowList().size(), 2);
    main->MdiArea()->closeActiveSubWindow();
    QCoreApplication::processEvents();
    ASSERT_NE(main->MDIGetActive(), nullptr);
    EXPECT_TRUE(main->MDIGetActive()->isMaximized());
    main->MdiArea()->closeAllSubWindows();
    QCoreApplication::processEvents();
    EXPECT_EQ(&main->GetMenu(), &main->GetDefaultMenu()) << "no document left";
}

TEST_F(LumoraAppTest, ProfileDoublesAreFixedTextInTheCLocale)
{
    ASSERT_TRUE(Start());
    // Even the default goes through the text form with six decimals: 0.1234567 becomes "0.123457"
    // and is read back as 0.123457, while 5.0 survives unchanged.
    EXPECT_DOUBLE_EQ(theApp.GetProfileDouble("CurrentSettings", "Missing", 0.1234567), 0.123457);
    EXPECT_DOUBLE_EQ(theApp.GetProfileDouble("CurrentSettings", "Missing", 5.0), 5.0);
    ASSERT_TRUE(theApp.WriteProfileDouble("CurrentSettings", "LaserOnX", -1.25));
    EXPECT_EQ(theApp.GetProfileString("CurrentSettings", "LaserOnX"), "-1.250000");
    EXPECT_DOUBLE_EQ(theApp.GetProfileDouble("CurrentSettings", "LaserOnX", 0.0), -1.25);
    ASSERT_TRUE(theApp.WriteProfileString("CurrentSettings", "Text", "abc"));
    // The default stands in only for a missing key. The entry exists here but is no number, so the
    // result is 0.0 and not 3.0.
    EXPECT_EQ(theApp.GetProfileDouble("CurrentSettings", "Text", 3.0), 0.0);
}

TEST(RoundToDecimals, RoundsAndClearsTinyResults)
{
    struct Case
    {
        double in;
        int decimals;
        double out;
    };
    // At six decimals 0.000004 would survive plain rounding, yet it is cleared to 0. -0.0000099
    // rounds to -0.00001 and is kept, so the limit for clearing lies between these two sizes.
    const Case cases[] = {
        {0.000004, 6, 0.0}, {0.00002, 6, 0.00002}, {1.23456, 2, 1.23}, {-0.0000099, 6, -0.00001}};
    for (const Case& c : cases) {
        double v = c.in;
        RoundToDecimals(v, c.decimals);
        // The comparison is exact, with no tolerance: the rounded value must be the very double
        // that the literal in the table gives.
        EXPECT_EQ(v, c.out) << c.in;
    }
}

TEST_F(LumoraAppTest, ClosingTheMainWindowAsksStoresThePlacementAndEnds)
{
    ASSERT_TRUE(Start());
    CMainFrame* main = Main();
    GetActiveDoc()->SetModifiedFlag();
    // The first close is cancelled and must leave both window and document in place. The second is
    // answered with No, which drops the changes and lets the window go.
    answers = {IDCANCEL};
    main->close();
    Pump();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(main->isVisible());
    EXPECT_NE(GetActiveDoc(), nullptr);

    answers = {IDNO};
    main->close();
    Pump();
    EXPECT_FALSE(main->isVisible());
    EXPECT_EQ(theApp.GetDocTemplates().front()->GetDocumentCount(), 0u);
    QByteArray placement;
    // This is read before Stop(), so the placement must have been stored by closing the window and
    // not by the shutdown that follows.
    EXPECT_TRUE(theApp.GetProfileBinary("CurrentSettings", "Window Placement", placement));
    EXPECT_FALSE(placement.isEmpty());
    EXPECT_EQ(Stop(), 0);
}

TEST_F(LumoraAppTest, LogSettingsComeFromTheShippedFileInANewProgramFolderAndTheLogStaysInIt)
{
    // The file name is appended directly, so GetAppDirectory() has to end with a separator.
    const QString settings = QString::fromStdString(GetAppDirectory() + "OtherSetting.ini");
    struct Case
    {
        const char* name;
        QByteArray existing; ///< empty: a new program folder
        int kinds;
        bool enabled;
    };
    // The second case brings its own file with one log kind and logging switched on, so Start()
    // must yield 1 label and 1 switch instead of the 4 of a new folder.
    const Case cases[] = {
        {"new program folder", {}, 4, false},
        {"own settings kept", "[LogSetting]\r\nEnLog=1\r\nLogCount=1\r\nEnLog1=1\r\nLogTip1=Mine\r\n", 1,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case begins without the file, so nothing that an earlier start left there can
        // decide the result.
        QFile::remove(settings);
        if (!c.existing.isEmpty()) {
            QFile f(settings);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.existing);
        }
        ASSERT_TRUE(Start());
        EXPECT_EQ(theApp.m_logLabels.size(), c.kinds);
        EXPECT_EQ(theApp.m_logSwitches.size(), static_cast<std::size_t>(c.kinds));
        for (const QString& label : theApp.m_logLabels)
            EXPECT_NE(label, "null");
        EXPECT_EQ(theApp.m_LogPath.toStdString(), GetAppDirectory());
        if (!c.existing.isEmpty()) {
            QFile f(settings);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            // Both files are opened without text mode, so this compares byte for byte, including
            // the CR LF line ends.
            EXPECT_EQ(f.readAll(), c.existing);
        }
        Stop();
        const QString log = QDir(QString::fromStdString(GetAppDirectory()))
                                .filePath(QDate::currentDate().toString("yyyyMMdd") + ".log");
        QFile f(log);
        // A log that cannot be opened counts as not written. The disabled case therefore passes
        // with no file at all as well as with one that lacks the line.
        EXPECT_EQ(f.open(QIODevice::ReadOnly) && f.readAll().contains("Initialize App OK."), c.enabled)
            << log.toStdString();
        // The name depends only on the date, so a log left here would be found by the next case
        // run on the same day.
        QFile::remove(log);
    }
}
