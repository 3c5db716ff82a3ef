// The built program run as a user runs it: headless scripts in, traces, screenshots, the timedemo
// line and exit codes out.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/e2e/E2EFixture.h"
#include "tests/e2e/Json.h"

namespace lumo {

namespace fs = std::filesystem;

namespace {

using namespace e2e;

// ---- Traces
// --------------------------------------------------------------------------------------- A script
// and the tick count of each frame it draws.
struct TScenario {
    std::string Text;
    std::vector<uint32_t> Ticks;
    std::vector<bool> Lost; // the display was away during that frame
};

TScenario Scenario() {
    TScenario s;
    uint32_t t = 100000;
    bool lost = false;
    auto frames = [&](int n, uint32_t ms) {
        for (int i = 0; i < n; ++i) {
            t += ms;
            s.Ticks.push_back(t);
            s.Lost.push_back(lost);
        }
    };
    s.Text = "# a short game\n"
             "idle 5\n"
             "key space\n"
             "idle 40 17\n"
             "key a 30   # a key no one handles\n"
             "lose\n"
             "key b 100\n"
             "keyup b 250\n"
             "regain\n"
             "idle 3\n"
             "paint\n"
             "\n"
             "idle 2 16\n";
    frames(5, 16);
    frames(1, 0);
    frames(40, 17);
    frames(1, 30);
    lost = true;
    frames(1, 100);
    frames(1, 250);
    lost = false;
    frames(3, 16);
    frames(1, 0);
    frames(2, 16);
    return s;
}

// The sprite's whole pixels from its raw 16.16 value: rounded, half up, as 16 bits.
int64_t Whole(int64_t raw) {
    const auto v = static_cast<int32_t>(raw);
    const auto whole = static_cast<int32_t>((static_cast<int64_t>(v) + 0x8000) >> 16);
    return static_cast<int16_t>(whole);
}

TEST_F(E2ETest, AScriptedRunWritesOneWellFormedLinePerFrameTheSameEveryTime) {
    const TScenario s = Scenario();
    const fs::path script = Script("game.txt", s.Text);
    std::string traces[2];
    std::string shots[2];
    for (int i = 0; i < 2; ++i) {
        const fs::path trace = Dir / ("trace" + std::to_string(i));
        const fs::path shot = Dir / ("shot" + std::to_string(i) + ".bmp");
        const TRun r = Run({"--headless", "--script", script.string(), "--trace", trace.string(),
                            "--screenshot", shot.string()});
        ASSERT_EQ(0, r.Code) << r.Err;
        EXPECT_EQ("", r.Out);
        EXPECT_EQ("", r.Err);
        traces[i] = ReadText(trace);
        shots[i] = ReadText(shot);
    }
    EXPECT_TRUE(traces[0] == traces[1]);
    EXPECT_TRUE(shots[0] == shots[1]);

    const std::vector<std::string> lines = Lines(traces[0]);
    ASSERT_EQ(s.Ticks.size(), lines.size());
    ASSERT_EQ('\n', traces[0].back());
    const std::vector<std::string> keys{"frame", "ticks", "elapsed",  "sprites",
                                        "score", "high",  "standing", "last"};
    const std::vector<std::string> spriteKeys{"x", "y", "fx", "fy", "vx", "vy", "cell", "drawn"};
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE("line " + std::to_string(i + 1) + ": " + lines[i]);
        TJson j;
        ASSERT_NO_THROW(j = ParseJson(lines[i]));
        ASSERT_EQ(keys, j.Keys());
        EXPECT_EQ(static_cast<int64_t>(i + 1), j["frame"].Integer);
        EXPECT_EQ(s.Ticks[i], j["ticks"].Integer);
        const int64_t elapsed =
            i == 0 ? 0 : std::min<int64_t>(50, int64_t{s.Ticks[i]} - s.Ticks[i - 1]);
        EXPECT_EQ(elapsed, j["elapsed"].Integer);
        const TJson& sprites = j["sprites"];
        ASSERT_EQ(TJson::Kind::Array, sprites.Type);
        ASSERT_EQ(8u, sprites.Items.size());
        for (const TJson& sp : sprites.Items) {
            ASSERT_EQ(spriteKeys, sp.Keys());
            for (const char* k : {"x", "y", "fx", "fy", "vx", "vy"})
                EXPECT_EQ(TJson::Kind::Integer, sp[k].Type) << k;
            EXPECT_EQ(Whole(sp["fx"].Integer), sp["x"].Integer);
            EXPECT_EQ(Whole(sp["fy"].Integer), sp["y"].Integer);
            EXPECT_EQ(TJson::Kind::Integer, sp["cell"].Type); // every sprite of the game shows
            EXPECT_GE(sp["cell"].Integer, 0);
            EXPECT_EQ(TJson::Kind::Bool, sp["drawn"].Type);
            if (s.Lost[i]) {
                EXPECT_FALSE(sp["drawn"].Bool);
            }
        }
        if (!s.Lost[i]) {
            EXPECT_TRUE(sprites.Items[1]["drawn"].Bool); // a platform, always on screen
        }
        for (const char* k : {"score", "high", "standing", "last"})
            EXPECT_EQ(TJson::Kind::Integer, j[k].Type) << k;
    }
}

TEST_F(E2ETest, TheScreenshotIsA24BitPictureOfTheScreen) {
    const fs::path shot = Dir / "shot.bmp";
    const TRun r = Run({"--headless", "--frames", "3", "--screenshot", shot.string()});
    ASSERT_EQ(0, r.Code) << r.Err;
    const std::string b = ReadText(shot);
    ASSERT_EQ(size_t{54 + 640 * 480 * 3}, b.size());
    auto u16 = [&](size_t at) {
        return static_cast<uint32_t>(static_cast<uint8_t>(b[at]) |
                                     (static_cast<uint8_t>(b[at + 1]) << 8));
    };
    auto u32 = [&](size_t at) { return u16(at) | (u16(at + 2) << 16); };
    EXPECT_EQ("BM", b.substr(0, 2));
    EXPECT_EQ(b.size(), u32(2));
    EXPECT_EQ(54u, u32(10));
    EXPECT_EQ(40u, u32(14));
    EXPECT_EQ(640u, u32(18));
    EXPECT_EQ(480u, u32(22));
    EXPECT_EQ(1u, u16(26));
    EXPECT_EQ(24u, u16(28));
    EXPECT_EQ(0u, u32(30));
    std::set<uint32_t> colours;
    for (size_t at = 54; at + 2 < b.size(); at += 3)
        colours.insert(u32(at) & 0xFFFFFFu);
    EXPECT_GT(colours.size(), 16u); // a picture, not a blank screen
}

TEST_F(E2ETest, FramesClosesTheGameAfterThatManyFrames) {
    struct {
        std::vector<std::string> Args;
        size_t Lines;
    } const cases[] = {
        {{"--headless", "--frames", "7", "--trace", "-"}, 7},
        {{"--headless", "--frames", "1", "--trace", "-"}, 1},
        {{"--headless", "--frames=4", "--trace=-"}, 4},
        {{"--headless", "--script", "", "--frames", "50", "--trace", "-"}, 12}, // script first
        {{"--headless", "--script", "", "--frames", "5", "--trace", "-"}, 5},
    };
    const fs::path script = Script("twelve.txt", "idle 12\n");
    for (auto c : cases) {
        for (std::string& a : c.Args)
            if (a.empty())
                a = script.string();
        SCOPED_TRACE(c.Args[2]);
        const TRun r = Run(c.Args);
        ASSERT_EQ(0, r.Code) << r.Err;
        const std::vector<std::string> lines = Lines(r.Out);
        ASSERT_EQ(c.Lines, lines.size());
        EXPECT_EQ(static_cast<int64_t>(c.Lines), ParseJson(lines.back())["frame"].Integer);
        EXPECT_EQ(100016, ParseJson(lines.front())["ticks"].Integer);
    }
}

TEST_F(E2ETest, TimedemoPrintsItsLineForTheFramesDrawn) {
    const fs::path script = Script("demo.txt", "idle 20\nkey space\nidle 9 20\n");
    const TRun r = Run({"--headless", "--script", script.string(), "--timedemo"});
    ASSERT_EQ(0, r.Code) << r.Err;
    std::smatch m;
    ASSERT_TRUE(std::regex_match(
        r.Out, m, std::regex(R"(timedemo: (\d+) frames, (\d+\.\d+) s, (\d+\.\d+) frames/s\n)")))
        << r.Out;
    EXPECT_EQ("30", m[1].str());
    EXPECT_EQ("", r.Err);
}

TEST_F(E2ETest, BadUsageStopsBeforeAnythingStartsWithOneLineNamingTheProblem) {
    const fs::path bad1 = Script("bad1.txt", "idle 3\njump\n");
    const fs::path bad2 = Script("bad2.txt", "clock 4294967296\n");
    const fs::path bad3 = Script("bad3.txt", "# keys\n\nkey nokey\n");
    const fs::path missing = Dir / "missing.txt";
    const fs::path trace = Dir / "never.trace";
#ifdef _WIN32
    const std::string isAFolder = "Permission denied"; // what Windows says of opening a folder
#else
    const std::string isAFolder = "Is a directory";
#endif
    struct {
        std::vector<std::string> Args;
        std::string Says;
    } const cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--headless", "--frames", "0"}, "--frames takes "},
        {{"--headless", "--frames", "abc"},
         "--frames takes a whole number of 1 or more, got 'abc'"},
        {{"--scale", "9"}, "--scale takes "},
        {{"--script", bad1.string()}, bad1.string() + ":2: "}, // read before a window opens
        {{"--headless", "--script", missing.string(), "--trace", trace.string()},
         missing.string() + ": "},
        {{"--headless", "--script", bad1.string(), "--trace", trace.string()},
         bad1.string() + ":2: "},
        {{"--headless", "--script", bad2.string(), "--trace", trace.string()},
         bad2.string() + ":1: "},
        {{"--headless", "--script", bad3.string(), "--trace", trace.string()},
         bad3.string() + ":3: "},
        // An output file that cannot be opened is a bad option too, with the reason; a missing
        // folder and a folder where the file belongs hold as root as well.
        {{"--headless", "--frames", "1", "--trace", (Dir / "no" / "dir").string()},
         "cannot write the trace file " + (Dir / "no" / "dir").string() +
             ": No such file or directory"},
        {{"--headless", "--frames", "1", "--trace", Dir.string()},
         "cannot write the trace file " + Dir.string() + ": " + isAFolder},
        {{"--headless", "--frames", "1", "--screenshot", (Dir / "no" / "dir.bmp").string()},
         "cannot write the screenshot file " + (Dir / "no" / "dir.bmp").string() +
             ": No such file or directory"},
        {{"--headless", "--frames", "1", "--screenshot", Dir.string()},
         "cannot write the screenshot file " + Dir.string() + ": " + isAFolder},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Args.back());
        const TRun r = Run(c.Args);
        EXPECT_EQ(2, r.Code);
        EXPECT_EQ("", r.Out);
        const std::vector<std::string> lines = Lines(r.Err);
        ASSERT_EQ(1u, lines.size()) << r.Err;
        // The runner's report: the program's name, then what went wrong.
        EXPECT_EQ(0u, lines[0].rfind("lumojump: error: " + c.Says, 0)) << lines[0];
        EXPECT_FALSE(fs::exists(trace));
    }
}

// A trace that cannot be written fails the run with one line, like a screenshot that cannot.
TEST_F(E2ETest, ATraceThatCannotBeWrittenFailsTheRun) {
    struct {
        std::vector<std::string> Args;
        fs::path Out;
        std::string Says;
    } const cases[] = {
        {{"--trace", "/dev/full"}, {}, "cannot write the trace /dev/full: "},
        {{"--trace", "-"}, "/dev/full", "cannot write the trace to standard output: "},
        {{"--trace", "-", "--screenshot", (Dir / "shot.bmp").string()},
         "/dev/full",
         "cannot write the trace to standard output: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Args.back());
        std::vector<std::string> args{"--headless", "--frames", "3"};
        args.insert(args.end(), c.Args.begin(), c.Args.end());
        const TRun r = Run(args, kExe, {}, c.Out);
        EXPECT_EQ(1, r.Code);
        const std::vector<std::string> lines = Lines(r.Err);
        ASSERT_EQ(1u, lines.size()) << r.Err;
        EXPECT_EQ(0u, lines[0].rfind("lumojump: error: " + c.Says, 0)) << lines[0];
    }
    EXPECT_EQ(size_t{54 + 640 * 480 * 3}, fs::file_size(Dir / "shot.bmp")); // written all the same
}

TEST_F(E2ETest, HelpAndVersionPrintAndSucceed) {
    const TRun help = Run({"--help"});
    EXPECT_EQ(0, help.Code);
    EXPECT_NE(std::string::npos, help.Out.find("--headless"));
    const TRun version = Run({"--version"});
    EXPECT_EQ(0, version.Code);
    EXPECT_TRUE(std::regex_match(version.Out, std::regex(R"(lumojump \d+\.\d+\.\d+\n)")))
        << version.Out;
}

TEST_F(E2ETest, WithoutADisplayTheWindowBackendSuggestsHeadless) {
    const TRun r = Run({}, kExe, {"DISPLAY", "WAYLAND_DISPLAY"});
    EXPECT_EQ(2, r.Code);
    const std::vector<std::string> lines = Lines(r.Err);
    ASSERT_EQ(1u, lines.size()) << r.Err;
    EXPECT_EQ(0u, lines[0].rfind("lumojump: error: ", 0)) << lines[0];
    EXPECT_NE(std::string::npos, lines[0].find("--headless"));
}

// A copy of the program in an installed layout of the test's own: the image is looked for beside
// the executable, then in share/lumojump, and the message names the file that was read. The run
// goes on after the dialog as after its OK, and ends with 1: nobody saw the dialog, and a broken
// game must not pass a headless check.
TEST_F(E2ETest, ABrokenImageIsReportedInTheDialogAndTheRunFails) {
    const fs::path built = fs::path(kExe).parent_path();
    const fs::path bin = Dir / "bin";
    const fs::path share = Dir / "share" / "lumojump";
    fs::create_directories(bin);
    fs::create_directories(share);
    const fs::path exe = bin / "lumojump";
    fs::copy_file(kExe, exe);
    const std::string image = ReadText(built / "back2.bmp");
    ASSERT_GT(image.size(), 1078u);
    const fs::path script = Script("s.txt", "idle 3\nkey space\n");
    struct {
        const char* Name;
        fs::path Folder; // where back2.bmp lies; empty: nowhere
        std::string Bytes;
        std::string Error;
    } const cases[] = {
        {"no image",
         {},
         "",
         "lumojump: error: Cannot open file \"" + (bin / "back2.bmp").string() +
             "\". No such file or directory\n"},
        {"colour table but no pixels", bin, image.substr(0, 1078),
         "lumojump: error: Unable to load bitmap " + (bin / "back2.bmp").string() + "\n"},
        {"installed, colour table but no pixels", share, image.substr(0, 1078),
         "lumojump: error: Unable to load bitmap " + (share / "back2.bmp").string() + "\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        fs::remove(bin / "back2.bmp");
        fs::remove(share / "back2.bmp");
        if (!c.Folder.empty())
            WriteText(c.Folder / "back2.bmp", c.Bytes);
        const fs::path shot = Dir / "shot.bmp";
        const TRun r = Run({"--headless", "--script", script.string(), "--trace", "-",
                            "--screenshot", shot.string()},
                           exe.string());
        EXPECT_EQ(1, r.Code);
        EXPECT_EQ(c.Error, r.Err);
        EXPECT_EQ("", r.Out); // no frame was drawn
        const std::string b = ReadText(shot);
        ASSERT_EQ(size_t{54 + 640 * 480 * 3}, b.size());
        EXPECT_EQ(std::string(640 * 480 * 3, '\0'), b.substr(54)); // black
    }
}

} // namespace

} // namespace lumo
