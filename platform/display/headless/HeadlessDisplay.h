#pragma once
/// \file
/// The display without a display: a virtual clock, input from a script, and the flipped pictures
/// kept in memory. Runs are deterministic: the same script gives the same messages at the same
/// tick counts every time.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/DisplayBackend.h"
#include "platform/display/headless/Frame.h"
#include "platform/display/headless/Script.h"
#include "platform/display/headless/ScriptPlayer.h"

namespace lumo {

/// The handle of the one window the headless display pretends to have.
constexpr HWND kHeadlessWindow = 1;

/// The display backend of tests, demos and headless runs.
class THeadlessDisplay : public IDisplayBackend {
public:
    /// Without a script the run is endless idle turns, each moving the clock by kDefaultIdleMs.
    explicit THeadlessDisplay(std::optional<TScript> script = std::nullopt);

    /// IDisplayBackend.
    uint32_t TickCount() override { return FState.Ticks; }
    /// Runs the script up to the next idle turn or message: clock, lose and regain take effect at
    /// once; an idle turn moves the clock and returns false; key, keyup and paint move the clock
    /// and return their message. At the end of the script returns false and InputEnded turns true.
    bool PeekMessage(TMsg& msg) override;
    /// Returns at once: the script is the only source of messages. Without a script no message can
    /// ever come, so a run that would sleep here forever (its frame hooks off, e.g. after a failed
    /// set-up) ends its input instead of turning idle without end.
    void WaitMessage() override {
        ++FWaits;
        if (!FScript)
            FEnded = true;
    }
    bool InputEnded() override { return FEnded; }
    HWND CreateWindowHandle() override { return kHeadlessWindow; }
    /// Nothing to show: the pictures are kept as they come.
    void ShowWindow(HWND) override {}
    /// No window, so no title.
    void SetWindowTitle(const std::string&) override {}
    bool TakeScreen(HWND, bool) override { return !FScreenRefused; }
    /// Without a screen, any size: the pictures are kept as they come.
    bool SetScreenSize(uint32_t, uint32_t) override { return !FSizeRefused; }
    void EndExclusive() override { ++FEndExclusives; }
    void FlipToGDISurface() override { ++FGdiFlips; }
    bool PresentedPicture(TPresentedPicture& picture) override;
    uint32_t LossEpoch() override { return FState.Epoch; }
    bool DisplayAvailable() override { return FState.Available; }
    /// Writes "error: MESSAGE" and a line end to the error output and returns, as OK would.
    void ShowErrorDialog(const std::string& message) override;
    void Beep() override { ++FBeeps; }

    /// Another program takes the display (the script's lose) and gives it back (regain).
    void Lose();
    /// The display is back, as after the script's regain.
    void Regain() { FState.Available = true; }
    /// Sets the virtual clock, as the script's clock command does.
    void SetTicks(uint32_t ticks) { FState.Ticks = ticks; }

    /// The last presented picture in 32 bits; empty before the first Present. Converted when first
    /// asked for after a Present: most frames are never looked at in 32 bits.
    const TFrame& Frame() const;
    /// The error dialogs shown so far: a headless run that showed one has failed, though it went
    /// on as after the dialog's OK (the runner then exits with 1).
    uint64_t ErrorDialogs() const { return FErrorDialogs; }

protected:
    /// Keeps the picture's indices and palette for Frame() and PresentedPicture(); never waits.
    void ShowPicture(const uint8_t* front, int32_t pitch, int32_t width, int32_t height,
                     const PALETTEENTRY* palette, bool wait) override;

private:
    // The project's own checks read the counters and set the refusals (HeadlessDisplayTesting.h,
    // not installed).
    friend struct THeadlessDisplayProbe;

    std::optional<TScriptPlayer> FScript;
    bool FEnded = false;
    TScriptState FState;
    bool FScreenRefused = false;
    bool FSizeRefused = false;
    // Standard error when empty (WriteStandardError): the display itself names no stream.
    std::function<void(const std::string&)> FErrorOut;

    int32_t FWidth = 0;
    int32_t FHeight = 0;
    std::vector<uint8_t> FIndices; ///< the last picture before the palette, rows packed
    PALETTEENTRY FPalette[256]{};
    mutable TFrame FFrame;
    mutable bool FFrameStale = false; ///< FFrame is older than FIndices and FPalette
    uint64_t FPresents = 0;
    uint64_t FIdleTurns = 0;
    uint64_t FMessages = 0;
    uint64_t FWaits = 0;
    uint64_t FErrorDialogs = 0;
    std::string FLastError;
    uint64_t FBeeps = 0;
    uint64_t FGdiFlips = 0;
    uint64_t FEndExclusives = 0;
};

/// The headless display for a run: scripted when Script is given (it is copied), else idle turns
/// only.
std::unique_ptr<THeadlessDisplay> MakeHeadless(const TScript* script);

} // namespace lumo
