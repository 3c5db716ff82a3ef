#include "game/art/Sheets.h"

#include <vector>

#include "game/art/Dusk.h"
#include "game/art/Figure.h"
#include "game/art/Inks.h"
#include "game/art/Platforms.h"
#include "game/art/Quantize.h"

namespace lumo {

namespace art {
namespace {

Sheet Quantized(const RgbImage& background, int height) {
    Sheet sheet{IndexedImage(kScreenWidth, height, kKey), FixedInks()};
    PlaceColors(sheet.colors, QuantizeColors(background, {}, 256 - kInkCount));
    std::vector<uint8_t> allowed = AccentInks();
    for (int i = kInkCount; i < 256; ++i)
        allowed.push_back(static_cast<uint8_t>(i));
    PatternDither dither(sheet.colors, allowed);
    for (int y = 0; y < background.height; ++y)
        for (int x = 0; x < background.width; ++x)
            sheet.image.At(x, y) = dither.Pick(background.At(x, y), x, y);
    return sheet;
}

void PutCell(IndexedImage& image, int n, const IndexedImage& cell) {
    const int left = kCellSize * (n % 10);
    const int top = kScreenHeight + kCellSize * (n / 10);
    for (int y = 0; y < kCellSize; ++y)
        for (int x = 0; x < kCellSize; ++x)
            image.At(left + x, top + y) = cell.At(x, y);
}

} // namespace

Sheet MakeGameSheet() {
    Sheet sheet = Quantized(PaintDuskCity(), kScreenHeight + 2 * kCellSize);
    PutCell(sheet.image, 0, DrawFigureStanding());
    for (int frame = 1; frame <= kJumpFrames; ++frame)
        PutCell(sheet.image, frame, DrawFigureJump(frame));
    PutCell(sheet.image, 17, DrawIsland());
    PutCell(sheet.image, 18, DrawHoverPlate());
    PutCell(sheet.image, 19, DrawCrystalSlab());
    return sheet;
}

Sheet MakeHostSheet() {
    Sheet sheet = Quantized(PaintQuietHills(), kScreenHeight + kCellSize);
    PutCell(sheet.image, 0, DrawOrb());
    return sheet;
}

IndexedImage MakeIcon(const Sheet& game) {
    constexpr int kSize = 32;
    IndexedImage icon(kSize, kSize, kKey);
    // Cell 0's figure stands in its upper half, centred: that half is the icon.
    const int left = (kCellSize - kSize) / 2;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            icon.At(x, y) = game.image.At(left + x, kScreenHeight + y);
    return icon;
}

} // namespace art

} // namespace lumo
