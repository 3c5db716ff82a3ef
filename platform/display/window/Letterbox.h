#pragma once
// Where the picture goes on an output of a given size, and how big the window starts.
#include <cstdint>

#include "platform/display/WindowScale.h"

namespace lumo {

struct TViewport {
    int32_t X = 0;
    int32_t Y = 0;
    int32_t W = 0;
    int32_t H = 0;
    bool Empty() const { return W <= 0 || H <= 0; }
    bool operator==(const TViewport&) const = default;
};

// The largest rectangle with the picture's aspect that fits the output, centred; the rest is
// black bars. With integer scaling only whole factors are used; an output smaller than the
// picture itself still gets the aspect-kept fit, since there is no smaller whole factor.
// Empty when the output or the picture has no area.
TViewport LetterboxRect(int32_t outputW, int32_t outputH, int32_t pictureW, int32_t pictureH,
                        bool integerScaling);

// The largest whole factor (1 to 8) at which a picture-sized window fits the desktop's usable
// area; 1 when even that does not fit or the desktop size is unknown.
int32_t DefaultWindowScale(int32_t desktopW, int32_t desktopH, int32_t pictureW, int32_t pictureH);

} // namespace lumo
