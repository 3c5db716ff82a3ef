#pragma once
// The display backend in a web page: the picture in a <canvas> (the page scales it with its
// aspect kept and crisp pixels), flips paced by requestAnimationFrame, keys, taps and gamepads
// (the Gamepad API, read once a frame) as key messages, F8 and Print Screen as the program's
// screenshot request (the runner saves the picture and OfferPageDownload hands it over), notes
// laid over the picture, full screen through the Fullscreen API, the error dialog as a box in the
// page, and the display lost while the tab is hidden. Built with emscripten only. Nothing here
// waits: the page's loop (PageLoop.h) turns the program's loop from the browser's animation
// frames, and where a desktop would wait (a picture shown with wait, WaitMessage with nothing to
// do, the error dialog) the display ends the frame's turns instead (BeginFrame, FrameOver).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/ChangeTracker.h"
#include "platform/display/DisplayBackend.h"

namespace lumo {

class TBrowserDisplay final : public IDisplayBackend {
public:
    // Takes the page's canvas (#canvas) and its events. Null when the page has none; Error then
    // says why in one line. Only one browser display can be open at a time.
    static std::unique_ptr<TBrowserDisplay> Open(std::string& error);
    ~TBrowserDisplay() override;
    TBrowserDisplay(const TBrowserDisplay&) = delete;
    TBrowserDisplay& operator=(const TBrowserDisplay&) = delete;

    // The open browser display; null when none is.
    static TBrowserDisplay* Opened();

    // A browser frame begins: reads the pads; false when the program has nothing to do in it,
    // because it waits for a message and none came or the error dialog is still up.
    bool BeginFrame();
    // True once the turns of this frame are done: a picture was shown with wait, the program
    // waits for a message or the dialog is up.
    bool FrameOver() const { return FFrameOver; }

    uint32_t TickCount() override;
    bool PeekMessage(TMsg& msg) override;
    // With no message waiting: the frame is over, and the next begins when one comes.
    void WaitMessage() override;
    HWND CreateWindowHandle() override { return kHandle; }
    bool PresentedPicture(TPresentedPicture& picture) override;
    uint32_t LossEpoch() override { return FEpoch; }
    bool DisplayAvailable() override { return FAvailable; }
    // Shows the message in the page's dialog box and returns; no frame begins until OK is
    // pressed, as no frame runs while a desktop's modal dialog is up.
    void ShowErrorDialog(const std::string& message) override;
    void Beep() override;

    // Lays the note over the canvas's picture, centred near its bottom, for Ms milliseconds.
    void ShowOverlay(const TOverlayImage& image, uint32_t ms) override;

    // Called from the page's event handlers (public for them, not for the program).
    bool Key(bool down, uint32_t vk, LPARAM mods);
    void WantScreenshot() { ++FScreenshotsWanted; }
    void Tap();
    void Visibility(bool hidden);
    bool DialogOpen() const { return FDialogOpen; }

protected:
    // Raises EInvalidOperation for a picture with a side above 4096, more than the page holds.
    // With wait the frame is over.
    void ShowPicture(const uint8_t* front, int32_t pitch, int32_t width, int32_t height,
                     const PALETTEENTRY* palette, bool wait) override;

private:
    TBrowserDisplay() = default;
    bool Post(UINT message, WPARAM wParam, LPARAM lParam);
    // A button pressed since the last reading is its key's down message, one let go its up
    // message; Back (8) leaves full screen.
    void PollPads();

    static constexpr HWND kHandle = 1;
    // Key presses beyond this many between two frames are dropped, not stored: the queue never
    // allocates.
    static constexpr size_t kQueueSize = 64;
    TMsg FQueue[kQueueSize]{};
    size_t FHead = 0;
    size_t FCount = 0;
    bool FPaintPending = false;
    bool FDialogOpen = false;
    bool FWaiting = false;   // WaitMessage found nothing to do
    bool FFrameOver = false; // this frame's turns are done
    // Presses since the last message read: each one is a screenshot, as natively.
    uint32_t FScreenshotsWanted = 0;

    uint32_t FEpoch = 0;
    bool FAvailable = true;

    // The Gamepad API's slots (browsers give four); the buttons held on each at the last reading.
    static constexpr size_t kMaxPads = 8;
    uint32_t FPadButtons[kMaxPads]{};

    TChangeTracker FPicture;     // the last picture before the palette, and what changed in it
    std::vector<uint32_t> FRgba; // the canvas's pixels: R, G, B, A bytes
};

// Offers the file Path of the page's memory to the player as a download under its own name.
void OfferPageDownload(const std::string& Path);

} // namespace lumo
