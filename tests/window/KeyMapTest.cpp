#include <gtest/gtest.h>

#include "platform/display/window/KeyMap.h"
#include "platform/display/window/WindowTestEvents.h"

namespace lumo {

namespace {

using windowtest::KeyByName;
using windowtest::Modifiers;
using windowtest::TModifier;

uint32_t VkOf(const char* name) {
    const windowtest::TSdlKey k = KeyByName(name);
    return VirtualKeyFromSdl(k.Keycode, k.Scancode);
}

TEST(KeyMap, GivesTheVirtualKeyCodesTheFormsExpect) {
    struct {
        const char* Name;
        uint32_t Vk;
    } cases[] = {
        {"Space", 32},
        {"Escape", 27},
        {"F12", 123},
        {"Return", 13},
        {"Keypad Enter", 13},
        {"Left", 37},
        {"Up", 38},
        {"Right", 39},
        {"Down", 40},
        {"A", 65},
        {"Q", 81},
        {"Z", 90},
        {"0", 48},
        {"5", 53},
        {"9", 57},
        {"F1", 112},
        {"F11", 122},
        {"Keypad 0", 96},
        {"Keypad 9", 105},
        {"Backspace", 8},
        {"Tab", 9},
        {"Left Shift", 16},
        {"Right Ctrl", 17},
        {"Left Alt", 18},
        {"Pause", 19},
        {"CapsLock", 20},
        {"Delete", 46},
        {"Home", 36},
        {"PageDown", 34},
        {"Volume Up", 0},
        {"Menu", 0},
        {",", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VkOf(c.Name), c.Vk) << c.Name;
}

TEST(KeyMap, LettersFollowTheLabelDigitsThePosition) {
    // AZERTY: the key in Q's place is labelled A; the digit row gives symbols unshifted.
    EXPECT_EQ(VirtualKeyFromSdl(KeyByName("A").Keycode, KeyByName("Q").Scancode), 65u);
    EXPECT_EQ(VirtualKeyFromSdl('&', KeyByName("1").Scancode), 49u);
    EXPECT_EQ(VirtualKeyFromSdl(0xE0 /* a grave */, KeyByName("0").Scancode), 48u);
}

TEST(KeyMap, ModifierBitsEitherSide) {
    EXPECT_EQ(KeyModBits(0), 0);
    EXPECT_EQ(KeyModBits(Modifiers({TModifier::LeftShift})), KEYMOD_SHIFT);
    EXPECT_EQ(KeyModBits(Modifiers({TModifier::RightShift})), KEYMOD_SHIFT);
    EXPECT_EQ(KeyModBits(Modifiers({TModifier::RightAlt})), KEYMOD_ALT);
    EXPECT_EQ(KeyModBits(Modifiers({TModifier::LeftCtrl, TModifier::RightShift})),
              KEYMOD_CTRL | KEYMOD_SHIFT);
    EXPECT_EQ(KeyModBits(Modifiers({TModifier::NumLock})), 0); // a lock is no modifier
}

TEST(KeyMap, EnterOnEitherBlockTogglesWithAlt) {
    EXPECT_TRUE(IsEnterKey(KeyByName("Return").Keycode));
    EXPECT_TRUE(IsEnterKey(KeyByName("Keypad Enter").Keycode));
    EXPECT_FALSE(IsEnterKey(KeyByName("Space").Keycode));
}

} // namespace

} // namespace lumo
