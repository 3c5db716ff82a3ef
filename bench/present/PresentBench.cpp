// One frame presented on the window backend's surface path (palette conversion, scaling,
// upload, present) against a memcpy of the bytes that the present writes: a frame whose every
// pixel changed (the most a present can have to do), one where a band of 16 rows changed (a
// game frame changes a few sprites' worth of rows), and the same frame again.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "bench/present/BenchPicture.h"
#include "bench/support/RatioReporter.h"
#include "platform/display/window/WindowDisplayTesting.h"

using namespace lumo;

namespace {

TWindowDisplay* gDisplay = nullptr;
size_t gOutputBytes = 0;

// The picture's two copies differ in every pixel, and the loop shows them in turn.
void BM_Present(benchmark::State& state) {
    TBenchPicture pics[2];
    pics[1].ChangeAll();
    size_t i = 0;
    for (auto _ : state) {
        const TBenchPicture& pic = pics[i++ & 1];
        gDisplay->Present(pic.Pixels.data(), pic.W, pic.W, pic.H, pic.Palette, false);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(gOutputBytes));
}

void BM_PresentBand(benchmark::State& state) {
    TBenchPicture pic;
    uint32_t frame = 0;
    for (auto _ : state) {
        pic.Draw(++frame);
        gDisplay->Present(pic.Pixels.data(), pic.W, pic.W, pic.H, pic.Palette, false);
    }
}

void BM_PresentSame(benchmark::State& state) {
    TBenchPicture pic;
    for (auto _ : state)
        gDisplay->Present(pic.Pixels.data(), pic.W, pic.W, pic.H, pic.Palette, false);
}

void BM_Memcpy(benchmark::State& state) {
    std::vector<uint8_t> from(gOutputBytes, 1);
    std::vector<uint8_t> to(gOutputBytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), gOutputBytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(gOutputBytes));
}

BENCHMARK(BM_Present)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_PresentBand)->Unit(benchmark::kMicrosecond)->MinTime(0.5);
BENCHMARK(BM_PresentSame)->Unit(benchmark::kMicrosecond)->MinTime(0.5);
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMicrosecond)->MinTime(0.5);

bool RunOn(const char* label, const TWindowOptions& options) {
    std::string error;
    std::unique_ptr<TWindowDisplay> display = TWindowDisplay::Open(options, error);
    if (!display) {
        std::fprintf(stderr, "bench_present: %s\n", error.c_str());
        return false;
    }
    gDisplay = display.get();
    // Show a frame and let the window settle at its final size before measuring.
    TBenchPicture pic;
    std::vector<uint32_t> out;
    int32_t w = 0;
    int32_t h = 0;
    for (int i = 0; i < 30; ++i) {
        TMsg m;
        while (display->PeekMessage(m)) {
        }
        display->Present(pic.Pixels.data(), pic.W, pic.W, pic.H, pic.Palette, true);
    }
    TWindowDisplayProbe::ReadOutput(*display, out, w, h);
    gOutputBytes = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
    std::printf("== %s: output %dx%d, path %s (%s)\n", label, w, h,
                TWindowDisplayProbe::Path(*display) == TPresentPath::Gpu ? "gpu" : "surface",
                TWindowDisplayProbe::PathReason(*display).c_str());
    std::fflush(stdout);
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double present = reporter.Times["BM_Present"].Real;
    const double band = reporter.Times["BM_PresentBand"].Real;
    const double same = reporter.Times["BM_PresentSame"].Real;
    const double copy = reporter.Times["BM_Memcpy"].Real;
    if (present > 0 && copy > 0)
        std::printf("%s: present %.1f us per new frame = %.2f x memcpy of its %zu output bytes "
                    "(%.1f us); a band of 16 rows changed %.1f us, the same frame %.1f us\n",
                    label, present, present / copy, gOutputBytes, copy, band, same);
    gDisplay = nullptr;
    return true;
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (!HasDisplay()) {
        std::printf("bench_present: no display (DISPLAY or WAYLAND_DISPLAY); skipped. Run it "
                    "under Xvfb, e.g. xvfb-run -s '-screen 0 1280x1024x24' bench_present\n");
        return 0;
    }
    TWindowOptions windowed;
    windowed.Fullscreen = false;
    windowed.Scale = 1;
    TWindowOptions fullscreen;
    if (!RunOn("window 1x", windowed) || !RunOn("full screen", fullscreen))
        return 1;
    return 0;
}
