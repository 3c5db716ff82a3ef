#pragma once
// Presenting through the window's surface: the picture converted through the palette and scaled
// straight into the window system's buffer, letterboxed, and only the part that changed since
// the last draw sent on (everything after a new surface, letterbox or palette). A note over the
// picture is drawn after it, again whenever a change of the picture reached its area.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/display/ChangeTracker.h"
#include "platform/display/PaletteLut.h"
#include "platform/display/window/Letterbox.h"
#include "platform/display/window/NearestScaler.h"
#include "platform/display/window/ScreenOverlay.h"
#include "platform/display/window/SdlHandles.h"

namespace lumo {

class TSurfacePresenter {
public:
    // Draws what Picture owes the window (it must hold a picture) and marks it drawn, with
    // Overlay over it while that is active. A change of the overlay itself is the caller's to
    // announce (Picture.RequireFull).
    void Draw(SDL_Window* window, TChangeTracker& picture, bool integerScaling,
              const TScreenOverlay& overlay);
    // The window's surface as 0x00RRGGBB pixels; false when it has none.
    static bool Read(SDL_Window* window, std::vector<uint32_t>& pixels, int32_t& width,
                     int32_t& height);

private:
    void DrawOtherDepth(SDL_Window* window, SDL_Surface* s, const TViewport& v,
                        TChangeTracker& picture, const TScreenOverlay& overlay);
    // The surface last drawn whole carries this as its user data: SDL makes a fresh one, without
    // it, whenever the window changes size.
    void* Marker() { return this; }

    TViewport FDrawn; // the letterbox of the last whole draw
    std::array<SDL_Rect, TChangeTracker::kMaxBands> FRects{};
    uint32_t FLut[kPaletteSize]{};
    TNearestScaler FScaler;
    TSdlSurface FStaging; // a 32-bit picture for a window surface that is not 32-bit
};

} // namespace lumo
