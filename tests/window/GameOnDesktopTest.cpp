// The game itself on a desktop as players have it (a private Xvfb server of 1920x1080 with a
// real window manager): what a player sees when switching to another program and back.
#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <memory>
#include <spawn.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/display/window/X11Desktop.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TextFile.h"
#include "tests/window/X11Client.h"
#include "tests/window/XvfbServer.h"

extern char** environ;

namespace lumo {

namespace {

using namespace std::chrono_literals;
using TGeometry = TX11Client::TGeometry;

constexpr int32_t kScreenW = 1920;
constexpr int32_t kScreenH = 1080;
// The picture letterboxed in full screen: 1440x1080 in the middle.
constexpr int32_t kPictureX = 240;
constexpr int32_t kPictureW = 1440;
// How long the game may take to end after Esc: a second or less here, far more on a machine
// busy with a parallel build.
constexpr auto kEnds = 30000ms;

bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (done())
            return true;
        std::this_thread::sleep_for(50ms);
    }
    return done();
}

struct TScreen {
    std::vector<uint32_t> Pixels;
    int32_t W = 0;
    int32_t H = 0;
    bool Read() { return ReadX11Screen(Pixels, W, H); }
    uint32_t At(int32_t x, int32_t y) const {
        return Pixels[static_cast<size_t>(y) * static_cast<size_t>(W) + static_cast<size_t>(x)];
    }
    // How many pixels of the rectangle are not black, in per cent.
    int LitPercent(int32_t x0, int32_t y0, int32_t w, int32_t h) const {
        int64_t lit = 0;
        for (int32_t y = y0; y < y0 + h; ++y)
            for (int32_t x = x0; x < x0 + w; ++x)
                lit += At(x, y) != 0 ? 1 : 0;
        return static_cast<int>(lit * 100 / (int64_t{w} * h));
    }
};

class GameOnDesktopTest : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(FServer.StartDesktop(kScreenW, kScreenH, GetParam(), error)) << error;
        FClient = std::make_unique<TX11Client>();
        ASSERT_TRUE(FClient->Ok());
        ASSERT_TRUE(FTemp.Made());
        // A sanitizer build of the game: SDL's D-Bus client keeps a buffer for the life of the
        // process, not the game's to free (the leak checker would turn exit 0 into 1).
        std::ofstream(FSuppressions) << "leak:libdbus-1.so\n";
        setenv("LSAN_OPTIONS", ("print_suppressions=0:suppressions=" + FSuppressions).c_str(), 1);
    }

    void TearDown() override {
        // Still running: the test stopped before the game was told to go (or it never went).
        if (FGame > 0)
            ADD_FAILURE() << "the game was still running at the end of the test and "
                          << StopChild(FGame).Describe();
    }

    void StartGame(const std::vector<std::string>& args) {
        std::vector<std::string> argv{LUMOJUMP_EXE};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<char*> raw;
        for (std::string& a : argv)
            raw.push_back(a.data());
        raw.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, FErrorFile.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        ASSERT_EQ(posix_spawn(&FGame, raw[0], &actions, nullptr, raw.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
    }

    // The exit code; a game that does not end within the time given is stopped, and the test
    // fails.
    int WaitForExit(std::chrono::milliseconds limit) {
        const TChildEnd end = WaitForChild(FGame, limit);
        FGame = -1;
        if (!end.OnItsOwn())
            ADD_FAILURE() << "the game did not end within " << limit.count() << " ms and "
                          << end.Describe();
        return end.Code();
    }

    std::string ErrorOutput() const { return ReadText(FErrorFile); }

    std::vector<unsigned long> VisibleGameWindows() {
        std::vector<unsigned long> shown;
        for (unsigned long w : FClient->WindowsNamed("lumojump"))
            if (FClient->Viewable(w))
                shown.push_back(w);
        return shown;
    }

    TGeometry GameGeometry() {
        const std::vector<unsigned long> shown = VisibleGameWindows();
        TGeometry g;
        if (shown.size() != 1 || !FClient->Geometry(shown[0], g))
            return TGeometry{};
        return g;
    }

    // The game covers the screen with its picture letterboxed: black bars left and right, the
    // sky, city and platforms between them.
    bool ShowsTheGameFullScreen() {
        const TGeometry g = GameGeometry();
        if (g.X != 0 || g.Y != 0 || g.W != kScreenW || g.H != kScreenH)
            return false;
        TScreen s;
        return s.Read() && s.LitPercent(0, 0, kPictureX, kScreenH) == 0 &&
               s.LitPercent(kPictureX + kPictureW, 0, kPictureX, kScreenH) == 0 &&
               s.LitPercent(kPictureX, 0, kPictureW, kScreenH) > 90;
    }

    TXvfbServer FServer;
    std::unique_ptr<TX11Client> FClient;
    TTempFolder FTemp{"lumodesktop-"};
    const std::string FErrorFile = FTemp.File("game.err");
    const std::string FSuppressions = FTemp.File("lsan.supp");
    pid_t FGame = -1;
};

TEST_P(GameOnDesktopTest, SwitchingToAnotherProgramAndBackInFullScreen) {
    StartGame({});
    ASSERT_TRUE(WaitFor([&] { return ShowsTheGameFullScreen(); }, 8000ms))
        << "the game never showed full screen; error output: " << ErrorOutput();
    std::this_thread::sleep_for(1000ms);
    ASSERT_TRUE(ShowsTheGameFullScreen()) << "the game did not stay full screen";
    const unsigned long game = VisibleGameWindows().at(0);

    const unsigned long other = FClient->OpenWindow("other program", 100, 100, 400, 200);
    ASSERT_NE(other, 0u);
    ASSERT_TRUE(WaitFor([&] { return FClient->FocusWindow() == other; }, 3000ms));
    std::this_thread::sleep_for(1500ms);
    EXPECT_EQ(VisibleGameWindows().size(), 1u) << "a dialog came up";
    EXPECT_EQ(FClient->FocusWindow(), other) << "something took the focus back";
    EXPECT_EQ(ErrorOutput(), "");

    FClient->Activate(game);
    EXPECT_TRUE(WaitFor([&] { return ShowsTheGameFullScreen(); }, 6000ms))
        << "the game did not come back full screen with its picture";
    EXPECT_EQ(VisibleGameWindows().size(), 1u);

    FClient->PressKey(game, 0xff1b); // Escape
    EXPECT_EQ(WaitForExit(kEnds), 0);
    EXPECT_EQ(ErrorOutput(), "");
}

TEST_P(GameOnDesktopTest, AWindowedGameKeepsPlayingWhileAnotherProgramHasTheFocus) {
    StartGame({"--windowed", "--scale", "1"});
    ASSERT_TRUE(WaitFor([&] { return GameGeometry().W == 640; }, 8000ms)) << ErrorOutput();
    std::this_thread::sleep_for(1000ms);
    const unsigned long other = FClient->OpenWindow("other program", 0, 0, 200, 100);
    ASSERT_NE(other, 0u);
    ASSERT_TRUE(WaitFor([&] { return FClient->FocusWindow() == other; }, 3000ms));
    std::this_thread::sleep_for(500ms);
    // The platforms slide: two looks at the window a moment apart differ.
    const TGeometry g = GameGeometry();
    TScreen first;
    TScreen second;
    ASSERT_TRUE(first.Read());
    std::this_thread::sleep_for(500ms);
    ASSERT_TRUE(second.Read());
    int changed = 0;
    for (int32_t y = g.Y; y < g.Y + g.H; ++y)
        for (int32_t x = g.X; x < g.X + g.W; ++x)
            changed += first.At(x, y) != second.At(x, y) ? 1 : 0;
    EXPECT_GT(changed, 100) << "the game stood still without the focus";
    EXPECT_GT(first.LitPercent(g.X, g.Y, g.W, g.H), 90);
    FClient->Activate(VisibleGameWindows().at(0));
    std::this_thread::sleep_for(500ms);
    FClient->PressKey(VisibleGameWindows().at(0), 0xff1b);
    EXPECT_EQ(WaitForExit(kEnds), 0);
    EXPECT_EQ(ErrorOutput(), "");
}

INSTANTIATE_TEST_SUITE_P(Desktops, GameOnDesktopTest, testing::Values("openbox", "metacity"),
                         [](const testing::TestParamInfo<const char*>& param) {
                             return std::string(param.param);
                         });

} // namespace

} // namespace lumo
