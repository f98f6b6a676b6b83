// A slow hatch on a worker with a progress dialog and Cancel after a delay.

#include "HatchProgress.h"

#include <resources/PropertyIds.h>

#include <LanguageText.h>
#include <VX_MarkCtrl.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>
#include <QProgressDialog>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

bool RunWithHatchProgress(QWidget* parent, const std::function<void()>& work, int delayMs)
{
    std::atomic<bool> done{false};
    std::thread worker([&] {
        work();
        done = true;
    });
    QElapsedTimer timer;
    timer.start();
    // Short runs end before the delay: no dialog and no events, as if hatched in place.
    while (!done && timer.elapsed() < delayMs)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    bool cancelled = false;
    const int flagBefore = GetMarkCtrlFlag();
    if (!done) {
        // The engine reports no fraction: a busy bar.
        QProgressDialog dialog(GetLanguageText(IDS_HATCH_PROGRESS), QObject::tr("Cancel"), 0, 0, parent);
        dialog.setWindowModality(Qt::ApplicationModal);
        dialog.setMinimumDuration(0);
        dialog.show();
        while (!done) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            // The Cancel button, Escape and closing the dialog all leave it cancelled.
            if (!cancelled && dialog.wasCanceled()) {
                cancelled = true;
                // Only our own raise is lowered again below; a stop already under way stays.
                if (flagBefore == 0)
                    SetMarkCtrlFlag(1);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    worker.join();
    if (cancelled && flagBefore == 0)
        SetMarkCtrlFlag(0);
    return !cancelled;
}
