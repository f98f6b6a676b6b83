/*
 * Looks up the decimal text of a number in tables of fixed-width slots: the bits above the lowest
 * 12 pick the range, the lowest 12 the slot. MakeRange fills a range under the mutex at its first
 * use and publishes it through an atomic pointer, so later calls read it without locking.
 */
#include "VX_NumberName.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace {

constexpr unsigned RangeBits = 12;
constexpr std::uint32_t RangeSize = 1u << RangeBits;
constexpr std::size_t Ranges = std::size_t{1} << (26 - RangeBits);

std::atomic<const char16_t*> g_ranges[Ranges];
std::mutex g_making;

int Digits(std::uint32_t n)
{
    int d = 1;
    while (n >= 10) {
        n /= 10;
        ++d;
    }
    return d;
}

/// Places a number of range r takes: the digits of its largest number and a terminating 0.
std::size_t Width(std::size_t r)
{
    // Range 0 ends at 4095 and takes 5 places a number; range 2 ends at 12287 and takes 6.
    return static_cast<std::size_t>(Digits(static_cast<std::uint32_t>(((r + 1) << RangeBits) - 1))) + 1;
}

const char16_t* MakeRange(std::size_t r)
{
    std::lock_guard lock(g_making);
    // Another thread may have made the range while this one waited for the lock; a second table
    // would replace the first and leak it.
    if (const char16_t* made = g_ranges[r].load(std::memory_order_acquire))
        return made;
    const std::size_t width = Width(r);
    auto texts = std::make_unique<char16_t[]>(RangeSize * width); // zeroed: the terminators
    for (std::uint32_t i = 0; i < RangeSize; ++i) {
        std::uint32_t n = static_cast<std::uint32_t>(r << RangeBits) + i;
        // Digits are written backwards from their end: 37 has its slot at 185, so '7' goes to 186
        // and '3' to 185, and the zeros from 187 on terminate it.
        char16_t* end = texts.get() + i * width + Digits(n);
        do {
            *--end = static_cast<char16_t>(u'0' + n % 10);
            n /= 10;
        } while (n != 0);
    }
    const char16_t* made = texts.release(); // kept: names of objects anywhere point into it
    // Stored only after the last digit is written; the release pairs with the acquire loads, so a
    // thread that sees the pointer also sees the texts.
    g_ranges[r].store(made, std::memory_order_release);
    return made;
}

} // namespace

QString VX_NumberName(std::uint32_t n)
{
    const std::size_t r = n >> RangeBits;
    if (r >= Ranges)
        return QString::number(n);
    const char16_t* texts = g_ranges[r].load(std::memory_order_acquire);
    if (texts == nullptr)
        texts = MakeRange(r);
    // For 5000, r is 1 and the slot 904; at 5 places each, the text starts at 4520.
    const char16_t* text = texts + (n & (RangeSize - 1)) * Width(r);
    return QString::fromRawData(reinterpret_cast<const QChar*>(text), Digits(n));
}
