#pragma once
// A push button of the tools' dialogs: its text, the control id the translation looks for,
// and no auto-default (Enter presses only the default button).

#include <QPushButton>
#include <QString>

inline QPushButton* DialogButton(QWidget* parent, const char* text, unsigned id)
{
    auto* b = new QPushButton(QString::fromUtf8(text), parent); // owned by the dialog
    b->setProperty("controlId", id);
    b->setAutoDefault(false);
    return b;
}
