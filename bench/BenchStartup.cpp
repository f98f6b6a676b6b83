// Start-up to the main window as a whole process: the program's start (InitInstance, the main
// window shown and its first events handled) and shut-down, in a folder and profile of its own.
// Compared with bench_hello_window (a Qt window and nothing else) as two whole commands timed in
// turn, e.g. with /usr/bin/time (target at most 2 times). Without LUMORA_HOME every run is a
// first start (a new program folder, profile and icon image cache); to time the usual start, set
// LUMORA_HOME, XDG_CONFIG_HOME, XDG_CACHE_HOME and XDG_RUNTIME_DIR to folders a first run filled.
// Both print the number of shared libraries loaded.

#include "BenchProgram.h"
#include "LoadedLibraries.h"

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
    TellLoadedSharedLibraries();
    theApp.ExitInstance();
    QCoreApplication::processEvents();
    return 0;
}
