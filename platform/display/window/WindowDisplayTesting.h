#pragma once
// What the window backend decided, read by the project's own tests and benchmarks: how frames
// reach the screen and why, the scale, the refresh rate the timer paces at, full screen, the
// controllers in use, the note over the picture, the visible output. Not installed: a game has
// no business with the backend's insides.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/display/window/PresentPath.h"
#include "platform/display/window/WindowDisplay.h"

namespace lumo {

struct TWindowDisplayProbe {
    static bool Fullscreen(const TWindowDisplay& d);
    // Switches between full screen and the window, as Alt+Enter does.
    static void ToggleFullscreen(TWindowDisplay& d);
    static TPresentPath Path(const TWindowDisplay& d);
    // Why that path was chosen, one line.
    static const std::string& PathReason(const TWindowDisplay& d);
    static int32_t RefreshRate(const TWindowDisplay& d); // Hz that the timer paces at
    // True once presents have been seen to wait for vsync.
    static bool PacedByVsync(const TWindowDisplay& d);
    static int32_t WindowScale(const TWindowDisplay& d); // the window's size factor
    static size_t Gamepads(const TWindowDisplay& d);     // game controllers in use
    // Whether an overlay is shown (until its time is over and a message, a wait or a present has
    // noticed).
    static bool OverlayShown(const TWindowDisplay& d);
    // The visible output as 0x00RRGGBB pixels (draws whatever of the last frame is not drawn yet
    // first). False before the first frame.
    static bool ReadOutput(TWindowDisplay& d, std::vector<uint32_t>& pixels, int32_t& width,
                           int32_t& height);
};

} // namespace lumo
