#pragma once
/// \file
/// The display backend on a real screen, through SDL2: desktop full screen by default (the
/// picture scaled with its aspect kept, nearest-neighbour, black bars) or a window; Alt+Enter
/// toggles. Frames are converted through the palette and either written straight into the
/// window's surface (only the part that changed since the last frame) or uploaded to a GPU
/// texture; a flip with the wait flag is paced at the display's refresh by vsync where the
/// driver really has it, else by an absolute timer.
#include <memory>
#include <string>

#include "platform/display/DisplayBackend.h"
#include "platform/display/window/WindowOptions.h"

namespace lumo {

/// The SDL2 window backend.
class TWindowDisplay final : public IDisplayBackend {
public:
    /// Initialises SDL's video and creates the (still hidden) window. Null when there is no
    /// display or SDL refuses, or the options are out of range; Error then says why in one line.
    /// Only one window display can be open at a time.
    static std::unique_ptr<TWindowDisplay> Open(const TWindowOptions& options, std::string& error);
    ~TWindowDisplay() override;
    TWindowDisplay(const TWindowDisplay&) = delete;
    TWindowDisplay& operator=(const TWindowDisplay&) = delete;

    uint32_t TickCount() override;
    bool PeekMessage(TMsg& msg) override;
    void WaitMessage() override;
    HWND CreateWindowHandle() override;
    void ShowWindow(HWND) override;
    /// The window keeps the title of its options whatever the form's caption.
    void SetWindowTitle(const std::string&) override {}
    /// Shows the window, whether or not the screen is to be the program's alone: full screen
    /// follows the options and Alt+Enter.
    bool TakeScreen(HWND window, bool exclusive) override;
    void FlipToGDISurface() override;
    bool PresentedPicture(TPresentedPicture& picture) override;
    /// Drawn over the scaled picture (never into it), at the picture's whole scale factor; the
    /// window is drawn again when it comes and when it goes.
    void ShowOverlay(const TOverlayImage& image, uint32_t ms) override;
    uint32_t LossEpoch() override;
    bool DisplayAvailable() override;
    void ShowErrorDialog(const std::string& message) override;
    void Beep() override;

protected:
    void ShowPicture(const uint8_t* front, int32_t pitch, int32_t width, int32_t height,
                     const PALETTEENTRY* palette, bool wait) override;

private:
    // What the backend decided (its path, scale, refresh rate, full screen, controllers, overlay,
    // the visible output) is read by the project's own checks and benchmarks through
    // WindowDisplayTesting.h, which is not installed.
    friend struct TWindowDisplayProbe;
    struct TImpl;
    explicit TWindowDisplay(std::unique_ptr<TImpl> impl);
    std::unique_ptr<TImpl> F;
};

} // namespace lumo
