#pragma once
/// \file
/// An in-memory display backend for unit tests: a manual clock, a message queue the test fills,
/// the last presented picture, and switches for loss and refusals.
#include <deque>
#include <vector>

#include "platform/display/DisplayBackend.h"

namespace lumo {

/// The test's display: every answer is a public field the test reads or sets.
class TMemoryDisplay : public IDisplayBackend {
public:
    uint32_t Ticks = 100000;          ///< what TickCount returns
    std::deque<TMsg> Queue;           ///< what PeekMessage takes from, front first
    bool Ended = false;               ///< input ends when set and Queue is empty
    int32_t CooperativeResult = 0;    ///< what SetCooperativeLevel returns
    int32_t DisplayModeResult = 0;    ///< what SetDisplayMode returns
    uint32_t Epoch = 0;               ///< what LossEpoch returns
    bool Available = true;            ///< what DisplayAvailable returns
    int Presents = 0;                 ///< Present calls
    int Beeps = 0;                    ///< Beep calls
    int GdiFlips = 0;                 ///< FlipToGDISurface calls
    std::vector<std::string> Dialogs; ///< every error dialog's message, in order
    std::vector<uint32_t> Frame;      ///< the last presented picture, 0x00RRGGBB per pixel
    int32_t FrameWidth = 0;           ///< Frame's width
    int32_t FrameHeight = 0;          ///< Frame's height

    /// Another program takes the display: every surface is lost and restores fail until Regain.
    void Lose() {
        ++Epoch;
        Available = false;
    }
    /// The display is back: Available again.
    void Regain() { Available = true; }

    uint32_t TickCount() override { return Ticks; }
    bool PeekMessage(TMsg& msg) override;
    void WaitMessage() override {}
    bool InputEnded() override { return Ended && Queue.empty(); }
    HWND CreateWindowHandle() override { return 1; }
    int32_t SetCooperativeLevel(HWND, uint32_t) override { return CooperativeResult; }
    int32_t SetDisplayMode(uint32_t, uint32_t, uint32_t) override { return DisplayModeResult; }
    void Present(const uint8_t* front, int32_t pitch, int32_t width, int32_t height,
                 const PALETTEENTRY* palette, bool wait) override;
    void FlipToGDISurface() override { ++GdiFlips; }
    uint32_t LossEpoch() override { return Epoch; }
    bool DisplayAvailable() override { return Available; }
    void ShowErrorDialog(const std::string& message) override { Dialogs.push_back(message); }
    void Beep() override { ++Beeps; }
};

} // namespace lumo
