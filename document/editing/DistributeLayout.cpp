#include "DistributeLayout.h"

#include <algorithm>
#include <numeric>

namespace DistributeLayout {

namespace {

enum class Key
{
    Low,
    Centre,
    High,
};

double KeyOf(const Extent& e, Key key)
{
    switch (key) {
    case Key::Low:
        return e.lo;
    case Key::High:
        return e.hi;
    case Key::Centre:
        break;
    }
    return (e.lo + e.hi) * 0.5;
}

} // namespace

std::vector<double> Shifts(const std::vector<Extent>& objects, int mode, bool yAxis, double spanLo,
                           double spanHi)
{
    const std::size_t n = objects.size();
    std::vector<double> shifts(n, 0.0);
    if (n < 2 || mode < 0 || mode > 3)
        return shifts;
    // Right edges on X and top edges on Y run from the far end of the span: descending by the
    // far edge, the object reaching least far placed last at the near end.
    const bool fromHigh = (!yAxis && mode == 3) || (yAxis && mode == 0);
    const Key key = fromHigh ? Key::High : (mode == 1 || mode == 2) ? Key::Centre : Key::Low;

    // Equal keys put the later object first (an insertion before the first equal key).
    std::vector<std::size_t> s(n);
    std::iota(s.rbegin(), s.rend(), std::size_t{0});
    std::stable_sort(s.begin(), s.end(), [&](std::size_t a, std::size_t b) {
        const double ka = KeyOf(objects[a], key), kb = KeyOf(objects[b], key);
        return fromHigh ? ka > kb : ka < kb;
    });
    // The object reaching furthest toward the far end (the first one met among equals) ends
    // at that end.
    std::size_t tracked = 0;
    for (std::size_t i = 1; i < n; ++i) {
        const bool further =
            fromHigh ? objects[i].lo < objects[tracked].lo : objects[i].hi > objects[tracked].hi;
        if (further)
            tracked = i;
    }
    s.erase(std::find(s.begin(), s.end(), tracked));
    s.push_back(tracked);

    const double span = spanHi - spanLo;
    auto width = [&](std::size_t i) { return objects[i].hi - objects[i].lo; };
    const double wFirst = width(s.front()), wLast = width(s.back());
    const double steps = static_cast<double>(n - 1);
    double before = 0.0; // widths of the objects placed so far (equal gaps)
    double total = 0.0;
    for (std::size_t i : s)
        total += width(i);
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t i = s[k];
        const Extent& e = objects[i];
        const double step = static_cast<double>(k);
        switch (mode) {
        case 1: {
            const double g = (span - wFirst / 2 - wLast / 2) / steps;
            shifts[i] = spanLo + wFirst / 2 + step * g - KeyOf(e, Key::Centre);
            break;
        }
        case 2: {
            const double g = (span - total) / steps;
            shifts[i] = spanLo + before + step * g - e.lo;
            break;
        }
        default: {
            const double g = (span - wLast) / steps;
            shifts[i] = fromHigh ? spanHi - step * g - e.hi : spanLo + step * g - e.lo;
            break;
        }
        }
        before += width(i);
    }
    return shifts;
}

} // namespace DistributeLayout
