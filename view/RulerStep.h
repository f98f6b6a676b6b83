#pragma once
// RulerStep: the tick spacing of the view's rulers for a zoom scale, so that labels stay
// readable at every zoom. Ticks sit at i * e millimetres for integers i: a label where i is a
// multiple of 10n, a long tick at multiples of 5n, a short one at multiples of n.
// A value type.

struct RulerStep
{
    int m = 1;      ///< ticks per millimetre of the index: i runs over m times the world range
    int n = 1;      ///< minor tick every n indexes
    double e = 1.0; ///< millimetres per index (1 / m)

    /// The step for `scale` pixels per millimetre; `inch` when lengths are shown in inches
    /// (the base length is then 12.7 mm instead of 10).
    static RulerStep For(float scale, bool inch);
};
