// Start-up to the main window as a whole process: the program's start (InitInstance, the main
// window shown and its first events handled) and shut-down, in a folder and profile of its own.
// Compared with bench_hello_window (a Qt window and nothing else) as two whole commands timed in
// turn, e.g. with /usr/bin/time (target at most 2 times). Set LUMORA_HOME to a prepared folder to
// time a warm profile.

#include "BenchProgram.h"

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
    if (qEnvironmentVariableIsEmpty("LUMORA_HOME"))
        PrepareBenchProgramFolder(home.path(), "[SimBoard]\nTimeScale=0\n");
    QApplication app(argc, argv);
    if (!StartBenchProgram())
        return 1;
    theApp.ExitInstance();
    QCoreApplication::processEvents();
    return 0;
}
