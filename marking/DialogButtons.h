#pragma once
// OK and Cancel of the machine dialogs: OK runs the dialog's own check (which accepts when the
// values pass), Cancel rejects. The buttons carry control ids 1 and 2 for translation.

#include <functional>

class QDialog;
class QDialogButtonBox;

QDialogButtonBox* MakeOkCancel(QDialog* dialog, std::function<void()> onOk);
