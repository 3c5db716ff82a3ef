#pragma once
/// \file
/// The display backend: what the DirectDraw driver, the application's message loop and the
/// dialogs need of the machine, in the display's own terms (a screen to take, a picture size to
/// show, pictures of 8-bit indices). Implementations: the SDL2 window, the headless display and
/// the page's canvas (tests have an in-memory one). The host never knows which one runs.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/gdi/GdiTypes.h"

namespace lumo {

using WPARAM = uintptr_t; ///< a message's first parameter: for a key, its virtual-key code
using LPARAM = intptr_t;  ///< a message's second parameter: for a key, its KEYMOD_* bits

/// A message taken from the queue.
struct TMsg {
    HWND hwnd = 0;     ///< the window it is for
    UINT message = 0;  ///< what it is: WM_*
    WPARAM wParam = 0; ///< the first parameter
    LPARAM lParam = 0; ///< the second parameter
    DWORD time = 0;    ///< the tick count when it was taken
};

constexpr UINT WM_PAINT = 0x000F;       ///< the window must be drawn again
constexpr UINT WM_CLOSE = 0x0010;       ///< the player closed the window
constexpr UINT WM_QUIT = 0x0012;        ///< the application's own quit message
constexpr UINT WM_KEYDOWN = 0x0100;     ///< a key went down
constexpr UINT WM_KEYUP = 0x0101;       ///< a key went up
constexpr UINT WM_ACTIVATEAPP = 0x001C; ///< foreground gained or lost; no backend sends it

/// Virtual-key codes: a key message's wParam.
constexpr WPARAM VK_RETURN = 13;
constexpr WPARAM VK_ESCAPE = 27; ///< Esc
constexpr WPARAM VK_SPACE = 32;  ///< the space bar
constexpr WPARAM VK_LEFT = 37;   ///< the left arrow
constexpr WPARAM VK_UP = 38;     ///< the up arrow
constexpr WPARAM VK_RIGHT = 39;  ///< the right arrow
constexpr WPARAM VK_DOWN = 40;   ///< the down arrow
constexpr WPARAM VK_0 = 48;      ///< '0' to '9' follow
constexpr WPARAM VK_A = 65;      ///< 'A' to 'Z' follow
constexpr WPARAM VK_F12 = 123;   ///< F12; F1 to F11 come before it

///@{
/// The one display mode the system asks for: every backend shows pictures of this size.
constexpr int32_t kDisplayWidth = 640;
constexpr int32_t kDisplayHeight = 480;
///@}
/// A picture with a longer side is no display picture but a fault of the caller: no surface is
/// that large.
constexpr int32_t kMaxPictureSide = 16384;

/// Modifier bits carried in a key message's lParam (our own encoding): the form turns them into
/// its shift state.
constexpr LPARAM KEYMOD_SHIFT = 0x1;
constexpr LPARAM KEYMOD_ALT = 0x2;  ///< an Alt key is held
constexpr LPARAM KEYMOD_CTRL = 0x4; ///< a Ctrl key is held

/// The picture the last Present showed, before any scaling: 8-bit indices and their palette.
/// Valid until the next Present.
struct TPresentedPicture {
    const uint8_t* Pixels = nullptr;       ///< Height rows of Width bytes, without padding
    int32_t Width = 0;                     ///< in pixels
    int32_t Height = 0;                    ///< in rows
    const PALETTEENTRY* Palette = nullptr; ///< 256 entries
};

/// A small picture laid over the shown one for a while: a note to the player. Height rows of
/// Width 0x00RRGGBB pixels, without padding.
struct TOverlayImage {
    const uint32_t* Pixels = nullptr; ///< the first row
    int32_t Width = 0;                ///< in pixels
    int32_t Height = 0;               ///< in rows
};

/// What the platform layers ask of the machine's display, clock and input.
class IDisplayBackend {
public:
    virtual ~IDisplayBackend() = default;

    /// The system tick counter in milliseconds, 32 bits, wrapping.
    virtual uint32_t TickCount() = 0;

    /// Takes the next input message (key, paint, close) if one is waiting. Messages posted by the
    /// program itself (the quit message) are queued by the application, not here.
    virtual bool PeekMessage(TMsg& msg) = 0;
    /// Sleeps until a message arrives (returns at once where nothing can arrive while waiting).
    virtual void WaitMessage() = 0;
    /// True when no input will ever arrive again (the headless script has ended): the
    /// application then closes the main form.
    virtual bool InputEnded() { return false; }

    /// The form's window. Created on first use; the handle is never 0.
    virtual HWND CreateWindowHandle() = 0;
    /// Shows the window when the form becomes visible; nothing by default.
    virtual void ShowWindow(HWND) {}
    /// The form's caption as the window's title; nothing by default.
    virtual void SetWindowTitle(const std::string&) {}

    /// The program takes the screen for Window: the whole of it when Exclusive, else it shares
    /// the desktop. False when the display cannot be had; true by default.
    virtual bool TakeScreen(HWND window, bool exclusive) {
        (void)window;
        (void)exclusive;
        return true;
    }
    /// The program's pictures will be Width x Height: false when the display does not show
    /// pictures of that size. By default the display is a screen, which shows the one display
    /// mode; a display without one may take any size.
    virtual bool SetScreenSize(uint32_t width, uint32_t height) {
        return width == static_cast<uint32_t>(kDisplayWidth) &&
               height == static_cast<uint32_t>(kDisplayHeight);
    }
    /// The program gives the screen back: its exclusive use and the screen size end.
    virtual void EndExclusive() {}
    /// A flip made Front the visible picture: shows it (through Palette, 256 entries) and, with
    /// wait set, returns only when the next flip may come (pacing at the display's refresh).
    /// Raises EInvalidOperation for a picture that cannot be read: no pixels or palette, a side
    /// below 1 or above kMaxPictureSide, a pitch below the width.
    void Present(const uint8_t* front, int32_t pitch, int32_t width, int32_t height,
                 const PALETTEENTRY* palette, bool wait);
    /// The window system's surface becomes visible (before a dialog); the picture stays as it is.
    virtual void FlipToGDISurface() {}
    /// The last picture shown (for screenshots); false before the first Present.
    virtual bool PresentedPicture(TPresentedPicture& picture) {
        (void)picture;
        return false;
    }

    /// Lays Image over the picture on the screen, centred near its bottom, for Ms milliseconds of
    /// the display's own clock, in place of any earlier one (Ms of 0 takes it away); the display
    /// keeps its own copy. It is never part of the presented picture (screenshots, traces), and a
    /// display without a screen ignores it.
    virtual void ShowOverlay(const TOverlayImage& image, uint32_t ms) {
        (void)image;
        (void)ms;
    }

    /// Surface loss: the epoch changes every time another program takes the display; surfaces
    /// created or restored in an older epoch are lost. Restores succeed only while available.
    virtual uint32_t LossEpoch() = 0;
    /// False while another program has the display; a restore then fails.
    virtual bool DisplayAvailable() = 0;

    /// The program's answer to the screenshot keys (F8, Print Screen; see KeyPolicy.h): the
    /// backend calls Handler for each press. Without one the keys reach the form as any other.
    void SetScreenshotHandler(std::function<void()> Handler) { FScreenshot = std::move(Handler); }
    /// True when the program takes screenshots.
    bool TakesScreenshots() const { return static_cast<bool>(FScreenshot); }
    /// The screenshot keys were pressed: the program's handler, if there is one.
    void RequestScreenshot() {
        if (FScreenshot)
            FScreenshot();
    }

    /// The modal error dialog (returns when OK is pressed) and the short beep.
    virtual void ShowErrorDialog(const std::string& message) = 0;
    /// The short system beep; silent by default.
    virtual void Beep() {}

protected:
    /// Present's work, given only pictures that can be read.
    virtual void ShowPicture(const uint8_t* front, int32_t pitch, int32_t width, int32_t height,
                             const PALETTEENTRY* palette, bool wait) = 0;

private:
    std::function<void()> FScreenshot;
};

/// The backend the program runs on. Set once at start-up (and by tests).
IDisplayBackend& CurrentDisplay();
/// Makes backend the one CurrentDisplay returns; the caller keeps it alive while it is current.
/// Before the first call and after a null one, CurrentDisplay is a display that is nowhere: it
/// accepts every request and shows nothing, and no input will ever come.
void SetCurrentDisplay(IDisplayBackend* backend);

} // namespace lumo
