// Every key the window can report, the keyboard's and the controllers', has a script name, so a
// recording can always say which key it was.
#include <gtest/gtest.h>

#include "platform/display/headless/Script.h"
#include "platform/display/window/Gamepads.h"
#include "platform/display/window/KeyMap.h"
#include "tests/support/ProgramFactsScope.h"

namespace lumo {

namespace {

// Facts whose controller buttons stand for Keys, by TPadButton.
TProgramFacts PadFacts(const std::array<uint32_t, kPadButtonCount>& keys) {
    TProgramFacts facts = FactsNamed("somegame");
    facts.PadKeys = keys;
    return facts;
}

TEST(ScriptNames, EveryKeyTheWindowReportsHasANameThatReadsBack) {
    // A program's controller stands for keys of the keyboard: Space, Esc and the arrows here.
    const TProgramFactsScope facts(PadFacts({32, 0, 0, 0, 27, 32, 38, 40, 37, 39}));
    std::vector<uint32_t> keys = MappedVirtualKeys();
    for (int32_t button = -1; button < 32; ++button)
        if (VirtualKeyFromButton(button) != 0)
            keys.push_back(VirtualKeyFromButton(button));
    EXPECT_GT(keys.size(), 90u);
    for (const uint32_t vk : keys) {
        const std::string_view name = ScriptKeyName(vk);
        ASSERT_FALSE(name.empty()) << vk;
        EXPECT_EQ(ScriptKeyCode(name), vk) << name;
    }
}

TEST(ScriptNames, CodesWithoutANameHaveNone) {
    for (const uint32_t vk : {0u, 1u, 64u, 91u, 108u, 146u, 229u, 65535u, 4294967295u})
        EXPECT_EQ(ScriptKeyName(vk), "") << vk;
}

TEST(ScriptNames, TheControllerButtonsStandForTheKeysOfTheirPlaces) {
    // A key of its own for every place: South A, East B, West C, North D, Back E, Start F, Up G,
    // Down H, Left I, Right J.
    const TProgramFactsScope facts(PadFacts({'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J'}));
    // SDL's button numbers: A 0, B 1, X 2, Y 3, Back 4, Guide 5, Start 6, sticks 7 8,
    // shoulders 9 10, d-pad up 11, down 12, left 13, right 14.
    const uint32_t want[] = {'A', 'B', 'C', 'D', 'E', 0, 'F', 0, 0, 0, 0, 'G', 'H', 'I', 'J', 0};
    for (int32_t button = 0; button < 16; ++button)
        EXPECT_EQ(VirtualKeyFromButton(button), want[button]) << button;
    EXPECT_EQ(VirtualKeyFromButton(-1), 0u);
}

} // namespace

} // namespace lumo
