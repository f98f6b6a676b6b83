// The baseline of the start-up: a Qt main window with a menu and a label, shown, its first
// events handled, and closed, as a whole process.

#include "LoadedLibraries.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("File"));
    window.setCentralWidget(new QLabel(QStringLiteral("Hello"))); // the window owns it
    window.resize(1200, 800);
    window.show();
    QCoreApplication::processEvents();
    TellLoadedSharedLibraries();
    window.close();
    QCoreApplication::processEvents();
    return 0;
}
