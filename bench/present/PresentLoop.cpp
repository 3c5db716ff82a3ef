// The window backend as the game drives it: start-up to the first frame on the screen, then a
// loop of frames presented with the wait flag for a few seconds. Prints frames per second, the
// CPU time that the loop used as a share of one core, and the peak resident memory.
//
//   present_loop [--windowed] [--scale N] [--seconds S]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <sys/resource.h>

#include "bench/present/BenchPicture.h"
#include "platform/display/window/WindowDisplayTesting.h"

using namespace lumo;

namespace {

double CpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

long PeakRssKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

} // namespace

int main(int argc, char** argv) {
    const auto start = std::chrono::steady_clock::now();
    TWindowOptions options;
    double seconds = 5;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--windowed") == 0)
            options.Fullscreen = false;
        else if (std::strcmp(argv[i], "--scale") == 0 && i + 1 < argc)
            options.Scale = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc)
            seconds = std::atof(argv[++i]);
        else {
            std::fprintf(stderr, "usage: present_loop [--windowed] [--scale N] [--seconds S]\n");
            return 2;
        }
    }
    if (!HasDisplay()) {
        std::printf("present_loop: no display (DISPLAY or WAYLAND_DISPLAY); skipped\n");
        return 0;
    }
    std::string error;
    std::unique_ptr<TWindowDisplay> d = TWindowDisplay::Open(options, error);
    if (!d) {
        std::fprintf(stderr, "present_loop: %s\n", error.c_str());
        return 2;
    }
    const auto opened = std::chrono::steady_clock::now();
    TBenchPicture pic;
    d->Present(pic.Pixels.data(), pic.W, pic.W, pic.H, pic.Palette, false);
    const auto first = std::chrono::steady_clock::now();
    auto ms = [](auto a, auto b) {
        return std::chrono::duration<double, std::milli>(b - a).count();
    };
    std::printf("path %s (%s), refresh %d Hz, %s, scale %d\n",
                TWindowDisplayProbe::Path(*d) == TPresentPath::Gpu ? "gpu" : "surface",
                TWindowDisplayProbe::PathReason(*d).c_str(), TWindowDisplayProbe::RefreshRate(*d),
                TWindowDisplayProbe::Fullscreen(*d) ? "full screen" : "window",
                TWindowDisplayProbe::WindowScale(*d));
    std::printf("start-up: open %.1f ms, first frame presented %.1f ms after main\n",
                ms(start, opened), ms(start, first));

    // Settle (the window shows, the size arrives), then measure.
    uint32_t frame = 0;
    auto runFor = [&](double s) {
        int frames = 0;
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(s);
        while (std::chrono::steady_clock::now() < end) {
            TMsg m;
            while (d->PeekMessage(m)) {
            }
            pic.Draw(++frame);
            d->Present(pic.Pixels.data(), pic.W, pic.W, pic.H, pic.Palette, true);
            ++frames;
        }
        return frames;
    };
    runFor(0.5);
    const double cpu0 = CpuSeconds();
    const auto t0 = std::chrono::steady_clock::now();
    const int frames = runFor(seconds);
    const double wall = ms(t0, std::chrono::steady_clock::now()) / 1000.0;
    const double cpu = CpuSeconds() - cpu0;
    std::printf("paced loop: %d frames in %.2f s = %.1f frames/s, CPU %.2f s = %.1f %% of one core "
                "(%.2f ms per frame, picture drawing included)%s\n",
                frames, wall, frames / wall, cpu, 100.0 * cpu / wall, 1000.0 * cpu / frames,
                TWindowDisplayProbe::PacedByVsync(*d) ? ", paced by vsync"
                                                      : ", paced by the timer");
    std::printf("peak RSS: %.1f MB\n", static_cast<double>(PeakRssKb()) / 1024.0);
    return 0;
}
