#include "platform/display/DisplayBackend.h"

#include "platform/display/NoDisplay.h"
#include "platform/rtl/Exceptions.h"

namespace lumo {

namespace {
IDisplayBackend* gCurrent = nullptr;
} // namespace

void IDisplayBackend::Present(const uint8_t* front, int32_t pitch, int32_t width, int32_t height,
                              const PALETTEENTRY* palette, bool wait) {
    // Checked here once for every backend: each of them may then index the picture freely.
    if (front == nullptr || palette == nullptr || width < 1 || height < 1 ||
        width > kMaxPictureSide || height > kMaxPictureSide || pitch < width)
        throw EInvalidOperation("Present: the picture cannot be read");
    ShowPicture(front, pitch, width, height, palette, wait);
}

IDisplayBackend& CurrentDisplay() {
    return gCurrent != nullptr ? *gCurrent : NoDisplay();
}

void SetCurrentDisplay(IDisplayBackend* backend) {
    gCurrent = backend;
}

} // namespace lumo
