#pragma once
// Whether the game holds the display. A full-screen game that the player leaves (another window
// takes the focus that it had, or it is minimised) loses it, as an exclusive one would; a window
// never does. Window managers move the focus about for a moment while they make a window full
// screen, and our own dialog takes it while it is up: neither loses anything, so a focus loss
// counts only once it has lasted kSettleNs, and not while the dialog is up. Plain state: the
// backend says what happened and how the window is now.
#include <cstdint>

namespace lumo {

class TDisplayLoss {
public:
    static constexpr int64_t kSettleNs = 250'000'000;

    // The epoch changes with every loss; surfaces of an older one are lost.
    uint32_t Epoch() const { return FEpoch; }
    bool Available() const { return FAvailable; }

    // The focus went elsewhere at Now, or (Minimized) the window was minimised, which is a loss
    // at once. True when the display was lost by it.
    bool FocusTakenAway(bool fullscreen, bool minimized, int64_t nowNs);
    // The window is shown and has the focus: true when the display came back (a paint is owed).
    bool FocusGiven();
    // When a focus loss is to be confirmed; 0 when none waits.
    int64_t CheckAt() const { return FCheckAt; }
    // Confirms a waiting focus loss once its time has come, unless the window is back in front
    // with the focus. True when the display was lost now.
    bool Confirm(int64_t nowNs, bool fullscreen, bool focusedAndShown);
    // A window never holds the display: switching to one gives it back (true: a paint is owed).
    bool WindowMode();

    // Our dialog is up; when it has gone, the window may or may not have the focus again.
    void DialogShown();
    void DialogGone(bool focused);

private:
    bool Lose();
    bool Regain();

    uint32_t FEpoch = 0;
    bool FAvailable = true;
    bool FHadFocus = false;
    bool FDialogUp = false;
    int64_t FCheckAt = 0;
};

} // namespace lumo
