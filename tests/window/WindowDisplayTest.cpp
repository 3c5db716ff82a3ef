// The window backend on a private Xvfb server (1280x1024, no window manager).
#include <gtest/gtest.h>

#include "tests/support/EnvVar.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <sstream>
#include <sys/resource.h>
#include <thread>

#include "platform/display/window/Letterbox.h"
#include "platform/display/window/NearestScaler.h"
#include "platform/display/window/ScreenOverlay.h"
#include "platform/display/window/WindowDisplayTesting.h"
#include "platform/display/window/WindowTestEvents.h"
#include "platform/display/window/X11Desktop.h"
#include "platform/rtl/Exceptions.h"
#include "tests/support/ProgramFactsScope.h"
#include "tests/window/WindowTestSupport.h"
#include "tests/window/X11Client.h"
#include "tests/window/XvfbServer.h"

namespace lumo {

#if defined(LUMO_LEAK_CHECKED)
// The sound system's D-Bus client keeps a buffer for the life of the process; not ours to free.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}
#endif

namespace {

using namespace std::chrono_literals;

// Mesa's software OpenGL leaves allocations behind when SDL unloads it, in modules that are gone
// by the time the leak checker looks, so they cannot be suppressed by name. The GPU path is
// checked in the plain build.
#if defined(LUMO_LEAK_CHECKED)
constexpr bool kLeakCheckedBuild = true;
#else
constexpr bool kLeakCheckedBuild = false;
#endif
using windowtest::CountMessages;
using windowtest::Modifiers;
using windowtest::Pump;
using windowtest::PumpUntil;
using windowtest::PushKey;
using windowtest::PushWindowEvent;
using windowtest::TModifier;
using windowtest::TTestNote;
using windowtest::TTestPicture;
using windowtest::TWindowEvent;

constexpr int32_t kDesktopW = 1280;
constexpr int32_t kDesktopH = 1024;

double CpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

class WindowDisplayTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        Server = std::make_unique<TXvfbServer>();
        if (!Server->Start(kDesktopW, kDesktopH, StartError)) {
            Server.reset();
            return;
        }
        setenv("DISPLAY", Server->Display().c_str(), 1);
        unsetenv("WAYLAND_DISPLAY");
        setenv("SDL_VIDEODRIVER", "x11", 1);
        unsetenv("LUMO_RENDERER");
    }
    static void TearDownTestSuite() { Server.reset(); }

    void SetUp() override {
        if (!Server)
            GTEST_SKIP() << "the window backend's tests need an X server of their own: "
                         << StartError << " (apt-get install xvfb)";
    }

    static std::unique_ptr<TWindowDisplay> OpenDisplay(bool fullscreen, int32_t scale = 1,
                                                       bool integer = false) {
        TWindowOptions options;
        options.Fullscreen = fullscreen;
        options.Scale = scale;
        options.IntegerScaling = integer;
        std::string error;
        std::unique_ptr<TWindowDisplay> d = TWindowDisplay::Open(options, error);
        EXPECT_NE(d, nullptr) << error;
        return d;
    }

    // The output shows the picture scaled into the letterbox and black everywhere else.
    static void ExpectPicture(TWindowDisplay& d, const TTestPicture& pic, int32_t outW,
                              int32_t outH, bool integer = false) {
        std::vector<uint32_t> px;
        int32_t w = 0;
        int32_t h = 0;
        ASSERT_TRUE(PumpUntil(
            d,
            [&] { return TWindowDisplayProbe::ReadOutput(d, px, w, h) && w == outW && h == outH; }))
            << "output " << w << "x" << h << ", expected " << outW << "x" << outH;
        const TViewport v = LetterboxRect(w, h, pic.W, pic.H, integer);
        for (int32_t y = 0; y < h; ++y) {
            for (int32_t x = 0; x < w; ++x) {
                const uint32_t got =
                    px[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
                const bool inside = x >= v.X && y >= v.Y && x < v.X + v.W && y < v.Y + v.H;
                const uint32_t want =
                    inside ? pic.Rgb(TNearestScaler::SourceIndex(x - v.X, pic.W, v.W),
                                     TNearestScaler::SourceIndex(y - v.Y, pic.H, v.H))
                           : 0u;
                ASSERT_EQ(got, want) << "at " << x << "," << y;
            }
        }
    }

    // What the X server really shows inside the output's rectangle of the screen: the picture
    // scaled into the letterbox, black around it.
    static void ExpectScreen(const TTestPicture& pic, const TViewport& output) {
        EXPECT_EQ(windowtest::ScreenDifference(&pic, output), "");
    }

    static inline std::unique_ptr<TXvfbServer> Server;
    static inline std::string StartError;
};

TEST_F(WindowDisplayTest, AWindowShowsThePictureAtItsScale) {
    const TTestPicture pic;
    for (int32_t scale : {1, 2}) {
        SCOPED_TRACE(scale);
        auto d = OpenDisplay(false, scale);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(TWindowDisplayProbe::Path(*d), TPresentPath::Surface)
            << TWindowDisplayProbe::PathReason(*d); // no GPU under Xvfb
        EXPECT_EQ(TWindowDisplayProbe::WindowScale(*d), scale);
        EXPECT_FALSE(TWindowDisplayProbe::Fullscreen(*d));
        pic.Show(*d);
        ExpectPicture(*d, pic, 640 * scale, 480 * scale);
    }
}

TEST_F(WindowDisplayTest, DefaultScaleIsTheLargestThatFitsTheDesktop) {
    auto d = OpenDisplay(false, 0);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(TWindowDisplayProbe::WindowScale(*d), 2);
}

// A window opened without a title of its own is called as the program is; one given wins.
TEST_F(WindowDisplayTest, AWindowWithoutATitleTakesTheProgramsTitle) {
    TProgramFacts mine = FactsNamed("somegame");
    mine.Title = "Some Game";
    const TProgramFactsScope facts(mine);
    TX11Client client;
    ASSERT_TRUE(client.Ok());
    const struct {
        std::string Given;
        std::string Shown;
    } cases[] = {{"", "Some Game"}, {"Own Title", "Own Title"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Given);
        TWindowOptions options;
        options.Fullscreen = false;
        options.Scale = 1;
        options.Title = c.Given;
        std::string error;
        auto d = TWindowDisplay::Open(options, error);
        ASSERT_NE(d, nullptr) << error;
        const TTestPicture pic;
        pic.Show(*d);
        EXPECT_TRUE(PumpUntil(*d, [&] { return !client.WindowsNamed(c.Shown).empty(); }));
        EXPECT_EQ(client.WindowsNamed("Some Game").empty(), c.Shown != "Some Game");
    }
}

TEST_F(WindowDisplayTest, FullScreenFillsTheDesktopWithBlackBars) {
    const TTestPicture pic;
    auto d = OpenDisplay(true);
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(TWindowDisplayProbe::Fullscreen(*d));
    pic.Show(*d);
    ExpectPicture(*d, pic, kDesktopW, kDesktopH); // 1280x960, bars of 32 rows
}

// Every change of a frame reaches the screen, wherever it lies and however small; a frame that
// did not change, a new colour and a toggle there and back show right too. Without a window
// manager (as here) full screen must still cover the whole screen.
TEST_F(WindowDisplayTest, TheScreenShowsEveryChangeOfTheFrame) {
    const TViewport window{(kDesktopW - 640) / 2, (kDesktopH - 480) / 2, 640, 480};
    const TViewport screen{0, 0, kDesktopW, kDesktopH};
    for (bool fullscreen : {true, false}) {
        SCOPED_TRACE(fullscreen);
        TTestPicture pic;
        auto d = OpenDisplay(fullscreen);
        ASSERT_NE(d, nullptr);
        const TViewport output = fullscreen ? screen : window;
        pic.Show(*d);
        Pump(*d, 100ms);
        ExpectScreen(pic, output);
        struct {
            int32_t X, Y, W, H;
        } changes[] = {{0, 0, 1, 1},     {639, 479, 1, 1}, {300, 200, 37, 5},
                       {0, 240, 640, 1}, {17, 0, 1, 480},  {0, 0, 640, 480}};
        for (const auto& c : changes) {
            SCOPED_TRACE(testing::Message() << c.X << "," << c.Y << " " << c.W << "x" << c.H);
            for (int32_t y = c.Y; y < c.Y + c.H; ++y)
                for (int32_t x = c.X; x < c.X + c.W; ++x)
                    ++pic.Pixels[static_cast<size_t>(y * pic.Pitch + x)];
            pic.Show(*d);
            ExpectScreen(pic, output);
        }
        // Every other row, one pixel each on a diagonal: more separate changes than are kept
        // apart.
        for (int32_t y = 0; y < pic.H; y += 2)
            ++pic.Pixels[static_cast<size_t>(y * pic.Pitch + y)];
        pic.Show(*d);
        ExpectScreen(pic, output);
        pic.Show(*d);
        ExpectScreen(pic, output);
        pic.Palette[pic.Pixels[0]].peRed ^= 0xFF;
        pic.Show(*d);
        ExpectScreen(pic, output);
        TWindowDisplayProbe::ToggleFullscreen(*d);
        Pump(*d, 100ms);
        TWindowDisplayProbe::ToggleFullscreen(*d);
        Pump(*d, 100ms);
        ExpectScreen(pic, output);
    }
}

// A picture that is no whole factor of the output (as the game's is of most desktops) takes
// the general scaling, changes included; a width that is no multiple of eight too.
TEST_F(WindowDisplayTest, AnyPictureSizeShowsRightAfterChanges) {
    auto d = OpenDisplay(true);
    ASSERT_NE(d, nullptr);
    const TViewport screen{0, 0, kDesktopW, kDesktopH};
    TTestPicture pic(203, 111);
    pic.Show(*d);
    Pump(*d, 100ms);
    ExpectScreen(pic, screen);
    for (int32_t y : {0, 50, 51, 110})
        for (int32_t x : {0, 7, 8, 100, 202})
            pic.Pixels[static_cast<size_t>(y * pic.Pitch + x)] ^= 0x55;
    pic.Show(*d);
    ExpectScreen(pic, screen);
    // Back to the game's size: everything is drawn anew.
    const TTestPicture game;
    game.Show(*d);
    ExpectScreen(game, screen);
}

TEST_F(WindowDisplayTest, TheGpuPathShowsTheSamePicture) {
    if (kLeakCheckedBuild)
        GTEST_SKIP() << "the GPU path runs on Mesa's software OpenGL here, which the leak "
                        "checker cannot follow; checked in the plain build";
    TEnvVar renderer("LUMO_RENDERER", "gpu");
    const TTestPicture pic;
    struct {
        bool Fullscreen;
        int32_t Scale, W, H;
    } cases[] = {{false, 1, 640, 480}, {false, 2, 1280, 960}, {true, 1, kDesktopW, kDesktopH}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.W << "x" << c.H);
        auto d = OpenDisplay(c.Fullscreen, c.Scale);
        ASSERT_NE(d, nullptr);
        if (TWindowDisplayProbe::Path(*d) != TPresentPath::Gpu)
            GTEST_SKIP() << "no accelerated renderer here: " << TWindowDisplayProbe::PathReason(*d);
        pic.Show(*d);
        ExpectPicture(*d, pic, c.W, c.H);
    }
}

TEST_F(WindowDisplayTest, WaitPacesAtTheRefreshWithoutBurningACore) {
    const TTestPicture pic;
    for (const char* path : {"surface", "gpu"}) {
        if (kLeakCheckedBuild && std::string(path) == "gpu")
            continue; // see TheGpuPathShowsTheSamePicture
        SCOPED_TRACE(path);
        TEnvVar renderer("LUMO_RENDERER", path);
        // The GPU path runs on Mesa's software rasteriser here, whose own drawing of a whole
        // 1280x1024 screen costs half a core or more: it is paced in a window, where what is
        // measured is the pacing.
        auto d = OpenDisplay(std::string(path) == "surface");
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(TWindowDisplayProbe::RefreshRate(*d), 60); // Xvfb reports none
        pic.Show(*d, true);
        Pump(*d, 100ms);
        const double cpu0 = CpuSeconds();
        const auto t0 = std::chrono::steady_clock::now();
        int frames = 0;
        while (std::chrono::steady_clock::now() - t0 < 1s) {
            TMsg m;
            while (d->PeekMessage(m)) {
            }
            pic.Show(*d, true);
            ++frames;
        }
        const double cpu = CpuSeconds() - cpu0;
        // 60 on an idle machine; a parallel build beside the test takes the software
        // rasteriser's time, so the floor is a third of that: pacing that stalls still fails.
        // The ceiling is what tells pacing from spinning, and load only lowers the count.
        EXPECT_GE(frames, 20);
        EXPECT_LE(frames, 75);
        EXPECT_LT(cpu, 0.5) << "a paced loop must not spin";
    }
}

TEST_F(WindowDisplayTest, KeyPressesBecomeKeyMessages) {
    auto d = OpenDisplay(false);
    ASSERT_NE(d, nullptr);
    Pump(*d, 200ms);
    const HWND h = d->CreateWindowHandle();
    struct {
        const char* Name;
        bool Down;
        uint16_t Mods;
        UINT Message;
        WPARAM Vk;
        LPARAM Bits;
    } cases[] = {
        {"Space", true, 0, WM_KEYDOWN, 32, 0},
        {"Space", false, 0, WM_KEYUP, 32, 0},
        {"Escape", true, 0, WM_KEYDOWN, 27, 0},
        {"F12", true, Modifiers({TModifier::LeftCtrl}), WM_KEYDOWN, 123, KEYMOD_CTRL},
        {"A", true, Modifiers({TModifier::RightShift}), WM_KEYDOWN, 65, KEYMOD_SHIFT},
        {"Return", true, 0, WM_KEYDOWN, 13, 0},
        {"Down", false, Modifiers({TModifier::LeftShift, TModifier::LeftCtrl}), WM_KEYUP, 40,
         KEYMOD_SHIFT | KEYMOD_CTRL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ASSERT_TRUE(PushKey(h, c.Down, c.Name, c.Mods));
        TMsg m;
        ASSERT_TRUE(d->PeekMessage(m));
        EXPECT_EQ(m.message, c.Message);
        EXPECT_EQ(m.wParam, c.Vk);
        EXPECT_EQ(m.lParam, c.Bits);
        EXPECT_EQ(m.hwnd, h);
        EXPECT_LE(d->TickCount() - m.time, 1000u);
        EXPECT_FALSE(d->PeekMessage(m));
    }
    // A key without a code reaches nobody.
    ASSERT_TRUE(PushKey(h, true, "Volume Up"));
    TMsg m;
    EXPECT_FALSE(d->PeekMessage(m));
}

TEST_F(WindowDisplayTest, AltEnterTogglesAndKeepsThePicture) {
    const TTestPicture pic;
    auto d = OpenDisplay(false);
    ASSERT_NE(d, nullptr);
    pic.Show(*d);
    Pump(*d, 200ms);
    const HWND h = d->CreateWindowHandle();
    const uint16_t alt = Modifiers({TModifier::LeftAlt});

    for (bool fullscreen : {true, false}) {
        SCOPED_TRACE(fullscreen);
        ASSERT_TRUE(PushKey(h, true, "Return", alt));
        ASSERT_TRUE(PushKey(h, true, "Return", alt, true)); // auto-repeat does not toggle back
        ASSERT_TRUE(PushKey(h, false, "Return", alt));
        const std::vector<TMsg> got = Pump(*d, 300ms);
        EXPECT_EQ(CountMessages(got, WM_KEYDOWN), 0);
        EXPECT_EQ(CountMessages(got, WM_KEYUP), 0);
        EXPECT_EQ(TWindowDisplayProbe::Fullscreen(*d), fullscreen);
        // No new frame: the backend shows the last one again at the new size.
        ExpectPicture(*d, pic, fullscreen ? kDesktopW : 640, fullscreen ? kDesktopH : 480);
    }
    // Enter on the keypad toggles too; Enter without Alt afterwards is a key for the form, its
    // release too (only the release of the toggle's own Enter is kept from the form).
    ASSERT_TRUE(PushKey(h, true, "Keypad Enter", Modifiers({TModifier::RightAlt})));
    ASSERT_TRUE(PushKey(h, false, "Keypad Enter", Modifiers({TModifier::RightAlt})));
    Pump(*d, 100ms);
    EXPECT_TRUE(TWindowDisplayProbe::Fullscreen(*d));
    ASSERT_TRUE(PushKey(h, true, "Return"));
    ASSERT_TRUE(PushKey(h, false, "Return"));
    const std::vector<TMsg> got = Pump(*d, 100ms);
    ASSERT_EQ(CountMessages(got, WM_KEYDOWN), 1);
    EXPECT_EQ(CountMessages(got, WM_KEYUP), 1);
    EXPECT_TRUE(TWindowDisplayProbe::Fullscreen(*d));
}

TEST_F(WindowDisplayTest, CloseButtonOrQuitGivesOneCloseMessage) {
    auto d = OpenDisplay(false);
    ASSERT_NE(d, nullptr);
    Pump(*d, 200ms);
    const HWND h = d->CreateWindowHandle();
    // Closing the last window: SDL sends the window's close and then a quit.
    ASSERT_TRUE(PushWindowEvent(h, TWindowEvent::Close));
    ASSERT_TRUE(windowtest::PushQuit());
    std::vector<TMsg> got = Pump(*d, 100ms);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].message, WM_CLOSE);
    // A quit on its own (a signal, the session ending).
    ASSERT_TRUE(windowtest::PushQuit());
    got = Pump(*d, 100ms);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].message, WM_CLOSE);
}

TEST_F(WindowDisplayTest, ExposesAndResizesBecomeOnePaintAfterTheInput) {
    auto d = OpenDisplay(false);
    ASSERT_NE(d, nullptr);
    Pump(*d, 200ms);
    const HWND h = d->CreateWindowHandle();
    ASSERT_TRUE(PushWindowEvent(h, TWindowEvent::Exposed));
    ASSERT_TRUE(PushWindowEvent(h, TWindowEvent::SizeChanged));
    ASSERT_TRUE(PushKey(h, true, "Space"));
    ASSERT_TRUE(PushWindowEvent(h, TWindowEvent::Exposed));
    const std::vector<TMsg> got = Pump(*d, 100ms);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].message, WM_KEYDOWN);
    EXPECT_EQ(got[1].message, WM_PAINT);
    EXPECT_EQ(got[1].hwnd, h);
}

TEST_F(WindowDisplayTest, FullScreenLosesTheDisplayWhileAnotherWindowHasTheFocus) {
    const TTestPicture pic;
    auto d = OpenDisplay(true);
    ASSERT_NE(d, nullptr);
    pic.Show(*d);
    const HWND h = d->CreateWindowHandle();
    if (!PumpUntil(*d, [&] { return windowtest::HasFocus(h); }))
        GTEST_SKIP() << "the window never got the input focus on this X server";
    ASSERT_TRUE(d->DisplayAvailable());
    EXPECT_EQ(d->LossEpoch(), 0u) << "showing the game loses nothing";
    const uint32_t epoch = d->LossEpoch();
    {
        windowtest::TFocusThief thief;
        ASSERT_TRUE(thief.Ok());
        ASSERT_TRUE(PumpUntil(*d, [&] { return !d->DisplayAvailable(); }));
        EXPECT_EQ(d->LossEpoch(), epoch + 1);
        Pump(*d, 100ms);
        EXPECT_FALSE(d->DisplayAvailable()); // still lost while the other window has the focus
        EXPECT_EQ(d->LossEpoch(), epoch + 1);
    }
    windowtest::GiveFocus(h);
    std::vector<TMsg> got;
    ASSERT_TRUE(PumpUntil(
        *d, [&] { return d->DisplayAvailable(); }, &got));
    const std::vector<TMsg> more = Pump(*d, 100ms);
    got.insert(got.end(), more.begin(), more.end());
    EXPECT_GE(CountMessages(got, WM_PAINT), 1) << "the host must hear that it can redraw";
    EXPECT_EQ(d->LossEpoch(), epoch + 1);
}

TEST_F(WindowDisplayTest, AWindowKeepsItsSurfacesWhenItLosesTheFocus) {
    auto d = OpenDisplay(false);
    ASSERT_NE(d, nullptr);
    const HWND h = d->CreateWindowHandle();
    TTestPicture().Show(*d);
    if (!PumpUntil(*d, [&] { return windowtest::HasFocus(h); }))
        GTEST_SKIP() << "the window never got the input focus on this X server";
    const uint32_t epoch = d->LossEpoch();
    windowtest::TFocusThief thief;
    ASSERT_TRUE(thief.Ok());
    ASSERT_TRUE(PumpUntil(*d, [&] { return !windowtest::HasFocus(h); }));
    Pump(*d, 100ms);
    EXPECT_TRUE(d->DisplayAvailable());
    EXPECT_EQ(d->LossEpoch(), epoch);
}

TEST_F(WindowDisplayTest, WaitMessageSleepsUntilAnEventAndKeepsIt) {
    auto d = OpenDisplay(false);
    ASSERT_NE(d, nullptr);
    Pump(*d, 300ms);
    const HWND h = d->CreateWindowHandle();
    std::thread pusher([h] {
        std::this_thread::sleep_for(300ms);
        PushKey(h, true, "Space");
    });
    const double cpu0 = CpuSeconds();
    const auto t0 = std::chrono::steady_clock::now();
    d->WaitMessage();
    const auto waited = std::chrono::steady_clock::now() - t0;
    const double cpu = CpuSeconds() - cpu0;
    pusher.join();
    EXPECT_GE(waited, 250ms);
    EXPECT_LT(cpu, 0.05) << "waiting must not spin";
    TMsg m;
    ASSERT_TRUE(d->PeekMessage(m));
    EXPECT_EQ(m.message, WM_KEYDOWN);
    EXPECT_EQ(m.wParam, 32u);
    EXPECT_FALSE(d->PeekMessage(m));
}

TEST_F(WindowDisplayTest, OffersOnlyTheGamesModeAndRefusesUnreadablePictures) {
    auto d = OpenDisplay(false);
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->TakeScreen(d->CreateWindowHandle(), true));
    EXPECT_TRUE(d->SetScreenSize(640, 480));
    EXPECT_FALSE(d->SetScreenSize(800, 600));
    EXPECT_FALSE(d->SetScreenSize(480, 640));
    EXPECT_FALSE(d->SetScreenSize(0, 0));

    const TTestPicture pic;
    EXPECT_THROW(d->Present(nullptr, 640, 640, 480, pic.Palette, false), EInvalidOperation);
    EXPECT_THROW(d->Present(pic.Pixels.data(), 640, 640, 480, nullptr, false), EInvalidOperation);
    EXPECT_THROW(d->Present(pic.Pixels.data(), 639, 640, 480, pic.Palette, false),
                 EInvalidOperation);
    EXPECT_THROW(d->Present(pic.Pixels.data(), 640, 0, 480, pic.Palette, false), EInvalidOperation);
    // The last good picture stays.
    pic.Show(*d);
    EXPECT_THROW(d->Present(pic.Pixels.data(), 640, 640, -1, pic.Palette, false),
                 EInvalidOperation);
    ExpectPicture(*d, pic, 640, 480);
    d->FlipToGDISurface();
    ExpectPicture(*d, pic, 640, 480);
}

TEST_F(WindowDisplayTest, OneAtATimeTicksAndBeep) {
    auto d = OpenDisplay(false);
    ASSERT_NE(d, nullptr);
    std::string error;
    EXPECT_EQ(TWindowDisplay::Open(TWindowOptions{}, error), nullptr);
    EXPECT_NE(error.find("already open"), std::string::npos) << error;

    const uint32_t t0 = d->TickCount();
    std::this_thread::sleep_for(50ms);
    const uint32_t dt = d->TickCount() - t0;
    EXPECT_GE(dt, 49u);
    EXPECT_LT(dt, 1000u);

    d->Beep(); // with or without a sound device, never a failure
    d->Beep();
    d.reset();
    EXPECT_NE(OpenDisplay(false), nullptr); // closing gives SDL back
}

TEST_F(WindowDisplayTest, AnUnreachableDisplayGivesSdlsReason) {
    TEnvVar display("DISPLAY", ":9997");
    TEnvVar driver("SDL_VIDEODRIVER", nullptr);
    std::string error;
    EXPECT_EQ(TWindowDisplay::Open(TWindowOptions{}, error), nullptr);
    EXPECT_EQ(error.rfind("cannot open a window: ", 0), 0u) << error;
    EXPECT_NE(error.find("--headless"), std::string::npos) << error;
}

// ---- The note over the picture (IDisplayBackend::ShowOverlay) -----------------------------------

// Where the output lies on the screen: all of it in full screen, else a window centred on it
// (SDL places it so when no window manager does).
TViewport Output(const TWindowDisplay& d) {
    if (TWindowDisplayProbe::Fullscreen(d))
        return {0, 0, kDesktopW, kDesktopH};
    const int32_t w = 640 * TWindowDisplayProbe::WindowScale(d);
    const int32_t h = 480 * TWindowDisplayProbe::WindowScale(d);
    return {(kDesktopW - w) / 2, (kDesktopH - h) / 2, w, h};
}

// The first difference from the picture (and the note, when given) of what is shown: the X
// server's screen for the window surface, its partial updates included; what the renderer
// draws for the GPU path. Nothing is pumped: a message handled in between could draw
// everything anew and hide a part that a frame failed to draw.
std::string Shown(TWindowDisplay& d, const TTestPicture& pic, const TTestNote* note) {
    const TOverlayImage* image = note != nullptr ? &note->Image : nullptr;
    if (TWindowDisplayProbe::Path(d) != TPresentPath::Gpu)
        return windowtest::ScreenDifference(&pic, Output(d), image);
    std::vector<uint32_t> px;
    int32_t w = 0;
    int32_t h = 0;
    if (!TWindowDisplayProbe::ReadOutput(d, px, w, h))
        return "no output to read";
    return windowtest::OutputDifference(px, w, TViewport{0, 0, w, h}, &pic, image);
}

// A note comes over the picture at once, stays over it through frames that change what lies
// under it and through Alt+Enter, never enters the picture that screenshots are made of, and
// when its time is over the window shows exactly the game's picture again, without a frame.
TEST_F(WindowDisplayTest, TheNoteLiesOverThePictureUntilItsTimeIsOver) {
    struct {
        const char* Name;
        bool Fullscreen;
        int32_t Scale;
        const char* Renderer;
    } cases[] = {
        {"window", false, 1, "surface"},
        {"window at scale 2", false, 2, "surface"},
        {"full screen, bars above and below", true, 1, "surface"},
        {"GPU window", false, 1, "gpu"},
        {"GPU full screen", true, 1, "gpu"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const bool gpu = std::string(c.Renderer) == "gpu";
        if (gpu && kLeakCheckedBuild)
            continue;
        TEnvVar renderer("LUMO_RENDERER", c.Renderer);
        auto d = OpenDisplay(c.Fullscreen, c.Scale);
        ASSERT_NE(d, nullptr);
        if (gpu && TWindowDisplayProbe::Path(*d) != TPresentPath::Gpu)
            continue; // no accelerated renderer on this machine
        TTestPicture pic;
        const TTestNote note;
        pic.Show(*d);
        Pump(*d, 100ms);
        ASSERT_EQ(Shown(*d, pic, nullptr), "");

        d->ShowOverlay(note.Image, 60'000);
        EXPECT_TRUE(TWindowDisplayProbe::OverlayShown(*d));
        EXPECT_EQ(Shown(*d, pic, &note), "") << "the note is drawn when it comes";
        TPresentedPicture presented;
        ASSERT_TRUE(d->PresentedPicture(presented));
        for (int32_t y = 0; y < pic.H; ++y)
            ASSERT_EQ(std::memcmp(presented.Pixels + y * presented.Width,
                                  pic.Pixels.data() + y * pic.Pitch, static_cast<size_t>(pic.W)),
                      0)
                << "row " << y << " of the presented picture holds the note";

        // Changes of the picture: rows across the note's place (442 to 467) and a pixel far
        // from it; then the far pixel alone, which leaves the note as it is on the screen.
        for (int32_t y = 430; y < 450; ++y)
            for (int32_t x = 0; x < pic.W; ++x)
                pic.Pixels[static_cast<size_t>(y * pic.Pitch + x)] ^= 0x5A;
        ++pic.Pixels[0];
        pic.Show(*d);
        EXPECT_EQ(Shown(*d, pic, &note), "") << "a change under the note";
        ++pic.Pixels[0];
        pic.Show(*d);
        EXPECT_EQ(Shown(*d, pic, &note), "") << "a change beside the note";

        for (int toggle = 0; toggle < 2; ++toggle) {
            TWindowDisplayProbe::ToggleFullscreen(*d);
            Pump(*d, 100ms);
            EXPECT_EQ(Shown(*d, pic, &note), "") << "after Alt+Enter " << toggle + 1;
        }

        // The same note again for a short time: it goes by the display's clock alone.
        d->ShowOverlay(note.Image, 150);
        ASSERT_TRUE(PumpUntil(
            *d, [&] { return !TWindowDisplayProbe::OverlayShown(*d); }, nullptr, 5000ms));
        EXPECT_EQ(Shown(*d, pic, nullptr), "") << "after the note's time, without a frame";
    }
}

// The game's loop waits for messages while its surfaces are lost, and presents frames
// otherwise: the note goes in either case when its time is over.
TEST_F(WindowDisplayTest, TheNoteGoesWhileTheLoopWaitsOrPresents) {
    const TTestPicture pic;
    const TTestNote note;
    auto d = OpenDisplay(false, 1);
    ASSERT_NE(d, nullptr);
    d->ShowOverlay(note.Image, 60'000); // before the first frame: shown with it
    pic.Show(*d);
    Pump(*d, 300ms); // what showing the window queued, so that the wait waits
    ASSERT_EQ(Shown(*d, pic, &note), "");

    d->ShowOverlay(note.Image, 150);
    const HWND h = d->CreateWindowHandle();
    std::thread pusher([h] {
        std::this_thread::sleep_for(600ms);
        windowtest::PushKey(h, true, "Space");
    });
    d->WaitMessage();
    pusher.join();
    EXPECT_FALSE(TWindowDisplayProbe::OverlayShown(*d)) << "the wait woke up for the note";
    EXPECT_EQ(Shown(*d, pic, nullptr), "") << "drawn away before the key";

    d->ShowOverlay(note.Image, 60'000);
    ASSERT_EQ(Shown(*d, pic, &note), "");
    d->ShowOverlay(note.Image, 50);
    std::this_thread::sleep_for(100ms);
    pic.Show(*d); // the same picture: no change of its own to draw
    EXPECT_EQ(Shown(*d, pic, nullptr), "") << "drawn away by the frame";
}

} // namespace

} // namespace lumo
