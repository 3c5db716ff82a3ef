// The frame's blits, ours against a peer on the same bytes:
//   background: BltFast of the 640x480 background vs a plain memcpy of those bytes;
//   cells:      eight colour-keyed 64x64 sprite cells, BltFast vs SDL_BlitSurface;
//   overlay:    the colour-keyed 640x64 stats overlay, BltFast vs SDL_BlitSurface.
// SDL blits the same 8-bit pixels with the same palette and colour key. The ratios are printed
// after the table.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/directdraw/DirectDraw.h"
#include "platform/gdi/DeviceContext.h"
#include "tests/support/MemoryDisplay.h"

using namespace lumo;

namespace {

constexpr int kImageW = 640;
constexpr int kImageH = 608;
constexpr uint8_t kCellKey = 1;
constexpr uint8_t kOverlayKey = 0;

// Deterministic pixels: a noisy background, round sprites in their cells, text-like overlay.
struct TPictures {
    std::vector<uint8_t> Image = std::vector<uint8_t>(kImageW * kImageH);
    std::vector<uint8_t> Overlay = std::vector<uint8_t>(640 * 64, kOverlayKey);

    TPictures() {
        uint32_t seed = 12345;
        auto next = [&seed] {
            seed = seed * 134775813u + 1u;
            return static_cast<uint8_t>(seed >> 24);
        };
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < kImageW; ++x)
                Image[static_cast<size_t>(y * kImageW + x)] = next();
        for (int y = 480; y < kImageH; ++y)
            for (int x = 0; x < kImageW; ++x) {
                const int cx = x % 64 - 32;
                const int cy = (y - 480) % 64 - 32;
                const bool inside = cx * cx + cy * cy < 28 * 28;
                Image[static_cast<size_t>(y * kImageW + x)] =
                    inside ? static_cast<uint8_t>(2 + next() % 250) : kCellKey;
            }
        for (int y = 20; y < 44; ++y)
            for (int x = 8; x < 600; ++x)
                if ((x / 10) % 2 == 0 && ((x * 7 + y * 3) % 5) < 3)
                    Overlay[static_cast<size_t>(y * 640 + x)] = 255;
    }
};

const TPictures& Pictures() {
    static const TPictures p;
    return p;
}

// Where the eight cells go on the back buffer, and which cells.
constexpr struct {
    int X, Y, Cell;
} kSprites[8] = {{300, 355, 0}, {17, 40, 3},    {500, 120, 7}, {250, 250, 9},
                 {64, 400, 12}, {420, 300, 15}, {576, 0, 18},  {123, 222, 19}};

RECT CellRect(int cell) {
    const int left = (cell % 10) * 64;
    const int top = 480 + (cell / 10) * 64;
    return RECT{left, top, left + 64, top + 64};
}

// The driver's side: a DirectDraw object on an in-memory display.
struct TOurs {
    TMemoryDisplay Display;
    IDirectDraw* DD = nullptr;
    IDirectDrawSurface* Primary = nullptr;
    IDirectDrawSurface* Back = nullptr;
    IDirectDrawSurface* Image = nullptr;
    IDirectDrawSurface* Overlay = nullptr;

    static void Put(IDirectDrawSurface* s, const std::vector<uint8_t>& pixels) {
        HDC dc = nullptr;
        s->GetDC(&dc);
        const TPixelTarget& t = dc->Target();
        for (int y = 0; y < t.Height; ++y)
            std::memcpy(t.Pixels + y * t.Pitch, pixels.data() + y * t.Width,
                        static_cast<size_t>(t.Width));
        s->ReleaseDC(dc);
    }
    static uint8_t* PixelsOf(IDirectDrawSurface* s) {
        HDC dc = nullptr;
        s->GetDC(&dc);
        uint8_t* p = dc->Target().Pixels;
        s->ReleaseDC(dc);
        return p; // the memory stays; only the DC is given back
    }
    IDirectDrawSurface* Offscreen(DWORD w, DWORD h) {
        DDSURFACEDESC d;
        d.dwSize = 108;
        d.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
        d.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
        d.dwWidth = w;
        d.dwHeight = h;
        IDirectDrawSurface* s = nullptr;
        DD->CreateSurface(&d, &s, nullptr);
        return s;
    }

    TOurs() {
        SetCurrentDisplay(&Display);
        DirectDrawCreate(nullptr, &DD, nullptr);
        DD->SetCooperativeLevel(1, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN);
        DD->SetDisplayMode(640, 480, 8);
        DDSURFACEDESC d;
        d.dwSize = 108;
        d.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
        d.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
        d.dwBackBufferCount = 1;
        DD->CreateSurface(&d, &Primary, nullptr);
        DDSCAPS caps{DDSCAPS_BACKBUFFER};
        Primary->GetAttachedSurface(&caps, &Back);
        Image = Offscreen(kImageW, kImageH);
        Overlay = Offscreen(640, 64);
        Put(Image, Pictures().Image);
        Put(Overlay, Pictures().Overlay);
        DDCOLORKEY cellKey{kCellKey, kCellKey};
        Image->SetColorKey(DDCKEY_SRCBLT, &cellKey);
        DDCOLORKEY overlayKey{kOverlayKey, kOverlayKey};
        Overlay->SetColorKey(DDCKEY_SRCBLT, &overlayKey);
    }
};

TOurs& Ours() {
    static TOurs o;
    return o;
}

// SDL's side: the same pixels in 8-bit SDL surfaces sharing one palette.
struct TSdl {
    SDL_Surface* Back = nullptr;
    SDL_Surface* Image = nullptr;
    SDL_Surface* Overlay = nullptr;
    SDL_Palette* Palette = nullptr;

    static SDL_Surface* Make(int w, int h, const std::vector<uint8_t>* pixels) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 8, SDL_PIXELFORMAT_INDEX8);
        if (s == nullptr) {
            std::fprintf(stderr, "SDL_CreateRGBSurfaceWithFormat: %s\n", SDL_GetError());
            std::exit(1);
        }
        if (pixels != nullptr)
            for (int y = 0; y < h; ++y)
                std::memcpy(static_cast<uint8_t*>(s->pixels) + y * s->pitch, pixels->data() + y * w,
                            static_cast<size_t>(w));
        return s;
    }

    TSdl() {
        Palette = SDL_AllocPalette(256);
        std::vector<SDL_Color> colours(256);
        for (int i = 0; i < 256; ++i)
            colours[static_cast<size_t>(i)] = {static_cast<uint8_t>(i), static_cast<uint8_t>(i),
                                               static_cast<uint8_t>(255 - i), 255};
        SDL_SetPaletteColors(Palette, colours.data(), 0, 256);
        Back = Make(640, 480, nullptr);
        Image = Make(kImageW, kImageH, &Pictures().Image);
        Overlay = Make(640, 64, &Pictures().Overlay);
        for (SDL_Surface* s : {Back, Image, Overlay})
            SDL_SetSurfacePalette(s, Palette);
        SDL_SetColorKey(Image, SDL_TRUE, kCellKey);
        SDL_SetColorKey(Overlay, SDL_TRUE, kOverlayKey);
    }
};

TSdl& Sdl() {
    static TSdl s;
    return s;
}

void Background_BltFast(benchmark::State& state) {
    TOurs& o = Ours();
    const RECT r{0, 0, 640, 480};
    for (auto _ : state) {
        if (o.Back->BltFast(0, 0, o.Image, &r, DDBLTFAST_NOCOLORKEY) != DD_OK)
            state.SkipWithError("BltFast failed");
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * 640 * 480);
}

void Background_Memcpy(benchmark::State& state) {
    TOurs& o = Ours();
    // The same bytes: both surfaces are 640 wide with a pitch of 640, so the background is one
    // contiguous block in each.
    uint8_t* dst = TOurs::PixelsOf(o.Back);
    const uint8_t* src = TOurs::PixelsOf(o.Image);
    for (auto _ : state) {
        std::memcpy(dst, src, 640 * 480);
        benchmark::DoNotOptimize(dst);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * 640 * 480);
}

void Cells_BltFast(benchmark::State& state) {
    TOurs& o = Ours();
    for (auto _ : state) {
        for (const auto& s : kSprites) {
            const RECT r = CellRect(s.Cell);
            if (o.Back->BltFast(static_cast<DWORD>(s.X), static_cast<DWORD>(s.Y), o.Image, &r,
                                DDBLTFAST_SRCCOLORKEY) != DD_OK)
                state.SkipWithError("BltFast failed");
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * 8 * 64 * 64);
}

void Cells_SDL(benchmark::State& state) {
    TSdl& sdl = Sdl();
    for (auto _ : state) {
        for (const auto& s : kSprites) {
            const RECT r = CellRect(s.Cell);
            SDL_Rect src{r.Left, r.Top, 64, 64};
            SDL_Rect dst{s.X, s.Y, 64, 64};
            if (SDL_BlitSurface(sdl.Image, &src, sdl.Back, &dst) != 0)
                state.SkipWithError(SDL_GetError());
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * 8 * 64 * 64);
}

void Overlay_BltFast(benchmark::State& state) {
    TOurs& o = Ours();
    const RECT r{0, 0, 640, 64};
    for (auto _ : state) {
        if (o.Back->BltFast(0, 0, o.Overlay, &r, DDBLTFAST_SRCCOLORKEY) != DD_OK)
            state.SkipWithError("BltFast failed");
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * 640 * 64);
}

void Overlay_SDL(benchmark::State& state) {
    TSdl& sdl = Sdl();
    for (auto _ : state) {
        SDL_Rect src{0, 0, 640, 64};
        SDL_Rect dst{0, 0, 640, 64};
        if (SDL_BlitSurface(sdl.Overlay, &src, sdl.Back, &dst) != 0)
            state.SkipWithError(SDL_GetError());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * 640 * 64);
}

BENCHMARK(Background_BltFast);
BENCHMARK(Background_Memcpy);
BENCHMARK(Cells_BltFast);
BENCHMARK(Cells_SDL);
BENCHMARK(Overlay_BltFast);
BENCHMARK(Overlay_SDL);

// Keeps the best CPU time per benchmark for the ratios printed after the table (CPU time, because
// the machine may be shared and wall time then counts the other programs too).
class TRatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> Best;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            // Single runs, or the mean and median of repetitions (not their spread).
            const bool usable = r.run_type == Run::RT_Iteration || r.aggregate_name == "mean" ||
                                r.aggregate_name == "median";
            if (!usable || r.error_occurred)
                continue;
            const std::string name = r.run_name.str();
            const double t = r.GetAdjustedCPUTime();
            auto it = Best.find(name);
            if (it == Best.end() || t < it->second)
                Best[name] = t;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

void PrintRatio(const TRatioReporter& rep, const char* what, const char* num, const char* den,
                const char* aim) {
    const auto n = rep.Best.find(num);
    const auto d = rep.Best.find(den);
    if (n == rep.Best.end() || d == rep.Best.end())
        return;
    std::printf("%-44s %6.2f   (%s)\n", what, n->second / d->second, aim);
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    Ours();
    Sdl();
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nratios (best CPU time per benchmark)\n");
    PrintRatio(reporter, "background: BltFast / memcpy", "Background_BltFast", "Background_Memcpy",
               "aim <= 1.2");
    PrintRatio(reporter, "eight keyed 64x64 cells: SDL / BltFast", "Cells_SDL", "Cells_BltFast",
               "aim >= 3");
    PrintRatio(reporter, "keyed 640x64 overlay: SDL / BltFast", "Overlay_SDL", "Overlay_BltFast",
               "aim >= 3");
    benchmark::Shutdown();
    return 0;
}
