/*
 * Builds the button row for a dialog and wires it: the accept role calls the given check instead
 * of closing the dialog, so closing is left to that check.
 */
#include "DialogButtons.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

QDialogButtonBox* MakeOkCancel(QDialog* dialog, std::function<void()> onOk)
{
    auto* buttons = new QDialogButtonBox(dialog);
    buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole)->setProperty("controlId", 1);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole)->setProperty("controlId", 2);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, std::move(onOk));
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}
