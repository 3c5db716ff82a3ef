#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/display/PaletteLut.h"
#include "platform/display/window/NearestScaler.h"

namespace lumo {

namespace {

TEST(PaletteLut, PutsEachChannelWhereTheLayoutSays) {
    PALETTEENTRY palette[kPaletteSize];
    for (int i = 0; i < kPaletteSize; ++i)
        palette[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i),
                      static_cast<uint8_t>(i * 7), 0x55};
    uint32_t lut[kPaletteSize];

    BuildPaletteLut(palette, TChannelLayout{}, lut); // XRGB: the flags byte never shows
    EXPECT_EQ(lut[0], 0x0000FF00u);
    EXPECT_EQ(lut[1], 0x0001FE07u);
    EXPECT_EQ(lut[255], 0x00FF00F9u); // 255 * 7 wraps to 0xF9

    TChannelLayout abgr;
    abgr.RShift = 0;
    abgr.GShift = 8;
    abgr.BShift = 16;
    abgr.AlphaMask = 0xFF000000u;
    BuildPaletteLut(palette, abgr, lut);
    EXPECT_EQ(lut[1], 0xFF07FE01u);
}

// The scaler against the plain definition: target pixel (x, y) shows source pixel
// (SourceIndex(x), SourceIndex(y)) through the table; nothing outside the target is written.
TEST(NearestScaler, MatchesTheDefinitionForEveryKindOfSize) {
    // 19 columns: two steps of eight and a remainder of three.
    constexpr int32_t srcW = 19;
    constexpr int32_t srcH = 5;
    constexpr int32_t srcPitch = 21;
    std::vector<uint8_t> src(static_cast<size_t>(srcPitch * srcH), 0xEE);
    for (int32_t y = 0; y < srcH; ++y)
        for (int32_t x = 0; x < srcW; ++x)
            src[static_cast<size_t>(y * srcPitch + x)] = static_cast<uint8_t>(y * srcW + x);
    uint32_t lut[kPaletteSize];
    for (uint32_t i = 0; i < kPaletteSize; ++i)
        lut[i] = 0x01000000u + i * 0x10101u;

    struct {
        int32_t W, H;
    } sizes[] = {{19, 5}, {38, 10}, {57, 15}, {76, 20}, {38, 5},
                 {25, 8}, {11, 7},  {3, 2},   {1, 1},   {190, 31}};
    TNearestScaler scaler;
    for (const auto& s : sizes) {
        SCOPED_TRACE(testing::Message() << s.W << "x" << s.H);
        constexpr int32_t margin = 2; // target placed inside a larger surface
        const int32_t surfW = s.W + 2 * margin + 1;
        const int32_t surfH = s.H + 2 * margin;
        constexpr uint32_t sentinel = 0xDEADBEEFu;
        std::vector<uint32_t> surface(static_cast<size_t>(surfW * surfH), sentinel);
        scaler.Configure(srcW, srcH, s.W, s.H);
        scaler.Run(src.data(), srcPitch, lut,
                   reinterpret_cast<uint8_t*>(surface.data() + margin * surfW + margin), surfW * 4);
        for (int32_t y = 0; y < surfH; ++y) {
            for (int32_t x = 0; x < surfW; ++x) {
                const uint32_t got = surface[static_cast<size_t>(y * surfW + x)];
                const int32_t tx = x - margin;
                const int32_t ty = y - margin;
                if (tx < 0 || ty < 0 || tx >= s.W || ty >= s.H) {
                    ASSERT_EQ(got, sentinel) << "outside at " << x << "," << y;
                    continue;
                }
                const int32_t sx = TNearestScaler::SourceIndex(tx, srcW, s.W);
                const int32_t sy = TNearestScaler::SourceIndex(ty, srcH, s.H);
                ASSERT_EQ(got, lut[src[static_cast<size_t>(sy * srcPitch + sx)]])
                    << "at " << tx << "," << ty;
            }
        }
    }
}

// A rectangle of the source: exactly the target pixels whose samples lie inside it are drawn,
// with the same values as a whole run, and the rectangle returned is theirs.
TEST(NearestScaler, ARectangleDrawsExactlyTheTargetPixelsThatShowIt) {
    constexpr int32_t srcW = 19;
    constexpr int32_t srcH = 7;
    std::vector<uint8_t> src(static_cast<size_t>(srcW * srcH));
    for (size_t i = 0; i < src.size(); ++i)
        src[i] = static_cast<uint8_t>(i * 5 + 3);
    uint32_t lut[kPaletteSize];
    for (uint32_t i = 0; i < kPaletteSize; ++i)
        lut[i] = 0x02000000u + i * 0x10203u;

    struct {
        int32_t W, H;
    } sizes[] = {{19, 7}, {38, 14}, {57, 21}, {25, 10}, {11, 4}, {190, 31}};
    const TSourceRect rects[] = {
        {0, 0, srcW, srcH}, // all
        {0, 0, 1, 1},       // the first pixel
        {18, 6, 19, 7},     // the last pixel
        {3, 2, 4, 3},       // one pixel inside (may show nowhere when shrinking)
        {0, 3, srcW, 4},    // one row
        {9, 0, 10, srcH},   // one column
        {2, 1, 17, 5},      // inside, eight-pixel steps and a remainder
        {5, 5, 5, 6},       // empty
    };
    constexpr uint32_t sentinel = 0xDEADBEEFu;
    TNearestScaler scaler;
    for (const auto& s : sizes) {
        scaler.Configure(srcW, srcH, s.W, s.H);
        std::vector<uint32_t> whole(static_cast<size_t>(s.W * s.H));
        scaler.Run(src.data(), srcW, lut, reinterpret_cast<uint8_t*>(whole.data()), s.W * 4);
        for (const TSourceRect& r : rects) {
            SCOPED_TRACE(testing::Message() << s.W << "x" << s.H << " rect " << r.X0 << "," << r.Y0
                                            << "-" << r.X1 << "," << r.Y1);
            std::vector<uint32_t> target(static_cast<size_t>(s.W * s.H), sentinel);
            const TViewport got = scaler.RunRect(
                src.data(), srcW, lut, reinterpret_cast<uint8_t*>(target.data()), s.W * 4, r);
            EXPECT_EQ(got, scaler.TargetOf(r));
            int32_t minX = s.W, minY = s.H, maxX = -1, maxY = -1;
            for (int32_t y = 0; y < s.H; ++y) {
                for (int32_t x = 0; x < s.W; ++x) {
                    const int32_t sx = TNearestScaler::SourceIndex(x, srcW, s.W);
                    const int32_t sy = TNearestScaler::SourceIndex(y, srcH, s.H);
                    const bool shows = sx >= r.X0 && sx < r.X1 && sy >= r.Y0 && sy < r.Y1;
                    const size_t i = static_cast<size_t>(y * s.W + x);
                    ASSERT_EQ(target[i], shows ? whole[i] : sentinel) << "at " << x << "," << y;
                    if (shows) {
                        minX = std::min(minX, x);
                        minY = std::min(minY, y);
                        maxX = std::max(maxX, x);
                        maxY = std::max(maxY, y);
                    }
                }
            }
            if (maxX < 0) {
                EXPECT_TRUE(got.Empty());
            } else {
                EXPECT_EQ(got, (TViewport{minX, minY, maxX - minX + 1, maxY - minY + 1}));
            }
        }
    }
}

TEST(NearestScaler, WholeFactorsRepeatEverySourcePixelEquallyOften) {
    for (int32_t factor = 1; factor <= 6; ++factor) {
        std::vector<int32_t> count(640, 0);
        for (int32_t x = 0; x < 640 * factor; ++x)
            ++count[static_cast<size_t>(TNearestScaler::SourceIndex(x, 640, 640 * factor))];
        for (int32_t c : count)
            ASSERT_EQ(c, factor);
    }
    // 1.5x: columns alternate between one and two copies, and the last column is shown.
    EXPECT_EQ(TNearestScaler::SourceIndex(959, 640, 960), 639);
    EXPECT_EQ(TNearestScaler::SourceIndex(0, 640, 960), 0);
    EXPECT_EQ(TNearestScaler::SourceIndex(4319, 480, 4320), 479);
}

} // namespace

} // namespace lumo
