#include "LumoraApp.h"

#include "DocumentUi.h"
#include "VariableContent.h"

#include <LogFile.h>
#include <frame/ProgressNoticeDlg.h>

#include <document/LumoraDoc.h>
#include <engine/EngineLog.h>
#include <engine/ListenThread.h>
#include <frame/AboutDlg.h>
#include <frame/ChildFrame.h>
#include <frame/MainFrame.h>
#include <marking/MarkPanelDlg.h>
#include <resources/CommonTextIds.h>
#include <resources/DefaultSettings.h>
#include <resources/FrameStrings.h>
#include <resources/IconImageCache.h>
#include <resources/Menus.h>
#include <resources/Resource.h>
#include <resources/StringTable.h>
#include <resources/ToolBarIcons.h>
#include <view/LumoraView.h>
#include <view/dialogs/ModalRun.h>

#include <AppDirectory.h>
#include <BandedPaintStyle.h>
#include <Beamset.h>
#include <BoardApi.h>
#include <CommandLineInfo.h>
#include <DeviceSettings.h>
#include <DisplayUnit.h>
#include <DocTemplate.h>
#include <IniProfile.h>
#include <LanguageText.h>
#include <LanguageUi.h>
#include <MessageBox.h>
#include <NumberTextQt.h>
#include <SimBoard.h>
#include <SingleInstanceLock.h>
#include <Stagefit.h>
#include <VX_MarkCtrl.h>

#include <QApplication>
#include <QMdiArea>
#include <QMenu>
#include <QScreen>
#include <QtDebug>

#include <chrono>
#include <cstdlib>
#include <cstring>

CLumoraApp theApp;

namespace {

const QString kCurrentSettings = QStringLiteral("CurrentSettings");
// A listen thread that does not end within this time is left behind so that exit never hangs.
constexpr auto kListenThreadWait = std::chrono::seconds(3);

/// A write that failed on any thread, told on the user-interface thread.
void TellWriteFailure(unsigned textId, const std::string& file, const std::string& reason)
{
    if (QCoreApplication* instance = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            instance,
            [textId, path = QString::fromStdString(file), why = QString::fromStdString(reason)] {
                AfxMessageBox(GetLanguageText(textId).arg(path, why), MB_ICONWARNING);
            },
            Qt::QueuedConnection);
}

CSimBoard* SimBoard()
{
    return dynamic_cast<CSimBoard*>(Board::GetMarkBoard().get());
}

} // namespace

CLumoraApp::CLumoraApp() : m_boardUi(MakeBoardUi())
{
    m_board.SetUi(m_boardUi.get());
    m_markEngine.SetReporter(&m_markReporter);
    m_variableContent = std::make_unique<CVariableContent>();
    OnCommand(ID_APP_ABOUT, [this] { OnAppAbout(); });
    OnCommand(ID_FILE_CLOSE_ALL, [this] { OnFileCloseAll(); });
}

CLumoraApp::~CLumoraApp()
{
    // Among the static objects: only an exit() that came before start-up ended gets here running.
    ShutDown(true);
    StopListenThread();
}

bool CLumoraApp::InitInstance()
{
    m_running = true;
    // Before the first widget: every widget polishes with the style it first finds.
    if (!dynamic_cast<CBandedPaintStyle*>(QApplication::style()))
        QApplication::setStyle(new CBandedPaintStyle);
    // Variable contents refresh around every pass of a run.
    m_variableContent->Install(m_markEngine, m_markReporter);

    // 1-2. One instance: a lock that dies with its process.
    m_instanceLock = std::make_unique<CSingleInstanceLock>(QStringLiteral("TovelTechnology"));
    if (const int err = m_instanceLock->Acquire(); err != 0) {
        m_instanceLock.reset();
        if (err == EEXIST) {
            AfxMessageBox(QString::fromLocal8Bit(std::strerror(EEXIST)), MB_OK | MB_ICONINFORMATION,
                          QStringLiteral("Error"));
        } else {
            qWarning("single-instance lock not available: %s", std::strerror(err));
        }
        return false;
    }
    QApplication::setQuitOnLastWindowClosed(false);

    // 3-4. Controls need nothing here; the string table comes next.
    InitLanguageText(GetDefaultStringTable());
    AddDefaultLanguageTexts(GetFrameStringTable());
    RegisterMenuResources();

    // 5. The name of the executable names the window and the profile.
    SetAppName(QString::fromStdString(GetModuleName()));
    SetRegistryKey(QStringLiteral("Tovel Technology"));
    // After the names: the icons' image cache is found by them.
    QApplication::setWindowIcon(ProgramIcon());
    // The saved language is in use from here on, so that whatever start-up shows (the notice,
    // a message about a job named on the command line) is in it; step 18 then checks its item
    // and translates the menus.
    if (const QString file = FindLanguageFile(LanguageFolders(),
                                              GetProfileString(kCurrentSettings, QStringLiteral("Language")));
        !file.isEmpty())
        LoadLanguageFile(file);

    // 6-7. A new program folder first gets the shipped settings files (the named log kinds).
    if (!InstallDefaultSettings(GetAppDirectory()))
        qWarning("default settings files not written to %s", GetAppDirectory().c_str());
    LoadLogSettings();
    m_markEngine.LoadMarkSetting();
    g_LogFile.Init(m_LogPath.toStdString(), m_MaxLineNum);
    g_LogFile.SetTimeStamp(true);
    g_LogFile.SetPrefix(false);
    g_LogFile.SetEnabled(m_EnLog);
    g_LogFile.SetFailureHandler([](const std::string& file, const std::string& reason) {
        TellWriteFailure(IDS_LOG_WRITE_ERROR, file, reason);
    });
    g_LogFile.Write("Initialize App ...");

    // 8-9.
    LoadStdProfileSettings(5);
    AddDocTemplate(std::make_unique<CMultiDocTemplate>(
        IDR_MARKTYPE,
        [] {
            auto doc = std::make_unique<CLumoraDoc>();
            doc->AddListener(&CDocumentUi::Instance());
            return doc;
        },
        [] { return new CChildFrame; }, [] { return new CLumoraView; }));

    // 10-11.
    m_userLevel = GetProfileInt(kCurrentSettings, QStringLiteral("UserLevel"), 2);
    LoadDeviceSettings(QString::fromStdString(GetAppDirectory()));
    Beamset::InitializeLaserSetting();
    ReadRegeditUnit();

    // 12-13.
    auto notice = std::make_unique<CProgressNoticeDlg>();
    notice->show();
    notice->SetMessage(GetLanguageText(IDS_LOADING_SOFTWARE));
    // The simulated board of the program folder, unless a board was installed before start-up.
    if (!Board::GetMarkBoard()) {
        Board::InstallSimBoard(GetAppDirectory());
        m_installedBoard = true;
    }
    if (CSimBoard* sim = SimBoard())
        sim->SetRecordFailureHandler([](const std::string& file, const std::string& reason) {
            TellWriteFailure(IDS_RECORD_WRITE_ERROR, file, reason);
        });
    if (!ConnectBoard(notice.get()))
        return false;

    // 14-15.
    auto frame = std::make_unique<CMainFrame>();
    CMainFrame* main = frame.get();
    SetMainWnd(std::move(frame));
    if (!main->LoadFrame(IDR_MAINFRAME))
        return false;
    main->ShowBarsForUserLevel(m_userLevel);
    main->setWindowTitle(GetAppName());
    main->setAcceptDrops(true);
    CCommandLineInfo cmdInfo;
    ParseCommandLine(cmdInfo);
    if (!ProcessShellCommand(cmdInfo))
        return false;

    // 16.
    DownloadBoardSettings(notice.get(), 0);
    m_markEngine.LoadIOSetting();

    // 17.
    QByteArray placement;
    if (GetProfileBinary(kCurrentSettings, QStringLiteral("Window Placement"), placement) &&
        main->restoreGeometry(placement))
        main->show();
    else {
        // Without a window manager a maximised request alone changes nothing.
        if (QScreen* screen = main->screen())
            main->setGeometry(screen->availableGeometry());
        main->showMaximized();
    }
    main->RecalcLayout();
    main->update();

    // 18. The language submenu comes from the language folder; with languages there the menus
    // are translated once so that every item has its default text remembered.
    CMenu& docMenu = main->GetDocumentMenu();
    if (main->LoadLanguageMenu() != ID_LANGUAGE_FIRST) {
        TranslateMenu(docMenu.Popups(), IDR_MARKTYPE);
        if (main->GetDefaultMenu().IsLoaded()) {
            TranslateMenu(main->GetDefaultMenu().Popups(), IDR_MAINFRAME);
            main->GetDefaultMenu().RemoveCommand(ID_HELP_FINDER);
        }
    }
    for (unsigned id :
         {ID_SET_AXIS_ADJUST, ID_SET_PRINTER, ID_VIEW_3D_BAR, ID_FILE_SAVE_W3D, ID_FILE_OPEN_W3D})
        docMenu.RemoveCommand(id);
    docMenu.RemoveCommand(ID_FILE_IMPORT_STL, true);
    docMenu.RemoveCommand(ID_HELP_FINDER);
    for (unsigned id = ID_LANGUAGE_FIRST + 1; id <= ID_LANGUAGE_FIRST + 9; ++id) {
        if (docMenu.IsChecked(id)) {
            main->SwitchLanguage(id);
            break;
        }
    }

    // 19-21. The mark panel keeps its buttons disabled without a board.
    if (CMarkPanelDlg* panel = main->GetMarkPanelDlg())
        panel->EnableMarkButtons(true);
    if (m_boardConnected)
        Stagefit::StartAdjustThread(0);
    Beamset::InitializeAdjustEnergy(0);
    g_bAppExiting = 0;
    g_bListenThreadEnded = 0;
    m_listenThread = std::thread(ListenThreadProc, this);

    // 22-25.
    notice.reset();
    SetMarkCtrlFlag(0);
    docMenu.RemoveCommand(ID_ARRANGE_DOT_ENERGY);
    WM_SET_PANE_TEXT(PANE_BOARD_SERIAL, m_boardSerial);
    // What this start drew and filtered (a first start, a new build) is there for the next one.
    CIconImageCache::Instance().SaveInBackground();
    g_LogFile.Write("Initialize App OK.");
    // exit() (Qt's answer to a lost display) runs this before the static objects made so far
    // (the board, the document listeners) are destroyed; theApp's destructor comes after them.
    static const bool atExit = std::atexit([] { theApp.ShutDown(true); }) == 0;
    (void)atExit;
    return true;
}

int CLumoraApp::ExitInstance()
{
    return ShutDown();
}

int CLumoraApp::ShutDown(bool throughExit)
{
    if (!m_running)
        return 0;
    m_running = false;
    // What start-up made last ends first. The connection closes before the windows go, so that
    // no run still reports to them; the board itself stays until the frame has left its events.
    StopListenThread();
    CIconImageCache::Instance().WaitForSave();
    if (m_boardConnected)
        Stagefit::CloseAdjustThread();
    DisconnectBoard();
    int code = 0;
    if (throughExit)
        AbandonWindows();
    else
        code = CWinApp::ExitInstance();
    if (CSimBoard* sim = SimBoard())
        sim->SetRecordFailureHandler({});
    if (m_installedBoard) {
        Board::SetMarkBoard(nullptr);
        m_installedBoard = false;
    }
    if (m_instanceLock && m_instanceLock->IsHeld())
        g_LogFile.Write("Exit App.");
    g_LogFile.SetFailureHandler({});
    m_instanceLock.reset();
    return code;
}

int ListenThreadProc(CLumoraApp* app)
{
    g_bListenThreadEnded = 0;
    if (!app || !app->GetMainWnd()) {
        if (QCoreApplication* instance = QCoreApplication::instance())
            QMetaObject::invokeMethod(
                instance, [] { AfxMessageBox(QStringLiteral("Create listen thread failed!")); },
                Qt::QueuedConnection);
        g_bListenThreadEnded = 1;
        return 0;
    }
    return RunListenThread(app->m_markEngine, app->m_board);
}

void CLumoraApp::StopListenThread()
{
    g_bAppExiting = 1;
    if (!m_listenThread.joinable())
        return;
    WakeListenThread();
    const auto deadline = std::chrono::steady_clock::now() + kListenThreadWait;
    while (!g_bListenThreadEnded && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (g_bListenThreadEnded) {
        m_listenThread.join();
    } else {
        g_LogFile.Write("Listen thread did not end in time.");
        qWarning("listen thread did not end in time");
        m_listenThread.detach();
    }
}

void CLumoraApp::OnAppAbout()
{
    CAboutDlg dlg(GetMainWnd());
    ModalRun::Run(dlg);
}

void CLumoraApp::OnFileCloseAll()
{
    for (const auto& t : GetDocTemplates())
        for (CDocument* doc : t->GetDocuments())
            if (doc->SaveModified())
                doc->OnCloseDocument();
}

void CLumoraApp::LoadLogSettings()
{
    const QString file = QString::fromStdString(GetAppDirectory() + "OtherSetting.ini");
    const QString section = QStringLiteral("LogSetting");
    m_EnLog = GetPrivateProfileInt(section, QStringLiteral("EnLog"), 0, file);
    m_MaxLineNum =
        static_cast<unsigned>(GetPrivateProfileInt(section, QStringLiteral("MaxLineNum"), 0, file));
    const int count = GetPrivateProfileInt(section, QStringLiteral("LogCount"), 0, file);
    m_logSwitches.clear();
    m_logLabels.clear();
    // A count is never trusted beyond what a file of switches could hold.
    for (int i = 1; i <= count && i <= 1000; ++i)
        m_logSwitches.push_back(GetPrivateProfileInt(section, QStringLiteral("EnLog%1").arg(i), 0, file));
    SetEngineLogSwitches(m_logSwitches);
    // The program folder, not the executable's: with LUMORA_HOME set (tests, read-only
    // installs) nothing is written beside the executable.
    m_LogPath = GetPrivateProfileString(section, QStringLiteral("LogPath"),
                                        QString::fromStdString(GetAppDirectory()), file);
    for (int i = 1; i <= count && i <= 1000; ++i)
        m_logLabels.append(GetPrivateProfileString(section, QStringLiteral("LogTip%1").arg(i),
                                                   QStringLiteral("null"), file));
}

void CLumoraApp::SaveLogSettings()
{
    const QString file = QString::fromStdString(GetAppDirectory() + "OtherSetting.ini");
    const QString section = QStringLiteral("LogSetting");
    WritePrivateProfileString(section, QStringLiteral("EnLog"), QString::number(m_EnLog), file);
    WritePrivateProfileString(section, QStringLiteral("MaxLineNum"), QString::number(m_MaxLineNum), file);
    WritePrivateProfileString(section, QStringLiteral("LogCount"), QString::number(m_logSwitches.size()),
                              file);
    for (std::size_t i = 0; i < m_logSwitches.size(); ++i)
        WritePrivateProfileString(section, QStringLiteral("EnLog%1").arg(i + 1),
                                  QString::number(m_logSwitches[i]), file);
    WritePrivateProfileString(section, QStringLiteral("LogPath"), m_LogPath, file);
}
