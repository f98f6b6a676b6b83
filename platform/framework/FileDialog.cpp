/*
 * Asks the user for a file path, or lets a function set beforehand answer instead.
 * AfxPromptFileName turns to that function first and builds, runs and reads a Qt dialog only when
 * none is set.
 */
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
    // The earlier function goes back to the caller, who can put it back afterwards; passing an
    // empty one restores the real dialog.
    FileDialogAnswerer old = std::move(answerer());
    answerer() = std::move(a);
    return old;
}

QString AfxPromptFileName(const FileDialogRequest& request)
{
    if (answerer())
        return answerer()(request);
    const std::unique_ptr<QFileDialog> dialog = MakeFileDialog(request, QApplication::activeWindow());
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return {};
    return dialog->selectedFiles().front();
}

std::unique_ptr<QFileDialog> MakeFileDialog(const FileDialogRequest& request, QWidget* parent)
{
    auto dialog = std::make_unique<QFileDialog>(parent, request.title, request.initialPath, request.filter);
    dialog->setAcceptMode(request.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog->setFileMode(request.open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog->setDefaultSuffix(request.defaultSuffix);
    dialog->setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
    return dialog;
}
