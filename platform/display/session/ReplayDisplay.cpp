#include "platform/display/session/ReplayDisplay.h"

#include <algorithm>

#include "platform/display/window/FramePacer.h"

namespace lumo {

namespace {

// How often a long wait looks at the player's input.
constexpr int64_t kInputPollNs = 10'000'000;

class TSystemReplayClock final : public IReplayClock {
public:
    int64_t NowNs() override { return MonotonicNs(); }
    void SleepUntilNs(int64_t deadlineNs) override { lumo::SleepUntilNs(deadlineNs); }
};

} // namespace

IReplayClock& SystemReplayClock() {
    static TSystemReplayClock clock;
    return clock;
}

TReplayDisplay::TReplayDisplay(IDisplayBackend& window, TScript script, bool paced,
                               IReplayClock& clock)
    : TForwardingDisplay(window), FPlayer(std::move(script)), FPaced(paced), FClock(clock) {}

bool TReplayDisplay::PeekMessage(TMsg& msg) {
    if (FEnded)
        return false;
    if (PlayerQuits()) {
        FEnded = true;
        return false;
    }
    uint32_t step = 0;
    const TScriptTurn turn = FPlayer.Next(FState, FInner.CreateWindowHandle(), msg, step);
    if (turn == TScriptTurn::End) {
        FEnded = true;
        return false;
    }
    FVirtualMs += step;
    if (!FStarted) {
        FStarted = true;
        FStartNs = FClock.NowNs();
    }
    if (FPaced && !WaitForTurn()) {
        FEnded = true;
        return false;
    }
    return turn == TScriptTurn::Message;
}

bool TReplayDisplay::PlayerQuits() {
    TMsg m;
    bool quit = false;
    while (FInner.PeekMessage(m)) {
        if (m.message == WM_CLOSE ||
            (m.message == WM_KEYDOWN && (m.wParam == VK_ESCAPE || m.wParam == VK_F12)))
            quit = true;
    }
    return quit;
}

bool TReplayDisplay::WaitForTurn() {
    const int64_t due =
        FStartNs +
        static_cast<int64_t>(std::min<uint64_t>(FVirtualMs, uint64_t{INT64_MAX / 2'000'000})) *
            1'000'000;
    for (;;) {
        const int64_t now = FClock.NowNs();
        if (now >= due)
            return true;
        FClock.SleepUntilNs(std::min(due, now + kInputPollNs));
        if (PlayerQuits())
            return false;
    }
}

void TReplayDisplay::ShowErrorDialog(const std::string& message) {
    const int64_t opened = FClock.NowNs();
    FInner.ShowErrorDialog(message);
    FStartNs += FClock.NowNs() - opened;
}

} // namespace lumo
