#pragma once
// The file choosers of New/Open/Save As go through AfxPromptFileName, so that tests can
// answer them like message boxes. User-interface thread.

#include <QString>

#include <functional>

struct FileDialogRequest
{
    bool open = true; ///< false: a save dialog
    QString title;
    QString filter; ///< Qt filter text, e.g. "Mark file (*.lrj)"
    QString initialPath;
};
/// Returns the chosen path, or an empty text when the user cancelled.
using FileDialogAnswerer = std::function<QString(const FileDialogRequest&)>;

FileDialogAnswerer SetFileDialogAnswerer(FileDialogAnswerer answerer);
QString AfxPromptFileName(const FileDialogRequest& request);
