#pragma once
// What the X server itself can tell, beyond SDL: whether a window manager runs, and what the
// screen shows (for tests).
#include <cstdint>
#include <vector>

namespace lumo {

enum class TWindowManager { Unknown, Present, Absent };

// Whether the X server named by DISPLAY has a window manager that answers full-screen requests
// (one that announces itself through _NET_SUPPORTING_WM_CHECK). Unknown when the server cannot
// be reached or this build has no Xlib.
TWindowManager X11WindowManager();

// Whether the window manager maps new windows yet: it announces itself before it has finished
// starting, and a window mapped in between may never be shown. Maps a small probe window (asking
// again now and then) until it is shown or Milliseconds have passed.
bool X11WindowManagerMapsWindows(int milliseconds);

// The X server's whole screen (the root window with every window on it) as 0x00RRGGBB pixels.
// False when it cannot be read (no server, no Xlib, a screen that is not 24-bit true colour).
bool ReadX11Screen(std::vector<uint32_t>& pixels, int32_t& width, int32_t& height);

// Makes the X window's background black, so that the server clears to black what the window has
// not drawn yet. Display is the Xlib connection the window belongs to. Nothing without Xlib.
void SetX11WindowBackgroundBlack(void* display, unsigned long window);
// Paints the X window with its background (black once set so) on the server.
void ClearX11Window(void* display, unsigned long window);

} // namespace lumo
