// The window backend and the game on Wayland alone (a private headless sway of 1920x1080, no
// XWayland): every present path shows the picture, full screen and Alt+Enter work, another
// program's focus loses nothing, keys reach the game. What is on the output is read with grim.
//
// Where sway, grim, wtype or foot are missing the suites skip, unless LUMO_WAYLAND_REQUIRED=1
// (CI) makes that a failure.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "platform/display/window/Letterbox.h"
#include "platform/display/window/NearestScaler.h"
#include "platform/display/window/WindowDisplayTesting.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ProgramFactsScope.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TextFile.h"
#include "tests/support/WaitFor.h"
#include "tests/window/SwayServer.h"
#include "tests/window/WindowTestSupport.h"

extern char** environ;

#if defined(LUMO_LEAK_CHECKED)
// Every path on Wayland runs on Mesa's OpenGL, whose allocations the leak checker cannot follow
// once SDL has unloaded it (WindowDisplayTest.cpp). Leaks are checked by the X11 suites.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}
constexpr bool kLeakCheckedBuild = true;
#else
constexpr bool kLeakCheckedBuild = false;
#endif

namespace lumo {

namespace {

using namespace std::chrono_literals;
using TView = TSwayServer::TView;
using windowtest::OutputDifference;
using windowtest::Pump;
using windowtest::PumpUntil;
using windowtest::TTestNote;
using windowtest::TTestPicture;

constexpr int32_t kScreenW = 1920;
constexpr int32_t kScreenH = 1080;
// A compositor and Mesa on a busy machine are slow to show a window's first frame.
constexpr auto kSettle = 8000ms;

// Skips (or, with LUMO_WAYLAND_REQUIRED=1, fails) when the tools are missing; starts sway.
void StartSway(TSwayServer& sway) {
    const std::string missing = TSwayServer::Missing();
    if (!missing.empty()) {
        const char* required = std::getenv("LUMO_WAYLAND_REQUIRED");
        if (required != nullptr && std::strcmp(required, "1") == 0)
            FAIL() << "LUMO_WAYLAND_REQUIRED=1, but these are not installed: " << missing
                   << " (Debian packages sway grim wtype foot)";
        GTEST_SKIP() << "not installed: " << missing;
    }
    std::string error;
    ASSERT_TRUE(sway.Start(kScreenW, kScreenH, error)) << error;
}

bool Covers(const TView& v) {
    return v.Fullscreen && v.X == 0 && v.Y == 0 && v.W == kScreenW && v.H == kScreenH;
}

// What the output shows differs from Pic inside View (letterboxed, black around it, Note over
// it, which takes a whole factor); empty when it is the same.
std::string Difference(TSwayServer& sway, const TView& view, const TTestPicture* pic,
                       const TOverlayImage* note = nullptr) {
    std::vector<uint32_t> px;
    int32_t w = 0;
    int32_t h = 0;
    if (!sway.Screenshot(px, w, h))
        return "grim could not read the output";
    if (view.W <= 0 || view.X < 0 || view.Y < 0 || view.X + view.W > w || view.Y + view.H > h)
        return "the window is not on the output";
    const TViewport output{view.X, view.Y, view.W, view.H};
    const TViewport v =
        pic != nullptr ? LetterboxRect(output.W, output.H, pic->W, pic->H, false) : TViewport{};
    if (pic == nullptr || (v.W % pic->W == 0 && v.H % pic->H == 0))
        return OutputDifference(px, w, output, pic, note);
    // At a scale that is no whole factor the renderer's texture sampling may give a pixel right
    // on the border of two source pixels either one (the GPU's rounding, not the backend's).
    for (int32_t y = 0; y < output.H; ++y) {
        for (int32_t x = 0; x < output.W; ++x) {
            const uint32_t got = px[static_cast<size_t>(y + output.Y) * static_cast<size_t>(w) +
                                    static_cast<size_t>(x + output.X)];
            bool near = false;
            if (x < v.X || y < v.Y || x >= v.X + v.W || y >= v.Y + v.H) {
                near = got == 0;
            } else {
                const int32_t sx = TNearestScaler::SourceIndex(x - v.X, pic->W, v.W);
                const int32_t sy = TNearestScaler::SourceIndex(y - v.Y, pic->H, v.H);
                for (int32_t dy = -1; dy <= 1 && !near; ++dy)
                    for (int32_t dx = -1; dx <= 1 && !near; ++dx)
                        near = got == pic->Rgb(std::clamp(sx + dx, 0, pic->W - 1),
                                               std::clamp(sy + dy, 0, pic->H - 1));
            }
            if (!near)
                return "at " + std::to_string(x) + "," + std::to_string(y) +
                       " of the output: nothing like the picture or the black around it";
        }
    }
    return {};
}

// ---- The backend in this process --------------------------------------------------------------

class WaylandDisplayTest : public testing::Test {
protected:
    void SetUp() override { StartSway(FSway); }

    void TearDown() override { unsetenv("LUMO_RENDERER"); }

    std::unique_ptr<TWindowDisplay> Open(const char* renderer, bool fullscreen,
                                         bool integerScaling = false) {
        if (*renderer != '\0')
            setenv("LUMO_RENDERER", renderer, 1);
        else
            unsetenv("LUMO_RENDERER");
        TWindowOptions options;
        options.Fullscreen = fullscreen;
        options.Scale = 1;
        options.IntegerScaling = integerScaling;
        std::string error;
        std::unique_ptr<TWindowDisplay> d = TWindowDisplay::Open(options, error);
        EXPECT_NE(d, nullptr) << error;
        return d;
    }

    // The backend's window in sway's tree (W 0 while there is none).
    TView Game() {
        for (const TView& v : FSway.Views())
            if (v.AppId == "somegame")
                return v;
        return TView{};
    }

    // Pumps until the window is shown at this size (or full screen) and the output shows Pic in
    // it; the difference that remained otherwise.
    std::string Settle(TWindowDisplay& d, const TTestPicture& pic, bool fullscreen,
                       const TOverlayImage* note = nullptr) {
        std::string last = "the window never appeared";
        PumpUntil(
            d,
            [&] {
                const TView g = Game();
                if (fullscreen ? !Covers(g) : (g.W != 640 || g.H != 480 || g.Fullscreen))
                    return false;
                last = Difference(FSway, g, &pic, note);
                return last.empty();
            },
            nullptr, kSettle);
        return last;
    }

    TSwayServer FSway;
    const TProgramFactsScope FFacts{FactsNamed("somegame")};
};

// The automatic choice and both paths asked for show the picture, in a window and full screen.
// There is no window surface on Wayland: the surface path gives way to the renderer and says
// so, in one line, only when it was asked for. The window carries the program's app id and
// title, which the desktop matches to its entry.
TEST_F(WaylandDisplayTest, EveryPathShowsThePicture) {
    const TTestPicture pic;
    const std::string warned = "somegame: warning: LUMO_RENDERER=surface cannot show a picture "
                               "here (the wayland video driver gives no window surface); using "
                               "the GPU renderer\n";
    struct {
        const char* Renderer;
        bool Fullscreen;
        std::string Stderr;
    } cases[] = {
        {"", false, ""},           {"", true, ""},     {"surface", false, warned},
        {"surface", true, warned}, {"gpu", false, ""}, {"gpu", true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "LUMO_RENDERER=" << c.Renderer
                                        << (c.Fullscreen ? ", full screen" : ", window"));
        testing::internal::CaptureStderr();
        auto d = Open(c.Renderer, c.Fullscreen);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.Stderr);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(TWindowDisplayProbe::Path(*d), TPresentPath::Gpu)
            << TWindowDisplayProbe::PathReason(*d);
        pic.Show(*d);
        EXPECT_EQ(Settle(*d, pic, c.Fullscreen), "");
        const TView g = Game();
        EXPECT_EQ(g.Name, "somegame");
        EXPECT_TRUE(g.Focused);
        d.reset();
        EXPECT_TRUE(WaitFor([&] { return Game().W == 0; }, 5000ms)) << "the window stayed";
    }
}

// Whole factors only: 2x in the middle of 1920x1080, black all round; a note lies over the
// picture at the picture's factor and goes when its time is over.
TEST_F(WaylandDisplayTest, IntegerScalingAndTheNote) {
    const TTestPicture pic;
    const TTestNote note;
    auto d = Open("", true, true);
    ASSERT_NE(d, nullptr);
    pic.Show(*d);
    const TView inside{"", "", 0, 320, 60, 1280, 960, false, true, true};
    std::string last;
    ASSERT_TRUE(PumpUntil(
        *d,
        [&] {
            last = Covers(Game()) ? Difference(FSway, inside, &pic) : "not full screen";
            return last.empty();
        },
        nullptr, kSettle))
        << last;
    const TView bars[] = {{"", "", 0, 0, 0, 320, kScreenH, false, true, true},
                          {"", "", 0, 1600, 0, 320, kScreenH, false, true, true},
                          {"", "", 0, 320, 0, 1280, 60, false, true, true},
                          {"", "", 0, 320, 1020, 1280, 60, false, true, true}};
    for (const TView& bar : bars)
        EXPECT_EQ(Difference(FSway, bar, nullptr), "") << "the bar at " << bar.X << "," << bar.Y;

    d->ShowOverlay(note.Image, 1500);
    EXPECT_TRUE(PumpUntil(
        *d, [&] { return Difference(FSway, inside, &pic, &note.Image).empty(); }, nullptr, kSettle))
        << Difference(FSway, inside, &pic, &note.Image);
    EXPECT_TRUE(PumpUntil(
        *d,
        [&] {
            return !TWindowDisplayProbe::OverlayShown(*d) &&
                   Difference(FSway, inside, &pic).empty();
        },
        nullptr, kSettle))
        << "the note did not go";
}

// Alt+Enter from the keyboard: full screen and back to the window's size, the picture shown in
// both without a new frame. Another program on another workspace takes the focus: the full-screen
// game loses the display, and no dialog comes up; back on its workspace it has it again.
TEST_F(WaylandDisplayTest, AltEnterAndAnotherProgramsFocus) {
    TTestPicture pic;
    auto d = Open("", false);
    ASSERT_NE(d, nullptr);
    pic.Show(*d);
    ASSERT_EQ(Settle(*d, pic, false), "");

    ASSERT_TRUE(FSway.Type({"-M", "alt", "-k", "Return", "-m", "alt"}));
    EXPECT_EQ(Settle(*d, pic, true), "") << "Alt+Enter did not make it full screen";
    EXPECT_TRUE(TWindowDisplayProbe::Fullscreen(*d));

    ASSERT_TRUE(FSway.Command("workspace 2"));
    ASSERT_GT(FSway.OpenOtherProgram("other program"), 0);
    EXPECT_TRUE(PumpUntil(
        *d, [&] { return !d->DisplayAvailable(); }, nullptr, kSettle))
        << "the display was not lost";
    Pump(*d, 1000ms);
    int games = 0;
    bool otherFocused = false;
    for (const TView& v : FSway.Views()) {
        games += v.AppId == "somegame" ? 1 : 0;
        otherFocused = otherFocused || (v.AppId == "other" && v.Focused);
    }
    EXPECT_EQ(games, 1) << "a dialog came up";
    EXPECT_TRUE(otherFocused) << "something took the focus back";
    EXPECT_EQ(d->LossEpoch(), 1u);

    ASSERT_TRUE(FSway.Command("workspace 1"));
    EXPECT_TRUE(PumpUntil(
        *d, [&] { return d->DisplayAvailable(); }, nullptr, kSettle))
        << "the display did not come back";
    ++pic.Pixels[0];
    pic.Show(*d);
    EXPECT_EQ(Settle(*d, pic, true), "");

    ASSERT_TRUE(FSway.Type({"-M", "alt", "-k", "Return", "-m", "alt"}));
    EXPECT_EQ(Settle(*d, pic, false), "") << "Alt+Enter did not give the window back";
    EXPECT_FALSE(TWindowDisplayProbe::Fullscreen(*d));
}

// ---- The game ---------------------------------------------------------------------------------

class GameOnWaylandTest : public testing::Test {
protected:
    void SetUp() override {
        StartSway(FSway);
        ASSERT_TRUE(FTemp.Made());
    }

    void TearDown() override {
        if (FGame > 0)
            ADD_FAILURE() << "the game was still running at the end of the test and "
                          << StopChild(FGame).Describe();
    }

    void StartGame(const std::vector<std::string>& args, const char* renderer) {
        std::vector<std::string> argv{LUMOJUMP_EXE};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<std::string> env;
        // Not the class that the backend's own tests in this process left in the environment.
        for (char** e = environ; *e != nullptr; ++e)
            if (std::strncmp(*e, "LUMO_RENDERER=", 14) != 0 &&
                std::strncmp(*e, "SDL_VIDEO_X11_WMCLASS=", 22) != 0 &&
                std::strncmp(*e, "SDL_VIDEO_WAYLAND_WMCLASS=", 26) != 0)
                env.emplace_back(*e);
        if (*renderer != '\0')
            env.push_back(std::string("LUMO_RENDERER=") + renderer);
        if (kLeakCheckedBuild)
            env.emplace_back("ASAN_OPTIONS=detect_leaks=0"); // Mesa's; see the top of the file
        FGame = SpawnWithOutput(argv, env, "/dev/null", FErrorFile);
        ASSERT_GT(FGame, 0);
    }

    int WaitForExit() {
        // A second or less here, far more on a machine busy with a parallel build.
        const TChildEnd end = WaitForChild(FGame, 30000ms);
        FGame = -1;
        if (!end.OnItsOwn())
            ADD_FAILURE() << "the game did not end and " << end.Describe();
        return end.Code();
    }

    std::string ErrorOutput() const { return ReadText(FErrorFile); }

    std::vector<TView> GameViews() {
        std::vector<TView> games;
        for (const TView& v : FSway.Views())
            if (v.AppId == LUMOJUMP_APP_ID)
                games.push_back(v);
        return games;
    }

    // How many pixels of the rectangle are not black, in per cent; -1 when grim failed.
    int LitPercent(int32_t x0, int32_t y0, int32_t w, int32_t h) {
        std::vector<uint32_t> px;
        int32_t sw = 0;
        int32_t sh = 0;
        if (!FSway.Screenshot(px, sw, sh) || x0 < 0 || y0 < 0 || x0 + w > sw || y0 + h > sh)
            return -1;
        int64_t lit = 0;
        for (int32_t y = y0; y < y0 + h; ++y)
            for (int32_t x = x0; x < x0 + w; ++x)
                lit +=
                    px[static_cast<size_t>(y) * static_cast<size_t>(sw) + static_cast<size_t>(x)] !=
                            0
                        ? 1
                        : 0;
        return static_cast<int>(lit * 100 / (int64_t{w} * h));
    }

    // Full screen with the picture letterboxed: 1440x1080 in the middle, black bars beside it.
    // FSeen says what was seen instead.
    bool ShowsTheGameFullScreen() {
        const std::vector<TView> games = GameViews();
        if (!Describe(games) || !Covers(games[0]))
            return false;
        const int left = LitPercent(0, 0, 240, kScreenH);
        const int right = LitPercent(1680, 0, 240, kScreenH);
        const int middle = LitPercent(240, 0, 1440, kScreenH);
        FSeen += ", lit " + std::to_string(left) + "% " + std::to_string(middle) + "% " +
                 std::to_string(right) + "%";
        return left == 0 && right == 0 && middle > 90;
    }

    bool ShowsTheGameInAWindow() {
        const std::vector<TView> games = GameViews();
        if (!Describe(games) || games[0].Fullscreen || games[0].W != 640 || games[0].H != 480)
            return false;
        const int lit = LitPercent(games[0].X, games[0].Y, 640, 480);
        FSeen += ", lit " + std::to_string(lit) + "%";
        return lit > 90;
    }

    // True for one game window.
    bool Describe(const std::vector<TView>& games) {
        FSeen = std::to_string(games.size()) + " game windows";
        if (games.size() != 1)
            return false;
        const TView& g = games[0];
        FSeen += ", " + std::to_string(g.W) + "x" + std::to_string(g.H) + " at " +
                 std::to_string(g.X) + "," + std::to_string(g.Y) +
                 (g.Fullscreen ? ", full screen" : "");
        return true;
    }
    std::string FSeen;

    TSwayServer FSway;
    TTempFolder FTemp{"lumowayland-"};
    const std::string FErrorFile = FTemp.File("game.err");
    pid_t FGame = -1;
};

// The automatic choice full screen; switching to another workspace's program and back loses
// nothing and brings no dialog; Esc ends the game with 0.
TEST_F(GameOnWaylandTest, FullScreenAndAnotherProgram) {
    StartGame({}, "");
    ASSERT_TRUE(WaitFor([&] { return ShowsTheGameFullScreen(); }, kSettle))
        << "the game never showed full screen (" << FSeen << "); error output: " << ErrorOutput();
    const TView game = GameViews().at(0);
    EXPECT_EQ(game.Name, "lumojump");
    EXPECT_TRUE(game.Focused);

    ASSERT_TRUE(FSway.Command("workspace 2"));
    ASSERT_GT(FSway.OpenOtherProgram("other program"), 0);
    std::this_thread::sleep_for(1500ms);
    EXPECT_EQ(GameViews().size(), 1u) << "a dialog came up";
    bool otherFocused = false;
    for (const TView& v : FSway.Views())
        otherFocused = otherFocused || (v.AppId == "other" && v.Focused);
    EXPECT_TRUE(otherFocused) << "something took the focus back";
    EXPECT_EQ(ErrorOutput(), "");

    ASSERT_TRUE(FSway.Command("workspace 1"));
    EXPECT_TRUE(WaitFor([&] { return ShowsTheGameFullScreen(); }, kSettle))
        << "the game did not come back full screen with its picture (" << FSeen << ")";
    ASSERT_TRUE(FSway.Type({"-k", "Escape"}));
    EXPECT_EQ(WaitForExit(), 0);
    EXPECT_EQ(ErrorOutput(), "");
}

// The surface path asked for in a window: one warning line, then the picture; F8 keeps a
// screenshot; Alt+Enter goes full screen and back; Esc ends the game with 0.
TEST_F(GameOnWaylandTest, ASurfaceWindowTakesItsKeys) {
    const std::string data = FTemp.File("data");
    StartGame({"--windowed", "--scale", "1", "--data-dir", data}, "surface");
    ASSERT_TRUE(WaitFor([&] { return ShowsTheGameInAWindow(); }, kSettle))
        << "the game never showed in a window (" << FSeen << "); error output: " << ErrorOutput();
    EXPECT_EQ(ErrorOutput(), "lumojump: warning: LUMO_RENDERER=surface cannot show a picture here "
                             "(the wayland video driver gives no window surface); using the GPU "
                             "renderer\n");

    ASSERT_TRUE(FSway.Type({"-k", "F8"}));
    const std::filesystem::path shots = std::filesystem::path(data) / "screenshots";
    std::string png;
    EXPECT_TRUE(WaitFor(
        [&] {
            std::error_code ec;
            for (const auto& entry : std::filesystem::directory_iterator(shots, ec))
                png = ReadText(entry.path());
            return png.size() > 1000;
        },
        kSettle))
        << "F8 kept no screenshot";
    EXPECT_EQ(png.substr(0, 4), "\x89PNG");

    ASSERT_TRUE(FSway.Type({"-M", "alt", "-k", "Return", "-m", "alt"}));
    EXPECT_TRUE(WaitFor([&] { return ShowsTheGameFullScreen(); }, kSettle))
        << "Alt+Enter did not make it full screen (" << FSeen << ")";
    ASSERT_TRUE(FSway.Type({"-M", "alt", "-k", "Return", "-m", "alt"}));
    EXPECT_TRUE(WaitFor([&] { return ShowsTheGameInAWindow(); }, kSettle))
        << "Alt+Enter did not give the window back (" << FSeen << ")";

    ASSERT_TRUE(FSway.Type({"-k", "Escape"}));
    EXPECT_EQ(WaitForExit(), 0);
}

// The game's own picture, on both present paths, windowed and full screen: a script watched in
// the window stops after its 20th frame (its last step is ten minutes long), and what sway shows
// is the headless run's screenshot of the same 20 frames, pixel for pixel in the 640x480 window
// and at the centre of every scaled pixel full screen. One game a compositor: SDL 2.26's Wayland
// keyboard can fall over on a second game started on the same headless seat.
class GamePictureOnWaylandTest : public GameOnWaylandTest,
                                 public testing::WithParamInterface<std::tuple<const char*, bool>> {
};

TEST_P(GamePictureOnWaylandTest, IsTheHeadlessOne) {
    const char* renderer = std::get<0>(GetParam());
    const bool fullscreen = std::get<1>(GetParam());
    const std::string script = FTemp.File("still.txt");
    WriteText(script, "idle 20 16\nidle 1 600000\n");
    const std::string shot = FTemp.File("headless.bmp");
    std::vector<std::string> headless{LUMOJUMP_EXE, "--headless", "--script",     script,
                                      "--frames",   "20",         "--screenshot", shot};
    const pid_t run = SpawnWithOutput(headless, {}, "/dev/null", FTemp.File("headless.err"));
    ASSERT_GT(run, 0);
    ASSERT_EQ(WaitForChild(run, 30000ms).Code(), 0) << ReadText(FTemp.File("headless.err"));
    // The BMP: 54 bytes of headers, then bottom-up rows of blue, green, red.
    const std::string bmp = ReadText(shot);
    ASSERT_EQ(bmp.size(), 54u + 640u * 480u * 3u);
    auto want = [&bmp](int32_t x, int32_t y) {
        const size_t at = 54 + static_cast<size_t>((479 - y) * 640 + x) * 3;
        return uint32_t{static_cast<uint8_t>(bmp[at + 2])} << 16 |
               uint32_t{static_cast<uint8_t>(bmp[at + 1])} << 8 |
               uint32_t{static_cast<uint8_t>(bmp[at])};
    };

    std::vector<std::string> args{"--script", script};
    if (!fullscreen)
        args.insert(args.end(), {"--windowed", "--scale", "1"});
    StartGame(args, renderer);
    std::string differs = "no picture yet";
    const bool same = WaitFor(
        [&] {
            const std::vector<TView> games = GameViews();
            if (!Describe(games) || (fullscreen && !Covers(games[0])))
                return false;
            std::vector<uint32_t> px;
            int32_t w = 0;
            int32_t h = 0;
            if (!FSway.Screenshot(px, w, h))
                return false;
            // Windowed: the window's own place. Full screen: 1440x1080 in the middle,
            // each picture pixel 2.25 output pixels wide and high.
            const TView& g = games[0];
            for (int32_t y = 0; y < 480; ++y)
                for (int32_t x = 0; x < 640; ++x) {
                    const int32_t ox = fullscreen ? 240 + (x * 9 + 4) / 4 : g.X + x;
                    const int32_t oy = fullscreen ? (y * 9 + 4) / 4 : g.Y + y;
                    if (ox >= w || oy >= h || px[static_cast<size_t>(oy * w + ox)] != want(x, y)) {
                        differs = "picture pixel " + std::to_string(x) + "," + std::to_string(y) +
                                  " differs";
                        return false;
                    }
                }
            return true;
        },
        kSettle);
    EXPECT_TRUE(same) << differs << " (" << FSeen << "); " << ErrorOutput();
    ASSERT_TRUE(FSway.Type({"-k", "Escape"}));
    EXPECT_EQ(WaitForExit(), 0);
}

INSTANTIATE_TEST_SUITE_P(Paths, GamePictureOnWaylandTest,
                         testing::Combine(testing::Values("surface", "gpu"),
                                          testing::Values(false, true)));

} // namespace

} // namespace lumo
