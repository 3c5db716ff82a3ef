// The note over the window's picture without a display: when it goes, and where it lies.
#include <gtest/gtest.h>

#include <vector>

#include "platform/display/window/Letterbox.h"
#include "platform/display/window/ScreenOverlay.h"

namespace lumo {

namespace {

constexpr int64_t kMs = 1'000'000;

TEST(ScreenOverlay, GoesExactlyWhenItsTimeIsOverAndOnlyOnce) {
    const std::vector<uint32_t> pixels(30 * 10, 0x123456);
    const TOverlayImage image{pixels.data(), 30, 10};
    TScreenOverlay o;
    EXPECT_FALSE(o.Active());
    EXPECT_FALSE(o.Expire(0)) << "nothing shown: nothing to take away";

    const int64_t t0 = 5'000 * kMs;
    o.Show(image, 2000, t0);
    ASSERT_TRUE(o.Active());
    EXPECT_EQ(o.EndsAtNs(), t0 + 2000 * kMs);
    EXPECT_FALSE(o.Expire(t0));
    EXPECT_FALSE(o.Expire(t0 + 2000 * kMs - 1));
    EXPECT_TRUE(o.Active());
    EXPECT_TRUE(o.Expire(t0 + 2000 * kMs)) << "the caller redraws once, when it goes";
    EXPECT_FALSE(o.Active());
    EXPECT_FALSE(o.Expire(t0 + 3000 * kMs));

    // A new note replaces the one shown, with its own time, and counts as new for a presenter's
    // converted copy.
    o.Show(image, 2000, t0);
    const uint32_t first = o.Generation();
    o.Show(image, 500, t0 + 1000 * kMs);
    EXPECT_NE(o.Generation(), first);
    EXPECT_FALSE(o.Expire(t0 + 1499 * kMs));
    EXPECT_TRUE(o.Expire(t0 + 1500 * kMs));

    // The copy is the overlay's own: the caller's pixels may go at once.
    std::vector<uint32_t> gone(4, 0xABCDEF);
    o.Show(TOverlayImage{gone.data(), 2, 2}, 100, t0);
    gone.assign(4, 0);
    EXPECT_EQ(o.Pixels()[3], 0xABCDEFu);
}

TEST(ScreenOverlay, AnImageThatCannotBeShownLeavesNone) {
    const std::vector<uint32_t> pixels(5000, 0);
    struct {
        const char* Name;
        TOverlayImage Image;
        uint32_t Ms;
    } cases[] = {
        {"no pixels", {nullptr, 10, 10}, 1000},
        {"no width", {pixels.data(), 0, 10}, 1000},
        {"negative height", {pixels.data(), 10, -1}, 1000},
        {"wider than any note", {pixels.data(), TScreenOverlay::kMaxSide + 1, 1}, 1000},
        {"no time", {pixels.data(), 10, 10}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TScreenOverlay o;
        o.Show(TOverlayImage{pixels.data(), 10, 10}, 1000, 0);
        o.Show(c.Image, c.Ms, 0);
        EXPECT_FALSE(o.Active()) << "and the earlier note is gone too";
    }
}

// Centred across the picture near its bottom, at the picture's whole scale factor, in a window,
// in full screen with bars either way, and on outputs smaller than the picture.
TEST(ScreenOverlay, LiesNearThePicturesBottomAtItsWholeScale) {
    struct {
        int32_t OutW, OutH;
        TViewport Target;
        int32_t Factor;
        TViewport Shown; // clipped to the output
    } cases[] = {
        {640, 480, {170, 442, 300, 26}, 1, {170, 442, 300, 26}},
        {1280, 960, {340, 884, 600, 52}, 2, {340, 884, 600, 52}},
        {1280, 1024, {340, 916, 600, 52}, 2, {340, 916, 600, 52}},   // bars above and below
        {1920, 1080, {660, 1004, 600, 52}, 2, {660, 1004, 600, 52}}, // bars left and right
        {3840, 2160, {1320, 2008, 1200, 104}, 4, {1320, 2008, 1200, 104}},
        {1000, 750, {350, 712, 300, 26}, 1, {350, 712, 300, 26}}, // 1.56: text stays sharp
        {320, 240, {10, 202, 300, 26}, 1, {10, 202, 300, 26}},
        {160, 120, {-70, 82, 300, 26}, 1, {0, 82, 160, 26}}, // the smallest window
    };
    std::vector<uint32_t> pixels(300 * 26, 0);
    TScreenOverlay o;
    o.Show(TOverlayImage{pixels.data(), 300, 26}, 1000, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.OutW << "x" << c.OutH);
        const TViewport v = LetterboxRect(c.OutW, c.OutH, 640, 480, false);
        const TOverlayPlace place = o.Place(v, 640, 480);
        EXPECT_EQ(place.Target, c.Target);
        EXPECT_EQ(place.Factor, c.Factor);
        EXPECT_EQ(ClipToOutput(place.Target, c.OutW, c.OutH), c.Shown);
    }
    EXPECT_TRUE(ClipToOutput(TViewport{-50, 10, 40, 10}, 640, 480).Empty());
    EXPECT_TRUE(ClipToOutput(TViewport{10, 480, 40, 10}, 640, 480).Empty());
}

} // namespace

} // namespace lumo
