// The page's keys become the virtual-key codes the window backend gives for the same keys:
// letters by their label (the layout), digits of the top row by their position.
#include <gtest/gtest.h>

#include "platform/display/browser/BrowserKeys.h"

namespace lumo {

TEST(BrowserKeys, KeysBecomeTheWindowsVirtualKeyCodes) {
    struct TCase {
        const char* Key;
        const char* Code;
        uint32_t Vk;
    };
    const TCase cases[] = {
        {" ", "Space", 32},
        {"Escape", "Escape", 27},
        {"F12", "F12", 123},
        {"Enter", "Enter", 13},
        {"Enter", "NumpadEnter", 13},
        {"ArrowLeft", "ArrowLeft", 37},
        {"ArrowUp", "ArrowUp", 38},
        {"ArrowRight", "ArrowRight", 39},
        {"ArrowDown", "ArrowDown", 40},
        {"a", "KeyA", 'A'},
        {"A", "KeyA", 'A'}, // with Shift
        {"q", "KeyA", 'Q'}, // AZERTY: the label wins over the position
        {"z", "KeyY", 'Z'}, // QWERTZ
        {"1", "Digit1", '1'},
        {"&", "Digit1", '1'}, // AZERTY's unshifted top row: the position wins
        {"0", "Digit0", '0'},
        {"9", "Digit9", '9'}, // the last of the top row
        {"PageUp", "PageUp", 33},
        {"PageDown", "PageDown", 34},
        {"9", "Numpad9", 105},
        {"Pause", "Pause", 19},
        {"CapsLock", "CapsLock", 20},
        {"Unidentified", "", 0}, // nothing the game knows
        {"ä", "Quote", 0},
        {"Dead", "BracketLeft", 0},
        {"1", "Digit10", 0}, // not a code of the top row
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "key '" << c.Key << "', code '" << c.Code << "'");
        EXPECT_EQ(VirtualKeyFromBrowser(c.Key, c.Code), c.Vk);
    }
    EXPECT_TRUE(IsBrowserEnterKey("Enter"));
    EXPECT_TRUE(IsBrowserEnterKey("NumpadEnter"));
    EXPECT_FALSE(IsBrowserEnterKey("Space"));
}

} // namespace lumo
