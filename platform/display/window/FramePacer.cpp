#include "platform/display/window/FramePacer.h"

#include <algorithm>
#include <cerrno>
#include <ctime>

namespace lumo {

int64_t MonotonicNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t{ts.tv_sec} * 1'000'000'000 + ts.tv_nsec;
}

void SleepUntilNs(int64_t deadlineNs) {
    timespec ts{};
    ts.tv_sec = static_cast<time_t>(deadlineNs / 1'000'000'000);
    ts.tv_nsec = static_cast<long>(deadlineNs % 1'000'000'000);
    // A signal cuts the sleep short; the deadline is absolute, so simply sleep again.
    int result = 0;
    while ((result = clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr)) == EINTR) {
    }
    if (result == 0)
        return;
    // Where absolute sleeps are not offered (MinGW's threads library refuses them, so the game
    // spun a core in Wine), sleep for what is left of the time instead.
    for (int64_t left = deadlineNs - MonotonicNs(); left > 0; left = deadlineNs - MonotonicNs()) {
        const timespec rest{static_cast<time_t>(left / 1'000'000'000),
                            static_cast<long>(left % 1'000'000'000)};
        nanosleep(&rest, nullptr);
    }
}

int64_t FramePeriodNs(int32_t refreshHz) {
    const int32_t hz = refreshHz > 0 ? refreshHz : 60;
    return 1'000'000'000 / hz;
}

int64_t TFramePacer::Deadline(int64_t nowNs) {
    if (!FStarted || nowNs - FNext > FPeriod) {
        FStarted = true;
        FNext = nowNs + FPeriod;
    }
    const int64_t wake = std::max(FNext, nowNs);
    FNext += FPeriod;
    return wake;
}

void TVsyncCheck::Sample(int64_t nowNs) {
    if (FDecided)
        return;
    if (FCount > 0)
        FIntervals[static_cast<size_t>(FCount - 1)] = nowNs - FLast;
    FLast = nowNs;
    if (++FCount <= kSamples)
        return;
    // The median ignores a few slow frames (start-up, a reload) and a few quick ones.
    std::array<int64_t, kSamples> sorted = FIntervals;
    std::nth_element(sorted.begin(), sorted.begin() + kSamples / 2, sorted.end());
    FReal = sorted[kSamples / 2] >= FPeriod / 2;
    FDecided = true;
}

void TPresentPacing::Start(int32_t refreshHz, bool vsyncClaimed) {
    FVsyncClaimed = vsyncClaimed;
    SetRefresh(refreshHz); // starts the vsync check when vsync is claimed
}

void TPresentPacing::SetRefresh(int32_t refreshHz) {
    FRefreshHz = refreshHz > 0 ? refreshHz : 60;
    FPacer.SetPeriod(FramePeriodNs(FRefreshHz));
    if (FVsyncClaimed && !FVsync.Decided())
        FVsync.Start(FPacer.Period());
}

void TPresentPacing::Pace() {
    const int64_t now = MonotonicNs();
    if (FVsyncClaimed) {
        if (!FVsync.Decided()) {
            // Unpaced while deciding: a handful of frames, then the answer.
            FVsync.Sample(now);
            FLastPresentEnd = now;
            return;
        }
        if (FVsync.Real()) {
            // The driver waits; only guard against a present that returns at once (a hidden
            // window), which would otherwise spin.
            const int64_t floor = FLastPresentEnd + FPacer.Period() / 2;
            if (now < floor)
                SleepUntilNs(floor);
            FLastPresentEnd = MonotonicNs();
            return;
        }
    }
    SleepUntilNs(FPacer.Deadline(now));
}

} // namespace lumo
