#pragma once
/// \file
/// What a backend that shows the picture on a real screen (the window, the page's canvas) takes:
/// the game's one display mode, and pictures it can read.
#include <cstdint>

#include "platform/display/DisplayBackend.h"
#include "platform/gdi/GdiTypes.h"

namespace lumo {

/// Bits per pixel of the one display mode.
constexpr uint32_t kDisplayBpp = 8;

/// The one mode offered: 640x480 with 8 bits a pixel.
constexpr bool ScreenModeOffered(uint32_t width, uint32_t height, uint32_t bpp) {
    return width == static_cast<uint32_t>(kDisplayWidth) &&
           height == static_cast<uint32_t>(kDisplayHeight) && bpp == kDisplayBpp;
}

/// A picture with pixels and a palette, sides from 1 to MaxSide and rows at least Width bytes
/// apart. A larger one is not a display picture but a fault of the caller.
constexpr bool PictureReadable(const uint8_t* pixels, int32_t pitch, int32_t width, int32_t height,
                               const PALETTEENTRY* palette, int32_t maxSide) {
    return pixels != nullptr && palette != nullptr && width >= 1 && height >= 1 &&
           width <= maxSide && height <= maxSide && pitch >= width;
}

} // namespace lumo
