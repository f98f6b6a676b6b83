// Encodes a value with options and a marking shape taken from arbitrary bytes. The engine may
// refuse only with an error text and an empty result; what it accepts is closed outlines with
// finite coordinates and a grid that matches its sizes.

#include "Barcode.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

struct Reader
{
    const std::uint8_t* data;
    std::size_t size;

    template <typename T> T Take()
    {
        T v{};
        const std::size_t n = size < sizeof(T) ? size : sizeof(T);
        std::memcpy(&v, data, n);
        data += n;
        size -= n;
        return v;
    }
    // Small integers around each field's range, so the encoders see mostly valid options.
    int Small(int lo, int hi) { return lo + Take<std::uint8_t>() % (hi - lo + 1); }
    // Mostly sensible millimetres; sometimes the raw bytes (NaN, infinities, huge values).
    double Length()
    {
        const std::uint8_t kind = Take<std::uint8_t>();
        if (kind < 200) {
            return (kind % 40) * 0.05;
        }
        return Take<double>();
    }
};

void Check(bool ok)
{
    if (!ok) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Reader in{data, size};
    VX_BarcodeOptions o;
    o.m_codeType = in.Small(-1, 27);
    o.m_readableText = in.Small(-1, 3);
    o.m_height = in.Length();
    o.m_wideWidth = in.Length();
    o.m_narrowWidth = in.Length();
    o.m_units = in.Small(0, 2);
    o.m_quietZoneWidth = in.Length();
    o.m_symbolGap = in.Length();
    o.m_textHeight = in.Length();
    o.m_reverse = in.Take<std::uint8_t>() & 1;
    o.m_reverseOffset = in.Length();
    o.m_checkDigit = in.Take<std::uint8_t>() & 1;
    o.m_pdf417Rows = in.Small(2, 91);
    o.m_pdf417Columns = in.Small(2, 31);
    o.m_pdf417ErrorLevel = in.Small(-1, 9);
    o.m_qrVersion = in.Small(-1, 40);
    o.m_qrErrorLevel = in.Small(-1, 4);
    o.m_dataMatrixMode = in.Small(-1, 7);
    o.m_dataMatrixSize = in.Small(-1, 32);
    VX_BarcodeMarkShape m;
    m.m_shape = in.Small(-1, 3);
    m.m_jumpOrder = in.Small(-1, 2);
    m.m_circleSegments = in.Small(2, 40);
    m.m_margin = in.Length() / 4.0;
    m.m_dotSpacing = in.Length(); // finer grids only slow the run: the dot cap is tested
    const QString value =
        QString::fromUtf8(reinterpret_cast<const char*>(in.data), static_cast<qsizetype>(in.size));

    const VX_BarcodeResult r = MakeBarcodeSymbol(o, value);
    if (!r.IsValid()) {
        Check(r.m_symbol.m_outline.empty());
        return 0;
    }
    const VX_BarcodeSymbol& s = r.m_symbol;
    Check(s.m_rows > 0 && s.m_columns > 0);
    Check(s.m_dark.size() == std::size_t(s.m_rows) * s.m_columns);
    Check(s.m_columnX.size() == std::size_t(s.m_columns) + 1 && s.m_rowY.size() == std::size_t(s.m_rows) + 1);
    Check(!s.m_outline.empty());
    for (const VX_Polyline& p : s.m_outline) {
        Check(p.IsClosed());
        for (const VX_Point& pt : p.Points()) {
            Check(std::isfinite(pt.x) && std::isfinite(pt.y));
        }
    }
    const VX_BarcodeMarkResult marks = MakeBarcodeMarkPaths(s, m);
    if (!marks.IsValid()) {
        Check(marks.m_paths.empty());
    }
    return 0;
}
