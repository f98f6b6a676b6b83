#include "FileDialog.h"

#include <QApplication>
#include <QFileDialog>

namespace {

FileDialogAnswerer& answerer()
{
    static FileDialogAnswerer a;
    return a;
}

} // namespace

FileDialogAnswerer SetFileDialogAnswerer(FileDialogAnswerer a)
{
    FileDialogAnswerer old = std::move(answerer());
    answerer() = std::move(a);
    return old;
}

QString AfxPromptFileName(const FileDialogRequest& request)
{
    if (answerer())
        return answerer()(request);
    QWidget* parent = QApplication::activeWindow();
    return request.open
               ? QFileDialog::getOpenFileName(parent, request.title, request.initialPath, request.filter)
               : QFileDialog::getSaveFileName(parent, request.title, request.initialPath, request.filter);
}
