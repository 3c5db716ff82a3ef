#include "platform/directdraw/PixelStore.h"

#include <cstring>

namespace lumo {

namespace ddpixels {

void TPixelStore::Clear() const {
    if (Pixels)
        std::memset(Pixels.get(), 0, Bytes());
}

bool TPixelStore::Make(int32_t width, int32_t height, TPixelStore& out) {
    const int32_t pitch = PitchFor(width, height);
    if (pitch == 0)
        return false;
    const size_t bytes = static_cast<size_t>(pitch) * static_cast<size_t>(height);
    auto* p = static_cast<uint8_t*>(::operator new (bytes, std::align_val_t{kAlign}, std::nothrow));
    if (p == nullptr)
        return false;
    out.Pixels.reset(p);
    out.Width = width;
    out.Height = height;
    out.Pitch = pitch;
    out.Clear();
    return true;
}

} // namespace ddpixels

} // namespace lumo
