/*
 * Builds a request with the resolved caption, then either hands it to the installed answerer or
 * runs a modal Qt box whose icon and buttons are decoded from the type bits. The overload that
 * takes a string id goes through the same path, so an answerer sees those messages too.
 */
#include "MessageBox.h"

#include <LanguageText.h>

#include <QApplication>
#include <QMessageBox>

namespace {

// The function-local static is constructed on first use, so an answerer can be installed even
// while other static objects are still being initialised.
MessageBoxAnswerer& answerer()
{
    static MessageBoxAnswerer a;
    return a;
}

} // namespace

MessageBoxAnswerer SetMessageBoxAnswerer(MessageBoxAnswerer a)
{
    // The move leaves the stored function in an unspecified state, so the assignment below has to
    // follow before anything tests or calls it.
    MessageBoxAnswerer old = std::move(answerer());
    answerer() = std::move(a);
    return old;
}

int AfxMessageBox(const QString& text, unsigned type, const QString& caption)
{
    // Only a null caption gets the default; an empty but non-null one is kept as given.
    MessageBoxRequest request{text, caption.isNull() ? QCoreApplication::applicationName() : caption, type};
    if (answerer())
        return answerer()(request);

    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(request.caption);
    box.setText(text);
    // The icon sits in bits 4 to 7 and the buttons in bits 0 to 3: 0x24 splits into
    // MB_ICONQUESTION (0x20) and MB_YESNO (0x4).
    switch (type & 0xF0) {
    case MB_ICONERROR:
        box.setIcon(QMessageBox::Critical);
        break;
    case MB_ICONQUESTION:
        box.setIcon(QMessageBox::Question);
        break;
    case MB_ICONWARNING:
        box.setIcon(QMessageBox::Warning);
        break;
    case MB_ICONINFORMATION:
        box.setIcon(QMessageBox::Information);
        break;
    default:
        break;
    }
    switch (type & 0x0F) {
    case MB_OKCANCEL:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case MB_YESNOCANCEL:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    case MB_YESNO:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    default:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    }
    switch (box.exec()) {
    case QMessageBox::Yes:
        return IDYES;
    case QMessageBox::No:
        return IDNO;
    case QMessageBox::Cancel:
        return IDCANCEL;
    case QMessageBox::Ok:
        return IDOK;
    default: // closed with Escape or the window button
        return (type & 0x0F) == MB_YESNO ? IDNO : (type & 0x0F) == MB_OK ? IDOK : IDCANCEL;
    }
}

int AfxMessageBox(unsigned stringId, unsigned type)
{
    return AfxMessageBox(GetLanguageText(stringId), type);
}

QString FileMessageText(unsigned stringId, const QString& path, const QString& reason)
{
    QString text = GetLanguageText(stringId) + QLatin1Char('\n') + path;
    if (!reason.isEmpty())
        text += QLatin1Char('\n') + reason;
    return text;
}
