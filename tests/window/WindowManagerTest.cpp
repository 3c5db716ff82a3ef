// The window backend on a desktop as players have it: a private Xvfb server of 1920x1080 with a
// real window manager (openbox, metacity), and another program's window that takes the focus.
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/display/window/WindowDisplayTesting.h"
#include "tests/support/ProgramFactsScope.h"
#include "tests/support/TextFile.h"
#include "tests/window/WindowTestSupport.h"
#include "tests/window/X11Client.h"
#include "tests/window/XvfbServer.h"

namespace lumo {

namespace {

using namespace std::chrono_literals;
using windowtest::CountMessages;
using windowtest::Pump;
using windowtest::PumpUntil;
using windowtest::ScreenDifference;
using windowtest::TTestPicture;
using TGeometry = TX11Client::TGeometry;

constexpr int32_t kScreenW = 1920;
constexpr int32_t kScreenH = 1080;
// Window managers are slow to map a full-screen window (metacity takes over a second here).
constexpr auto kSettle = 6000ms;

bool Covers(const TGeometry& g) {
    return g.X == 0 && g.Y == 0 && g.W == kScreenW && g.H == kScreenH;
}

TViewport ToViewport(const TGeometry& g) {
    return TViewport{g.X, g.Y, g.W, g.H};
}

// The processes this one forked and has not reaped (SDL's message box): children named like this
// program, unlike the X server and the window manager it started.
std::vector<pid_t> OwnForks() {
    const std::string self = ReadText("/proc/self/comm");
    std::vector<pid_t> forks;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
        const std::string stat = ReadText(entry.path() / "stat");
        const size_t close = stat.rfind(')');
        if (close == std::string::npos || close + 4 >= stat.size())
            continue; // "pid (name) state ppid ..."
        const pid_t parent = static_cast<pid_t>(std::atol(stat.c_str() + close + 4));
        if (parent == getpid() && ReadText(entry.path() / "comm") == self)
            forks.push_back(static_cast<pid_t>(std::atol(entry.path().filename().c_str())));
    }
    return forks;
}

// A message box that never came up, or never closed, is stopped as any helper is: SIGTERM, two
// seconds, then SIGKILL. SDL reaps its process and the dialog returns. True when it had to be.
bool StopMessageBox(const std::atomic<bool>& returned) {
    bool stopped = false;
    for (int sig : {SIGTERM, SIGKILL}) {
        for (pid_t box : OwnForks()) { // looked up again: one reaped meanwhile is not signalled
            kill(box, sig);
            stopped = true;
        }
        const auto end = std::chrono::steady_clock::now() + 2s;
        while (!returned && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(20ms);
        if (returned)
            break;
    }
    return stopped;
}

class WindowManagerTest : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(FServer.StartDesktop(kScreenW, kScreenH, GetParam(), error)) << error;
        setenv("SDL_VIDEODRIVER", "x11", 1);
        setenv("LUMO_RENDERER", "surface", 1);
        FClient = std::make_unique<TX11Client>();
        ASSERT_TRUE(FClient->Ok());
    }

    std::unique_ptr<TWindowDisplay> Open(bool fullscreen, int32_t scale = 1) {
        TWindowOptions options;
        options.Fullscreen = fullscreen;
        options.Scale = scale;
        options.Title = FTitle;
        std::string error;
        std::unique_ptr<TWindowDisplay> d = TWindowDisplay::Open(options, error);
        EXPECT_NE(d, nullptr) << error;
        return d;
    }

    // The game's X window (the one named like the game that is on the screen).
    unsigned long GameWindow() {
        for (unsigned long w : FClient->WindowsNamed(FTitle))
            if (FClient->Viewable(w))
                return w;
        return 0;
    }

    TGeometry GameGeometry() {
        TGeometry g;
        const unsigned long w = GameWindow();
        if (w == 0 || !FClient->Geometry(w, g))
            return TGeometry{};
        return g;
    }

    // Shows a picture full screen and waits until the window covers the screen with the focus.
    bool StartFullScreen(TWindowDisplay& d, const TTestPicture& pic) {
        pic.Show(d);
        return PumpUntil(
            d,
            [&] {
                return Covers(GameGeometry()) && FClient->FocusWindow() == GameWindow() &&
                       d.DisplayAvailable();
            },
            nullptr, kSettle);
    }

    TXvfbServer FServer;
    std::unique_ptr<TX11Client> FClient;
    // The title the windows are opened with and found by.
    std::string FTitle = "lumojump";
    const TProgramFactsScope FFacts{FactsNamed("somegame")};
};

// The focus juggling of the window manager while it makes the window full screen loses nothing,
// and the window stays full screen with the picture letterboxed.
TEST_P(WindowManagerTest, FullScreenStartsAndStaysFullScreen) {
    const TTestPicture pic;
    auto d = Open(true);
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(StartFullScreen(*d, pic)) << "the window never covered the screen";
    Pump(*d, 1500ms);
    EXPECT_TRUE(Covers(GameGeometry()));
    EXPECT_TRUE(d->DisplayAvailable());
    EXPECT_EQ(d->LossEpoch(), 0u);
    EXPECT_EQ(ScreenDifference(&pic, {0, 0, kScreenW, kScreenH}), "");
}

// Another program takes the focus: the display is lost, the window shows black and is never
// painted while lost, however often it is exposed; back in front, one paint goes out and the
// window covers the screen again.
TEST_P(WindowManagerTest, SwitchingToAnotherProgramAndBack) {
    const TTestPicture pic;
    auto d = Open(true);
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(StartFullScreen(*d, pic));
    const unsigned long game = GameWindow();
    Pump(*d, 500ms);

    std::vector<TMsg> whileLost;
    const unsigned long other = FClient->OpenWindow("other program", 100, 100, 300, 200);
    ASSERT_NE(other, 0u);
    ASSERT_TRUE(PumpUntil(
        *d, [&] { return !d->DisplayAvailable(); }, &whileLost));
    EXPECT_EQ(d->LossEpoch(), 1u);
    // The other program moves about over the game: exposes, but no paint.
    for (int32_t x : {400, 800, 1200}) {
        FClient->MoveResize(other, x, 300, 300, 200);
        const std::vector<TMsg> more = Pump(*d, 200ms);
        whileLost.insert(whileLost.end(), more.begin(), more.end());
    }
    EXPECT_EQ(CountMessages(whileLost, WM_PAINT), 0);
    EXPECT_FALSE(d->DisplayAvailable());
    EXPECT_EQ(ScreenDifference(nullptr, {0, 0, 1000, 250}), "") << "the lost picture is black";

    FClient->Activate(game);
    std::vector<TMsg> back;
    ASSERT_TRUE(PumpUntil(
        *d, [&] { return d->DisplayAvailable() && Covers(GameGeometry()); }, &back, kSettle));
    const std::vector<TMsg> more = Pump(*d, 300ms);
    back.insert(back.end(), more.begin(), more.end());
    // The regain owes one paint. An expose of the window that the window manager sends after
    // the host has taken that paint owes another: on a busy machine the two come apart.
    EXPECT_GE(CountMessages(back, WM_PAINT), 1);
    EXPECT_LE(CountMessages(back, WM_PAINT), 2);
    EXPECT_EQ(d->LossEpoch(), 1u);
    pic.Show(*d);
    Pump(*d, 100ms);
    EXPECT_EQ(ScreenDifference(&pic, {0, 0, kScreenW, kScreenH}), "");
}

TEST_P(WindowManagerTest, AWindowKeepsGoingWhileAnotherHasTheFocus) {
    TTestPicture pic;
    auto d = Open(false);
    ASSERT_NE(d, nullptr);
    pic.Show(*d);
    ASSERT_TRUE(PumpUntil(
        *d, [&] { return GameWindow() != 0 && GameGeometry().W == 640; }, nullptr, kSettle));
    const unsigned long other = FClient->OpenWindow("other program", 0, 0, 200, 100);
    ASSERT_NE(other, 0u);
    ASSERT_TRUE(PumpUntil(*d, [&] { return FClient->FocusWindow() == other; }));
    Pump(*d, 800ms);
    EXPECT_TRUE(d->DisplayAvailable());
    EXPECT_EQ(d->LossEpoch(), 0u);
    ++pic.Pixels[0];
    pic.Show(*d);
    Pump(*d, 100ms);
    EXPECT_EQ(ScreenDifference(&pic, ToViewport(GameGeometry())), "");
}

// Alt+Enter there and back: the window comes back where the player had put it, with the size
// the player had given it, and both sizes show the last frame without a new one being drawn.
TEST_P(WindowManagerTest, FullScreenAndBackKeepsTheWindowsPlaceAndPicture) {
    const TTestPicture pic;
    auto d = Open(false);
    ASSERT_NE(d, nullptr);
    pic.Show(*d);
    ASSERT_TRUE(PumpUntil(
        *d, [&] { return GameWindow() != 0 && GameGeometry().W == 640; }, nullptr, kSettle));
    FClient->MoveResize(GameWindow(), 200, 150, 800, 600);
    ASSERT_TRUE(PumpUntil(
        *d, [&] { return GameGeometry().W == 800 && GameGeometry().H == 600; }, nullptr, kSettle));
    Pump(*d, 300ms);
    const TGeometry placed = GameGeometry();

    TWindowDisplayProbe::ToggleFullscreen(*d);
    ASSERT_TRUE(PumpUntil(
        *d, [&] { return Covers(GameGeometry()); }, nullptr, kSettle));
    Pump(*d, 200ms);
    EXPECT_EQ(ScreenDifference(&pic, {0, 0, kScreenW, kScreenH}), "");

    TWindowDisplayProbe::ToggleFullscreen(*d);
    ASSERT_TRUE(PumpUntil(
        *d, [&] { return GameGeometry().W == placed.W && GameGeometry().H == placed.H; }, nullptr,
        kSettle));
    Pump(*d, 300ms);
    const TGeometry back = GameGeometry();
    EXPECT_EQ(back.X, placed.X);
    EXPECT_EQ(back.Y, placed.Y);
    EXPECT_EQ(ScreenDifference(&pic, ToViewport(back)), "");
    EXPECT_TRUE(d->DisplayAvailable());
}

// A window shown before any frame (a set-up that failed) is black, also where another window
// or a dialog was over it.
TEST_P(WindowManagerTest, AWindowWithNothingPresentedIsBlack) {
    auto d = Open(true);
    ASSERT_NE(d, nullptr);
    d->ShowWindow(d->CreateWindowHandle());
    ASSERT_TRUE(PumpUntil(
        *d, [&] { return Covers(GameGeometry()); }, nullptr, kSettle));
    const unsigned long other = FClient->OpenWindow("other program", 600, 400, 500, 300);
    ASSERT_NE(other, 0u);
    Pump(*d, 300ms);
    FClient->CloseWindow(other);
    const unsigned long game = GameWindow();
    FClient->Activate(game);
    Pump(*d, 500ms);
    EXPECT_EQ(ScreenDifference(nullptr, {0, 0, kScreenW, kScreenH}), "");
}

// The error dialog takes the focus from the full-screen game and gives it back: nothing is
// lost, the game is still full screen, and the message is on standard error too. Window, box
// and message carry the title of the window's options (another game's here).
TEST_P(WindowManagerTest, TheErrorDialogLosesNothing) {
    const TTestPicture pic;
    FTitle = "Another game";
    auto d = Open(true);
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(StartFullScreen(*d, pic));
    const unsigned long game = GameWindow();
    Pump(*d, 300ms);
    // Closes the box the way a player would, from another program: the box is the other window
    // named like the game.
    std::atomic<bool> returned = false;
    bool stopped = false;
    std::thread player([&] {
        // SDL shows the box from a process of its own that it forks: this thread must hold no
        // lock (it allocates below) at that moment, so it sleeps first.
        std::this_thread::sleep_for(1000ms);
        TX11Client client;
        // A second here; far more on a machine busy with a parallel build.
        const auto end = std::chrono::steady_clock::now() + 60s;
        bool asked = false;
        while (!asked && std::chrono::steady_clock::now() < end) {
            for (unsigned long w : client.WindowsNamed("Another game")) {
                if (!asked && w != game && client.Viewable(w)) {
                    std::this_thread::sleep_for(500ms); // long enough for focus to settle
                    client.RequestClose(w);
                    asked = true;
                }
            }
            std::this_thread::sleep_for(20ms);
        }
        const auto closes = std::chrono::steady_clock::now() + (asked ? 30s : 0s);
        while (!returned && std::chrono::steady_clock::now() < closes)
            std::this_thread::sleep_for(20ms);
        stopped = !returned && StopMessageBox(returned);
    });
    testing::internal::CaptureStderr();
    d->ShowErrorDialog("Something failed");
    returned = true;
    const std::string err = testing::internal::GetCapturedStderr();
    player.join();
    ASSERT_FALSE(stopped) << "the box did not come up or did not close; its process was stopped";
    // On the terminal too, under the program's name (not the window's title).
    EXPECT_EQ(err, "somegame: error: Something failed\n");
    Pump(*d, 1000ms);
    EXPECT_TRUE(d->DisplayAvailable());
    EXPECT_EQ(d->LossEpoch(), 0u);
    EXPECT_TRUE(Covers(GameGeometry()));
}

TEST_P(WindowManagerTest, AScaleThatDoesNotFitTheDesktopBecomesTheLargestThatDoes) {
    testing::internal::CaptureStderr();
    auto d = Open(false, 3);
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(TWindowDisplayProbe::WindowScale(*d), 2);
    EXPECT_EQ(err,
              "somegame: warning: window scale 3 does not fit the desktop (1920x1080); using 2\n");
    const TTestPicture pic;
    pic.Show(*d);
    ASSERT_TRUE(PumpUntil(
        *d, [&] { return GameGeometry().W == 1280 && GameGeometry().H == 960; }, nullptr, kSettle));
    const TGeometry g = GameGeometry();
    EXPECT_GE(g.Y, 0) << "the title bar stays on the screen";
    EXPECT_LE(g.Y + g.H, kScreenH);
}

INSTANTIATE_TEST_SUITE_P(Desktops, WindowManagerTest, testing::Values("openbox", "metacity"),
                         [](const testing::TestParamInfo<const char*>& param) {
                             return std::string(param.param);
                         });

} // namespace

} // namespace lumo
