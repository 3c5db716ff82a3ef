#include "platform/display/browser/BrowserKeys.h"

#include "platform/display/DisplayBackend.h"
#include "platform/rtl/Program.h"

namespace lumo {

namespace {

struct TKeyCode {
    std::string_view Code;
    uint32_t Vk;
};

// Keys named by their position (KeyboardEvent.code); their labels do not change with the layout.
constexpr TKeyCode kNamedKeys[] = {
    {"Backspace", 8},
    {"Tab", 9},
    {"Enter", 13},
    {"NumpadEnter", 13},
    {"ShiftLeft", 16},
    {"ShiftRight", 16},
    {"ControlLeft", 17},
    {"ControlRight", 17},
    {"AltLeft", 18},
    {"AltRight", 18},
    {"Pause", 19},
    {"CapsLock", 20},
    {"Escape", 27},
    {"Space", 32},
    {"PageUp", 33},
    {"PageDown", 34},
    {"End", 35},
    {"Home", 36},
    {"ArrowLeft", 37},
    {"ArrowUp", 38},
    {"ArrowRight", 39},
    {"ArrowDown", 40},
    {"PrintScreen", 44},
    {"Insert", 45},
    {"Delete", 46},
    {"Numpad0", 96},
    {"Numpad1", 97},
    {"Numpad2", 98},
    {"Numpad3", 99},
    {"Numpad4", 100},
    {"Numpad5", 101},
    {"Numpad6", 102},
    {"Numpad7", 103},
    {"Numpad8", 104},
    {"Numpad9", 105},
    {"NumpadMultiply", 106},
    {"NumpadAdd", 107},
    {"NumpadSubtract", 109},
    {"NumpadDecimal", 110},
    {"NumpadDivide", 111},
    {"F1", 112},
    {"F2", 113},
    {"F3", 114},
    {"F4", 115},
    {"F5", 116},
    {"F6", 117},
    {"F7", 118},
    {"F8", 119},
    {"F9", 120},
    {"F10", 121},
    {"F11", 122},
    {"F12", 123},
    {"NumLock", 144},
    {"ScrollLock", 145},
};

struct TPadPlace {
    uint32_t Button;
    TPadButton Place;
};

// The standard mapping's button numbers; Back / Select (8) is the page's own.
constexpr TPadPlace kPadPlaces[] = {
    {0, TPadButton::South}, {1, TPadButton::East},  {2, TPadButton::West},
    {3, TPadButton::North}, {9, TPadButton::Start}, {12, TPadButton::Up},
    {13, TPadButton::Down}, {14, TPadButton::Left}, {15, TPadButton::Right},
};

} // namespace

uint32_t VirtualKeyFromBrowser(std::string_view key, std::string_view code) {
    if (key.size() == 1) {
        const char c = key[0];
        if (c >= 'a' && c <= 'z')
            return static_cast<uint32_t>(c - 'a') + 'A';
        if (c >= 'A' && c <= 'Z')
            return static_cast<uint32_t>(c - 'A') + 'A';
    }
    // The top row by position: layouts that put symbols there unshifted still give the digit.
    if (code.size() == 6 && code.starts_with("Digit") && code[5] >= '0' && code[5] <= '9')
        return static_cast<uint32_t>(code[5]);
    for (const TKeyCode& k : kNamedKeys)
        if (k.Code == code)
            return k.Vk;
    return 0;
}

bool IsBrowserEnterKey(std::string_view code) {
    return code == "Enter" || code == "NumpadEnter";
}

bool IsBrowserScreenshotKey(std::string_view code) {
    return code == "F8" || code == "PrintScreen";
}

TKeyRole KeyRoleFromBrowser(std::string_view code) {
    if (IsBrowserEnterKey(code))
        return TKeyRole::Enter;
    if (IsBrowserScreenshotKey(code))
        return TKeyRole::Screenshot;
    return TKeyRole::Other;
}

uint32_t VirtualKeyFromPadButton(uint32_t button) {
    for (const TPadPlace& p : kPadPlaces)
        if (p.Button == button)
            return PadKey(p.Place);
    return 0;
}

} // namespace lumo
