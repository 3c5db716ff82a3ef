// Sessions recorded with --record and scripts watched in the window, through the built program:
// a recording replayed headless, or played in the window, gives the trace of the session.
// The window runs on SDL's video driver without a screen, so no X server is needed.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "tests/e2e/E2EFixture.h"

namespace lumo {

namespace {

using namespace e2e;

class SessionE2ETest : public E2ETest {
protected:
    // The window game on SDL's screenless driver, with a player's folder that already holds a
    // best score (which a recorded or watched game must not show: its replay could not).
    void UseWindowWithoutScreen() {
        const fs::path data = Dir / "data";
        fs::create_directories(data / "lumojump");
        std::ofstream(data / "lumojump" / "best-score") << "5\n";
        // XDG_DATA_HOME is the data root on Linux, LOCALAPPDATA on Windows.
        Environment = {{"SDL_VIDEODRIVER", "dummy"},
                       {"XDG_DATA_HOME", data.string()},
                       {"LOCALAPPDATA", data.string()}};
    }
    void UseHeadless() { Environment.clear(); }

    // The trace of a headless replay of Script.
    std::string HeadlessTrace(const fs::path& script) {
        UseHeadless();
        const TRun r = Run({"--headless", "--script", script.string(), "--trace", "-"});
        EXPECT_EQ(r.Code, 0) << r.Err;
        return r.Out;
    }
};

TEST_F(SessionE2ETest, AHeadlessRunRecordedReplaysToTheSameTrace) {
    for (const char* demo : {"climb.txt", "fall-and-restart.txt", "first-game.txt"}) {
        SCOPED_TRACE(demo);
        const fs::path rec = Dir / "rec.txt";
        const TRun r = Run({"--headless", "--script", std::string(LUMO_SOURCE_DIR "/demo/") + demo,
                            "--record", rec.string(), "--trace", "-"});
        ASSERT_EQ(r.Code, 0) << r.Err;
        ASSERT_GE(Lines(r.Out).size(), 50u);
        EXPECT_EQ(HeadlessTrace(rec), r.Out);
    }
}

TEST_F(SessionE2ETest, AWindowSessionReplaysHeadlessAndInTheWindowToItsTrace) {
    UseWindowWithoutScreen();
    const fs::path rec = Dir / "rec.txt";
    const fs::path live = Dir / "live.jsonl";
    const TRun played =
        Run({"--windowed", "--frames", "90", "--record", rec.string(), "--trace", live.string()});
    ASSERT_EQ(played.Code, 0) << played.Err;
    const std::string trace = ReadText(live);
    ASSERT_EQ(Lines(trace).size(), 90u);
    EXPECT_TRUE(std::regex_search(
        ReadText(rec), std::regex(R"(^clock \d+\nidle \d+ \d+\n)", std::regex::multiline)));
    EXPECT_EQ(HeadlessTrace(rec), trace);

    UseWindowWithoutScreen();
    const TRun watched = Run({"--windowed", "--script", rec.string(), "--trace", "-"});
    EXPECT_EQ(watched.Code, 0) << watched.Err;
    EXPECT_EQ(watched.Out, trace);

    const TRun timed = Run({"--windowed", "--script", rec.string(), "--timedemo"});
    EXPECT_EQ(timed.Code, 0) << timed.Err;
    EXPECT_TRUE(std::regex_match(
        timed.Out, std::regex(R"(timedemo: 90 frames, \d+\.\d{3} s, \d+\.\d frames/s\n)")))
        << timed.Out;
}

TEST_F(SessionE2ETest, AScriptWatchedInTheWindowAndRecordedAgainKeepsItsTrace) {
    const fs::path demo = LUMO_SOURCE_DIR "/demo/fall-and-restart.txt";
    const std::string headless = HeadlessTrace(demo);
    UseWindowWithoutScreen();
    const fs::path rec = Dir / "again.txt";
    const TRun r = Run({"--windowed", "--script", demo.string(), "--timedemo", "--record",
                        rec.string(), "--trace", (Dir / "w.jsonl").string()});
    ASSERT_EQ(r.Code, 0) << r.Err;
    EXPECT_EQ(ReadText(Dir / "w.jsonl"), headless);
    EXPECT_EQ(HeadlessTrace(rec), headless);
}

TEST_F(SessionE2ETest, ARecordedGameStartsFromZeroAndStillKeepsABestItBeats) {
    // The kept best before the run ("" none), the run, the score line's high at the first frame
    // and the kept best after it. climb.txt scores 9; 90 frames in the window land once (1).
    struct TCase {
        const char* What;
        const char* KeptBefore;
        bool Window;
        const char* KeptAfter;
    };
    const TCase cases[] = {
        {"headless, beats the best", "5\n", false, "9\n"},
        {"headless, below the best", "20\n", false, "20\n"},
        {"headless, nothing kept yet", "", false, "9\n"},
        {"window, nothing kept yet", "", true, "1\n"},
        {"window, below the best", "5\n", true, "5\n"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        const fs::path data = Dir / "data";
        fs::remove_all(data);
        // The folder as the window game finds it under XDG_DATA_HOME or LOCALAPPDATA.
        const fs::path folder = c.Window ? data / "lumojump" : data;
        fs::create_directories(folder);
        if (*c.KeptBefore != '\0')
            WriteText(folder / "best-score", c.KeptBefore);
        const fs::path rec = Dir / "rec.txt";
        std::vector<std::string> args{"--record", rec.string(), "--trace", "-"};
        if (c.Window) {
            Environment = {{"SDL_VIDEODRIVER", "dummy"},
                           {"XDG_DATA_HOME", data.string()},
                           {"LOCALAPPDATA", data.string()}};
            args.insert(args.end(), {"--windowed", "--frames", "90"});
        } else {
            UseHeadless();
            args.insert(args.end(), {"--headless", "--script", LUMO_SOURCE_DIR "/demo/climb.txt",
                                     "--data-dir", data.string()});
        }
        const TRun r = Run(args);
        ASSERT_EQ(r.Code, 0) << r.Err;
        ASSERT_FALSE(r.Out.empty());
        const std::string first = Lines(r.Out)[0];
        EXPECT_NE(first.find("\"score\":0,\"high\":0,"), std::string::npos) << first;
        EXPECT_EQ(ReadText(folder / "best-score"), c.KeptAfter);
    }
}

TEST_F(SessionE2ETest, ARecordingThatCannotBeWrittenStopsBeforeAnythingStarts) {
    const TRun r = Run({"--headless", "--frames", "5", "--record", (Dir / "no" / "r.txt").string(),
                        "--trace", (Dir / "t.jsonl").string()});
    EXPECT_EQ(r.Code, 2);
    const std::vector<std::string> lines = Lines(r.Err);
    ASSERT_EQ(lines.size(), 1u) << r.Err;
    EXPECT_EQ(lines[0].rfind("lumojump: error: ", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find("recording"), std::string::npos) << lines[0];
    EXPECT_EQ(ReadText(Dir / "t.jsonl"), "");
}

} // namespace

} // namespace lumo
