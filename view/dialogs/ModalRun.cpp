/*
 * Runs a dialog through an installed callback or, without one, as a real modal window, and reads
 * the outcome from the dialog's result either way.
 */
#include "ModalRun.h"

namespace ModalRun {

namespace {

Answerer& Current()
{
    static Answerer answerer;
    return answerer;
}

} // namespace

Answerer SetAnswerer(Answerer answerer)
{
    Answerer old = std::move(Current());
    Current() = std::move(answerer);
    return old;
}

bool Run(QDialog& dialog)
{
    // Set beforehand, so an answerer that neither accepts nor rejects counts as a cancel.
    dialog.setResult(QDialog::Rejected);
    if (Current())
        Current()(dialog);
    else
        dialog.exec();
    return dialog.result() == QDialog::Accepted;
}

} // namespace ModalRun
