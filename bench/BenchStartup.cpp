// Start-up to the main window as a whole process: the program's start (InitInstance, the main
// window shown and its first events handled) and shut-down, in a folder and profile of its own.
// Compared with bench_hello_window (a Qt window and nothing else) as two whole commands timed in
// turn, e.g. with /usr/bin/time (target at most 2 times). Set LUMORA_HOME to a prepared folder to
// time a warm profile.

#include <app/LumoraApp.h>

#include <HeapTuning.h>
#include <MessageBox.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char** argv)
{
    KeepFreedHeapForRepeatedWork(); // as the program does
    QTemporaryDir home;
    if (qEnvironmentVariableIsEmpty("LUMORA_HOME")) {
        QDir().mkpath(home.path() + QStringLiteral("/profile"));
        qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/profile")).toLocal8Bit());
        qputenv("LUMORA_HOME", home.path().toLocal8Bit());
        // Its own runtime folder: a running program does not make this one a second instance.
        QDir().mkpath(home.path() + QStringLiteral("/runtime"));
        QFile::setPermissions(home.path() + QStringLiteral("/runtime"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", (home.path() + QStringLiteral("/runtime")).toLocal8Bit());
        QFile ini(home.path() + QStringLiteral("/SimBoard.ini"));
        if (ini.open(QIODevice::WriteOnly))
            ini.write("[SimBoard]\nTimeScale=0\n");
    }
    QApplication app(argc, argv);
    SetMessageBoxAnswerer([](const MessageBoxRequest& r) {
        std::fprintf(stderr, "message: %s\n", r.text.toLocal8Bit().constData());
        return (r.type & 0x0F) == MB_OK ? int(IDOK) : int(IDNO);
    });
    if (!theApp.InitInstance()) {
        std::fprintf(stderr, "the program did not start\n");
        return 1;
    }
    QCoreApplication::processEvents();
    theApp.ExitInstance();
    QCoreApplication::processEvents();
    return 0;
}
