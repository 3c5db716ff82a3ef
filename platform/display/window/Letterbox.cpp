#include "platform/display/window/Letterbox.h"

#include <algorithm>

namespace lumo {

TViewport LetterboxRect(int32_t outputW, int32_t outputH, int32_t pictureW, int32_t pictureH,
                        bool integerScaling) {
    if (outputW <= 0 || outputH <= 0 || pictureW <= 0 || pictureH <= 0)
        return {};
    int64_t w = 0;
    int64_t h = 0;
    const int32_t factor = std::min(outputW / pictureW, outputH / pictureH);
    if (integerScaling && factor >= 1) {
        w = int64_t{pictureW} * factor;
        h = int64_t{pictureH} * factor;
    } else if (int64_t{outputW} * pictureH <= int64_t{outputH} * pictureW) {
        // Narrower than the picture's aspect: full width, bars above and below.
        w = outputW;
        h = (int64_t{outputW} * pictureH + pictureW / 2) / pictureW;
    } else {
        h = outputH;
        w = (int64_t{outputH} * pictureW + pictureH / 2) / pictureH;
    }
    w = std::clamp<int64_t>(w, 1, outputW);
    h = std::clamp<int64_t>(h, 1, outputH);
    TViewport v;
    v.W = static_cast<int32_t>(w);
    v.H = static_cast<int32_t>(h);
    v.X = (outputW - v.W) / 2;
    v.Y = (outputH - v.H) / 2;
    return v;
}

int32_t DefaultWindowScale(int32_t desktopW, int32_t desktopH, int32_t pictureW, int32_t pictureH) {
    if (desktopW <= 0 || desktopH <= 0 || pictureW <= 0 || pictureH <= 0)
        return 1;
    return std::clamp(std::min(desktopW / pictureW, desktopH / pictureH), 1, kMaxWindowScale);
}

} // namespace lumo
