#include "platform/display/DisplayBackend.h"

#include "platform/rtl/Exceptions.h"

namespace lumo {

void IDisplayBackend::Present(const uint8_t* front, int32_t pitch, int32_t width, int32_t height,
                              const PALETTEENTRY* palette, bool wait) {
    // Checked here once for every backend: each of them may then index the picture freely.
    if (front == nullptr || palette == nullptr || width < 1 || height < 1 ||
        width > kMaxPictureSide || height > kMaxPictureSide || pitch < width)
        throw EInvalidOperation("Present: the picture cannot be read");
    ShowPicture(front, pitch, width, height, palette, wait);
}

} // namespace lumo
