#pragma once
// Runs a slow computation (hatching) on a worker thread. Under half a second the caller just
// waits; longer, a progress dialog with Cancel opens. Cancel raises the stop flag, which the
// hatch engine polls, waits for the worker to leave and lowers the flag again, so later
// hatching works. The dialog is application-modal, so nothing edits or marks meanwhile.
// User-interface thread.

#include <functional>

class QWidget;

/// Runs `work` to its end (true) or until the user cancels (false). `work` must touch nothing
/// the user interface reads while it runs.
bool RunWithHatchProgress(QWidget* parent, const std::function<void()>& work, int delayMs = 500);
