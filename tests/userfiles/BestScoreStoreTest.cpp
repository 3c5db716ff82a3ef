// The best score kept between runs: what a missing, bad or unreadable file gives, that the file
// only rises, that a failed write leaves the old file, and that games running at once agree.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>

#include "app/BestScore.h"
#include "app/BestScoreFile.h"
#include "app/PageBestScore.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/AtomicFileFaults.h"
#include "platform/files/FileCalls.h"
#include "platform/files/UserData.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/EnvVar.h"
#include "tests/support/ProgramFactsScope.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TextFile.h"

namespace lumo {

namespace fs = std::filesystem;

namespace {

std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        names.insert(e.path().filename().string());
    return names;
}

// The permission bits in octal, as ls and chmod write them.
std::string Mode(const fs::path& path) {
    char text[8];
    std::snprintf(text, sizeof text, "%o",
                  static_cast<unsigned>(fs::status(path).permissions()) & 0777u);
    return text;
}

// The rules over the data folder's file, as the native game has them.
struct TFileStore {
    explicit TFileStore(const std::string& Folder) : File(Folder), Store(File) {}
    int32_t Load(std::string& Warning) { return Store.Load(Warning); }
    bool Record(int32_t Score, std::string& Error) { return Store.Record(Score, Error); }
    TBestScoreFile File;
    TBestScoreStore Store;
};

class BestScoreStoreTest : public ::testing::Test {
private:
    TTempFolder FTemp{"lumobest-"};

protected:
    void SetUp() override { ASSERT_TRUE(FTemp.Made()); }
    // A test may leave the data folder unwritable; the folder is removed after this.
    void TearDown() override {
        std::error_code ec;
        fs::permissions(Folder, fs::perms::owner_all, ec);
    }
    fs::path File() const { return Folder / "best-score"; }

    const fs::path Root = FTemp.Path();
    const fs::path Folder = Root / "data" / "lumojump";
};

TEST_F(BestScoreStoreTest, WhatTheFileGivesAtStart) {
    struct Case {
        const char* Name;
        std::optional<std::string> Content; // nullopt: no file
        int32_t Want;
        bool Warned; // a one-line warning and the file moved aside
    };
    const Case cases[] = {
        {"no file", std::nullopt, 0, false},
        {"a score", "42\n", 42, false},
        {"no line end", "7", 7, false},
        {"zero", "0\n", 0, false},
        {"the largest score", "2147483647\n", 2147483647, false},
        {"empty", "", 0, true},
        {"words", "high score: 12\n", 0, true},
        {"negative", "-5\n", 0, true},
        {"beyond 32 bits", "2147483648\n", 0, true},
        {"two lines", "3\n4\n", 0, true},
        {"two line ends", "3\n\n", 0, true},
        {"blank before", " 3\n", 0, true},
        {"binary", std::string("\x00\x01\xff", 3), 0, true},
        {"too long", std::string(100, '1'), 0, true},
        {"too long for a small number", std::string(99, '0') + "7", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        fs::remove_all(Folder);
        fs::create_directories(Folder);
        if (c.Content)
            WriteText(File(), *c.Content);
        TFileStore store(Folder.string());
        std::string warning;
        EXPECT_EQ(store.Load(warning), c.Want);
        EXPECT_EQ(!warning.empty(), c.Warned) << warning;
        EXPECT_EQ(warning.find('\n'), std::string::npos);
        if (c.Warned) {
            // Kept aside as it was, never overwritten; the next record starts a fresh file.
            EXPECT_FALSE(fs::exists(File()));
            EXPECT_EQ(ReadText(Folder / "best-score.corrupt"), *c.Content);
            std::string error;
            EXPECT_TRUE(store.Record(3, error)) << error;
            EXPECT_EQ(ReadText(File()), "3\n");
            EXPECT_EQ(ReadText(Folder / "best-score.corrupt"), *c.Content);
        }
    }
}

TEST_F(BestScoreStoreTest, ASecondBadFileDoesNotReplaceTheFirstOneKeptAside) {
    fs::create_directories(Folder);
    TFileStore store(Folder.string());
    std::string warning;
    for (const char* bad : {"first", "second", "third"}) {
        WriteText(File(), bad);
        EXPECT_EQ(store.Load(warning), 0);
    }
    EXPECT_EQ(ReadText(Folder / "best-score.corrupt"), "first");
    EXPECT_EQ(ReadText(Folder / "best-score.corrupt-2"), "second");
    EXPECT_EQ(ReadText(Folder / "best-score.corrupt-3"), "third");
}

TEST_F(BestScoreStoreTest, RecordOnlyEverRaisesTheFile) {
    struct Case {
        const char* Name;
        std::vector<int32_t> Scores;
        std::string Want;              // "" : no file, not even the folder
        const char* GoesBad = nullptr; // written over the file before the last score
    };
    const Case cases[] = {
        {"a first score makes the folders and the file", {5}, "5\n"},
        {"no score leaves no folder", {0}, ""},
        {"a lower score does not overwrite", {9, 4}, "9\n"},
        {"an equal score changes nothing", {9, 9}, "9\n"},
        {"rising scores", {1, 2, 10}, "10\n"},
        {"a file gone bad between two records is kept aside", {9, 4}, "4\n", "x"},
    };
    // A new folder is made private whatever the mask; an ordinary mask shows it.
    const mode_t mask = umask(022);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        fs::remove_all(Root / "data");
        TFileStore store(Folder.string());
        testing::internal::CaptureStderr();
        for (size_t i = 0; i < c.Scores.size(); ++i) {
            if (c.GoesBad != nullptr && i + 1 == c.Scores.size())
                WriteText(File(), c.GoesBad);
            std::string error;
            EXPECT_TRUE(store.Record(c.Scores[i], error)) << error;
        }
        // A bad file met in the middle of a game is said as found, not as at the start.
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(said.find("kept as") != std::string::npos, c.GoesBad != nullptr) << said;
        EXPECT_EQ(said.find("starting from"), std::string::npos) << said;
        if (c.Want.empty()) {
            EXPECT_FALSE(fs::exists(Folder));
            continue;
        }
        EXPECT_EQ(ReadText(File()), c.Want);
        // An ordinary file of the player's, in a folder of the player's own.
        EXPECT_EQ(Mode(File()), "644");
        EXPECT_EQ(Mode(Folder), "700");
        std::set<std::string> want{"best-score", ".best-score.lock"}; // no temporary left
        if (c.GoesBad != nullptr) {
            want.insert("best-score.corrupt");
            EXPECT_EQ(ReadText(Folder / "best-score.corrupt"), c.GoesBad);
        }
        EXPECT_EQ(Names(Folder), want);
    }
    umask(mask);
}

TEST_F(BestScoreStoreTest, AFailedWriteLeavesTheOldFileWhole) {
    TFileStore store(Folder.string());
    std::string error;
    ASSERT_TRUE(store.Record(12, error)) << error;
    const struct {
        const char* What;
        void (*Fault)();
    } faults[] = {
        {"the disk is full at once", [] { FailAtomicWriteAfterForTest(0); }},
        {"the disk is full after 1 byte", [] { FailAtomicWriteAfterForTest(1); }},
        {"the disk is full after 2 bytes", [] { FailAtomicWriteAfterForTest(2); }},
        // Every byte written, but not to the disk: a rename now could leave an empty file after
        // a crash.
        {"the flush to the disk fails", [] { FailAtomicFlushForTest(); }},
    };
    for (const auto& f : faults) {
        SCOPED_TRACE(f.What);
        f.Fault();
        EXPECT_FALSE(store.Record(345, error));
        EXPECT_NE(error.find(File().string()), std::string::npos) << error;
        EXPECT_EQ(ReadText(File()), "12\n");
        EXPECT_EQ(Names(Folder), (std::set<std::string>{"best-score", ".best-score.lock"}));
    }
    // A crash in the middle of a write leaves only a stray temporary, which nothing reads.
    WriteText(Folder / ".best-score.tmp-abcdef", "34");
    std::string warning;
    EXPECT_EQ(store.Load(warning), 12);
    EXPECT_TRUE(store.Record(13, error)) << error;
    EXPECT_EQ(ReadText(File()), "13\n");
}

TEST_F(BestScoreStoreTest, AWriteOntoAFolderFailsAndLeavesNoTemporary) {
    // The rename cannot replace a folder that holds something: the write must say so, not
    // report success with the bytes left in a temporary.
    fs::create_directories(Folder / "target" / "inside");
    std::string error;
    EXPECT_FALSE(WriteFileAtomically((Folder / "target").string(), {'7', '\n'}, error));
    EXPECT_NE(error.find((Folder / "target").string()), std::string::npos) << error;
    EXPECT_EQ(Names(Folder), std::set<std::string>{"target"});
    EXPECT_TRUE(fs::is_directory(Folder / "target" / "inside"));
}

TEST_F(BestScoreStoreTest, ARecordWaitsForTheLockHeldByAnotherGame) {
    fs::create_directories(Folder);
    std::optional<TFileLock> held(std::in_place, (Folder / ".best-score.lock").string());
    ASSERT_TRUE(held->Ok()) << held->Reason();
    // Another game records while the lock is held. A thread rather than a process: a forked
    // child would inherit the held lock and never see it let go. The lock is on the file opened
    // anew, so it keeps a thread out as it keeps a process out.
    struct TOutcome {
        std::atomic<bool> Done{false};
        std::atomic<bool> Recorded{false};
    };
    // Shared: a thread left running outlives the test's frame.
    const auto outcome = std::make_shared<TOutcome>();
    std::thread other([outcome, folder = Folder.string()] {
        TFileStore store(folder);
        std::string e;
        outcome->Recorded = store.Record(5, e);
        outcome->Done = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(outcome->Done) << "the record did not wait for the lock";
    EXPECT_FALSE(fs::exists(File())) << "written while another game held the lock";
    held.reset();
    // Bounded: a record that never ends fails the test instead of hanging it (the thread is
    // then left to run until the program ends).
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!outcome->Done && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (!outcome->Done) {
        other.detach();
        FAIL() << "the record did not end within 60 s of the lock's release";
    }
    other.join();
    EXPECT_TRUE(outcome->Recorded);
    EXPECT_EQ(ReadText(File()), "5\n");
}

TEST_F(BestScoreStoreTest, AnUnusableFolderOrFileIsReportedAndLeftAlone) {
    // A folder where the file should be, or a link to one, cannot be read and is never replaced
    // (a rename could not replace the folder, but it would replace the link).
    TFileStore store(Folder.string());
    std::string warning;
    std::string error;
    for (const bool link : {false, true}) {
        SCOPED_TRACE(link ? "a link to a folder" : "a folder");
        fs::remove_all(Root / "data");
        fs::create_directories(Folder);
        if (link) {
            fs::create_directories(Root / "elsewhere" / "inside");
            fs::create_directory_symlink(Root / "elsewhere", File());
        } else {
            fs::create_directories(File() / "inside");
        }
        EXPECT_EQ(store.Load(warning), 0);
        EXPECT_NE(warning.find("cannot read"), std::string::npos) << warning;
        EXPECT_TRUE(warning.ends_with("; starting from 0")) << warning;
        // The game goes on with what it has; the note on the screen says what was not kept.
        EXPECT_FALSE(store.Record(20, error));
        EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
        EXPECT_EQ(error.find("starting from"), std::string::npos) << error;
        EXPECT_EQ(fs::is_symlink(File()), link);
        EXPECT_TRUE(fs::is_directory(File() / "inside"));
    }

    // A data folder below a plain file cannot be made.
    fs::remove_all(File());
    WriteText(File(), "8\n");
    TFileStore underAFile((File() / "sub").string());
    EXPECT_FALSE(underAFile.Record(1, error));
    EXPECT_NE(error.find((File() / "sub").string()), std::string::npos) << error;
    EXPECT_EQ(ReadText(File()), "8\n");

    // An unreadable file (root reads every file, so only others can try this one).
    if (geteuid() != 0) {
        fs::permissions(File(), fs::perms::none);
        EXPECT_EQ(store.Load(warning), 0);
        EXPECT_NE(warning.find("cannot read"), std::string::npos) << warning;
        EXPECT_FALSE(store.Record(20, error));
        fs::permissions(File(), fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(ReadText(File()), "8\n");
    }
}

TEST_F(BestScoreStoreTest, TwoGamesAtOnceNeverLowerTheBest) {
    // Both read 0 at start; the one that records the lower score later must not win.
    TFileStore first(Folder.string());
    TFileStore second(Folder.string());
    std::string warning;
    std::string error;
    EXPECT_EQ(first.Load(warning), 0);
    EXPECT_EQ(second.Load(warning), 0);
    ASSERT_TRUE(first.Record(30, error)) << error;
    ASSERT_TRUE(second.Record(20, error)) << error;
    EXPECT_EQ(ReadText(File()), "30\n");

    // Two processes raising their own scores as fast as they can: the file ends at the highest.
    constexpr int kSteps = 60;
    pid_t children[2];
    for (int c = 0; c < 2; ++c) {
        children[c] = fork();
        ASSERT_GE(children[c], 0);
        if (children[c] == 0) {
            TFileStore mine(Folder.string());
            std::string e;
            for (int i = 1; i <= kSteps; ++i)
                if (!mine.Record(30 + i * 2 + c, e))
                    _exit(1);
            _exit(0);
        }
    }
    for (pid_t child : children) {
        // 60 records take well under a second; a minute is a hang (a lock never let go).
        const TChildEnd end = WaitForChild(child, std::chrono::seconds(60));
        EXPECT_TRUE(end.OnItsOwn()) << "a writer did not end within 60 s and " << end.Describe();
        EXPECT_EQ(end.Code(), 0);
    }
    EXPECT_EQ(ReadText(File()), std::to_string(30 + kSteps * 2 + 1) + "\n");
    EXPECT_EQ(first.Load(warning), 30 + kSteps * 2 + 1);
    EXPECT_TRUE(warning.empty()) << warning;
}

// The folder the window game keeps the best in: the program's data folder in an absolute
// XDG_DATA_HOME, else in the home's default. A relative one is ignored, as the base-directory
// rules say (it would depend on the folder the game was started from). A folder name from the
// facts that is no plain name gives no folder rather than the data root or one outside it.
TEST(UserDataFolder, TheProgramsFolderInAnAbsoluteXdgDataHomeElseInTheHome) {
    struct Case {
        const char* Folder; // the facts' data folder name
        const char* Xdg;    // nullptr: not set
        const char* Want;
    };
    const Case cases[] = {
        {"somegame", "/xdg/data", "/xdg/data/somegame"},
        {"somegame", nullptr, "/home/player/.local/share/somegame"},
        {"somegame", "", "/home/player/.local/share/somegame"},
        {"somegame", "xdg/data", "/home/player/.local/share/somegame"},
        {"somegame", "./data", "/home/player/.local/share/somegame"},
        {"Other Game", "/xdg/data", "/xdg/data/Other Game"},
        {"", "/xdg/data", ""},
        {"..", "/xdg/data", ""},
        {"a/b", nullptr, ""},
    };
    const TEnvVar home("HOME", "/home/player");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Folder) + " in " + (c.Xdg != nullptr ? c.Xdg : "(not set)"));
        TProgramFacts mine = FactsNamed("somegame");
        mine.DataFolderName = c.Folder;
        const TProgramFactsScope facts(mine);
        const TEnvVar xdg("XDG_DATA_HOME", c.Xdg);
        EXPECT_EQ(UserDataFolder(), c.Want);
    }
}

} // namespace

} // namespace lumo
