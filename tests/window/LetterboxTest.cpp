#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/display/window/Letterbox.h"

namespace lumo {

namespace {

struct TLetterboxCase {
    int32_t OutW, OutH;
    bool Integer;
    TViewport Expected;
};

TEST(Letterbox, PlacesThePictureWithItsAspectAndBars) {
    const TLetterboxCase cases[] = {
        {640, 480, false, {0, 0, 640, 480}},
        {640, 480, true, {0, 0, 640, 480}},
        {1280, 1024, false, {0, 32, 1280, 960}},   // bars above and below
        {1920, 1080, false, {240, 0, 1440, 1080}}, // bars left and right
        {1920, 1080, true, {320, 60, 1280, 960}},  // only 2x fits whole
        {3840, 2160, false, {480, 0, 2880, 2160}},
        {3840, 2160, true, {640, 120, 2560, 1920}},
        {2560, 1600, false, {213, 0, 2133, 1600}}, // 2133.33 rounds down
        {1366, 768, false, {171, 0, 1024, 768}},
        {1366, 768, true, {363, 144, 640, 480}},
        {1000, 480, true, {180, 0, 640, 480}},
        {641, 1000, true, {0, 260, 640, 480}},
        {320, 240, false, {0, 0, 320, 240}},
        {320, 240, true, {0, 0, 320, 240}}, // smaller than 1x: still the aspect-kept fit
        {1, 1, false, {0, 0, 1, 1}},
    };
    for (const TLetterboxCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.OutW << "x" << c.OutH << (c.Integer ? " integer" : ""));
        EXPECT_EQ(LetterboxRect(c.OutW, c.OutH, 640, 480, c.Integer), c.Expected);
    }
}

TEST(Letterbox, NothingToShowGivesAnEmptyViewport) {
    EXPECT_TRUE(LetterboxRect(0, 480, 640, 480, false).Empty());
    EXPECT_TRUE(LetterboxRect(640, -1, 640, 480, true).Empty());
    EXPECT_TRUE(LetterboxRect(640, 480, 0, 480, false).Empty());
}

// Every output size: the picture fits, is centred, keeps its aspect to a pixel, and touches two
// opposite edges (or, with integer scaling, is a whole multiple that cannot grow).
TEST(Letterbox, HoldsForEveryOutputSize) {
    for (int32_t w = 1; w <= 2100; w += 7) {
        for (int32_t h = 1; h <= 1700; h += 11) {
            for (bool integer : {false, true}) {
                const TViewport v = LetterboxRect(w, h, 640, 480, integer);
                ASSERT_FALSE(v.Empty());
                ASSERT_GE(v.X, 0);
                ASSERT_GE(v.Y, 0);
                ASSERT_LE(v.X + v.W, w);
                ASSERT_LE(v.Y + v.H, h);
                ASSERT_LE(std::abs((w - v.X - v.W) - v.X), 1);
                ASSERT_LE(std::abs((h - v.Y - v.H) - v.Y), 1);
                ASSERT_LE(std::abs(int64_t{v.W} * 480 - int64_t{v.H} * 640), 640) << w << "x" << h;
                const int32_t k = std::min(w / 640, h / 480);
                if (integer && k >= 1) {
                    ASSERT_EQ(v.W, 640 * k) << w << "x" << h;
                    ASSERT_EQ(v.H, 480 * k) << w << "x" << h;
                } else {
                    ASSERT_TRUE(v.W == w || v.H == h) << w << "x" << h;
                }
            }
        }
    }
}

TEST(Letterbox, DefaultScaleIsTheLargestWholeFactorThatFits) {
    struct {
        int32_t W, H, Scale;
    } cases[] = {
        {1280, 1024, 2}, {1920, 1040, 2}, {2560, 1400, 2},   {2560, 1440, 3},
        {3840, 2110, 4}, {1366, 728, 1},  {640, 480, 1},     {600, 400, 1},
        {0, 0, 1},       {-5, 900, 1},    {20000, 20000, 8},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DefaultWindowScale(c.W, c.H, 640, 480), c.Scale) << c.W << "x" << c.H;
}

} // namespace

} // namespace lumo
