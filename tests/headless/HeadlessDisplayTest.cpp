#include <gtest/gtest.h>

#include <sstream>

#include "platform/display/headless/HeadlessDisplayTesting.h"
#include "tests/support/ProgramFactsScope.h"

namespace lumo {

namespace {

// Drives the display as the application's loop does and writes down what each turn got:
// "idle@T" for an idle turn, "down 32@T", "up 32@T", "paint@T" for messages, with the tick count
// the turn sees; "end@T" when the input has ended.
// Each idle turn ends in WaitMessage when doneAfterIdle (the idle handler left Done true).
std::vector<std::string> Drive(THeadlessDisplay& d, size_t maxTurns = 100,
                               bool doneAfterIdle = true) {
    std::vector<std::string> log;
    for (size_t i = 0; i < maxTurns; ++i) {
        TMsg m;
        const std::string at = "@";
        if (d.PeekMessage(m)) {
            EXPECT_EQ(m.hwnd, kHeadlessWindow);
            EXPECT_EQ(m.lParam, 0);
            EXPECT_EQ(m.time, d.TickCount());
            const std::string code = std::to_string(m.wParam);
            log.push_back((m.message == WM_KEYDOWN ? "down " + code
                           : m.message == WM_KEYUP ? "up " + code
                           : m.message == WM_PAINT ? std::string("paint")
                                                   : "?") +
                          at + std::to_string(d.TickCount()));
        } else if (d.InputEnded()) {
            log.push_back("end" + at + std::to_string(d.TickCount()));
            return log;
        } else {
            log.push_back("idle" + at + std::to_string(d.TickCount()));
            if (doneAfterIdle)
                d.WaitMessage();
        }
    }
    return log;
}

THeadlessDisplay Scripted(const std::string& text) {
    return THeadlessDisplay(ParseScript(text, "t"));
}

using Log = std::vector<std::string>;

TEST(HeadlessClock, StartsAt100000AndMovesOnlyAsTheScriptSays) {
    THeadlessDisplay d = Scripted("idle 2\nidle 1 5\nkey space\nkey a 7\nkeyup a 3\npaint\n"
                                  "paint 40\nidle 0 1000\nlose\nregain\n");
    EXPECT_EQ(d.TickCount(), 100000u);
    EXPECT_EQ(d.TickCount(), 100000u); // reading the clock does not move it
    EXPECT_EQ(Drive(d),
              (Log{"idle@100016", "idle@100032", "idle@100037", "down 32@100037", "down 65@100044",
                   "up 65@100047", "paint@100047", "paint@100087", "end@100087"}));
    EXPECT_EQ(THeadlessDisplayProbe::IdleTurns(d), 3u);
    EXPECT_EQ(THeadlessDisplayProbe::Messages(d), 5u);
    EXPECT_EQ(THeadlessDisplayProbe::Waits(d), 3u);
}

TEST(HeadlessClock, ClockSetsAndWrapsAfter4294967295) {
    THeadlessDisplay d = Scripted("clock 4294967280\nidle 2\nkey space 4294967295\n"
                                  "clock 0\npaint 1\nclock 4294967295\nkeyup up 1\n");
    EXPECT_EQ(Drive(d), (Log{"idle@0", "idle@16", "down 32@15", "paint@1", "up 38@0", "end@0"}));
}

TEST(HeadlessClock, WithoutAScriptEveryTurnIsIdleAndInputNeverEnds) {
    THeadlessDisplay d;
    EXPECT_EQ(Drive(d, 3, false), (Log{"idle@100016", "idle@100032", "idle@100048"}));
    d.SetTicks(4294967290u);
    EXPECT_EQ(Drive(d, 2, false), (Log{"idle@10", "idle@26"}));
    EXPECT_FALSE(d.InputEnded());
    EXPECT_EQ(THeadlessDisplayProbe::IdleTurns(d), 5u);
    EXPECT_EQ(THeadlessDisplayProbe::Messages(d), 0u);
}

// With its frame hooks off (a failed set-up) the loop would wait for a message that can never
// come without a script: the input ends instead of idling forever.
TEST(HeadlessClock, WithoutAScriptAWaitEndsTheInput) {
    THeadlessDisplay d;
    EXPECT_EQ(Drive(d, 5), (Log{"idle@100016", "end@100016"}));
}

TEST(HeadlessScript, InputEndsOnlyAfterTheLastIdleTurnHasBeenTaken) {
    THeadlessDisplay d = Scripted("idle 1\n");
    TMsg m;
    EXPECT_FALSE(d.PeekMessage(m));
    EXPECT_FALSE(d.InputEnded()); // this turn is the script's idle turn
    EXPECT_FALSE(d.PeekMessage(m));
    EXPECT_TRUE(d.InputEnded());
    // Asking again changes nothing.
    EXPECT_FALSE(d.PeekMessage(m));
    EXPECT_TRUE(d.InputEnded());
    EXPECT_EQ(d.TickCount(), 100016u);
    EXPECT_EQ(THeadlessDisplayProbe::IdleTurns(d), 1u);

    THeadlessDisplay empty = Scripted("# nothing to do\n");
    EXPECT_FALSE(empty.InputEnded());
    EXPECT_EQ(Drive(empty), (Log{"end@100000"}));
}

TEST(HeadlessScript, LoseAndRegainTakeEffectBeforeTheNextTurn) {
    THeadlessDisplay d = Scripted("idle 1\nlose\nidle 1\nlose\nkey escape\nregain\n");
    struct Seen {
        bool Message;
        uint32_t Epoch;
        bool Available;
        uint32_t Line;
        bool operator==(const Seen&) const = default;
    };
    std::vector<Seen> seen;
    TMsg m;
    while (!d.InputEnded()) {
        const bool message = d.PeekMessage(m);
        seen.push_back(
            {message, d.LossEpoch(), d.DisplayAvailable(), THeadlessDisplayProbe::ScriptLine(d)});
    }
    const std::vector<Seen> want = {
        {false, 0, true, 1}, {false, 1, false, 3}, {true, 2, false, 5}, {false, 2, true, 6}};
    ASSERT_EQ(seen.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i)
        EXPECT_EQ(seen[i], want[i]) << "turn " << i;
    EXPECT_EQ(d.TickCount(), 100032u);
}

TEST(HeadlessScript, MakeHeadlessCopiesTheScript) {
    std::unique_ptr<THeadlessDisplay> d;
    {
        const TScript script = ParseScript("key space\n", "t");
        d = MakeHeadless(&script);
    }
    EXPECT_EQ(Drive(*d), (Log{"down 32@100000", "end@100000"}));
    EXPECT_EQ(Drive(*MakeHeadless(nullptr), 1), (Log{"idle@100016"}));
}

TEST(HeadlessDisplay, SetUpSucceedsUnlessAHookSaysOtherwise) {
    THeadlessDisplay d;
    const HWND w = d.CreateWindowHandle();
    EXPECT_NE(w, 0u);
    EXPECT_EQ(d.CreateWindowHandle(), w);
    EXPECT_TRUE(d.TakeScreen(w, true));
    // Without a screen, pictures of any size are kept.
    EXPECT_TRUE(d.SetScreenSize(640, 480));
    EXPECT_TRUE(d.SetScreenSize(320, 200));
    THeadlessDisplayProbe::RefuseScreen(d, true);
    EXPECT_FALSE(d.TakeScreen(w, true));
    EXPECT_TRUE(d.SetScreenSize(640, 480));
    THeadlessDisplayProbe::RefuseScreenSize(d, true);
    EXPECT_FALSE(d.SetScreenSize(640, 480));
    d.EndExclusive();
    d.FlipToGDISurface();
    d.FlipToGDISurface();
    d.Beep();
    EXPECT_EQ(THeadlessDisplayProbe::EndExclusives(d), 1u);
    EXPECT_EQ(THeadlessDisplayProbe::GdiFlips(d), 2u);
    EXPECT_EQ(THeadlessDisplayProbe::Beeps(d), 1u);
    EXPECT_EQ(d.LossEpoch(), 0u);
    EXPECT_TRUE(d.DisplayAvailable());
}

TEST(HeadlessDisplay, ErrorDialogWritesOneLineAndReturns) {
    const TProgramFactsScope facts(FactsNamed("mygame"));
    THeadlessDisplay d;
    std::ostringstream err;
    THeadlessDisplayProbe::SetErrorOutput(d, err);
    d.ShowErrorDialog("Unable to load bitmap back2.bmp");
    d.ShowErrorDialog("Division by zero");
    EXPECT_EQ(err.str(), "mygame: error: Unable to load bitmap back2.bmp\n"
                         "mygame: error: Division by zero\n");
    EXPECT_EQ(d.ErrorDialogs(), 2u);
    EXPECT_EQ(THeadlessDisplayProbe::LastError(d), "Division by zero");
}

// A picture of 19 x 14 pixels (more than one eight-pixel step and a tail per row) in rows of 24
// bytes, holding every palette index; the row padding holds a marker that must not show.
class HeadlessPresent : public ::testing::Test {
protected:
    static constexpr int32_t W = 19, H = 14, Pitch = 24;
    std::vector<uint8_t> Pixels = std::vector<uint8_t>(static_cast<size_t>(Pitch * H), 0xEE);
    PALETTEENTRY Palette[256];

    void SetUp() override {
        for (int32_t y = 0; y < H; ++y)
            for (int32_t x = 0; x < W; ++x)
                Pixels[static_cast<size_t>(y * Pitch + x)] = Index(x, y);
        for (int i = 0; i < 256; ++i)
            Palette[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i),
                          static_cast<uint8_t>(i * 7), 0xAA};
    }
    static uint8_t Index(int32_t x, int32_t y) { return static_cast<uint8_t>(y * W + x); }
};

TEST_F(HeadlessPresent, EveryIndexGoesThroughThePalette) {
    static_assert(W * H >= 256);
    THeadlessDisplay d;
    EXPECT_TRUE(d.Frame().Empty());
    d.Present(Pixels.data(), Pitch, W, H, Palette, true);
    const TFrame& f = d.Frame();
    ASSERT_EQ(f.Width, W);
    ASSERT_EQ(f.Height, H);
    ASSERT_EQ(f.Pixels.size(), static_cast<size_t>(W * H));
    for (int32_t y = 0; y < H; ++y)
        for (int32_t x = 0; x < W; ++x) {
            const uint32_t i = Index(x, y);
            const uint32_t want = (i << 16) | ((255 - i) << 8) | ((i * 7) & 0xff);
            ASSERT_EQ(f.At(x, y), want) << x << "," << y;
        }
    EXPECT_EQ(THeadlessDisplayProbe::Presents(d), 1u);
}

TEST_F(HeadlessPresent, LaterFramesReuseTheBufferAndFollowPaletteChanges) {
    THeadlessDisplay d;
    d.Present(Pixels.data(), Pitch, W, H, Palette, false);
    const uint32_t* buffer = d.Frame().Pixels.data();
    Palette[Index(3, 2)] = {1, 2, 3, 0};
    d.Present(Pixels.data(), Pitch, W, H, Palette, false);
    EXPECT_EQ(d.Frame().Pixels.data(), buffer);
    EXPECT_EQ(d.Frame().At(3, 2), 0x010203u);
    // A smaller picture from the same rows.
    d.Present(Pixels.data(), Pitch, 5, 2, Palette, false);
    EXPECT_EQ(d.Frame().Width, 5);
    EXPECT_EQ(d.Frame().Pixels.size(), 10u);
    EXPECT_EQ(THeadlessDisplayProbe::Presents(d), 3u);
}

TEST_F(HeadlessPresent, RefusesAPictureItCannotRead) {
    THeadlessDisplay d;
    EXPECT_THROW(d.Present(nullptr, Pitch, W, H, Palette, false), EInvalidOperation);
    EXPECT_THROW(d.Present(Pixels.data(), Pitch, W, H, nullptr, false), EInvalidOperation);
    EXPECT_THROW(d.Present(Pixels.data(), Pitch, 0, H, Palette, false), EInvalidOperation);
    EXPECT_THROW(d.Present(Pixels.data(), Pitch, W, -1, Palette, false), EInvalidOperation);
    EXPECT_THROW(d.Present(Pixels.data(), W - 1, W, H, Palette, false), EInvalidOperation);
    // No surface is that large: refused before a byte is read.
    EXPECT_THROW(
        d.Present(Pixels.data(), kMaxPictureSide + 1, kMaxPictureSide + 1, 1, Palette, false),
        EInvalidOperation);
    EXPECT_THROW(d.Present(Pixels.data(), Pitch, W, kMaxPictureSide + 1, Palette, false),
                 EInvalidOperation);
    EXPECT_EQ(THeadlessDisplayProbe::Presents(d), 0u);
    EXPECT_TRUE(d.Frame().Empty());
}

} // namespace

TEST_F(HeadlessPresent, PresentedPictureKeepsTheIndicesWithoutPaddingAndThePalette) {
    THeadlessDisplay d;
    TPresentedPicture p;
    EXPECT_FALSE(d.PresentedPicture(p));
    d.Present(Pixels.data(), Pitch, W, H, Palette, false);
    ASSERT_TRUE(d.PresentedPicture(p));
    ASSERT_EQ(p.Width, W);
    ASSERT_EQ(p.Height, H);
    for (int32_t y = 0; y < H; ++y)
        for (int32_t x = 0; x < W; ++x)
            ASSERT_EQ(p.Pixels[y * W + x], Index(x, y)) << x << "," << y;
    EXPECT_EQ(p.Palette[7].peBlue, 49);
    EXPECT_EQ(p.Palette[7].peFlags, 0xAA);
}

} // namespace lumo
