#include "platform/display/window/ScreenOverlay.h"

#include <algorithm>

namespace lumo {

void TScreenOverlay::Show(const TOverlayImage& image, uint32_t ms, int64_t nowNs) {
    ++FGeneration;
    FActive = image.Pixels != nullptr && image.Width > 0 && image.Height > 0 &&
              image.Width <= kMaxSide && image.Height <= kMaxSide && ms > 0;
    if (!FActive) {
        FWidth = FHeight = 0;
        return;
    }
    FWidth = image.Width;
    FHeight = image.Height;
    FPixels.assign(image.Pixels,
                   image.Pixels + static_cast<size_t>(FWidth) * static_cast<size_t>(FHeight));
    FEndsAt = nowNs + int64_t{ms} * 1'000'000;
}

bool TScreenOverlay::Expire(int64_t nowNs) {
    if (!FActive || nowNs < FEndsAt)
        return false;
    FActive = false;
    return true;
}

TOverlayPlace TScreenOverlay::Place(const TViewport& viewport, int32_t pictureW,
                                    int32_t pictureH) const {
    TOverlayPlace place;
    if (pictureW > 0 && pictureH > 0)
        place.Factor = std::max(1, std::min(viewport.W / pictureW, viewport.H / pictureH));
    const int32_t f = place.Factor;
    place.Target.W = FWidth * f;
    place.Target.H = FHeight * f;
    place.Target.X = viewport.X + (viewport.W - place.Target.W) / 2;
    place.Target.Y = viewport.Y + viewport.H - place.Target.H - kBottomMargin * f;
    return place;
}

TViewport ClipToOutput(const TViewport& target, int32_t outW, int32_t outH) {
    const int32_t x0 = std::max(target.X, 0);
    const int32_t y0 = std::max(target.Y, 0);
    const int32_t x1 = std::min(target.X + target.W, outW);
    const int32_t y1 = std::min(target.Y + target.H, outH);
    if (x1 <= x0 || y1 <= y0)
        return {};
    return TViewport{x0, y0, x1 - x0, y1 - y0};
}

} // namespace lumo
