#include "platform/display/window/X11Desktop.h"

#if defined(LUMO_HAVE_XLIB)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <bit>
#include <cstddef>
#include <cstring>
#include <ctime>
#include <memory>

namespace lumo {

namespace {

struct TDisplayCloser {
    void operator()(Display* d) const { XCloseDisplay(d); }
};
using TXDisplay = std::unique_ptr<Display, TDisplayCloser>;

struct TImageDestroyer {
    void operator()(XImage* i) const { XDestroyImage(i); }
};
using TXImage = std::unique_ptr<XImage, TImageDestroyer>;

// A check window named in a property may be gone (a window manager that died): the request
// then fails with an error, which must not reach Xlib's default handler (it ends the process).
bool gXError = false;
int NoteXError(Display*, XErrorEvent*) {
    gXError = true;
    return 0;
}

// The window that the check property on On names, or 0.
Window CheckWindowOf(Display* d, Window on, Atom check) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    Window named = 0;
    if (XGetWindowProperty(d, on, check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after,
                           &data) == Success &&
        type == XA_WINDOW && format == 32 && count == 1 && data != nullptr)
        named = static_cast<Window>(*reinterpret_cast<const unsigned long*>(data));
    if (data != nullptr)
        XFree(data);
    return named;
}

} // namespace

TWindowManager X11WindowManager() {
    TXDisplay d(XOpenDisplay(nullptr));
    if (!d)
        return TWindowManager::Unknown;
    const Atom check = XInternAtom(d.get(), "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None)
        return TWindowManager::Absent; // no window manager has run since the server started
    XErrorHandler previous = XSetErrorHandler(NoteXError);
    gXError = false;
    const Window named = CheckWindowOf(d.get(), DefaultRootWindow(d.get()), check);
    // The window manager's own check window names itself.
    const bool running = named != 0 && CheckWindowOf(d.get(), named, check) == named;
    XSync(d.get(), False);
    XSetErrorHandler(previous);
    return running && !gXError ? TWindowManager::Present : TWindowManager::Absent;
}

bool X11WindowManagerMapsWindows(int milliseconds) {
    TXDisplay d(XOpenDisplay(nullptr));
    if (!d)
        return false;
    Display* x = d.get();
    const Window probe = XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, 8, 8, 0, 0, 0);
    bool shown = false;
    for (int waited = 0; waited < milliseconds && !shown; waited += 20) {
        if (waited % 1000 == 0) {
            // Asked again: a request made while the manager was starting may have been dropped.
            XUnmapWindow(x, probe);
            XMapWindow(x, probe);
            XSync(x, False);
        }
        XWindowAttributes a{};
        shown = XGetWindowAttributes(x, probe, &a) != 0 && a.map_state == IsViewable;
        if (!shown) {
            timespec pause{0, 20'000'000};
            nanosleep(&pause, nullptr);
        }
    }
    XDestroyWindow(x, probe);
    XSync(x, False);
    return shown;
}

bool ReadX11Screen(std::vector<uint32_t>& pixels, int32_t& width, int32_t& height) {
    TXDisplay d(XOpenDisplay(nullptr));
    if (!d)
        return false;
    const int screen = DefaultScreen(d.get());
    width = DisplayWidth(d.get(), screen);
    height = DisplayHeight(d.get(), screen);
    TXImage image(XGetImage(d.get(), RootWindow(d.get(), screen), 0, 0,
                            static_cast<unsigned>(width), static_cast<unsigned>(height), AllPlanes,
                            ZPixmap));
    if (!image || image->red_mask != 0xFF0000u || image->green_mask != 0xFF00u ||
        image->blue_mask != 0xFFu)
        return false;
    pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    const bool direct = image->bits_per_pixel == 32 && image->byte_order == LSBFirst &&
                        std::endian::native == std::endian::little;
    for (int32_t y = 0; y < height; ++y) {
        uint32_t* out = pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
        if (direct) {
            std::memcpy(out, image->data + static_cast<std::ptrdiff_t>(y) * image->bytes_per_line,
                        static_cast<size_t>(width) * 4);
            for (int32_t x = 0; x < width; ++x)
                out[x] &= 0xFFFFFFu;
        } else {
            for (int32_t x = 0; x < width; ++x)
                out[x] = static_cast<uint32_t>(XGetPixel(image.get(), x, y) & 0xFFFFFFu);
        }
    }
    return true;
}

void SetX11WindowBackgroundBlack(void* display, unsigned long window) {
    auto* d = static_cast<Display*>(display);
    if (d == nullptr || window == 0)
        return;
    XSetWindowBackground(d, static_cast<Window>(window), BlackPixel(d, DefaultScreen(d)));
    ClearX11Window(display, window);
}

void ClearX11Window(void* display, unsigned long window) {
    auto* d = static_cast<Display*>(display);
    if (d == nullptr || window == 0)
        return;
    XClearWindow(d, static_cast<Window>(window));
    XFlush(d);
}

} // namespace lumo
#else
namespace lumo {

TWindowManager X11WindowManager() {
    return TWindowManager::Unknown;
}

bool ReadX11Screen(std::vector<uint32_t>&, int32_t&, int32_t&) {
    return false;
}

bool X11WindowManagerMapsWindows(int) {
    return false;
}

void SetX11WindowBackgroundBlack(void*, unsigned long) {}

void ClearX11Window(void*, unsigned long) {}

} // namespace lumo
#endif
