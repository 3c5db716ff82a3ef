// The page's gamepad buttons (the Gamepad API's standard mapping) and screenshot keys mean what
// the native game's controller buttons and keys mean.
#include <gtest/gtest.h>

#include "platform/display/DisplayBackend.h"
#include "platform/display/browser/BrowserKeys.h"

namespace lumo {

TEST(BrowserPads, StandardButtonsBecomeTheNativeControllerKeys) {
    struct TCase {
        uint32_t Button;
        WPARAM Vk;
    };
    const TCase cases[] = {
        {0, VK_SPACE}, // south face button (A)
        {9, VK_SPACE}, // Start
        {12, VK_UP},    {13, VK_DOWN}, {14, VK_LEFT},
        {15, VK_RIGHT}, {1, 0}, // east face button: nothing, as natively
        {2, 0},         {3, 0},        {4, 0},
        {7, 0}, // the other face buttons, shoulders, triggers
        {8, 0}, // Back leaves full screen instead of being a key
        {10, 0},        {11, 0},       {16, 0},
        {31, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "button " << c.Button);
        EXPECT_EQ(VirtualKeyFromPadButton(c.Button), c.Vk);
    }
    EXPECT_EQ(kPadLeaveFullscreenButton, 8u);
}

TEST(BrowserPads, F8AndPrintScreenAreTheScreenshotKeys) {
    const std::pair<const char*, bool> cases[] = {
        {"F8", true},  {"PrintScreen", true}, {"F7", false},
        {"F9", false}, {"KeyP", false},       {"", false},
    };
    for (const auto& [code, screenshot] : cases)
        EXPECT_EQ(IsBrowserScreenshotKey(code), screenshot) << code;
}

} // namespace lumo
