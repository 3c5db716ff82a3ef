#pragma once
// Pacing of presents made with the wait flag: absolute deadlines at the display's refresh where
// the driver does not wait for the vertical blank itself, and a check of whether it does.
#include <array>
#include <cstdint>

namespace lumo {

// Nanoseconds of the monotonic clock, and a sleep until such a time (absolute, so the error of
// one sleep does not add up over frames).
int64_t MonotonicNs();
void SleepUntilNs(int64_t deadlineNs);

// Nanoseconds per frame at a refresh rate in Hz; 60 Hz when the rate is unknown (0 or less).
int64_t FramePeriodNs(int32_t refreshHz);

class TFramePacer {
public:
    explicit TFramePacer(int64_t periodNs = FramePeriodNs(60)) : FPeriod(periodNs) {}

    void SetPeriod(int64_t periodNs) {
        FPeriod = periodNs;
        Restart();
    }
    int64_t Period() const { return FPeriod; }
    // Forget the schedule: the next present starts a new one.
    void Restart() { FStarted = false; }

    // Called when a present has ended at Now: the time until which to wait. The slots lie a
    // period apart on an absolute schedule. A present late by less than a frame goes on at once
    // and the schedule stays; the first present and one late by more than a frame start a new
    // schedule a period after Now, so a pause is never made up for by a burst of frames.
    int64_t Deadline(int64_t nowNs);

private:
    int64_t FPeriod;
    int64_t FNext = 0;
    bool FStarted = false;
};

// Whether presents really wait for the vertical blank: a driver that claims vsync but returns
// at once does not have it. Decided from the median interval of the first presents.
class TVsyncCheck {
public:
    static constexpr int kSamples = 24;

    void Start(int64_t periodNs) {
        FPeriod = periodNs;
        FCount = 0;
        FDecided = false;
        FReal = false;
    }
    // The time at which a present returned.
    void Sample(int64_t nowNs);
    bool Decided() const { return FDecided; }
    bool Real() const { return FReal; }

private:
    int64_t FPeriod = 0;
    int64_t FLast = 0;
    int FCount = 0;
    bool FDecided = false;
    bool FReal = false;
    std::array<int64_t, kSamples> FIntervals{};
};

// Pacing of presents made with the wait flag: by the driver once it has been seen to wait for
// the vertical blank, by the timer otherwise (and while that is being decided, unpaced).
class TPresentPacing {
public:
    // The display's refresh (0 or less: unknown, 60 Hz) and whether the driver claims vsync.
    void Start(int32_t refreshHz, bool vsyncClaimed);
    void SetRefresh(int32_t refreshHz);
    // After a present: returns when the next one may come.
    void Pace();
    // After a pause (a dialog): the next present starts a new schedule.
    void Restart() { FPacer.Restart(); }
    bool PacedByVsync() const { return FVsyncClaimed && FVsync.Decided() && FVsync.Real(); }
    int32_t RefreshHz() const { return FRefreshHz; }

private:
    int32_t FRefreshHz = 60;
    TFramePacer FPacer;
    bool FVsyncClaimed = false;
    TVsyncCheck FVsync;
    int64_t FLastPresentEnd = 0;
};

} // namespace lumo
