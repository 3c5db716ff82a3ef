#pragma once
/// \file
/// A display that passes every request on to another one: the base of the displays that wrap a
/// display to change a few of its answers (a recording, a replay).
#include "platform/display/DisplayBackend.h"

namespace lumo {

/// Passes every call to Inner; a subclass overrides what it answers itself.
class TForwardingDisplay : public IDisplayBackend {
public:
    /// Wraps inner, which must outlive the wrapper.
    explicit TForwardingDisplay(IDisplayBackend& inner) : FInner(inner) {}

    uint32_t TickCount() override { return FInner.TickCount(); }
    bool PeekMessage(TMsg& msg) override { return FInner.PeekMessage(msg); }
    void WaitMessage() override { FInner.WaitMessage(); }
    bool InputEnded() override { return FInner.InputEnded(); }
    HWND CreateWindowHandle() override { return FInner.CreateWindowHandle(); }
    void ShowWindow(HWND hwnd) override { FInner.ShowWindow(hwnd); }
    void SetWindowTitle(const std::string& title) override { FInner.SetWindowTitle(title); }
    bool TakeScreen(HWND window, bool exclusive) override {
        return FInner.TakeScreen(window, exclusive);
    }
    bool SetScreenSize(uint32_t width, uint32_t height) override {
        return FInner.SetScreenSize(width, height);
    }
    void EndExclusive() override { FInner.EndExclusive(); }
    void FlipToGDISurface() override { FInner.FlipToGDISurface(); }
    bool PresentedPicture(TPresentedPicture& picture) override {
        return FInner.PresentedPicture(picture);
    }
    void ShowOverlay(const TOverlayImage& image, uint32_t ms) override {
        FInner.ShowOverlay(image, ms);
    }
    uint32_t LossEpoch() override { return FInner.LossEpoch(); }
    bool DisplayAvailable() override { return FInner.DisplayAvailable(); }
    void ShowErrorDialog(const std::string& message) override { FInner.ShowErrorDialog(message); }
    void Beep() override { FInner.Beep(); }

protected:
    void ShowPicture(const uint8_t* front, int32_t pitch, int32_t width, int32_t height,
                     const PALETTEENTRY* palette, bool wait) override {
        FInner.Present(front, pitch, width, height, palette, wait);
    }

    IDisplayBackend& FInner; ///< the display wrapped
};

} // namespace lumo
