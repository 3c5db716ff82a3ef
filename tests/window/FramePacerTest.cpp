#include <gtest/gtest.h>

#include <vector>

#include "platform/display/window/FramePacer.h"

namespace lumo {

namespace {

constexpr int64_t kMs = 1'000'000;

TEST(FramePacer, PeriodFollowsTheRefreshRate) {
    EXPECT_EQ(FramePeriodNs(60), 16'666'666);
    EXPECT_EQ(FramePeriodNs(0), FramePeriodNs(60)); // unknown rate: 60 Hz
    EXPECT_EQ(FramePeriodNs(-1), FramePeriodNs(60));
    EXPECT_EQ(FramePeriodNs(144), 6'944'444);
}

TEST(FramePacer, DeadlinesAreAbsoluteAndLateFramesDoNotBurst) {
    TFramePacer p(16 * kMs);
    const int64_t t0 = 1000 * kMs;
    EXPECT_EQ(p.Deadline(t0), t0 + 16 * kMs);            // a period after the first present
    EXPECT_EQ(p.Deadline(t0 + 19 * kMs), t0 + 32 * kMs); // the schedule does not drift
    EXPECT_EQ(p.Deadline(t0 + 40 * kMs), t0 + 48 * kMs);
    // Late by less than a frame: go on at once and catch up on the next slot.
    EXPECT_EQ(p.Deadline(t0 + 70 * kMs), t0 + 70 * kMs);
    EXPECT_EQ(p.Deadline(t0 + 71 * kMs), t0 + 80 * kMs);
    // Late by more than a frame (a dialog, a stall): a new schedule a period after now.
    EXPECT_EQ(p.Deadline(t0 + 500 * kMs), t0 + 516 * kMs);
    EXPECT_EQ(p.Deadline(t0 + 517 * kMs), t0 + 532 * kMs);
    // Late by a frame and a half (the slot was 548): a new schedule too.
    EXPECT_EQ(p.Deadline(t0 + 572 * kMs), t0 + 588 * kMs);
    p.Restart();
    EXPECT_EQ(p.Deadline(t0 + 600 * kMs), t0 + 616 * kMs);
}

// A simulated loop: frames that take 3 ms of work come out at the refresh rate, and after a
// stall of half a second the next frames keep their spacing instead of catching up.
TEST(FramePacer, SimulatedLoopRunsAtTheRefreshRate) {
    TFramePacer p(FramePeriodNs(60));
    int64_t now = 0;
    int frames = 0;
    std::vector<int64_t> presents;
    while (now < 2000 * kMs) {
        if (frames == 60)
            now += 500 * kMs; // stall
        now += 3 * kMs;       // the frame's work
        presents.push_back(now);
        ++frames;
        now = std::max(now, p.Deadline(now));
    }
    EXPECT_GE(frames, 88); // 1.5 s of frames at 60 Hz
    EXPECT_LE(frames, 92);
    for (size_t i = 1; i < presents.size(); ++i)
        ASSERT_GE(presents[i] - presents[i - 1], FramePeriodNs(60) - 1) << i;
}

TEST(VsyncCheck, TellsRealVsyncFromAClaim) {
    struct {
        int64_t Interval;
        bool Real;
    } cases[] = {{1 * kMs, false}, {100'000, false}, {16 * kMs, true},
                 {17 * kMs, true}, {9 * kMs, true},  {7 * kMs, false}};
    for (const auto& c : cases) {
        TVsyncCheck v;
        v.Start(FramePeriodNs(60));
        int64_t t = 0;
        for (int i = 0; i <= TVsyncCheck::kSamples; ++i) {
            EXPECT_FALSE(v.Decided());
            v.Sample(t);
            t += c.Interval;
        }
        ASSERT_TRUE(v.Decided());
        EXPECT_EQ(v.Real(), c.Real) << c.Interval;
    }
}

// The verdict is on the driver, not on the screen: moving to a screen of another refresh rate
// keeps it, where checking again would leave the game unpaced for the frames of a new check.
TEST(PresentPacing, ANewRefreshRateKeepsTheVerdictOnVsync) {
    TPresentPacing pacing;
    pacing.Start(1000, true);
    // A driver that waits: presents come a millisecond apart at least, over half the period.
    for (int i = 0; i <= TVsyncCheck::kSamples; ++i) {
        EXPECT_FALSE(pacing.PacedByVsync());
        SleepUntilNs(MonotonicNs() + kMs);
        pacing.Pace();
    }
    ASSERT_TRUE(pacing.PacedByVsync());
    pacing.SetRefresh(500);
    EXPECT_EQ(pacing.RefreshHz(), 500);
    EXPECT_TRUE(pacing.PacedByVsync());
}

TEST(VsyncCheck, AFewOutliersDoNotDecide) {
    TVsyncCheck v;
    v.Start(FramePeriodNs(60));
    int64_t t = 0;
    for (int i = 0; i <= TVsyncCheck::kSamples; ++i) {
        v.Sample(t);
        t += (i % 6 == 0) ? 200 * kMs : 1 * kMs; // slow start-up frames, then no waiting
    }
    ASSERT_TRUE(v.Decided());
    EXPECT_FALSE(v.Real());
}

} // namespace

} // namespace lumo
