// The program runner as a program of the test's own meets it: the help names the program and
// lists only the parts it offers, an option of a part it does not offer is refused before
// anything starts, with one line naming the program, and --version prints the program's line.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "runner/Runner.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TextFile.h"

namespace lumo {

namespace {

struct TResult {
    int Code = -1;
    std::string Out;
    std::string Err;
    bool FormMade = false;
};

// Runs a program named "plain" that offers Offers, with Args after its name.
TResult RunPlain(const TProgramOffers& offers, std::vector<std::string> args) {
    const TProgramFacts running = ProgramFacts(); // the runner sets the program's own
    TResult r;
    TProgram program;
    program.Facts.Name = "plain";
    program.Facts.DataFolderName = "plain-files";
    program.Facts.VersionText = "plain 0.1";
    program.Offers = offers;
    program.Help.About = "A program of the test's own.\n";
    program.CreateMainForm = [&r]() -> TLumoform* {
        r.FormMade = true;
        return nullptr;
    };
    std::vector<char*> argv{const_cast<char*>("plain")};
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    r.Code = RunProgram(program, static_cast<int>(argv.size() - 1), argv.data());
    r.Err = testing::internal::GetCapturedStderr();
    r.Out = testing::internal::GetCapturedStdout();
    SetProgramFacts(running);
    return r;
}

// The options of the help's option tables: the names in their first column.
std::set<std::string> OptionsOf(const std::string& help) {
    std::set<std::string> names;
    const std::regex option("--[a-z][a-z-]*");
    std::istringstream in(help);
    for (std::string line; std::getline(in, line);) {
        if (!line.starts_with("  -"))
            continue;
        const std::string first = line.substr(0, 23);
        for (std::sregex_iterator it(first.begin(), first.end(), option), end; it != end; ++it)
            names.insert(it->str());
    }
    return names;
}

TEST(Runner, TheHelpNamesTheProgramAndListsOnlyWhatItOffers) {
    const std::set<std::string> everyProgram{
        "--windowed", "--scale", "--integer-scaling", "--headless", "--script",
        "--frames",   "--trace", "--screenshot",      "--help",     "--version"};
    struct Case {
        const char* Name;
        TProgramOffers Offers;
        std::set<std::string> More; // the options beside every program's
        bool Png;                   // .png screenshots
        bool ShotKey;               // F8 into the data folder
    };
    const Case cases[] = {
        {"nothing more", {}, {}, false, false},
        {"record", {.Record = true}, {"--record"}, false, false},
        {"timedemo", {.Timedemo = true}, {"--timedemo"}, false, false},
        {"data folder", {.DataFolder = true}, {"--data-dir"}, false, false},
        {"png", {.PngScreenshots = true}, {}, true, false},
        {"everything", TProgramOffers::All(), {"--record", "--timedemo", "--data-dir"}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const TResult r = RunPlain(c.Offers, {"--help"});
        EXPECT_EQ(r.Code, 0);
        EXPECT_EQ(r.Err, "");
        EXPECT_FALSE(r.FormMade);
        EXPECT_EQ(r.Out.rfind("Usage: plain [OPTION]...\n\nA program of the test's own.\n\n", 0),
                  0u)
            << r.Out;
        std::set<std::string> want = everyProgram;
        want.insert(c.More.begin(), c.More.end());
        EXPECT_EQ(OptionsOf(r.Out), want);
        EXPECT_NE(r.Out.find("print \"plain VERSION\""), std::string::npos);
        EXPECT_EQ(r.Out.find(".png") != std::string::npos, c.Png);
        EXPECT_EQ(r.Out.find("F8") != std::string::npos, c.ShotKey);
        EXPECT_EQ(r.Out.find("$XDG_DATA_HOME/plain-files") != std::string::npos,
                  c.Offers.DataFolder);
        EXPECT_NE(r.Out.find("../share/plain-files"), std::string::npos);
        // Nothing of the game: its name, its keys, its files.
        for (const char* game : {"lumojump", "jump", "best score", "Game controllers"})
            EXPECT_EQ(r.Out.find(game), std::string::npos) << game;
    }
}

TEST(Runner, AnOptionOfAPartNotOfferedIsRefusedBeforeAnythingStarts) {
    const struct {
        std::vector<std::string> Args;
        const char* Err;
    } cases[] = {
        {{"--headless", "--record", "r.txt"},
         "plain: error: --record: plain does not record sessions\n"},
        {{"--headless", "--timedemo"}, "plain: error: --timedemo: plain has no timedemo\n"},
        {{"--headless", "--data-dir", "d"},
         "plain: error: --data-dir: plain keeps no files of the player\n"},
        {{"--headless", "--screenshot", "shot.png"},
         "plain: error: --screenshot: plain writes BMP pictures only, not 'shot.png'\n"},
        {{"--version", "--record", "r.txt"},
         "plain: error: --record: plain does not record sessions\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Args[1]);
        const TResult r = RunPlain({}, c.Args);
        EXPECT_EQ(r.Code, 2);
        EXPECT_EQ(r.Err, c.Err);
        EXPECT_EQ(r.Out, "");
        EXPECT_FALSE(r.FormMade);
    }
}

TEST(Runner, ARunRefusedBeforeItStartsLeavesTheScreenshotFileAsItWas) {
    // The screenshot's file is checked first and the recording's last; a recording that cannot
    // be written stops the run after that check, which must not have emptied the old picture.
    TTempFolder temp;
    ASSERT_TRUE(temp.Made());
    const std::string shot = temp.File("s.bmp");
    WriteText(shot, "old");
    const TResult r = RunPlain({.Record = true}, {"--headless", "--screenshot", shot, "--record",
                                                  temp.File("no-such-folder/rec.txt")});
    EXPECT_EQ(r.Code, 2);
    EXPECT_TRUE(r.Err.starts_with("plain: error: ")) << r.Err;
    EXPECT_FALSE(r.FormMade);
    EXPECT_EQ(ReadText(shot), "old");
}

TEST(Runner, VersionPrintsTheProgramsLine) {
    const TResult r = RunPlain({}, {"--version"});
    EXPECT_EQ(r.Code, 0);
    EXPECT_EQ(r.Out, "plain 0.1\n");
    EXPECT_EQ(r.Err, "");
    EXPECT_FALSE(r.FormMade);
}

} // namespace

} // namespace lumo
