// Serial-port and TCP/IP items are line clients: the command goes out with CR LF (UTF-16LE with
// the Unicode flag), the reply ends at a line end or the peer's close; slow, silent, over-long,
// empty and unreachable peers stop with a message naming the address and the reason, and a
// pending stop ends the wait at once; a peer module that cannot be loaded refuses every item with
// its reason. Real sockets on 127.0.0.1 and a real pseudo-terminal.

#include "VarTextTestSupport.h"

#include <HostPeers.h>
#include <HostReply.h>
#include <VarTextSources.h>

#include <VX_CommPortText.h>
#include <VX_KeyboardText.h>
#include <VX_TcpIpText.h>

#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QStringEncoder>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace {

/// A peer on 127.0.0.1 that answers every request with `answer` (nothing: stays silent;
/// closeAfter: closes after answering).
struct Peer
{
    QTcpServer server;
    QByteArray answer;
    bool closeAfter = false;
    QByteArray requests;

    // The server takes a free port from the system and works through this thread's event loop, so
    // it answers only while the code under test lets events run. The lambdas hold this, so a Peer
    // must stay where it was built.
    explicit Peer(QByteArray a, bool close = false) : answer(std::move(a)), closeAfter(close)
    {
        server.listen(QHostAddress::LocalHost);
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            QTcpSocket* s = server.nextPendingConnection();
            QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] {
                // Requests pile up over all connections and are never cleared, so comparing them
                // with one command needs a fresh Peer.
                requests += s->readAll();
                if (!answer.isEmpty())
                    s->write(answer);
                // Qt sends what is still buffered before it closes, so an answer like "last"
                // arrives ahead of the close. With an empty answer the peer hangs up without a
                // byte.
                if (closeAfter)
                    s->disconnectFromHost();
            });
        });
    }
    // The port is read at the call. A closed server reports port 0, so take the item while the
    // server still listens.
    tagTcpIpTextData Item(bool unicode = false) const
    {
        tagTcpIpTextData d;
        d.m_port = server.serverPort();
        d.m_unicode = unicode;
        d.m_command = QString::fromUtf8("TCP:给我");
        return d;
    }
};

class HostSources : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureCoreApplication();
        // Short limits keep the silent cases quick, yet stay above the 400 ms within which a
        // refused connection must be reported.
        sources.SetTimeouts(500, 500);
    }
    CVarTextSources sources;
};

TEST_F(HostSources, TcpRepliesEndAtALineEndOrTheClose)
{
    // It writes no byte order mark by default, so replies and expected requests are bare UTF-16LE
    // units.
    QStringEncoder le(QStringEncoder::Utf16LE);
    struct Case
    {
        const char* what;
        // The literal with \x01 is split in two because a C directly after it would be read as
        // part of the hex escape. Of "A\tB\x01C" the tab and the 0x01 are dropped, leaving "ABC";
        // of "\x01" nothing is left, which counts as an empty reply.
        QByteArray answer;
        bool close, unicode;
        QString reply; ///< empty: the run stops
        // A fragment the message must contain; rows that succeed never look at it.
        const char* reason;
    } cases[] = {
        {"line", "SN-42\r\n", false, false, "SN-42", ""},
        {"control characters dropped",
         "A\tB\x01"
         "C\n",
         false, false, "ABC", ""},
        {"ends at close", "last", true, false, "last", ""},
        {"utf16le", le.encode(QString::fromUtf8("批次\r\n")), false, true, QString::fromUtf8("批次"), ""},
        {"silent", "", false, false, "", "no answer"},
        {"closed without reply", "", true, false, "", "closed"},
        {"empty line", "\x01\n", false, false, "", "empty"},
        {"not utf8", "\xFF\xFE\n", false, false, "", "UTF-8"},
        {"10 MB", QByteArray(10 * 1024 * 1024, 'x'), false, false, "", "longer"},
    };
    for (const Case& c : cases) {
        Peer peer(c.answer, c.close);
        QString reply, error;
        const bool ok = sources.AskTcpIp(peer.Item(c.unicode), reply, error);
        EXPECT_EQ(ok, !c.reply.isEmpty()) << c.what << " " << error.toStdString();
        if (ok) {
            EXPECT_EQ(reply, c.reply) << c.what;
        } else {
            EXPECT_TRUE(error.contains(c.reason) && error.contains("127.0.0.1:"))
                << c.what << " " << error.toStdString();
        }
        // Checked for failing rows too: the command must have gone out whole, whatever came back.
        // It is 12 bytes in UTF-8 and 16 in UTF-16LE, where the CR and LF take two bytes each.
        const QByteArray request = c.unicode ? le.encode(QString::fromUtf8("TCP:给我\r\n"))
                                             : QString::fromUtf8("TCP:给我\r\n").toUtf8();
        EXPECT_EQ(peer.requests, request) << c.what;
        // Drops the kept connection while its peer still exists, so the next case starts with a
        // new one.
        sources.EndRun();
    }
}

TEST_F(HostSources, OneConnectionPerRunAndRefusedAtOnceWithoutListener)
{
    Peer peer("ok\r\n");
    int connections = 0;
    // A second slot beside the peer's own; it only counts, since the first has already taken the
    // pending connection.
    QObject::connect(&peer.server, &QTcpServer::newConnection, [&] { ++connections; });
    QString reply, error;
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(sources.AskTcpIp(peer.Item(), reply, error)) << error.toStdString();
    // Equal items within a run share the connection; after EndRun the next question opens another,
    // hence 2 below.
    EXPECT_EQ(connections, 1);
    sources.EndRun();
    ASSERT_TRUE(sources.AskTcpIp(peer.Item(), reply, error));
    EXPECT_EQ(connections, 2);

    // Taken before the close, while the server can still tell its port.
    tagTcpIpTextData nobody = peer.Item();
    peer.server.close();
    // Closing the server only stops the listening. The accepted socket lives on and could still
    // answer, so the run must end before a refusal can be seen.
    sources.EndRun();
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(sources.AskTcpIp(nobody, reply, error));
    EXPECT_LT(clock.elapsed(), 400);
    EXPECT_TRUE(error.contains(QString::number(nobody.m_port)));
    nobody.m_port = 0;
    EXPECT_FALSE(sources.AskTcpIp(nobody, reply, error));
}

TEST_F(HostSources, AModuleThatCannotBeLoadedRefusesEachItemWithItsReason)
{
    struct Case
    {
        const char* path;
        // The first path fails to load at all; the second is a real library that loads but lacks
        // the expected symbol.
        const char* reason;
    } cases[] = {
        {"/nonexistent/lumora-hosts.so", "/nonexistent/lumora-hosts.so"},
        {"libc.so.6", "LumoraHostModule is missing from libc.so.6"},
    };
    for (const Case& c : cases) {
        SetHostModulePathForTest(QString::fromLatin1(c.path));
        QString why;
        EXPECT_EQ(LoadHostModule(why), nullptr) << c.path;
        EXPECT_TRUE(why.contains("module cannot be loaded") && why.contains(c.reason)) << why.toStdString();

        CVarTextSources fresh;
        tagTcpIpTextData tcp;
        tcp.m_port = 4000;
        QString reply, error;
        EXPECT_FALSE(fresh.AskTcpIp(tcp, reply, error));
        // The message is exactly the item's address, a colon and the loader's own reason, so the
        // user sees both. The serial item below follows the same form with its port name.
        EXPECT_EQ(error, QStringLiteral("127.0.0.1:4000: ") + why);
        tagComPortTextData port;
        port.m_portName = QStringLiteral("/dev/ttyUSB7");
        EXPECT_FALSE(fresh.AskSerialPort(port, reply, error));
        EXPECT_EQ(error, QStringLiteral("/dev/ttyUSB7: ") + why);
        fresh.EndRun();
    }
}

TEST_F(HostSources, AStopEndsTheWaitAtOnce)
{
    Peer silent("");
    // With limits this long, ending in under a second can only be due to the stop.
    sources.SetTimeouts(5000, 5000);
    QElapsedTimer clock;
    clock.start();
    // The check turns true only after 100 ms, when the wait is already under way, so it must be
    // asked repeatedly during the wait and not just before it.
    sources.SetStopCheck([&] { return clock.elapsed() > 100; });
    QString reply, error;
    EXPECT_FALSE(sources.AskTcpIp(silent.Item(), reply, error));
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_TRUE(error.contains("stopped"));
}

/// A pseudo-terminal: the item opens the slave, the test answers on the master.
struct Pty
{
    // The slave end is held open here as well, so the master sees no hang-up when the item closes
    // its own handle.
    int master = -1, slave = -1;
    QString name;
    std::unique_ptr<QSocketNotifier> notifier;
    QByteArray requests;

    // On failure the name stays empty, which the test takes as its sign to skip.
    explicit Pty(QByteArray answer)
    {
        char path[128] = {};
        if (openpty(&master, &slave, path, nullptr, nullptr) != 0)
            return;
        name = QString::fromLocal8Bit(path);
        // Raw mode stops the terminal from echoing the answer back into the requests and from
        // translating CR and LF on the way.
        termios raw{};
        tcgetattr(master, &raw);
        cfmakeraw(&raw);
        tcsetattr(master, TCSANOW, &raw);
        notifier = std::make_unique<QSocketNotifier>(master, QSocketNotifier::Read);
        // The answer is captured by value because the slot outlives the constructor's parameter.
        QObject::connect(notifier.get(), &QSocketNotifier::activated, [this, answer] {
            char buffer[256];
            const ssize_t n = read(master, buffer, sizeof buffer);
            if (n > 0)
                requests.append(buffer, n);
            // A request may arrive in pieces, so the answer waits until the collected bytes end
            // with CR LF.
            if (requests.endsWith("\r\n") && !answer.isEmpty())
                (void)!write(master, answer.constData(), static_cast<size_t>(answer.size()));
        });
    }
    ~Pty()
    {
        // The notifier must go before its descriptor is closed, or it would watch a number that is
        // no longer valid.
        notifier.reset();
        if (master >= 0)
            close(master);
        if (slave >= 0)
            close(slave);
    }
};

TEST_F(HostSources, SerialPortOnAPseudoTerminal)
{
    Pty pty("COM-7\r\n");
    if (pty.name.isEmpty())
        GTEST_SKIP() << "no pseudo-terminal";
    tagComPortTextData data;
    data.m_portName = pty.name;
    data.m_baudRate = 115200;
    QString reply, error;
    ASSERT_TRUE(sources.AskSerialPort(data, reply, error)) << error.toStdString();
    EXPECT_EQ(reply, "COM-7");
    // No command was set on the item, so this is its default one with the line end added.
    EXPECT_EQ(pty.requests, "COM:Give me string!\r\n");
    sources.EndRun();

    // The first terminal is still open, so this one gets a different name.
    Pty silent("");
    data.m_portName = silent.name;
    EXPECT_FALSE(sources.AskSerialPort(data, reply, error));
    EXPECT_TRUE(error.contains(silent.name) && error.contains("no answer")) << error.toStdString();
    sources.EndRun();

    data.m_stopBits = 1; // 1.5
    EXPECT_FALSE(sources.AskSerialPort(data, reply, error));
    EXPECT_TRUE(error.contains("1.5"));
    // Back to a valid setting, so the port name is the only fault left.
    data.m_stopBits = 0;
    data.m_portName = "/dev/no-such-port";
    EXPECT_FALSE(sources.AskSerialPort(data, reply, error));
    EXPECT_TRUE(error.contains("/dev/no-such-port"));
}

TEST(HostReplyScan, FindsTheLineInWhatArrived)
{
    qsizetype skip = 0, length = 0;
    // The line end in front is skipped, giving skip 2, and the three bytes of "abc" are the reply;
    // its own line end is not counted.
    EXPECT_EQ(HostReply::FindReply("\r\nabc\r\n", false, skip, length), HostReply::Scan::Complete);
    EXPECT_EQ(skip, 2);
    EXPECT_EQ(length, 3);
    EXPECT_EQ(HostReply::FindReply("ab", false, skip, length), HostReply::Scan::Incomplete);
    // A CR byte inside a UTF-16 unit is no line end.
    EXPECT_EQ(HostReply::FindReply(QByteArray("\x0D\x4E\x0D\x00", 4), true, skip, length),
              HostReply::Scan::Complete);
    // The length counts bytes: 0D 4E is the single unit U+4E0D, and the following 0D 00 is the CR
    // that ends the line. The explicit size of 4 keeps the zero byte in the array.
    EXPECT_EQ(length, 2);
    // One byte over the limit, with no line end in it, is enough to give up.
    EXPECT_EQ(HostReply::FindReply(QByteArray(HostReply::kMaxReplyBytes + 1, 'x'), false, skip, length),
              HostReply::Scan::TooLong);
}

} // namespace
