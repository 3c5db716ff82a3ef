// Paints the example's image: an 8-bit BMP of 640x544, the 640x480 background above one row of
// 64x64 cells (a ball that swells and shrinks in four steps). Palette index 1 is the colour key,
// so everything of a cell outside its ball is index 1. Run at build time: bounce-image OUT.bmp
#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/rtl/LittleEndian.h"

using namespace lumo;

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 544; // the screen, then the cells from Y 480
constexpr int kCell = 64;
constexpr int kCells = 4;
constexpr uint8_t kKey = 1;
constexpr int kSky = 16;  // 64 shades of blue from here, top to bottom of the background
constexpr int kBall = 96; // 32 shades of orange from here, rim to centre

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: bounce-image OUT.bmp\n");
        return 2;
    }
    std::vector<uint8_t> pixels(static_cast<size_t>(kWidth) * kHeight, kKey);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < kWidth; ++x)
            pixels[static_cast<size_t>(y * kWidth + x)] = static_cast<uint8_t>(kSky + y * 64 / 480);
    // A lighter line every 80 pixels, so that motion is easy to follow on a screenshot.
    for (int y = 0; y < 480; y += 80)
        for (int x = 0; x < kWidth; ++x)
            pixels[static_cast<size_t>(y * kWidth + x)] = kSky + 63;
    const int radius[kCells] = {22, 26, 30, 26};
    for (int c = 0; c < kCells; ++c) {
        const int r = radius[c];
        for (int dy = -r; dy < r; ++dy)
            for (int dx = -r; dx < r; ++dx) {
                const int d2 = dx * dx + dy * dy;
                if (d2 >= r * r)
                    continue;
                const int shade = 31 - d2 * 31 / (r * r);
                const int x = c * kCell + 32 + dx;
                const int y = 480 + 32 + dy;
                pixels[static_cast<size_t>(y * kWidth + x)] = static_cast<uint8_t>(kBall + shade);
            }
    }

    std::vector<uint8_t> palette(256 * 4, 0);
    auto set = [&palette](int i, int r, int g, int b) {
        palette[static_cast<size_t>(i) * 4 + 0] = static_cast<uint8_t>(b);
        palette[static_cast<size_t>(i) * 4 + 1] = static_cast<uint8_t>(g);
        palette[static_cast<size_t>(i) * 4 + 2] = static_cast<uint8_t>(r);
    };
    set(0, 0, 0, 0);
    set(kKey, 255, 0, 255); // never shown: the key
    set(255, 255, 255, 255);
    for (int i = 0; i < 64; ++i)
        set(kSky + i, 20 + i, 40 + i * 2, 120 + i * 2);
    for (int i = 0; i < 32; ++i)
        set(kBall + i, 160 + i * 3, 60 + i * 5, 20 + i * 2);

    const uint32_t offset = 14 + 40 + 256 * 4;
    const auto imageSize = static_cast<uint32_t>(pixels.size());
    std::vector<uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    le::Append32(out, offset + imageSize);
    le::Append32(out, 0);
    le::Append32(out, offset);
    le::Append32(out, 40);
    le::Append32(out, kWidth);
    le::Append32(out, kHeight); // positive: rows bottom-up
    le::Append16(out, 1);
    le::Append16(out, 8);
    le::Append32(out, 0); // no compression
    le::Append32(out, imageSize);
    le::Append32(out, 2835);
    le::Append32(out, 2835);
    le::Append32(out, 256);
    le::Append32(out, 0);
    out.insert(out.end(), palette.begin(), palette.end());
    for (int y = kHeight - 1; y >= 0; --y) {
        const auto row = pixels.begin() + static_cast<std::ptrdiff_t>(y) * kWidth;
        out.insert(out.end(), row, row + kWidth);
    }
    std::FILE* f = std::fopen(argv[1], "wb");
    if (f == nullptr || std::fwrite(out.data(), 1, out.size(), f) != out.size() ||
        std::fclose(f) != 0) {
        std::fprintf(stderr, "bounce-image: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
