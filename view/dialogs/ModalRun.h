#pragma once
// Runs the Edit and Arrange dialogs modally; tests install an answerer that drives the built
// dialog in place of the window (it may set controls and accept or reject).

#include <QDialog>

#include <functional>

namespace ModalRun {

using Answerer = std::function<void(QDialog& dialog)>;
/// Returns the answerer it replaces; empty: real windows again.
Answerer SetAnswerer(Answerer answerer);
/// True when the dialog was accepted.
bool Run(QDialog& dialog);

} // namespace ModalRun
