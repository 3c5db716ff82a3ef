// A script played in the window: the game sees the turns the headless display would give, at
// the time the script's clock says, and the player can only quit.
#include <gtest/gtest.h>

#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/display/session/ReplayDisplay.h"
#include "tests/session/SessionTestSupport.h"
#include "tests/support/MemoryDisplay.h"

namespace lumo {

namespace {

constexpr int64_t kMs = 1'000'000;

// Real time that moves only when the replay sleeps.
class TFakeClock : public IReplayClock {
public:
    int64_t Now = 7 * kMs;
    int Sleeps = 0;
    std::function<void()> OnSleep;
    int64_t NowNs() override { return Now; }
    void SleepUntilNs(int64_t deadlineNs) override {
        ++Sleeps;
        Now = std::max(Now, deadlineNs);
        if (OnSleep)
            OnSleep();
    }
};

// The window under the replay: its own clock and loss, which the game must never see.
class TWindowStandIn : public TMemoryDisplay {
public:
    TFakeClock* Clock = nullptr;
    int64_t DialogNs = 0;
    std::vector<bool> PresentWaits; // the wait-for-refresh flag of every present, in order
    void ShowErrorDialog(const std::string& message) override {
        TMemoryDisplay::ShowErrorDialog(message);
        Clock->Now += DialogNs;
    }

protected:
    void ShowPicture(const uint8_t* front, int32_t pitch, int32_t width, int32_t height,
                     const PALETTEENTRY* palette, bool wait) override {
        PresentWaits.push_back(wait);
        TMemoryDisplay::ShowPicture(front, pitch, width, height, palette, wait);
    }
};

TMsg Message(UINT kind, WPARAM key = 0) {
    TMsg m;
    m.message = kind;
    m.wParam = key;
    return m;
}

const char* const kScript = "clock 4294967280\n"
                            "idle 2 10\n"
                            "key space 5\n"
                            "lose\n"
                            "idle 3 100\n"
                            "paint 7\n"
                            "regain\n"
                            "keyup space\n"
                            "idle 1 0\n";

struct ReplayTest : ::testing::Test {
    TFakeClock Clock;
    TWindowStandIn Window;
    ReplayTest() {
        Window.Clock = &Clock;
        Window.Ticks = 123;
        Window.Lose(); // the real window's state is not the script's
    }
};

TEST_F(ReplayTest, TheGameSeesTheTurnsOfTheHeadlessDisplay) {
    for (const bool paced : {false, true}) {
        SCOPED_TRACE(paced ? "paced" : "unpaced");
        THeadlessDisplay headless(ParseScript(kScript, "s.txt"));
        TReplayDisplay replay(Window, ParseScript(kScript, "s.txt"), paced, Clock);
        EXPECT_EQ(TakeAllTurns(replay), TakeAllTurns(headless));
        EXPECT_TRUE(replay.InputEnded());
    }
}

TEST_F(ReplayTest, PacedATurnComesWhenItsVirtualTimeHasComeUnpacedAtOnce) {
    TReplayDisplay paced(Window, ParseScript(kScript, "s.txt"), true, Clock);
    const int64_t start = Clock.Now;
    // Virtual milliseconds since the start, turn by turn (clock and loss lines take no time).
    const int64_t due[] = {10, 20, 25, 125, 225, 325, 332, 332, 332};
    for (const int64_t ms : due) {
        TakeTurn(paced);
        EXPECT_EQ(Clock.Now - start, ms * kMs);
    }
    EXPECT_GE(Clock.Sleeps, 33); // a long wait looks at the player's input every 10 ms

    Clock.Sleeps = 0;
    TReplayDisplay unpaced(Window, ParseScript(kScript, "s.txt"), false, Clock);
    TakeAllTurns(unpaced);
    EXPECT_EQ(Clock.Sleeps, 0);
}

TEST_F(ReplayTest, ATimeInTheErrorDialogIsNotMadeUpFor) {
    Window.DialogNs = 5000 * kMs;
    TReplayDisplay paced(Window, ParseScript("idle 2 16", "s.txt"), true, Clock);
    const int64_t start = Clock.Now;
    TakeTurn(paced);
    paced.ShowErrorDialog("boom");
    EXPECT_EQ(Window.Dialogs, std::vector<std::string>{"boom"});
    TakeTurn(paced);
    EXPECT_EQ(Clock.Now - start, (5000 + 32) * kMs);
}

TEST_F(ReplayTest, APresentReachesTheWindowWithoutWaitingForTheRefresh) {
    // The script's clock is the pace; a wait for the refresh on top would slow a paced replay
    // below the speed it was played at.
    TReplayDisplay replay(Window, ParseScript(kScript, "s.txt"), true, Clock);
    const uint8_t pixels[] = {1, 2, 0, 3, 4, 0}; // two rows of two, a byte of padding each
    PALETTEENTRY palette[256]{};
    palette[4].peRed = 9;
    for (const bool wait : {true, false}) {
        TakeTurn(replay);
        replay.Present(pixels, 3, 2, 2, palette, wait);
    }
    EXPECT_EQ(Window.PresentWaits, (std::vector<bool>{false, false}));
    EXPECT_EQ(Window.Frame, (std::vector<uint32_t>{0, 0, 0, 0x090000}));
}

TEST_F(ReplayTest, ThePlayersKeysDoNothingButQuit) {
    struct Case {
        TMsg Input;
        bool Quits;
    };
    const Case cases[] = {
        {Message(WM_KEYDOWN, 32), false}, {Message(WM_KEYUP, 27), false},
        {Message(WM_PAINT), false},       {Message(WM_KEYDOWN, 13), false},
        {Message(WM_KEYDOWN, 27), true},  {Message(WM_KEYDOWN, 123), true},
        {Message(WM_CLOSE), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Input.message << "/" << c.Input.wParam);
        TReplayDisplay replay(Window, ParseScript("idle 5\n", "s.txt"), false, Clock);
        TakeTurn(replay);
        Window.Queue.push_back(c.Input);
        const TTurnSeen next = TakeTurn(replay);
        EXPECT_TRUE(Window.Queue.empty());
        EXPECT_FALSE(next.Message);
        EXPECT_EQ(replay.InputEnded(), c.Quits);
        EXPECT_EQ(TakeAllTurns(replay).size(), c.Quits ? 0u : 3u);
    }
}

TEST_F(ReplayTest, AQuitDuringALongPauseEndsItThen) {
    TReplayDisplay replay(Window, ParseScript("idle 1 60000\nidle 5", "s.txt"), true, Clock);
    Clock.OnSleep = [&] {
        if (Clock.Sleeps == 3)
            Window.Queue.push_back(Message(WM_KEYDOWN, 27));
    };
    const int64_t start = Clock.Now;
    TakeTurn(replay);
    EXPECT_TRUE(replay.InputEnded());
    EXPECT_EQ(Clock.Sleeps, 3);
    EXPECT_LE(Clock.Now - start, 30 * kMs);
}

} // namespace

} // namespace lumo
