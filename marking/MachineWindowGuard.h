#pragma once
// While a window that downloads into the board or moves the machine shows (device windows,
// I/O settings, laser on, homing, the multi-file queue), F1, F2 and the external start are
// ignored: no run may start under it. The external stop is never ignored. Guards nest.
// User-interface thread only.

class CMachineWindowGuard
{
public:
    CMachineWindowGuard();
    ~CMachineWindowGuard();
    CMachineWindowGuard(const CMachineWindowGuard&) = delete;
    CMachineWindowGuard& operator=(const CMachineWindowGuard&) = delete;

    /// True while at least one guard lives.
    static bool IsOpen();
};
