/*
 * Converts between steady-clock time and board nanoseconds in real-time mode, and keeps a plain
 * count in the other modes. Now divides the real time since m_base by the scale and RealTimeAt
 * multiplies by it, so they are inverses. At scale 0.5, board second 4 falls two real seconds
 * after m_base.
 */
#include "SimClock.h"

#include <algorithm>
#include <cmath>

CSimClock::CSimClock(Mode mode, double scale)
    : m_mode(mode), m_scale(scale), m_base(std::chrono::steady_clock::now())
{
}

CSimClock CSimClock::FromTimeScale(double scale)
{
    // The negated test also sends NaN to Instant mode.
    if (!(scale > 0.0) || !std::isfinite(scale))
        return CSimClock(Mode::Instant, 0.0);
    return CSimClock(Mode::RealTime, scale);
}

CSimClock CSimClock::VirtualClock()
{
    return CSimClock(Mode::Virtual, 0.0);
}

std::int64_t CSimClock::Now() const
{
    if (m_mode != Mode::RealTime)
        return m_now;
    const auto real =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - m_base);
    return static_cast<std::int64_t>(static_cast<double>(real.count()) / m_scale);
}

void CSimClock::AdvanceTo(std::int64_t ns)
{
    if (m_mode != Mode::RealTime && ns > m_now)
        m_now = ns;
}

std::chrono::steady_clock::time_point CSimClock::RealTimeAt(std::int64_t ns) const
{
    const double real = static_cast<double>(ns) * m_scale;
    // Far-future deadlines (endless waits) are capped so the time point cannot overflow.
    const double capped = std::min(real, 3.0e17);
    return m_base + std::chrono::nanoseconds(static_cast<std::int64_t>(capped));
}
