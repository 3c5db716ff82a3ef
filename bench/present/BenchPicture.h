#pragma once
// A 640x480 palette picture for the present benchmarks, and a frame-to-frame change.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/gdi/GdiTypes.h"

namespace lumo {

struct TBenchPicture {
    static constexpr int32_t W = 640;
    static constexpr int32_t H = 480;
    std::vector<uint8_t> Pixels = std::vector<uint8_t>(static_cast<size_t>(W * H));
    PALETTEENTRY Palette[256];

    TBenchPicture() {
        for (int i = 0; i < 256; ++i)
            Palette[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(i * 3),
                          static_cast<uint8_t>(255 - i), 0};
        for (int32_t y = 0; y < H; ++y)
            for (int32_t x = 0; x < W; ++x)
                Pixels[static_cast<size_t>(y * W + x)] = static_cast<uint8_t>((x + y) / 4);
    }
    // A change per frame (a band of rows gets the frame's colour), cheap next to a present.
    void Draw(uint32_t frame) {
        const size_t band = static_cast<size_t>(frame % (H / 16)) * 16 * W;
        std::memset(Pixels.data() + band, static_cast<int>(frame & 0xFF), 16 * W);
    }
    // Every pixel changes (as when the whole field scrolls): the most a present can have to do.
    void ChangeAll() {
        for (uint8_t& p : Pixels)
            p = static_cast<uint8_t>(p + 1);
    }
};

inline bool HasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* v = std::getenv(name);
        if (v != nullptr && *v != '\0')
            return true;
    }
    return false;
}

} // namespace lumo
