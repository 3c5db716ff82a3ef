#pragma once
/// \file
/// What a key means before the form sees it, the same on every backend with a keyboard: Alt+Enter
/// toggles full screen, and the release of its Enter belongs to the toggle too; F8 and Print
/// Screen ask the program for a screenshot when it takes them (held down, they ask once); every
/// other key, and those two when the program takes no screenshots, goes to the form.

namespace lumo {

/// What the policy needs to know of a key; each backend names its own keys' roles.
enum class TKeyRole {
    Other,
    Enter,      ///< Enter on the main block or the keypad
    Screenshot, ///< F8 or Print Screen
};

/// What the backend does with a key event.
enum class TKeyAction {
    ToForm,           ///< a key message for the form
    ToggleFullscreen, ///< full screen on or off; the form sees nothing
    Screenshot,       ///< the program's screenshot request; the form sees nothing
    Drop,             ///< nothing at all (a held toggle or screenshot key, the toggle's release)
};

class TKeyPolicy {
public:
    /// A key went down (Repeat: it is held), Alt held or not.
    TKeyAction Down(TKeyRole Role, bool Alt, bool Repeat, bool TakesScreenshots);
    /// A key went up.
    TKeyAction Up(TKeyRole Role);

private:
    bool FEnterUpIsTheToggles = false;
};

} // namespace lumo
