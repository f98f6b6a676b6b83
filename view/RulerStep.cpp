#include "RulerStep.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

/// Cuts a value below 1 to its first significant digit as it prints with "%f" (0.0345 gives
/// 0.03). `position` receives the index of that digit in the text, -1 when it has none.
double CutToFirstDigit(double v, int* position)
{
    char text[64];
    std::snprintf(text, sizeof text, "%f", v);
    const std::size_t k = std::strspn(text, "0.");
    if (position)
        *position = text[k] ? static_cast<int>(k) : -1;
    if (!text[k])
        return 0.0;
    text[k + 1] = '\0';
    return std::atof(text);
}

} // namespace

RulerStep RulerStep::For(float scale, bool inch)
{
    RulerStep step;
    const double base = inch ? 12.7 : 10.0;
    double s = scale;
    if (!(s > 0.0) || !std::isfinite(s))
        return step;
    double cut = s < 1.0 ? CutToFirstDigit(s, nullptr) : std::floor(s);
    if (cut <= 0.0) // below what "%f" shows: keep the scale itself
        cut = s;
    const double r = base / cut;
    if (r < 1.0) {
        int k = -1;
        const double rCut = CutToFirstDigit(r, &k);
        int m = 1;
        for (int i = 0; i < k - 1 && m < 100000000; ++i) // 10^(k-1), k the digit's index
            m *= 10;
        const int d = static_cast<int>(m * rCut + 1e-9);
        step.m = m;
        step.n = d <= 3 ? 2 : (d <= 7 ? 5 : 10);
        step.e = 1.0 / m;
    } else {
        step.m = 1;
        step.n = static_cast<int>(std::min(r, 1e8));
        step.e = 1.0;
    }
    return step;
}
