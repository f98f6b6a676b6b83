// A 100-character QR code encoded and its dot lists rebuilt, as a serial run does once per mark.
#include <Barcode.h>

#include <HeapTuning.h>

#include <benchmark/benchmark.h>

static void BM_QrCodeWithDots(benchmark::State& state)
{
    VX_BarcodeOptions options;
    options.m_codeType = static_cast<int>(VX_BarcodeType::QrCode);
    options.m_qrVersion = 6; // version 7 holds 100 bytes at level M
    options.m_narrowWidth = 0.3;
    VX_BarcodeMarkShape dots; // 0.3 mm modules inset 0.05 mm: a 5 x 5 grid at 0.05 mm
    const QString prefix = QString(94, u'L');
    int serial = 0;
    for (auto _ : state) {
        const QString value = prefix + QString::number(100000 + serial++ % 900000);
        VX_BarcodeResult symbol = MakeBarcodeSymbol(options, value);
        VX_BarcodeMarkResult marks = MakeBarcodeMarkPaths(symbol.m_symbol, dots);
        benchmark::DoNotOptimize(marks.m_paths.data());
    }
}
BENCHMARK(BM_QrCodeWithDots)->Iterations(1000)->Unit(benchmark::kMillisecond);

// The heap as the program sets it at start-up.
int main(int argc, char** argv)
{
    KeepFreedHeapForRepeatedWork();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
