// A 4,000 x 4,000 grey picture processed (brightness, contrast, dithering) on its marking grid
// and turned into all its mark rows, back and forth. Target: under 0.5 s. Release build.

#include <Raster.h>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

constexpr int kSide = 4000;

void BM_ProcessAndMarkRows(benchmark::State& state)
{
    std::vector<std::uint8_t> pixels(std::size_t(kSide) * kSide);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            pixels[std::size_t(y) * kSide + std::size_t(x)] =
                std::uint8_t((x * 7 + y * 3 + (x * y) % 61) % 256);
    const Raster::GreyImage source(kSide, kSide, std::move(pixels));
    const Raster::Placement placement{VX_Matrix::Rotation(VX_Point(0.0, 0.0, 0.0), 0.3, 0), 25.4 / 254.0};
    const Raster::ProcessSettings settings{-20, 30, false, false};
    std::vector<Raster::Dot> row;
    for (auto _ : state) {
        const Raster::MarkGrid grid = Raster::MakeMarkGrid(source, settings, placement, 254.0);
        std::int64_t darkness = 0;
        for (const Raster::ScanStep& s : Raster::ScanOrder(6, grid.image.Width(), grid.image.Height())) {
            Raster::DibLine(grid.image, grid.placement, s.index, row);
            for (const Raster::Dot& d : row)
                darkness += d.gray;
        }
        benchmark::DoNotOptimize(darkness);
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(kSide) * kSide);
}
BENCHMARK(BM_ProcessAndMarkRows)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
