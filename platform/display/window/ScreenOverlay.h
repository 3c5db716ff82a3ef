#pragma once
// The note laid over the window's picture for a while (IDisplayBackend::ShowOverlay): a copy of
// its pixels, when it goes, and where it lies on an output. It is drawn after the picture is
// scaled, at the picture's whole scale factor, so that its text stays sharp and in proportion to
// the game at any window size.
#include <cstdint>
#include <vector>

#include "platform/display/DisplayBackend.h"
#include "platform/display/window/Letterbox.h"

namespace lumo {

// Where the overlay goes on an output: Target (in output pixels, not clipped to the output)
// shows each overlay pixel as a Factor x Factor block.
struct TOverlayPlace {
    TViewport Target;
    int32_t Factor = 1;
};

class TScreenOverlay {
public:
    // The largest overlay side taken: a note is a line of text, not a picture.
    static constexpr int32_t kMaxSide = 4096;
    // Picture pixels between the overlay's bottom and the picture's.
    static constexpr int32_t kBottomMargin = 12;

    // Copies Image (this is where the copy is allocated, never while drawing) and keeps it until
    // NowNs plus Ms. An image without pixels, of no area or beyond kMaxSide, or Ms of 0, leaves
    // no overlay.
    void Show(const TOverlayImage& image, uint32_t ms, int64_t nowNs);
    bool Active() const { return FActive; }
    // Takes the overlay away once its time is over at NowNs; true exactly then, so that the
    // caller redraws what it covered.
    bool Expire(int64_t nowNs);
    // The monotonic time it goes (meaningful while Active).
    int64_t EndsAtNs() const { return FEndsAt; }
    // Counts every Show, so that a presenter holding a converted copy knows when it is stale.
    uint32_t Generation() const { return FGeneration; }

    const uint32_t* Pixels() const { return FPixels.data(); }
    int32_t Width() const { return FWidth; }
    int32_t Height() const { return FHeight; }

    // The place on an output whose picture, PictureW x PictureH, fills Viewport: scaled by the
    // picture's whole factor (at least 1), centred across the picture, its bottom kBottomMargin
    // picture pixels (times the factor) above the picture's bottom edge.
    TOverlayPlace Place(const TViewport& viewport, int32_t pictureW, int32_t pictureH) const;

private:
    std::vector<uint32_t> FPixels;
    int32_t FWidth = 0;
    int32_t FHeight = 0;
    bool FActive = false;
    int64_t FEndsAt = 0;
    uint32_t FGeneration = 0;
};

// Target clipped to an output of OutW x OutH.
TViewport ClipToOutput(const TViewport& target, int32_t outW, int32_t outH);

} // namespace lumo
