#pragma once
// The file choosers of New/Open/Save As go through AfxPromptFileName, so that tests can
// answer them like message boxes. User-interface thread.

#include <QString>

#include <functional>
#include <memory>

struct FileDialogRequest
{
    bool open = true; ///< false: a save dialog
    QString title;
    QString filter; ///< Qt filter text, e.g. "Mark file (*.lrj)"
    QString initialPath;
    /// Added to a name typed without one, inside the dialog, so that its overwrite question
    /// names the file that will be written ("plt", no dot).
    QString defaultSuffix;
    /// False: a save dialog does not ask about replacing an existing file (the caller asks).
    bool confirmOverwrite = true;
};
/// Returns the chosen path, or an empty text when the user cancelled.
using FileDialogAnswerer = std::function<QString(const FileDialogRequest&)>;

FileDialogAnswerer SetFileDialogAnswerer(FileDialogAnswerer answerer);
QString AfxPromptFileName(const FileDialogRequest& request);

class QFileDialog;
class QWidget;
/// The dialog AfxPromptFileName shows when no answerer is set.
std::unique_ptr<QFileDialog> MakeFileDialog(const FileDialogRequest& request, QWidget* parent);
