// The page's gamepad buttons (the Gamepad API's standard mapping) stand for the keys the program
// gives their places, as the native controller buttons do; the screenshot keys are the native ones.
#include <gtest/gtest.h>

#include "platform/display/DisplayBackend.h"
#include "platform/display/browser/BrowserKeys.h"
#include "tests/support/ProgramFactsScope.h"

namespace lumo {

TEST(BrowserPads, StandardButtonsStandForTheKeysOfTheirPlaces) {
    // A key of its own for every place: South A, East B, West C, North D, Back E, Start F, Up G,
    // Down H, Left I, Right J.
    TProgramFacts mine = FactsNamed("somegame");
    mine.PadKeys = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J'};
    const TProgramFactsScope facts(mine);
    struct TCase {
        uint32_t Button;
        WPARAM Vk;
    };
    const TCase cases[] = {
        {0, 'A'},                                   // south face button (A)
        {1, 'B'},                                   // east
        {2, 'C'},                                   // west
        {3, 'D'},                                   // north
        {9, 'F'},                                   // Start
        {12, 'G'}, {13, 'H'}, {14, 'I'}, {15, 'J'}, // the d-pad
        {8, 0},                                  // Back leaves full screen instead of being a key
        {4, 0},    {5, 0},    {6, 0},    {7, 0}, // shoulders and triggers
        {10, 0},   {11, 0},                      // the sticks pressed
        {16, 0},   {31, 0},   {32, 0},   {0xFFFFFFFFu, 0},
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
