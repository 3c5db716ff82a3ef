#pragma once
/// \file
/// The picture a display backend shows, kept so that it can be shown again at any time (a size
/// change, an expose) without a new frame, and what changed in it since it was last drawn: bands
/// of rows with the columns that changed in them. A game frame usually changes a few sprites'
/// worth of rows, and only those need converting and sending. Allocates only when the picture's
/// size changes.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/display/DisplayBackend.h"
#include "platform/display/SourceRect.h"
#include "platform/gdi/GdiTypes.h"

namespace lumo {

/// The kept picture and its changed bands, one per backend.
class TChangeTracker {
public:
    /// Past this many bands, further changes widen the last one.
    static constexpr int kMaxBands = 32;

    /// Takes in a picture (Height rows of Width indices, Pitch bytes apart, and its 256 colours)
    /// and records what differs from the one kept. Sizes of at least 1 and Pitch >= Width (the
    /// caller checks).
    void Take(const uint8_t* pixels, int32_t pitch, int32_t width, int32_t height,
              const PALETTEENTRY* palette);

    /// True once a picture has been taken in.
    bool HasPicture() const { return FHasPicture; }
    const uint8_t* Pixels() const { return FPixels.data(); } ///< rows packed, Width bytes each
    int32_t Width() const { return FWidth; }                 ///< the kept picture's width
    int32_t Height() const { return FHeight; }               ///< the kept picture's height
    const PALETTEENTRY* Palette() const { return FPalette; } ///< its 256 colours
    /// The kept picture as a backend hands it out (IDisplayBackend::PresentedPicture); false
    /// before the first.
    bool Presented(TPresentedPicture& picture) const;

    /// Everything must be drawn anew: nothing drawn yet, a new palette or size, or the output
    /// lost what it showed.
    bool NeedFull() const { return FNeedFull; }
    /// Makes the next drawing a full one, e.g. after the output lost what it showed.
    void RequireFull() { FNeedFull = true; }
    /// What changed since the output last showed the picture (nothing while NeedFull).
    std::span<const TSourceRect> Bands() const {
        return {FBands.data(), static_cast<size_t>(FBandCount)};
    }
    /// The output shows the kept picture now.
    void Drawn() {
        FNeedFull = false;
        FBandCount = 0;
    }

private:
    void AddChange(int32_t y, int32_t x0, int32_t x1);

    std::vector<uint8_t> FPixels;
    int32_t FWidth = 0;
    int32_t FHeight = 0;
    PALETTEENTRY FPalette[256]{};
    bool FHasPicture = false;
    bool FNeedFull = true;
    std::array<TSourceRect, kMaxBands> FBands{};
    int FBandCount = 0;
};

/// Brings Out, a packed Width x Height copy of Picture in 32-bit pixels through Lut, up to date:
/// converts what changed since the picture was last drawn (all of it while NeedFull), then
/// marks the picture drawn. For an output that keeps its own full-size copy (the page's canvas).
void ConvertChanges(TChangeTracker& picture, const uint32_t (&lut)[256], uint32_t* out);

} // namespace lumo
