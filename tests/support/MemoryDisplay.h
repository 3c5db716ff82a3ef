#pragma once
/// \file
/// An in-memory display backend for unit tests: a manual clock, a message queue the test fills,
/// the last presented picture, and switches for loss and refusals.
#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "platform/display/DisplayBackend.h"

namespace lumo {

/// The test's display: every answer is a public field the test reads or sets.
class TMemoryDisplay : public IDisplayBackend {
public:
    uint32_t Ticks = 100000;          ///< what TickCount returns
    std::deque<TMsg> Queue;           ///< what PeekMessage takes from, front first
    bool Ended = false;               ///< input ends when set and Queue is empty
    bool ScreenRefused = false;       ///< TakeScreen answers false
    bool SizeRefused = false;         ///< SetScreenSize answers false (else any size is shown)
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
    bool PeekMessage(TMsg& msg) override {
        if (Queue.empty())
            return false;
        msg = Queue.front();
        Queue.pop_front();
        return true;
    }
    void WaitMessage() override {}
    bool InputEnded() override { return Ended && Queue.empty(); }
    HWND CreateWindowHandle() override { return 1; }
    bool TakeScreen(HWND, bool) override { return !ScreenRefused; }
    bool SetScreenSize(uint32_t, uint32_t) override { return !SizeRefused; }
    void FlipToGDISurface() override { ++GdiFlips; }
    uint32_t LossEpoch() override { return Epoch; }
    bool DisplayAvailable() override { return Available; }
    void ShowErrorDialog(const std::string& message) override { Dialogs.push_back(message); }
    void Beep() override { ++Beeps; }

protected:
    void ShowPicture(const uint8_t* front, int32_t pitch, int32_t width, int32_t height,
                     const PALETTEENTRY* palette, bool) override {
        ++Presents;
        FrameWidth = width;
        FrameHeight = height;
        Frame.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x) {
                const PALETTEENTRY& e =
                    palette[front[static_cast<size_t>(y) * static_cast<size_t>(pitch) +
                                  static_cast<size_t>(x)]];
                Frame[static_cast<size_t>(y) * static_cast<size_t>(width) +
                      static_cast<size_t>(x)] =
                    (uint32_t{e.peRed} << 16) | (uint32_t{e.peGreen} << 8) | e.peBlue;
            }
    }
};

} // namespace lumo
