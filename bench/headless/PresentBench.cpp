// The headless flip: one 640x480 picture through the palette into 32-bit pixels, measured against
// a plain memcpy of the 1.2 MB it writes. Prints the ratio at the end.
#include <benchmark/benchmark.h>

#include "bench/support/RatioReporter.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

#include "platform/display/headless/HeadlessDisplay.h"

using namespace lumo;

namespace {

constexpr int32_t kWidth = 640;
constexpr int32_t kHeight = 480;
constexpr size_t kPixels = static_cast<size_t>(kWidth) * kHeight;

struct TPicture {
    std::vector<uint8_t> Indices = std::vector<uint8_t>(kPixels);
    PALETTEENTRY Palette[256];
    TPicture() {
        uint32_t seed = 12345;
        for (uint8_t& p : Indices) {
            seed = seed * 1664525u + 1013904223u;
            p = static_cast<uint8_t>(seed >> 24);
        }
        for (int i = 0; i < 256; ++i)
            Palette[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(i * 3),
                          static_cast<uint8_t>(i * 5), 0};
    }
};

void BM_Present(benchmark::State& state) {
    const TPicture picture;
    THeadlessDisplay display;
    for (auto _ : state) {
        display.Present(picture.Indices.data(), kWidth, kWidth, kHeight, picture.Palette, true);
        benchmark::DoNotOptimize(display.Frame().Pixels.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(kPixels * 4));
}
BENCHMARK(BM_Present);

void BM_MemcpyFrame(benchmark::State& state) {
    const std::vector<uint32_t> from(kPixels, 0x123456);
    std::vector<uint32_t> to(kPixels);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), kPixels * 4);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(kPixels * 4));
}
BENCHMARK(BM_MemcpyFrame);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    reporter.PrintRatio("present / memcpy of the frame", "BM_Present", "BM_MemcpyFrame");
    return 0;
}
