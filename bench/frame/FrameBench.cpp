// One whole frame of the game on the headless display (background, eight sprites, overlay, flip,
// the display keeping the flipped picture) against a memcpy of the bytes such a frame writes: the
// back buffer (640x480), eight 64x64 cells, the 640x64 overlay and the kept 640x480 picture (its
// 32-bit form is made only when a screenshot or a test reads it). The ratio is printed after the
// table. Figures only mean something in a Release build.
//
// Runs beside the built program: the game's image is read from LUMO_BUILD_DIR.
#include <benchmark/benchmark.h>

#include "bench/support/RatioReporter.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "game/Form1.h"
#include "host/LastFrame.h"
#include "platform/display/headless/HeadlessDisplayTesting.h"
#include "platform/forms/Application.h"

using namespace lumo;

namespace {

constexpr size_t kBackBuffer = 640 * 480;
constexpr size_t kCells = 8 * 64 * 64;
constexpr size_t kOverlay = 640 * 64;
constexpr size_t kPicture = 640 * 480;

// The game shown once for the whole program, on a headless display without a script.
struct TGame {
    THeadlessDisplay Display;
    uint32_t Ticks = kHeadlessStartTicks;

    TGame() {
        SetCurrentDisplay(&Display);
        Application->SetExeName(std::string(LUMO_BUILD_DIR) + "/lumojump");
        Application->CreateForm(Form1);
        Form1->Show();
        if (!Form1->Active()) {
            std::fprintf(stderr, "the game could not take the display (%s)\n",
                         THeadlessDisplayProbe::LastError(Display).c_str());
            std::exit(1);
        }
    }
    // The frame as the idle hook draws it, the clock 16 ms on.
    void Frame() {
        Ticks += 16;
        Display.SetTicks(Ticks);
        Form1->DoFrame();
    }
};

TGame& Game() {
    static TGame game;
    return game;
}

int DrawnSprites() {
    int n = 0;
    for (const TSpriteDrawRecord& r : TLastFrame::DrawRecords(*Form1))
        n += r.Drawn ? 1 : 0;
    return n;
}

void BM_Frame(benchmark::State& state) {
    TGame& g = Game();
    Form1->NewGame();
    for (int i = 0; i < 20; ++i)
        g.Frame();
    for (auto _ : state)
        g.Frame();
    state.counters["sprites drawn"] = DrawnSprites();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(kBackBuffer + kCells + kOverlay + kPicture));
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond);

// After the game: the player is off screen and every frame redraws the game-over line.
void BM_FrameGameOver(benchmark::State& state) {
    TGame& g = Game();
    Form1->NewGame();
    Form1->DDSprite1->SetY(479);
    Form1->DDSprite1->SetVelocityY(1.0);
    for (int i = 0; i < 5; ++i)
        g.Frame();
    if (Form1->DDSprite1->GetY() <= 480)
        state.SkipWithError("the game did not end");
    for (auto _ : state)
        g.Frame();
    state.counters["sprites drawn"] = DrawnSprites();
}
BENCHMARK(BM_FrameGameOver)->Unit(benchmark::kMicrosecond);

// The peer: the same bytes copied with memcpy, each block from its own source.
void BM_MemcpyFrameBytes(benchmark::State& state) {
    static std::vector<uint8_t> src(kBackBuffer + kCells + kOverlay + kPicture, 0x5A);
    static std::vector<uint8_t> dst(src.size());
    const size_t blocks[] = {kBackBuffer, kCells, kOverlay, kPicture};
    for (auto _ : state) {
        size_t at = 0;
        for (size_t n : blocks) {
            std::memcpy(dst.data() + at, src.data() + at, n);
            at += n;
        }
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(src.size()));
}
BENCHMARK(BM_MemcpyFrameBytes)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    reporter.PrintRatio("frame / memcpy of its bytes", "BM_Frame", "BM_MemcpyFrameBytes");
    reporter.PrintRatio("frame after the game / memcpy of its bytes", "BM_FrameGameOver",
                        "BM_MemcpyFrameBytes");
    if (Form1 != nullptr)
        Application->DestroyComponents();
    SetCurrentDisplay(nullptr);
    return 0;
}
