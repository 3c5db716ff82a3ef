#pragma once
/// \file
/// Records a session as a script for the headless display: wrapped around the display the game
/// runs on, it takes the clock once per turn of the message loop and shows the game that value
/// until the next turn, so the script holds exactly the clock every frame saw. Replaying the
/// script headless gives the same frames, byte for byte.
///
/// What goes into the script: the clock when recording starts; every idle turn with the step of
/// the clock before it (runs of equal steps as one "idle N MS" line); every key press and
/// release and every paint with its step; "lose" and "regain" where the display went away and
/// came back. The window's close (its button, or the desktop ending the session) draws a frame
/// from the message hook and then closes the game, which is what an idle turn followed by the
/// end of the script does: it is written as one idle turn.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/display/ForwardingDisplay.h"
#include "platform/display/headless/ScriptPlayer.h"
#include "platform/display/session/RecordFile.h"

namespace lumo {

/// The recording wrapper around the display a session runs on.
class TRecordingDisplay final : public TForwardingDisplay {
public:
    /// Starts a recording of Inner into Path (created or emptied). Null with Error holding one
    /// line when the file cannot be written.
    static std::unique_ptr<TRecordingDisplay> Open(IDisplayBackend& inner, const std::string& path,
                                                   std::string& error);
    /// Writes what is left (Finish).
    ~TRecordingDisplay() override;

    /// Writes everything recorded so far to the file; the recording may go on afterwards.
    void Finish();
    /// The file the script goes to, for its counters.
    const TRecordFile& File() const { return *FFile; }

    /// The clock as it was when the turn began.
    uint32_t TickCount() override { return FState.Ticks; }
    /// The inner display's next message, written to the script with its step.
    bool PeekMessage(TMsg& msg) override;
    /// The loss state as the script says it: it changes only at the turns where lose and regain
    /// were written.
    uint32_t LossEpoch() override { return FState.Epoch; }
    /// Whether the display is there, as the script written so far says.
    bool DisplayAvailable() override { return FState.Available; }

private:
    TRecordingDisplay(IDisplayBackend& inner, std::unique_ptr<TRecordFile> file);
    void FollowLoss();
    void WriteLose();
    void WriteIdleRun();
    void WriteStep(uint32_t step);
    void WriteMessage(const TMsg& msg, uint32_t step);

    std::unique_ptr<TRecordFile> FFile;
    // The clock and the loss state as the script written so far makes them.
    TScriptState FState;
    uint32_t FInnerEpoch = 0;

    // Idle turns not written yet: Count turns of Step milliseconds each.
    uint32_t FIdleCount = 0;
    uint32_t FIdleStep = 0;

    std::chrono::steady_clock::time_point FLastFlush;
};

} // namespace lumo
