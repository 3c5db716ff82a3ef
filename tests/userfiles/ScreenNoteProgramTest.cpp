// The notes of the built program: in the window under Xvfb the X server shows the note, with its
// exact text, for about two seconds after F8, after a best score that could not be kept and after
// one that was kept aside as unreadable; after a game the hint that Space starts the next one
// stands until it does, F8's note covering it for a while; a headless run whose best score cannot
// be kept writes the same trace and screenshot as one that keeps none, the notes being no part of
// the game's picture.
#include <gtest/gtest.h>

#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/display/window/X11Desktop.h"
#include "platform/files/AtomicFile.h"
#include "runner/ScreenNote.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TextFile.h"
#include "tests/support/WaitFor.h"
#include "tests/window/X11Client.h"
#include "tests/window/XvfbServer.h"

namespace lumo {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Single quotes for the shell; the paths are the test's own temporary ones.
std::string Quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Whether W x H 0x00RRGGBB pixels Px show Note pixel for pixel.
bool FindIn(const std::vector<uint32_t>& px, int32_t w, int32_t h, const TNoteImage& note) {
    for (int32_t y = 0; y + note.Height <= h; ++y) {
        for (int32_t x = 0; x + note.Width <= w; ++x) {
            bool same = true;
            for (int32_t ny = 0; same && ny < note.Height; ++ny)
                for (int32_t nx = 0; same && nx < note.Width; ++nx)
                    same = px[static_cast<size_t>((y + ny) * w + x + nx)] ==
                           note.Pixels[static_cast<size_t>(ny * note.Width + nx)];
            if (same)
                return true;
        }
    }
    return false;
}

// Whether the X server's screen shows Note pixel for pixel.
bool FindOnScreen(const TNoteImage& note) {
    std::vector<uint32_t> px;
    int32_t w = 0;
    int32_t h = 0;
    return ReadX11Screen(px, w, h) && FindIn(px, w, h, note);
}

// Whether the PNG file Path shows Note pixel for pixel; false too when it cannot be read.
bool FindInPng(const fs::path& path, const TNoteImage& note) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0)
        return false;
    image.format = PNG_FORMAT_BGRA; // 0xAARRGGBB words on a little-endian machine
    std::vector<uint32_t> px(static_cast<size_t>(image.width) * image.height);
    if (png_image_finish_read(&image, nullptr, px.data(), 0, nullptr) == 0)
        return false;
    for (uint32_t& p : px)
        p &= 0xFFFFFF;
    return FindIn(px, static_cast<int32_t>(image.width), static_cast<int32_t>(image.height), note);
}

class ScreenNoteProgramTest : public ::testing::Test {
private:
    TTempFolder FTemp{"lumonote-"};

protected:
    void SetUp() override {
        ASSERT_TRUE(FTemp.Made());
        fs::create_directories(Dir / "home");
        // Under the leak checker: the desktop bus client SDL loads keeps a buffer for the life
        // of the process, not ours to free.
        std::ofstream(Dir / "lsan.supp") << "leak:libdbus-1.so\n";
    }

    // Runs the game to its end, its output in the files out and err.
    int Run(const std::string& args) {
        const std::string command =
            "cd " + Quoted(Dir.string()) +
            " && env -u XDG_DATA_HOME HOME=" + Quoted((Dir / "home").string()) + " timeout 120 " +
            Quoted(LUMOJUMP_EXE) + " " + args + " >out 2>err";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Starts the game in a window on Display with XDG_DATA_HOME at Data. timeout(1) bounds its
    // life, and with it the wait for it at the end.
    // More arguments follow the others.
    pid_t Start(const std::string& display, const fs::path& data, int frames,
                const std::vector<std::string>& more = {}) {
        std::vector<std::string> args{
            "timeout",    "-k",      "5", "60",       LUMOJUMP_EXE,
            "--windowed", "--scale", "1", "--frames", std::to_string(frames)};
        args.insert(args.end(), more.begin(), more.end());
        std::vector<std::string> env{"DISPLAY=" + display, "XDG_DATA_HOME=" + data.string(),
                                     "HOME=" + (Dir / "home").string(),
                                     "PATH=" + std::string(std::getenv("PATH")),
                                     "LSAN_OPTIONS=suppressions=" + (Dir / "lsan.supp").string()};
        return SpawnWithOutput(std::move(args), std::move(env), (Dir / "out").string(),
                               (Dir / "err").string());
    }

    // The game's exit code (124 when timeout(1) had to end it); -1 when it had to be stopped.
    static int Wait(pid_t pid) {
        const TChildEnd end = WaitForChild(pid, std::chrono::seconds(60));
        return end.OnItsOwn() ? end.Code() : -1;
    }

    const fs::path Dir = FTemp.Path();
};

// The game in a window on a private X server of 800 x 600 (this process's DISPLAY), looked at
// through a client of its own.
class ScreenNoteWindowTest : public ScreenNoteProgramTest {
protected:
    void SetUp() override {
        ScreenNoteProgramTest::SetUp();
        if (!TXvfbServer::Installed())
            GTEST_SKIP() << "Xvfb is not installed";
        std::string error;
        ASSERT_TRUE(Server.Start(800, 600, error)) << error;
        setenv("DISPLAY", Server.Display().c_str(), 1);
        Client.emplace();
        ASSERT_TRUE(Client->Ok());
    }

    // The first finished picture in Folder (written to a hidden name first, then renamed); empty
    // when none came within Limit.
    static fs::path WaitForScreenshot(const fs::path& folder, std::chrono::milliseconds limit) {
        fs::path shot;
        WaitFor(
            [&] {
                std::error_code ec;
                for (const auto& e : fs::directory_iterator(folder, ec))
                    if (e.path().extension() == ".png" &&
                        e.path().filename().string().front() != '.')
                        shot = e.path();
                return !shot.empty();
            },
            limit);
        return shot;
    }

    TXvfbServer Server;
    std::optional<TX11Client> Client;
};

TEST_F(ScreenNoteProgramTest, AHeadlessRunThatCannotKeepItsBestIsUnchanged) {
    // best-score is a folder: it cannot be read, nor replaced (as root too).
    fs::create_directories(Dir / "data" / "best-score");
    const std::string game =
        "--headless --script " + Quoted(std::string(LUMO_DEMO_DIR) + "/first-game.txt");
    for (const char* shot : {"bmp", "png"}) {
        SCOPED_TRACE(shot);
        ASSERT_EQ(Run(game + " --trace kept.jsonl --screenshot kept." + shot), 0)
            << ReadText(Dir / "err");
        ASSERT_EQ(Run(game + " --trace lost.jsonl --screenshot lost." + shot + " --data-dir data"),
                  0)
            << ReadText(Dir / "err");
        EXPECT_NE(ReadText(Dir / "err").find("best-score"), std::string::npos)
            << "the reason stays on standard error: " << ReadText(Dir / "err");
        const std::string trace = ReadText(Dir / "kept.jsonl");
        EXPECT_NE(trace.find("\"score\":1,"), std::string::npos) << "the game scores";
        EXPECT_TRUE(ReadText(Dir / "lost.jsonl") == trace);
        EXPECT_TRUE(ReadText(Dir / (std::string("lost.") + shot)) ==
                    ReadText(Dir / (std::string("kept.") + shot)));
    }
}

TEST_F(ScreenNoteWindowTest, TheWindowGameShowsWhatBecameOfAScreenshotOrTheBest) {
    // lumojump is a file where its folder belongs: the first landing's best cannot be kept.
    fs::create_directories(Dir / "blocked");
    std::ofstream(Dir / "blocked" / "lumojump") << "not a folder\n";
    std::string notKept;
    ASSERT_FALSE(MakeFolders((Dir / "blocked" / "lumojump").string(), notKept));

    // A best score file that is not a score is kept aside when the game starts.
    fs::create_directories(Dir / "garbled" / "lumojump");
    std::ofstream(Dir / "garbled" / "lumojump" / "best-score") << "twelve\n";

    struct {
        const char* Name;
        fs::path Data;
        bool PressF8;
        bool KeptAside;
    } cases[] = {
        {"best score not kept", Dir / "blocked", false, false},
        {"screenshot", Dir / "xdg", true, false},
        {"best score kept aside", Dir / "garbled", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const pid_t game = Start(Server.Display(), c.Data, 100000);
        ASSERT_GT(game, 0);
        std::vector<unsigned long> windows;
        const bool up =
            WaitFor([&] { return !(windows = Client->WindowsNamed("lumojump")).empty(); }, 20000ms);
        std::string text = c.KeptAside
                               ? "Best score file was unreadable; kept aside as best-score.corrupt"
                               : "Best score not saved: " + notKept;
        if (up && c.PressF8) {
            std::this_thread::sleep_for(500ms);        // the window is shown and takes keys
            Client->PressKey(windows.front(), 0xffc5); // F8
            const fs::path shot = WaitForScreenshot(c.Data / "lumojump" / "screenshots", 20000ms);
            text = "Screenshot saved: " + shot.filename().string();
        }
        const TNoteImage note = RenderNote(text);
        const bool seen = up && WaitFor([&] { return FindOnScreen(note); }, 20000ms);
        const auto shown = std::chrono::steady_clock::now();
        const bool gone = seen && WaitFor([&] { return !FindOnScreen(note); }, 20000ms);
        const auto lasted = std::chrono::steady_clock::now() - shown;
        Client->PressKey(windows.empty() ? 0 : windows.front(), 0xff1b); // Escape
        const int code = Wait(game);
        const std::string err = ReadText(Dir / "err");
        ASSERT_TRUE(up) << "no game window; " << err;
        EXPECT_TRUE(seen) << "\"" << text << "\" never came on the screen; " << err;
        EXPECT_TRUE(gone) << "the note never went";
        EXPECT_GE(lasted, 1000ms);
        EXPECT_LE(lasted, 6000ms);
        EXPECT_EQ(code, 0) << err;
        if (c.PressF8)
            EXPECT_NE(ReadText(Dir / "out").find(text.substr(18)), std::string::npos)
                << "the path stays on standard output";
        else if (c.KeptAside)
            EXPECT_EQ(ReadText(c.Data / "lumojump" / "best-score.corrupt"), "twelve\n")
                << "and on standard error: " << err;
        else
            EXPECT_NE(err.find(notKept), std::string::npos) << "and on standard error: " << err;
    }
}

TEST_F(ScreenNoteWindowTest, AfterAGameTheHintStandsUntilSpaceStartsTheNext) {
    // demo/fall-and-restart.txt with about ten seconds of the game over: out of the bottom in
    // frame 857, Space in frame 1555.
    std::ofstream(Dir / "over.txt") << "idle 330\nkey space\nidle 337\nkey space\nidle 124\n"
                                       "key space\nidle 30\nkey space\nidle 700\nkey space\n"
                                       "idle 150\n";
    const pid_t game =
        Start(Server.Display(), Dir / "xdg", 100000,
              {"--script", (Dir / "over.txt").string(), "--trace", (Dir / "watched.jsonl").string(),
               "--screenshot", (Dir / "watched.bmp").string()});
    ASSERT_GT(game, 0);
    const TNoteImage hint = RenderNote("Space: new game");
    std::vector<unsigned long> windows;
    const bool over = WaitFor(
        [&] {
            windows = Client->WindowsNamed("lumojump");
            return !windows.empty() && FindOnScreen(hint);
        },
        40000ms);
    // F8 while the game is over: the picture without the hint, the screenshot's note over the
    // hint for its time, then the hint again.
    fs::path shot;
    if (over) {
        Client->PressKey(windows.front(), 0xffc5); // F8
        shot = WaitForScreenshot(Dir / "xdg" / "lumojump" / "screenshots", 20000ms);
    }
    const bool noted =
        !shot.empty() &&
        WaitFor(
            [&] {
                return FindOnScreen(RenderNote("Screenshot saved: " + shot.filename().string()));
            },
            20000ms);
    const bool back = noted && WaitFor([&] { return FindOnScreen(hint); }, 20000ms);
    // The script's Space: a new game, the window still there without the hint.
    const bool gone = back && WaitFor([&] { return !FindOnScreen(hint); }, 30000ms);
    const bool stillUp = gone && !Client->WindowsNamed("lumojump").empty();
    const int code = Wait(game);
    const std::string err = ReadText(Dir / "err");
    ASSERT_TRUE(over) << "the hint never came on the screen; " << err;
    ASSERT_FALSE(shot.empty()) << "F8 saved no picture; " << err;
    EXPECT_TRUE(noted) << "F8's note never came; " << err;
    EXPECT_TRUE(back) << "the hint did not come back after F8's note";
    EXPECT_TRUE(gone) << "the hint stayed over the new game";
    EXPECT_TRUE(stillUp) << "the hint went only with the window";
    EXPECT_EQ(code, 0) << err;
    EXPECT_FALSE(FindInPng(shot, hint)) << "F8's picture is the game's alone";

    // Watched or headless, the same trace and picture: the hint is the screen's, not the game's.
    ASSERT_EQ(Run("--headless --script over.txt --trace headless.jsonl --screenshot headless.bmp"),
              0)
        << ReadText(Dir / "err");
    EXPECT_NE(ReadText(Dir / "headless.jsonl").find("\"y\":481"), std::string::npos)
        << "the script's game is over";
    EXPECT_TRUE(ReadText(Dir / "watched.jsonl") == ReadText(Dir / "headless.jsonl"));
    EXPECT_TRUE(ReadText(Dir / "watched.bmp") == ReadText(Dir / "headless.bmp"));
}

} // namespace

} // namespace lumo
