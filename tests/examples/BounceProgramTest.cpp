// The example as a program of its own on the runner: its help and errors name it, it offers
// --record, --data-dir and --timedemo, and in a window titled Bounce (under Xvfb) it records the
// session, saves F8's screenshots in its data folder and adds a ball on Space; the recording
// replays headless to the window's trace.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/ChildProcess.h"
#include "tests/support/TextFile.h"
#include "tests/support/WaitFor.h"
#include "tests/window/X11Client.h"
#include "tests/window/XvfbServer.h"

namespace lumo {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The balls of a trace line: one sprite each.
size_t Balls(const std::string& line) {
    size_t n = 0;
    for (size_t at = line.find("{\"x\":"); at != std::string::npos;
         at = line.find("{\"x\":", at + 1))
        ++n;
    return n;
}

class BounceProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "lumobounce-XXXXXX").string();
        ASSERT_NE(nullptr, mkdtemp(pattern.data()));
        Dir = pattern;
        fs::create_directories(Dir / "home");
        WriteText(Dir / "run.txt", "idle 60\nkey space\nidle 60\n");
        // Under the leak checker: the desktop bus client SDL loads keeps a buffer for the life
        // of the process, not ours to free.
        WriteText(Dir / "lsan.supp", "leak:libdbus-1.so\n");
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(Dir, ec);
    }

    // Starts the example in Dir with Args and Env (beside HOME, PATH and the leak checker's
    // options), its output in the files out and err. timeout(1) bounds its life.
    pid_t Start(const std::vector<std::string>& args, std::vector<std::string> env = {}) {
        std::vector<std::string> all{"timeout", "-k", "5", "60", BOUNCE_EXE};
        all.insert(all.end(), args.begin(), args.end());
        env.push_back("HOME=" + (Dir / "home").string());
        env.push_back("PATH=" + std::string(std::getenv("PATH")));
        env.push_back("LSAN_OPTIONS=suppressions=" + (Dir / "lsan.supp").string());
        return SpawnWithOutput(std::move(all), std::move(env), (Dir / "out").string(),
                               (Dir / "err").string());
    }
    // The example's exit code; -1 when it had to be stopped.
    static int Wait(pid_t pid) {
        const TChildEnd end = WaitForChild(pid, std::chrono::seconds(60));
        return end.OnItsOwn() ? end.Code() : -1;
    }
    int Run(const std::vector<std::string>& args) { return Wait(Start(args)); }
    std::string Out() const { return ReadText(Dir / "out"); }
    std::string Err() const { return ReadText(Dir / "err"); }
    std::string File(const std::string& name) const { return (Dir / name).string(); }

    fs::path Dir;
};

TEST_F(BounceProgramTest, TheHelpAndTheErrorsNameTheExampleAndItsOwnOptions) {
    ASSERT_EQ(Run({"--help"}), 0) << Err();
    const std::string help = Out();
    EXPECT_EQ(help.rfind("Usage: bounce [OPTION]...\n", 0), 0u) << help;
    for (const char* offered : {"--record FILE", "--data-dir DIR", "--timedemo", "F8"})
        EXPECT_NE(help.find(offered), std::string::npos) << offered;
    for (const char* game : {"lumojump", "best score", "jump"})
        EXPECT_EQ(help.find(game), std::string::npos) << game;

    ASSERT_EQ(Run({"--version"}), 0) << Err();
    EXPECT_EQ(Out().rfind("bounce ", 0), 0u) << Out();

    struct {
        std::vector<std::string> Args;
        std::string Err;
    } const bad[] = {
        {{"--headless", "--bogus"}, "bounce: error: unknown option '--bogus'\n"},
        {{"--headless", "--trace", File("no/dir")},
         "bounce: error: cannot write the trace file " + File("no/dir") +
             ": No such file or directory\n"},
        {{"--headless", "--record", File("no/r.txt")}, "bounce: error: "},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.Args[1]);
        EXPECT_EQ(Run(c.Args), 2);
        EXPECT_EQ(Err().rfind(c.Err, 0), 0u) << Err();
        EXPECT_EQ(Lines(Err()).size(), 1u) << Err();
    }
}

TEST_F(BounceProgramTest, AHeadlessRunRecordedIntoItsDataFolderReplaysToItsTrace) {
    ASSERT_EQ(Run({"--headless", "--script", File("run.txt"), "--record", File("rec.txt"),
                   "--data-dir", File("data"), "--trace", File("live.jsonl"), "--timedemo"}),
              0)
        << Err();
    EXPECT_EQ(Err(), "");
    EXPECT_EQ(Out().rfind("timedemo: 121 frames, ", 0), 0u) << Out();
    EXPECT_TRUE(fs::is_directory(Dir / "data"));
    const std::string live = ReadText(Dir / "live.jsonl");
    ASSERT_EQ(Lines(live).size(), 121u);
    EXPECT_EQ(Balls(Lines(live).back()), 4u) << "Space added a ball";

    ASSERT_EQ(Run({"--headless", "--script", File("rec.txt"), "--trace", File("replay.jsonl")}), 0)
        << Err();
    EXPECT_TRUE(ReadText(Dir / "replay.jsonl") == live);
}

TEST_F(BounceProgramTest, InAWindowTitledBounceItRecordsAndKeepsItsScreenshots) {
    if (!TXvfbServer::Installed())
        GTEST_SKIP() << "Xvfb is not installed";
    TXvfbServer server;
    std::string error;
    ASSERT_TRUE(server.Start(800, 600, error)) << error;
    setenv("DISPLAY", server.Display().c_str(), 1);
    TX11Client client;
    ASSERT_TRUE(client.Ok());

    const pid_t bounce = Start({"--windowed", "--scale", "1", "--record", File("rec.txt"),
                                "--data-dir", File("data"), "--trace", File("live.jsonl")},
                               {"DISPLAY=" + server.Display(), "XDG_DATA_HOME=" + File("xdg")});
    ASSERT_GT(bounce, 0);
    std::vector<unsigned long> windows;
    const bool up =
        WaitFor([&] { return !(windows = client.WindowsNamed("Bounce")).empty(); }, 20000ms);
    fs::path shot;
    if (up) {
        std::this_thread::sleep_for(500ms);       // the window is shown and takes keys
        client.PressKey(windows.front(), 0xffc5); // F8
        WaitFor(
            [&] {
                std::error_code ec;
                // Written to a hidden temporary name first, then renamed: only the finished file.
                for (const auto& e : fs::directory_iterator(Dir / "data" / "screenshots", ec))
                    if (e.path().extension() == ".png" &&
                        e.path().filename().string().front() != '.')
                        shot = e.path();
                return !shot.empty();
            },
            20000ms);
        client.PressKey(windows.front(), 0x20); // Space: a fourth ball
        std::this_thread::sleep_for(300ms);
    }
    client.PressKey(windows.empty() ? 0 : windows.front(), 0xff1b); // Escape
    const int code = Wait(bounce);
    ASSERT_TRUE(up) << "no window titled Bounce; " << Err();
    EXPECT_EQ(code, 0) << Err();
    ASSERT_FALSE(shot.empty()) << "F8 saved no screenshot in the data folder; " << Err();
    EXPECT_EQ(shot.filename().string().rfind("bounce-", 0), 0u) << shot;
    EXPECT_NE(Out().find(shot.filename().string()), std::string::npos) << Out();
    EXPECT_FALSE(fs::exists(Dir / "xdg")) << "the default folder stays untouched";

    const std::string live = ReadText(Dir / "live.jsonl");
    ASSERT_FALSE(live.empty());
    EXPECT_EQ(Balls(Lines(live).back()), 4u) << "Space added a ball";
    ASSERT_EQ(Run({"--headless", "--script", File("rec.txt"), "--trace", File("replay.jsonl")}), 0)
        << Err();
    EXPECT_TRUE(ReadText(Dir / "replay.jsonl") == live) << "the recording replays to the trace";
}

} // namespace

} // namespace lumo
