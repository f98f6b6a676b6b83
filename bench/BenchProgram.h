#pragma once
// Starting the program inside a benchmark: a program folder, profile and runtime folder of its
// own (so a running program does not make this one a second instance), and message boxes
// answered at once, since no one is there to answer them. Header only; used by the benchmarks
// that link lumora_app.

#include <app/LumoraApp.h>

#include <MessageBox.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstdio>

/// Points the program at `home` (before the QApplication is made) with this "SimBoard.ini".
inline void PrepareBenchProgramFolder(const QString& home, const QByteArray& simBoardIni)
{
    QDir().mkpath(home + QStringLiteral("/profile"));
    qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/profile")).toLocal8Bit());
    qputenv("LUMORA_HOME", home.toLocal8Bit());
    QDir().mkpath(home + QStringLiteral("/runtime"));
    QFile::setPermissions(home + QStringLiteral("/runtime"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", (home + QStringLiteral("/runtime")).toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (home + QStringLiteral("/cache")).toLocal8Bit());
    QFile ini(home + QStringLiteral("/SimBoard.ini"));
    if (ini.open(QIODevice::WriteOnly))
        ini.write(simBoardIni);
}

/// The program's start with message boxes answered (OK, else No); false when it did not start.
inline bool StartBenchProgram()
{
    SetMessageBoxAnswerer([](const MessageBoxRequest& r) {
        std::fprintf(stderr, "message: %s\n", r.text.toLocal8Bit().constData());
        return (r.type & 0x0F) == MB_OK ? int(IDOK) : int(IDNO);
    });
    if (!theApp.InitInstance()) {
        std::fprintf(stderr, "the program did not start\n");
        return false;
    }
    QCoreApplication::processEvents();
    return true;
}
