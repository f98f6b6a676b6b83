#pragma once
// The simulated board's clock, in nanoseconds from the board's creation.
//  - RealTime: follows the steady clock; scale = real seconds per board second (1 = as on a
//    machine, 0.5 = twice as fast).
//  - Instant (scale 0): board time jumps to the end of each command as it is executed.
//  - Virtual: for tests; time moves only by Advance, nothing sleeps.
// Not thread-safe: the board guards it with its own lock.

#include <chrono>
#include <cstdint>

class CSimClock
{
public:
    enum class Mode
    {
        RealTime,
        Instant,
        Virtual
    };

    static CSimClock FromTimeScale(double scale);
    static CSimClock VirtualClock();

    Mode GetMode() const { return m_mode; }
    std::int64_t Now() const;
    /// Virtual and instant clocks only; never goes back.
    void AdvanceTo(std::int64_t ns);
    /// The steady-clock moment at which board time reaches ns (RealTime only).
    std::chrono::steady_clock::time_point RealTimeAt(std::int64_t ns) const;

private:
    CSimClock(Mode mode, double scale);

    Mode m_mode;
    double m_scale;
    std::chrono::steady_clock::time_point m_base;
    std::int64_t m_now = 0; ///< Instant and Virtual
};
