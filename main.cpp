// Lumora: the editor and controller for galvanometer-scanner laser marking.
#include <app/LumoraApp.h>

#include <HeapTuning.h>

#include <QApplication>

int main(int argc, char** argv)
{
    KeepFreedHeapForRepeatedWork();
    QApplication application(argc, argv);
    return theApp.Run();
}
