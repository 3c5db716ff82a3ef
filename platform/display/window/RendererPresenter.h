#pragma once
// Presenting through SDL's accelerated renderer: the picture converted into a streaming texture
// at its own size and scaled by the GPU into the letterbox, the bars cleared black; a note over
// the picture from a texture of its own.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/display/ChangeTracker.h"
#include "platform/display/PaletteLut.h"
#include "platform/display/window/NearestScaler.h"
#include "platform/display/window/ScreenOverlay.h"
#include "platform/display/window/SdlHandles.h"

namespace lumo {

class TRendererPresenter {
public:
    // Makes the renderer (vsync asked for) and a texture for the game's picture. False, with
    // Reason extended, when the driver has none: the window surface is used then, where there
    // is one.
    bool Open(SDL_Window* window, int32_t width, int32_t height, std::string& reason);
    bool VsyncClaimed() const { return FVsyncClaimed; }

    // Draws the whole picture (it must hold one) and Overlay over it while that is active,
    // presenting it unless Present is false.
    void Draw(TChangeTracker& picture, bool integerScaling, bool present,
              const TScreenOverlay& overlay);
    // Only black.
    void DrawBlack();
    // The GPU lost its textures: made again at the next draw.
    void DeviceReset();
    // Draws the picture and reads the output back as 0x00RRGGBB pixels, then presents.
    bool Read(TChangeTracker& picture, bool integerScaling, const TScreenOverlay& overlay,
              std::vector<uint32_t>& pixels, int32_t& width, int32_t& height);

private:
    bool EnsureTexture(int32_t w, int32_t h);
    // The overlay's texture, made when a new overlay is first drawn (or after a device reset).
    bool EnsureOverlayTexture(const TScreenOverlay& overlay);

    // Destroyed textures first.
    TSdlRenderer FRenderer;
    TSdlTexture FTexture;
    TSdlTexture FOverlay;
    uint32_t FOverlayGeneration = 0; // the overlay FOverlay was made for (0: none yet)
    int32_t FTextureW = 0;
    int32_t FTextureH = 0;
    bool FVsyncClaimed = false;
    uint32_t FLut[kPaletteSize]{};
    TNearestScaler FScaler;
};

} // namespace lumo
