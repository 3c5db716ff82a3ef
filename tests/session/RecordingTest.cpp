// A recorded session, replayed headless, shows the game the same turns: the same answers from
// the queue, the same clock and the same loss state, turn by turn.
#include <gtest/gtest.h>

#include <thread>

#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/display/session/RecordingDisplay.h"
#include "tests/session/SessionTestSupport.h"
#include "tests/support/MemoryDisplay.h"
#include "tests/support/ProgramFactsScope.h"
#include "tests/support/TempFolder.h"

namespace lumo {

namespace {

// One turn of a live display: the clock when the turn is taken, what it brings, and what
// happened to the display since the turn before.
struct TLiveTurn {
    uint32_t Ticks = 0;
    UINT Message = 0; // 0: an idle turn
    WPARAM Key = 0;
    uint32_t Loses = 0; // times another program took the display since the last turn
    bool Available = true;
};

// A display whose turns are set out beforehand, as a real window would give them.
class TLiveDisplay : public TMemoryDisplay {
public:
    std::vector<TLiveTurn> Turns;
    size_t Next = 0;

    bool PeekMessage(TMsg& msg) override {
        if (Next == Turns.size()) {
            Ended = true;
            return false;
        }
        const TLiveTurn& t = Turns[Next++];
        Ticks = t.Ticks;
        Epoch += t.Loses;
        Available = t.Available;
        if (t.Message == 0)
            return false;
        msg = TMsg{};
        msg.message = t.Message;
        msg.wParam = t.Key;
        msg.time = t.Ticks - 5; // the window stamps messages with its own, earlier time
        return true;
    }
};

// The replay of what Live showed: a window's close and a key without a name come back as the
// idle turn that draws the same frame.
std::vector<TTurnSeen> AsReplayed(std::vector<TTurnSeen> turns) {
    for (TTurnSeen& t : turns) {
        const bool named = (t.Kind != WM_KEYDOWN && t.Kind != WM_KEYUP) ||
                           !ScriptKeyName(static_cast<uint32_t>(t.Key)).empty();
        if (t.Kind == WM_CLOSE || !named)
            t = TTurnSeen{false, 0, 0, t.Ticks, t.Epoch, t.Available};
    }
    return turns;
}

struct RecordingTest : ::testing::Test {
    // The recording names the program that made it: this one.
    const TProgramFactsScope Facts{FactsNamed("somegame")};
    TTempFolder Dir{"lumosession-"};
    std::string File = Dir.File("rec.txt");

    void SetUp() override { ASSERT_TRUE(Dir.Made()); }

    std::unique_ptr<TRecordingDisplay> Record(IDisplayBackend& inner) {
        std::string error;
        auto r = TRecordingDisplay::Open(inner, File, error);
        EXPECT_NE(r, nullptr) << error;
        return r;
    }

    std::vector<TTurnSeen> ReplayHeadless() {
        THeadlessDisplay headless(LoadScript(File));
        return TakeAllTurns(headless);
    }
};

TEST_F(RecordingTest, AReplayShowsTheGameEveryTurnAsItWasLive) {
    TLiveDisplay live;
    live.Ticks = 4294966000u; // the counter wraps during the session
    auto idle = [&](int n, uint32_t ms, bool available = true) {
        for (int i = 0; i < n; ++i)
            live.Turns.push_back({(live.Turns.empty() ? live.Ticks : live.Turns.back().Ticks) + ms,
                                  0, 0, 0, available});
    };
    auto message = [&](uint32_t ms, UINT kind, WPARAM key = 0, uint32_t loses = 0,
                       bool available = true) {
        live.Turns.push_back({live.Turns.empty() ? live.Ticks + ms : live.Turns.back().Ticks + ms,
                              kind, key, loses, available});
    };
    idle(3, 17);
    idle(40, 16); // wraps past 0 in here
    // A burst of paints within a second and without a key: far more text than the file's buffer
    // holds, so it must go to the file in parts and none of it may be lost.
    for (int i = 0; i < 10000; ++i)
        message(16, WM_PAINT);
    message(5, WM_KEYDOWN, 32);
    message(90, WM_KEYUP, 32);
    idle(2, 16);
    message(3, WM_KEYDOWN, 16);  // Shift: named since recordings need it
    message(1, WM_KEYDOWN, 229); // no name
    live.Turns.push_back({live.Turns.back().Ticks + 16, 0, 0, 2, false}); // lost twice, still away
    idle(5, 16, false);
    live.Turns.push_back({live.Turns.back().Ticks + 4000, WM_PAINT, 0, 0, true}); // back: repaint
    live.Turns.push_back({live.Turns.back().Ticks + 16, 0, 0, 1, true}); // lost and back at once
    idle(1, 0);
    message(33, WM_KEYDOWN, 123);
    message(7, WM_CLOSE);

    std::vector<TTurnSeen> seen;
    {
        auto rec = Record(live);
        EXPECT_EQ(rec->TickCount(), 4294966000u); // before the first turn: the clock at the start
        seen = TakeAllTurns(*rec);
    }
    ASSERT_EQ(seen.size(), live.Turns.size());
    EXPECT_EQ(seen[3].Ticks, 4294966000u + 3 * 17 + 16);
    EXPECT_EQ(seen.back().Ticks, live.Turns.back().Ticks);
    EXPECT_EQ(ReplayHeadless(), AsReplayed(seen)) << ReadText(File);
}

TEST_F(RecordingTest, TheScriptMergesEqualStepsAndSaysWhatHappenedToTheDisplay) {
    TLiveDisplay live;
    live.Ticks = 5000;
    live.Turns = {
        {5016},
        {5032},
        {5049},
        {5049, WM_KEYDOWN, 32},
        {5066},
        {5082, 0, 0, 1, false},
        {5098, 0, 0, 0, false},
        {5200, WM_PAINT, 0, 0, true},
        {5216},
        {5232, WM_CLOSE},
    };
    {
        auto rec = Record(live);
        TakeAllTurns(*rec);
    }
    EXPECT_EQ(ReadText(File), "# somegame session; replay: somegame --headless --script FILE\n"
                              "clock 5000\n"
                              "idle 2 16\n"
                              "idle 1 17\n"
                              "key space 0\n"
                              "idle 1 17\n"
                              "lose\n"
                              "idle 2 16\n" // both turns while the display is away
                              "regain\n"
                              "paint 102\n"
                              "idle 1 16\n"
                              "# the window was closed: its frame, then the end\n"
                              "idle 1 16\n");
}

TEST_F(RecordingTest, AHeadlessRunRecordedIsTheSameRunAgain) {
    const char* text = "clock 4294967290\n"
                       "idle 3 4\n"
                       "key space 2\n"
                       "idle 0\n"
                       "lose\n"
                       "lose\n"
                       "paint 20\n"
                       "regain\n"
                       "clock 7\n" // backwards
                       "idle 2 0\n"
                       "keyup space\n";
    THeadlessDisplay original(ParseScript(text, "s.txt"));
    std::vector<TTurnSeen> seen;
    {
        THeadlessDisplay inner(ParseScript(text, "s.txt"));
        auto rec = Record(inner);
        seen = TakeAllTurns(*rec);
        EXPECT_TRUE(rec->InputEnded());
    }
    EXPECT_EQ(seen, TakeAllTurns(original));
    EXPECT_EQ(ReplayHeadless(), seen) << ReadText(File);
}

TEST_F(RecordingTest, WritesOncePerKeyAndOncePerSecondAndAtTheEnd) {
    TLiveDisplay live;
    for (uint32_t i = 1; i <= 20000; ++i) {
        const UINT kind = i % 5000 == 1000 ? WM_KEYDOWN : i % 5000 == 1001 ? WM_KEYUP : 0u;
        live.Turns.push_back({100000 + i * 16, kind, 32});
    }
    const auto start = std::chrono::steady_clock::now(); // the recording's clock starts here
    auto rec = Record(live);
    TakeAllTurns(*rec);
    // Four presses and four releases; a machine so busy that the turns took seconds (they take
    // tens of milliseconds) may add one write a second.
    const auto took =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start)
            .count();
    const uint64_t writes = rec->File().Writes();
    EXPECT_GE(writes, 8u);
    EXPECT_LE(writes, 8u + static_cast<uint64_t>(took));
    const size_t afterKeys = ReadText(File).size();
    rec->Finish();
    EXPECT_EQ(rec->File().Writes(), writes + 1);
    EXPECT_GT(ReadText(File).size(), afterKeys);

    // A second without a key: the next turn hands everything to the file, the idle run too.
    live.Turns.push_back({4000000});
    live.Turns.push_back({4000016});
    live.Ended = false;
    TakeTurn(*rec);
    std::this_thread::sleep_for(std::chrono::milliseconds(1050));
    TakeTurn(*rec);
    EXPECT_EQ(rec->File().Writes(), writes + 2);
    const std::string text = ReadText(File);
    EXPECT_TRUE(text.ends_with("\nidle 1 16\n")) << text.substr(text.size() - 40);
}

TEST_F(RecordingTest, AFileThatCannotBeWrittenIsOneLineAndTheGameGoesOn) {
    std::string error;
    TLiveDisplay live;
    EXPECT_EQ(TRecordingDisplay::Open(live, Dir.File("no/such/dir/rec.txt"), error), nullptr);
    EXPECT_EQ(error, "cannot write the recording file " + Dir.File("no/such/dir/rec.txt") +
                         ": No such file or directory");

    // A full disk: said once, and the turns still come.
    live.Turns = {{1, WM_KEYDOWN, 32}, {2, WM_KEYDOWN, 32}, {3}};
    auto rec = TRecordingDisplay::Open(live, "/dev/full", error);
    ASSERT_NE(rec, nullptr) << error;
    testing::internal::CaptureStderr();
    const std::vector<TTurnSeen> seen = TakeAllTurns(*rec);
    rec->Finish();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_TRUE(rec->File().Failed());
    EXPECT_EQ(said, "somegame: error: cannot write the recording file /dev/full: No space left on "
                    "device\n");
}

} // namespace

} // namespace lumo
