/*
 * Runs theApp's start-up and shutdown for tests, with queued answers in place of message boxes and
 * file choosers. SetUp installs the answerers and writes the board setting before a test calls
 * Start, because start-up reads it. TearDown stops an application still running, then removes the
 * board and the answerers.
 */
#include <AppFixture.h>

#include <app/LumoraApp.h>
#include <frame/MainFrame.h>

#include <AppDirectory.h>
#include <BoardApi.h>

#include <QCoreApplication>
#include <QEvent>
#include <QFile>

void AppFixture::SetUp()
{
    EnsureApplication();
    // No board unless a test plugs one in: the simulated board reads this at start-up.
    SetSimBoardPresent(false);
    SetMessageBoxAnswerer([this](const MessageBoxRequest& r) {
        boxes.push_back(r);
        if (!answers.empty()) {
            const int a = answers.front();
            answers.pop_front();
            return a;
        }
        // The low four bits of the type hold the button set: a plain OK box gets IDOK, other sets
        // IDNO.
        return (r.type & 0x0F) == MB_OK ? int(IDOK) : int(IDNO);
    });
    SetFileDialogAnswerer([this](const FileDialogRequest& r) {
        fileRequests.push_back(r);
        if (chosenFiles.empty())
            return QString();
        QString f = chosenFiles.front();
        chosenFiles.pop_front();
        return f;
    });
}

void AppFixture::TearDown()
{
    if (started)
        Stop();
    // The next test's start-up installs the board of its own program folder.
    Board::SetMarkBoard(nullptr);
    SetMessageBoxAnswerer({});
    SetFileDialogAnswerer({});
}

void AppFixture::SetSimBoardPresent(bool present)
{
    QFile ini(QString::fromStdString(GetAppDirectory() + "SimBoard.ini"));
    if (ini.open(QIODevice::WriteOnly | QIODevice::Truncate))
        ini.write(present ? "[SimBoard]\nPresent=1\n" : "[SimBoard]\nPresent=0\n");
}

bool AppFixture::Start()
{
    // Set before InitInstance, so TearDown also cleans up after a failed start.
    started = true;
    const bool ok = theApp.InitInstance();
    Pump();
    return ok;
}

int AppFixture::Stop()
{
    started = false;
    const int code = theApp.ExitInstance();
    Pump();
    return code;
}

CMainFrame* AppFixture::Main() const
{
    return dynamic_cast<CMainFrame*>(theApp.GetMainWnd());
}

void AppFixture::Pump()
{
    // processEvents alone may leave deleteLater objects alive, so their deletion is asked for
    // explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}
