#pragma once
/// \file
/// A script played in the window: the script's virtual clock, loss state and input, as the
/// headless display gives them, and the window for the pictures. Paced, a turn comes when its
/// virtual time comes (counted from the first turn), so a recorded game is watched at the speed
/// it was played; unpaced it runs as fast as the window presents. The player's keys do nothing
/// but quit (Esc, F12, the window's close), and Alt+Enter stays the window's own.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/display/ForwardingDisplay.h"
#include "platform/display/headless/ScriptPlayer.h"

namespace lumo {

/// The real time a paced replay follows; tests give their own.
class IReplayClock {
public:
    virtual ~IReplayClock() = default;
    /// Now, in nanoseconds of a monotonic clock.
    virtual int64_t NowNs() = 0;
    /// Sleeps until NowNs reaches deadlineNs (at once when it has).
    virtual void SleepUntilNs(int64_t deadlineNs) = 0;
};
/// The monotonic clock of the system.
IReplayClock& SystemReplayClock();

/// The replaying wrapper around the window display.
class TReplayDisplay final : public TForwardingDisplay {
public:
    /// Plays script in window, paced by clock when paced.
    TReplayDisplay(IDisplayBackend& window, TScript script, bool paced,
                   IReplayClock& clock = SystemReplayClock());

    /// The script's virtual clock.
    uint32_t TickCount() override { return FState.Ticks; }
    /// The script's next turn, at its time when paced. Reads the player's input first: a quit
    /// ends the input at once, as the end of the script would.
    bool PeekMessage(TMsg& msg) override;
    /// Returns at once: the script is the only source of messages.
    void WaitMessage() override {}
    /// True once the script has ended or the player quit.
    bool InputEnded() override { return FEnded; }
    /// The script's loss epoch: it changes at each lose.
    uint32_t LossEpoch() override { return FState.Epoch; }
    /// Whether the display is there, as the script says.
    bool DisplayAvailable() override { return FState.Available; }
    /// The time the dialog stays open is not the script's: the schedule moves on by it.
    void ShowErrorDialog(const std::string& message) override;

protected:
    /// Never waits for the refresh: the script's clock is the pace.
    void ShowPicture(const uint8_t* front, int32_t pitch, int32_t width, int32_t height,
                     const PALETTEENTRY* palette, bool) override {
        FInner.Present(front, pitch, width, height, palette, false);
    }

private:
    // Takes every message the window has; true when the player asked to quit.
    bool PlayerQuits();
    // Waits until the virtual time of the turn, reading the player's input meanwhile; false when
    // the player quit.
    bool WaitForTurn();

    TScriptPlayer FPlayer;
    TScriptState FState;
    bool FPaced;
    IReplayClock& FClock;
    bool FEnded = false;
    bool FStarted = false;
    int64_t FStartNs = 0;    // real time of the first turn, moved on by the time in dialogs
    uint64_t FVirtualMs = 0; // the script's steps so far (clock commands set, they do not move)
};

} // namespace lumo
