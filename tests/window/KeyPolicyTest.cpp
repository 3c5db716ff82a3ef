// The keys the form never sees, one table for both backends with a keyboard: each row names a key
// as the window knows it (SDL's name) and as the page knows it (the KeyboardEvent's code); the
// backend's own mapping gives its role, and the one policy says what becomes of each event.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/KeyPolicy.h"
#include "platform/display/browser/BrowserKeys.h"
#include "platform/display/window/KeyMap.h"
#include "platform/display/window/WindowTestEvents.h"

namespace lumo {

namespace {

struct TKey {
    const char* Sdl;     // the window's name for it
    const char* Browser; // the page's code for it
};

constexpr TKey kEnter{"Return", "Enter"};
constexpr TKey kKeypadEnter{"Keypad Enter", "NumpadEnter"};
constexpr TKey kF8{"F8", "F8"};
constexpr TKey kPrint{"PrintScreen", "PrintScreen"};
constexpr TKey kSpace{"Space", "Space"};
constexpr TKey kF12{"F12", "F12"};

struct TEvent {
    TKey Key;
    bool Down;
    bool Alt = false;
    bool Repeat = false;
    TKeyAction Want = TKeyAction::ToForm;
};

struct TCase {
    const char* Name;
    bool TakesScreenshots;
    std::vector<TEvent> Events;
};

const TCase kCases[] = {
    {"Alt+Enter toggles; its Enter's release is the toggle's",
     true,
     {{kEnter, true, true, false, TKeyAction::ToggleFullscreen},
      {kEnter, false, true, false, TKeyAction::Drop},
      {kEnter, true, false, false, TKeyAction::ToForm},
      {kEnter, false, false, false, TKeyAction::ToForm}}},
    {"the keypad's Enter too, Alt let go first",
     false,
     {{kKeypadEnter, true, true, false, TKeyAction::ToggleFullscreen},
      {kKeypadEnter, false, false, false, TKeyAction::Drop}}},
    {"Alt+Enter held toggles once",
     true,
     {{kEnter, true, true, false, TKeyAction::ToggleFullscreen},
      {kEnter, true, true, true, TKeyAction::Drop},
      {kEnter, true, true, true, TKeyAction::Drop},
      {kEnter, false, true, false, TKeyAction::Drop}}},
    {"F8 and Print Screen ask for one picture each; held, no more; released, the form's",
     true,
     {{kF8, true, false, false, TKeyAction::Screenshot},
      {kF8, true, false, true, TKeyAction::Drop},
      {kF8, false, false, false, TKeyAction::ToForm},
      {kPrint, true, true, false, TKeyAction::Screenshot},
      {kPrint, false, true, false, TKeyAction::ToForm}}},
    {"without screenshots F8 is the form's key",
     false,
     {{kF8, true, false, false, TKeyAction::ToForm},
      {kF8, false, false, false, TKeyAction::ToForm}}},
    {"other keys, with Alt or not, are the form's",
     true,
     {{kSpace, true, true, false, TKeyAction::ToForm},
      {kSpace, false, true, false, TKeyAction::ToForm},
      {kF12, true, false, false, TKeyAction::ToForm}}},
};

TEST(KeyPolicy, OneTableForTheWindowAndThePage) {
    for (const char* backend : {"window", "page"}) {
        for (const TCase& c : kCases) {
            SCOPED_TRACE(std::string(backend) + ": " + c.Name);
            TKeyPolicy policy;
            for (const TEvent& e : c.Events) {
                const TKeyRole role = std::string(backend) == "window"
                                          ? KeyRoleFromSdl(windowtest::KeyByName(e.Key.Sdl).Keycode)
                                          : KeyRoleFromBrowser(e.Key.Browser);
                const TKeyAction got = e.Down
                                           ? policy.Down(role, e.Alt, e.Repeat, c.TakesScreenshots)
                                           : policy.Up(role);
                EXPECT_EQ(got, e.Want) << e.Key.Sdl << (e.Down ? " down" : " up");
            }
        }
    }
}

} // namespace

} // namespace lumo
