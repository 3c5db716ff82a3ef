#include "platform/display/MemoryDisplay.h"

namespace lumo {

bool TMemoryDisplay::PeekMessage(TMsg& msg) {
    if (Queue.empty())
        return false;
    msg = Queue.front();
    Queue.pop_front();
    return true;
}

void TMemoryDisplay::Present(const uint8_t* front, int32_t pitch, int32_t width, int32_t height,
                             const PALETTEENTRY* palette, bool) {
    ++Presents;
    FrameWidth = width;
    FrameHeight = height;
    Frame.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            const PALETTEENTRY& e =
                palette[front[static_cast<size_t>(y) * static_cast<size_t>(pitch) +
                              static_cast<size_t>(x)]];
            Frame[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
                (uint32_t{e.peRed} << 16) | (uint32_t{e.peGreen} << 8) | e.peBlue;
        }
}

} // namespace lumo
