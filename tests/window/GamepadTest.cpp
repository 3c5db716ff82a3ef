// Game controllers in the window backend, with SDL's virtual controller and its video driver
// without a screen: the messages they give, several at once, and plugging in and pulling out
// while the loop runs.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>
#include <unistd.h>

#include "platform/display/session/RecordingDisplay.h"
#include "platform/display/window/GamepadTestDevice.h"
#include "platform/display/window/WindowDisplayTesting.h"
#include "tests/support/ProgramFactsScope.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TextFile.h"

namespace lumo {

namespace {

using windowtest::TPadButton;
using windowtest::TVirtualPad;

struct TKeyMsg {
    UINT Message = 0;
    WPARAM Key = 0;
    bool operator==(const TKeyMsg&) const = default;
};
std::ostream& operator<<(std::ostream& out, const TKeyMsg& m) {
    return out << (m.Message == WM_KEYDOWN ? "down "
                   : m.Message == WM_KEYUP ? "up "
                                           : "other ")
               << m.Key;
}

// A program's choice of keys, as a game makes it: Space, Esc and the arrows, and one letter.
TProgramFacts PadProgram() {
    TProgramFacts facts = FactsNamed("somegame");
    auto pad = [&facts](TPadButton button, uint32_t key) {
        facts.PadKeys[static_cast<size_t>(button)] = key;
    };
    pad(TPadButton::South, 32);
    pad(TPadButton::Start, 32);
    pad(TPadButton::Back, 27);
    pad(TPadButton::West, 'X');
    pad(TPadButton::Up, 38);
    pad(TPadButton::Down, 40);
    pad(TPadButton::Left, 37);
    pad(TPadButton::Right, 39);
    return facts;
}

class GamepadTest : public ::testing::Test {
protected:
    void SetUp() override {
        // No screen needed: controllers do not depend on the video driver. SDL passes controller
        // events only to a program that has the focus or says it wants them in the background;
        // a window that is never shown on a real screen has no focus.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
        std::string error;
        TWindowOptions options;
        options.Fullscreen = false;
        options.Scale = 1;
        Display = TWindowDisplay::Open(options, error);
        if (!Display)
            GTEST_SKIP() << "no window display: " << error;
        Display->ShowWindow(Display->CreateWindowHandle());
    }
    void TearDown() override {
        Display.reset();
        unsetenv("SDL_VIDEODRIVER");
        unsetenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS");
    }

    // Turns of the loop for a while: the key messages they bring.
    std::vector<TKeyMsg> Turns(std::chrono::milliseconds span, size_t enough = SIZE_MAX) {
        return Turns(*Display, span, enough);
    }
    static std::vector<TKeyMsg> Turns(IDisplayBackend& display, std::chrono::milliseconds span,
                                      size_t enough) {
        std::vector<TKeyMsg> seen;
        const auto end = std::chrono::steady_clock::now() + span;
        while (std::chrono::steady_clock::now() < end && seen.size() < enough) {
            TMsg msg;
            if (display.PeekMessage(msg)) {
                if (msg.message == WM_KEYDOWN || msg.message == WM_KEYUP)
                    seen.push_back({msg.message, msg.wParam});
                continue;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return seen;
    }
    std::vector<TKeyMsg> Expect(size_t n) { return Turns(std::chrono::seconds(2), n); }
    // Turns until the backend has taken up Count controllers.
    bool WaitForPads(size_t count) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (TWindowDisplayProbe::Gamepads(*Display) != count &&
               std::chrono::steady_clock::now() < end)
            Turns(std::chrono::milliseconds(5));
        return TWindowDisplayProbe::Gamepads(*Display) == count;
    }

    const TProgramFactsScope Facts{PadProgram()};
    std::unique_ptr<TWindowDisplay> Display;
};

TKeyMsg Down(WPARAM key) {
    return {WM_KEYDOWN, key};
}
TKeyMsg Up(WPARAM key) {
    return {WM_KEYUP, key};
}

TEST_F(GamepadTest, ButtonsArriveAsTheKeysTheyStandForOncePerPressAndRelease) {
    TVirtualPad pad;
    ASSERT_TRUE(pad.Ok()) << windowtest::LastSdlError();
    ASSERT_TRUE(WaitForPads(1));
    struct Case {
        TPadButton Button;
        WPARAM Key; // 0: the program leaves the button alone
    };
    const Case cases[] = {
        {TPadButton::South, 32}, {TPadButton::Start, 32}, {TPadButton::Back, 27},
        {TPadButton::Up, 38},    {TPadButton::Down, 40},  {TPadButton::Left, 37},
        {TPadButton::Right, 39}, {TPadButton::West, 'X'}, {TPadButton::East, 0},
        {TPadButton::North, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Button));
        ASSERT_TRUE(pad.Set(c.Button, true));
        if (c.Key == 0) {
            EXPECT_EQ(Turns(std::chrono::milliseconds(100)), std::vector<TKeyMsg>{});
            ASSERT_TRUE(pad.Set(c.Button, false));
            EXPECT_EQ(Turns(std::chrono::milliseconds(100)), std::vector<TKeyMsg>{});
            continue;
        }
        EXPECT_EQ(Expect(1), std::vector<TKeyMsg>{Down(c.Key)});
        // Held: no repeat, however long.
        EXPECT_EQ(Turns(std::chrono::milliseconds(150)), std::vector<TKeyMsg>{});
        ASSERT_TRUE(pad.Set(c.Button, false));
        EXPECT_EQ(Expect(1), std::vector<TKeyMsg>{Up(c.Key)});
    }
}

TEST_F(GamepadTest, SeveralControllersPlayAtOnce) {
    TVirtualPad first;
    TVirtualPad second;
    ASSERT_TRUE(first.Ok() && second.Ok()) << windowtest::LastSdlError();
    ASSERT_TRUE(WaitForPads(2));
    first.Set(TPadButton::South, true);
    EXPECT_EQ(Expect(1), std::vector<TKeyMsg>{Down(32)});
    second.Set(TPadButton::Right, true);
    EXPECT_EQ(Expect(1), std::vector<TKeyMsg>{Down(39)});
    second.Set(TPadButton::Start, true);
    EXPECT_EQ(Expect(1), std::vector<TKeyMsg>{Down(32)});
    first.Set(TPadButton::South, false);
    EXPECT_EQ(Expect(1), std::vector<TKeyMsg>{Up(32)});
    second.Set(TPadButton::Right, false);
    EXPECT_EQ(Expect(1), std::vector<TKeyMsg>{Up(39)});
}

TEST_F(GamepadTest, PluggedInAndPulledOutWhileTheLoopRuns) {
    Turns(std::chrono::milliseconds(50));
    EXPECT_EQ(TWindowDisplayProbe::Gamepads(*Display), 0u);
    {
        TVirtualPad pad;
        ASSERT_TRUE(pad.Ok()) << windowtest::LastSdlError();
        ASSERT_TRUE(WaitForPads(1));
        // Announced twice (SDL does so for a controller plugged in before the game started):
        // still one controller, and one message a press.
        ASSERT_TRUE(pad.AnnounceAgain()) << windowtest::LastSdlError();
        Turns(std::chrono::milliseconds(100));
        EXPECT_EQ(TWindowDisplayProbe::Gamepads(*Display), 1u);
        pad.Set(TPadButton::Back, true);
        EXPECT_EQ(Expect(1), std::vector<TKeyMsg>{Down(27)});
        pad.Set(TPadButton::Back, false);
        EXPECT_EQ(Expect(1), std::vector<TKeyMsg>{Up(27)});
        pad.Set(TPadButton::South, true);
        EXPECT_EQ(Expect(1), std::vector<TKeyMsg>{Down(32)});
        // Pulled out with the button held: the key is let go, as a keyboard's would be.
        pad.Unplug();
        EXPECT_EQ(Expect(1), std::vector<TKeyMsg>{Up(32)});
        ASSERT_TRUE(WaitForPads(0));
    }
    TVirtualPad again;
    ASSERT_TRUE(again.Ok()) << windowtest::LastSdlError();
    ASSERT_TRUE(WaitForPads(1));
    again.Set(TPadButton::Down, true);
    EXPECT_EQ(Expect(1), std::vector<TKeyMsg>{Down(40)});
}

TEST_F(GamepadTest, ARecordingKeepsThePressesAsTheKeysTheyStandFor) {
    const TTempFolder folder("lumopad-");
    ASSERT_TRUE(folder.Made());
    const std::filesystem::path file = folder.Path() / "rec.txt";
    std::string error;
    auto rec = TRecordingDisplay::Open(*Display, file.string(), error);
    ASSERT_NE(rec, nullptr) << error;
    TVirtualPad pad;
    ASSERT_TRUE(pad.Ok()) << windowtest::LastSdlError();
    ASSERT_TRUE(WaitForPads(1));
    for (const TPadButton b : {TPadButton::South, TPadButton::Left, TPadButton::Back}) {
        pad.Set(b, true);
        EXPECT_EQ(Turns(*rec, std::chrono::seconds(2), 1).size(), 1u);
        pad.Set(b, false);
        EXPECT_EQ(Turns(*rec, std::chrono::seconds(2), 1).size(), 1u);
    }
    rec->Finish();
    std::istringstream text(ReadText(file));
    std::string keys;
    for (std::string line; std::getline(text, line);)
        if (line.starts_with("key"))
            keys += line.substr(0, line.rfind(' ')) + ";";
    EXPECT_EQ(keys, "key space;keyup space;key left;keyup left;key escape;keyup escape;");
}

} // namespace

} // namespace lumo
