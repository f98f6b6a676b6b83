// The program on a real X display (a private Xvfb): a Stop clicked while a run waits for a silent
// peer ends the run at once, and the program whose display goes away exits without a crash.
#include <MarkRunFixture.h>

#include <marking/MarkDlg.h>
#include <resources/MarkIds.h>

#include <VX_TcpIpText.h>
#include <VX_Text.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace {
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

/// A private X server on a display number it picks itself; killed with the object.
class XServer
{
public:
    XServer()
    {
        // A server that has said its number but takes no clients on its socket (in loaded whole
        // runs the program could not connect to it) is replaced: the tests need a display.
        for (int attempt = 0; attempt < 3; ++attempt) {
            Start();
            if (m_display.empty() || Accepts())
                return;
            Kill();
        }
    }
    ~XServer() { Kill(); }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    /// Empty when no server could be started.
    const std::string& Display() const { return m_display; }
    /// Ends the server so that it takes its lock file and socket with it: one killed outright
    /// leaves a stale lock, and two servers starting at once may both take that display.
    void Kill()
    {
        if (m_pid <= 0)
            return;
        kill(m_pid, SIGTERM);
        for (auto deadline = Clock::now() + 5s; Clock::now() < deadline;) {
            if (waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
                m_pid = -1;
                return;
            }
            std::this_thread::sleep_for(5ms);
        }
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

private:
    void Start()
    {
        m_display.clear();
        int fds[2];
        if (pipe(fds) != 0)
            return;
        m_pid = fork();
        if (m_pid == 0) {
            close(fds[0]);
            // Dies with the test, and keeps none of its output open.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten",
                   "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        // The server writes its display number once it accepts clients.
        pollfd p{fds[0], POLLIN, 0};
        char text[16] = {};
        if (m_pid > 0 && poll(&p, 1, 10000) == 1 && read(fds[0], text, sizeof text - 1) > 0)
            m_display = ":" + std::to_string(std::atoi(text));
        close(fds[0]);
    }
    /// Whether a client can connect to the server's local socket.
    bool Accepts() const
    {
        const std::string path = "/tmp/.X11-unix/X" + m_display.substr(1);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (path.size() >= sizeof address.sun_path)
            return false;
        path.copy(address.sun_path, path.size());
        const int s = socket(AF_UNIX, SOCK_STREAM, 0);
        if (s < 0)
            return false;
        const bool connected = connect(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        close(s);
        return connected;
    }

    pid_t m_pid = -1;
    std::string m_display;
};

/// The in-process application's display, started before the first test makes the application.
class DisplayEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        m_server = std::make_unique<XServer>();
        if (m_server->Display().empty())
            return;
        qputenv("DISPLAY", QByteArray::fromStdString(m_server->Display()));
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    void TearDown() override { m_server.reset(); }
    static bool Ready() { return qgetenv("QT_QPA_PLATFORM") == "xcb"; }

private:
    std::unique_ptr<XServer> m_server;
};

const auto* const g_display = ::testing::AddGlobalTestEnvironment(new DisplayEnvironment);

/// Runs a command through the shell with the process's display; true when it exited with 0.
bool Shell(const std::string& command)
{
    return std::system(command.c_str()) == 0;
}

class DisplayRun : public MarkRunFixture
{
protected:
    void SetUp() override
    {
        if (!DisplayEnvironment::Ready() || !Shell("command -v xdotool >/dev/null"))
            GTEST_SKIP() << "needs Xvfb and xdotool";
        MarkRunFixture::SetUp();
    }
};

// A peer that takes the request and never answers; the mark dialog is the real modal one.
TEST_F(DisplayRun, StopDuringASilentPeersWaitEndsTheRunAtOnce)
{
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), length), 0);
    ASSERT_EQ(listen(listener, 1), 0);
    ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);

    auto tcp = std::make_unique<VX_TcpIpText>();
    tagTcpIpTextData d;
    d.m_port = ntohs(address.sin_port);
    tcp->SetData(d);
    VX_VariableTextList items;
    items.push_back(std::move(tcp));
    tagVXLOGFONT font;
    font.m_variableText = 1;
    auto* text = new VX_Text(font, VX_Point(-20, 0, 0), QString());
    text->SetVariableTextItems(items);
    doc->RegisterNewEntity(text, 35);
    doc->ClearSelection();
    CMarkDlg::SetModalRunner({});

    // Where the shown dialog's Stop is, for the click from outside.
    std::atomic<int> stopX{-1}, stopY{-1};
    QTimer locate;
    QObject::connect(&locate, &QTimer::timeout, [&] {
        if (QWidget* modal = QApplication::activeModalWidget())
            if (auto* stop = FindControl<QPushButton>(modal, IDC_STOP_MARK); stop && stop->isVisible()) {
                const QPoint p = stop->mapToGlobal(stop->rect().center());
                stopX = p.x();
                stopY = p.y();
            }
    });
    locate.start(10);

    std::atomic<bool> running{true};
    std::thread clock([&] {
        while (running) {
            board->AdvanceClock(2.0);
            std::this_thread::sleep_for(1ms);
        }
    });
    std::atomic<bool> clicked{false}, asked{false};
    Clock::time_point clickedAt{};
    std::thread peer([&] {
        pollfd p{listener, POLLIN, 0};
        if (poll(&p, 1, 10000) != 1)
            return;
        const int connection = accept(listener, nullptr, nullptr);
        char request[64];
        asked = connection >= 0 && read(connection, request, sizeof request) > 0;
        std::this_thread::sleep_for(300ms); // well inside the 5 s the run waits for a reply
        // Timed from before the click is sent: the program may see it before xdotool ends.
        clickedAt = Clock::now();
        if (asked && stopX >= 0 &&
            Shell("xdotool mousemove --sync " + std::to_string(stopX.load()) + " " +
                  std::to_string(stopY.load()) + " click 1"))
            clicked = true;
        while (running) // the connection stays open and silent until the run has ended
            std::this_thread::sleep_for(5ms);
        if (connection >= 0)
            close(connection);
    });

    EXPECT_EQ(Mark(), 1); // returns when the run's end closed the dialog
    const Clock::time_point endedAt = Clock::now();
    running = false;
    clock.join();
    locate.stop();
    shutdown(listener, SHUT_RDWR);
    peer.join();
    close(listener);
    ASSERT_TRUE(asked.load()) << "the run never asked the peer";
    ASSERT_TRUE(clicked.load()) << "no click reached the dialog's Stop at " << stopX << "," << stopY;
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(endedAt - clickedAt);
    RecordProperty("stop_ms", static_cast<int>(waited.count()));
    // The bound leaves room for sanitizer builds on a busy machine; an optimised build ends
    // within a few tens of ms, where the wait for the reply took its full 5 s.
    EXPECT_LT(waited.count(), 1000) << "the run ended " << waited.count() << " ms after Stop";
    EXPECT_FALSE(engine->IsMarking());
}

// Qt ends a program whose X server went away through exit(), from whatever event loop runs:
// the static objects then go (the board must still be there for the windows that leave its
// events), and a modal dialog's own loop may hold that dialog on the stack.
TEST(DisplayLoss, TheProgramEndsWithoutACrashWhenItsDisplayGoes)
{
    if (!Shell("command -v Xvfb >/dev/null && command -v xdotool >/dev/null"))
        GTEST_SKIP() << "needs Xvfb and xdotool";
    const struct
    {
        const char* name;
        bool inDialog; ///< the import dialog (Ctrl+I) is open when the display goes
    } cases[] = {{"idle", false}, {"in the import dialog", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestFolders folders;
        {
            QFile ini(folders.Path(QStringLiteral("home/SimBoard.ini")));
            ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
            ini.write("[SimBoard]\nRecordFile=record.txt\nTimeScale=0\n");
        }
        XServer server;
        ASSERT_FALSE(server.Display().empty());
        const pid_t program = fork();
        ASSERT_GE(program, 0);
        if (program == 0) {
            setenv("DISPLAY", server.Display().c_str(), 1);
            setenv("QT_QPA_PLATFORM", "xcb", 1);
            // exit() leaves main()'s objects alive on purpose: what is asked here is no crash.
            setenv("ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1", 1);
            setenv("UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1:abort_on_error=1", 1);
            execl(LUMORA_PROGRAM, LUMORA_PROGRAM, static_cast<char*>(nullptr));
            _exit(127);
        }
        const auto xdotool = [&server](int seconds, const std::string& args) {
            return Shell("DISPLAY=" + server.Display() + " timeout " + std::to_string(seconds) + " xdotool " +
                         args + " >/dev/null 2>&1");
        };
        const std::string mainWindow = "search --sync --onlyvisible --name '^lumora - '";
        bool ready = xdotool(60, mainWindow);
        // A key sent while the window is still settling may be lost: sent again until the dialog shows.
        for (int attempt = 0; ready && c.inDialog && attempt < 20; ++attempt) {
            xdotool(5, mainWindow + " windowfocus --sync %1 key ctrl+i");
            if (xdotool(2, "search --sync --onlyvisible --name '^导入$'"))
                break;
            if (attempt == 19)
                ready = false;
        }
        std::this_thread::sleep_for(500ms);
        server.Kill();

        int status = 0;
        pid_t ended = 0;
        for (auto deadline = Clock::now() + 60s; Clock::now() < deadline;) {
            ended = waitpid(program, &status, WNOHANG);
            if (ended != 0)
                break;
            std::this_thread::sleep_for(20ms);
        }
        if (ended == 0) {
            kill(program, SIGKILL);
            waitpid(program, &status, 0);
            ADD_FAILURE() << "the program did not end after its display went";
            continue;
        }
        EXPECT_TRUE(ready) << "the program's window or dialog never showed";
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        EXPECT_TRUE(WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 1) << "status " << WEXITSTATUS(status);
    }
}

} // namespace
