#pragma once
// Every message to the user goes through AfxMessageBox, so that tests can install an answerer
// that records the question and gives the answer instead of a window. User-interface thread.

#include <QString>

#include <functional>

enum MessageBoxType : unsigned
{
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4,
    MB_ICONERROR = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONWARNING = 0x30,
    MB_ICONINFORMATION = 0x40,
};
enum MessageBoxResult : int
{
    IDOK = 1,
    IDCANCEL = 2,
    IDYES = 6,
    IDNO = 7
};

struct MessageBoxRequest
{
    QString text;
    QString caption;
    unsigned type = MB_OK;
};
using MessageBoxAnswerer = std::function<int(const MessageBoxRequest&)>;

/// Installs an answerer (empty: real boxes again); returns the one it replaces.
MessageBoxAnswerer SetMessageBoxAnswerer(MessageBoxAnswerer answerer);

/// Shows the text; the caption defaults to the application's name. Returns the button chosen.
int AfxMessageBox(const QString& text, unsigned type = MB_OK, const QString& caption = QString());
/// Shows the text of the string-table id.
int AfxMessageBox(unsigned stringId, unsigned type = MB_OK);
/// The text of a message about a file: the string-table text, the path on its own line (a long
/// one stays readable), then the reason when there is one.
QString FileMessageText(unsigned stringId, const QString& path, const QString& reason = QString());
