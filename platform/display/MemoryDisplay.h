#pragma once
/// \file
/// An in-memory display backend for unit tests: a manual clock, a message queue the test fills,
/// the last presented picture, and switches for loss and refusals.
#include <deque>
#include <vector>

#include "platform/display/DisplayBackend.h"

namespace lumo {

class TMemoryDisplay : public IDisplayBackend {
public:
    uint32_t Ticks = 100000;
    std::deque<TMsg> Queue;
    bool Ended = false;
    int32_t CooperativeResult = 0;
    int32_t DisplayModeResult = 0;
    uint32_t Epoch = 0;
    bool Available = true;
    int Presents = 0;
    int Beeps = 0;
    int GdiFlips = 0;
    std::vector<std::string> Dialogs;
    std::vector<uint32_t> Frame; ///< the last presented picture, 0x00RRGGBB per pixel
    int32_t FrameWidth = 0;
    int32_t FrameHeight = 0;

    /// Another program takes the display: every surface is lost and restores fail until Regain.
    void Lose() {
        ++Epoch;
        Available = false;
    }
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
