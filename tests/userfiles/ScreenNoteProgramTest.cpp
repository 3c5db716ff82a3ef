// The notes of the built program: in the window under Xvfb the X server shows the note, with its
// exact text, for about two seconds after F8, after a best score that could not be kept and after
// one that was kept aside as unreadable; a headless run whose best score cannot be kept writes
// the same trace and screenshot as one that keeps none, the note being no part of the game's
// picture.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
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

// Where the X server's screen shows Note pixel for pixel; false when it does not.
bool FindOnScreen(const TNoteImage& note) {
    std::vector<uint32_t> px;
    int32_t w = 0;
    int32_t h = 0;
    if (!ReadX11Screen(px, w, h))
        return false;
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
    pid_t Start(const std::string& display, const fs::path& data, int frames) {
        std::vector<std::string> args{
            "timeout",    "-k",      "5", "60",       LUMOJUMP_EXE,
            "--windowed", "--scale", "1", "--frames", std::to_string(frames)};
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

TEST_F(ScreenNoteProgramTest, TheWindowGameShowsWhatBecameOfAScreenshotOrTheBest) {
    if (!TXvfbServer::Installed())
        GTEST_SKIP() << "Xvfb is not installed";
    TXvfbServer server;
    std::string error;
    ASSERT_TRUE(server.Start(800, 600, error)) << error;
    setenv("DISPLAY", server.Display().c_str(), 1);
    TX11Client client;
    ASSERT_TRUE(client.Ok());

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
        const pid_t game = Start(server.Display(), c.Data, 100000);
        ASSERT_GT(game, 0);
        std::vector<unsigned long> windows;
        const bool up =
            WaitFor([&] { return !(windows = client.WindowsNamed("lumojump")).empty(); }, 20000ms);
        std::string text = c.KeptAside
                               ? "Best score file was unreadable; kept aside as best-score.corrupt"
                               : "Best score not saved: " + notKept;
        if (up && c.PressF8) {
            std::this_thread::sleep_for(500ms);       // the window is shown and takes keys
            client.PressKey(windows.front(), 0xffc5); // F8
            fs::path shot;
            WaitFor(
                [&] {
                    std::error_code ec;
                    // The picture is written to a hidden temporary name first and then renamed:
                    // only the finished file counts.
                    for (const auto& e :
                         fs::directory_iterator(c.Data / "lumojump" / "screenshots", ec))
                        if (e.path().extension() == ".png" &&
                            e.path().filename().string().front() != '.')
                            shot = e.path();
                    return !shot.empty();
                },
                20000ms);
            text = "Screenshot saved: " + shot.filename().string();
        }
        const TNoteImage note = RenderNote(text);
        const bool seen = up && WaitFor([&] { return FindOnScreen(note); }, 20000ms);
        const auto shown = std::chrono::steady_clock::now();
        const bool gone = seen && WaitFor([&] { return !FindOnScreen(note); }, 20000ms);
        const auto lasted = std::chrono::steady_clock::now() - shown;
        client.PressKey(windows.empty() ? 0 : windows.front(), 0xff1b); // Escape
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

} // namespace

} // namespace lumo
