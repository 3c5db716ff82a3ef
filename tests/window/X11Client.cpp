#include "tests/window/X11Client.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <functional>
#include <thread>

namespace lumo {

namespace {

Display* D(void* p) {
    return static_cast<Display*>(p);
}

// Errors about windows that went away in the meantime are expected here; Xlib's default handler
// would end the test program.
int IgnoreXError(Display*, XErrorEvent*) {
    return 0;
}

// The window's title: _NET_WM_NAME, else WM_NAME (which may be UTF-8 too, as SDL's dialog sets
// it, and XFetchName reads only Latin-1).
std::string NameOf(Display* d, Window w) {
    for (const char* property : {"_NET_WM_NAME", "WM_NAME"}) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        std::string result;
        if (XGetWindowProperty(d, w, XInternAtom(d, property, False), 0, 256, False,
                               AnyPropertyType, &type, &format, &count, &after, &data) == Success &&
            format == 8 && data != nullptr)
            result.assign(reinterpret_cast<const char*>(data), count);
        if (data != nullptr)
            XFree(data);
        if (!result.empty())
            return result;
    }
    return {};
}

void Walk(Display* d, Window w, const std::function<void(Window)>& visit) {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(d, w, &root, &parent, &children, &count) == 0)
        return;
    for (unsigned int i = 0; i < count; ++i) {
        visit(children[i]);
        Walk(d, children[i], visit);
    }
    if (children != nullptr)
        XFree(children);
}

void SendToRoot(Display* d, Window about, const char* type, long a0, long a1, long a2, long a3) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = about;
    e.xclient.message_type = XInternAtom(d, type, False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = a0;
    e.xclient.data.l[1] = a1;
    e.xclient.data.l[2] = a2;
    e.xclient.data.l[3] = a3;
    XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &e);
    XFlush(d);
}

} // namespace

TX11Client::TX11Client() {
    FDisplay = XOpenDisplay(nullptr);
    if (FDisplay != nullptr)
        XSetErrorHandler(IgnoreXError);
}

TX11Client::~TX11Client() {
    if (FDisplay != nullptr)
        XCloseDisplay(D(FDisplay));
}

unsigned long TX11Client::OpenWindow(const std::string& name, int32_t x, int32_t y, int32_t w,
                                     int32_t h) {
    Display* d = D(FDisplay);
    const int screen = DefaultScreen(d);
    const Window win = XCreateSimpleWindow(d, RootWindow(d, screen), x, y, static_cast<unsigned>(w),
                                           static_cast<unsigned>(h), 0, BlackPixel(d, screen),
                                           WhitePixel(d, screen));
    if (win == 0)
        return 0;
    XStoreName(d, win, name.c_str());
    // Ask the window manager to keep the place given here.
    XSizeHints hints{};
    hints.flags = USPosition | USSize;
    hints.x = x;
    hints.y = y;
    hints.width = w;
    hints.height = h;
    XSetWMNormalHints(d, win, &hints);
    XSelectInput(d, win, StructureNotifyMask);
    XMapRaised(d, win);
    XFlush(d);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < end) {
        XEvent e;
        if (XCheckTypedWindowEvent(d, win, MapNotify, &e) != 0)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    Activate(win);
    return win;
}

void TX11Client::CloseWindow(unsigned long window) {
    XDestroyWindow(D(FDisplay), window);
    XFlush(D(FDisplay));
}

void TX11Client::Activate(unsigned long window) {
    Display* d = D(FDisplay);
    // Source 2: a pager or task bar, which window managers obey without focus-stealing checks.
    SendToRoot(d, window, "_NET_ACTIVE_WINDOW", 2, CurrentTime, 0, 0);
    XRaiseWindow(d, window);
    XSetInputFocus(d, window, RevertToParent, CurrentTime);
    XFlush(d);
}

void TX11Client::MoveResize(unsigned long window, int32_t x, int32_t y, int32_t w, int32_t h) {
    XMoveResizeWindow(D(FDisplay), window, x, y, static_cast<unsigned>(w),
                      static_cast<unsigned>(h));
    XFlush(D(FDisplay));
}

void TX11Client::RequestClose(unsigned long window) {
    Display* d = D(FDisplay);
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, window, False, NoEventMask, &e);
    XFlush(d);
}

void TX11Client::PressKey(unsigned long window, unsigned long keysym) {
    Display* d = D(FDisplay);
    for (int type : {KeyPress, KeyRelease}) {
        XEvent e{};
        e.xkey.type = type;
        e.xkey.display = d;
        e.xkey.window = window;
        e.xkey.root = DefaultRootWindow(d);
        e.xkey.subwindow = None;
        e.xkey.time = CurrentTime;
        e.xkey.same_screen = True;
        e.xkey.keycode = XKeysymToKeycode(d, keysym);
        XSendEvent(d, window, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &e);
    }
    XFlush(d);
}

std::vector<unsigned long> TX11Client::WindowsNamed(const std::string& name) {
    std::vector<unsigned long> found;
    Display* d = D(FDisplay);
    Walk(d, DefaultRootWindow(d), [&](Window w) {
        if (NameOf(d, w) == name)
            found.push_back(w);
    });
    return found;
}

bool TX11Client::Geometry(unsigned long window, TGeometry& g) {
    Display* d = D(FDisplay);
    XWindowAttributes a{};
    if (XGetWindowAttributes(d, window, &a) == 0)
        return false;
    Window child = 0;
    int x = 0;
    int y = 0;
    if (XTranslateCoordinates(d, window, DefaultRootWindow(d), 0, 0, &x, &y, &child) == 0)
        return false;
    g = TGeometry{x, y, a.width, a.height};
    return true;
}

bool TX11Client::Viewable(unsigned long window) {
    XWindowAttributes a{};
    return XGetWindowAttributes(D(FDisplay), window, &a) != 0 && a.map_state == IsViewable;
}

unsigned long TX11Client::FocusWindow() {
    Window w = 0;
    int revert = 0;
    XGetInputFocus(D(FDisplay), &w, &revert);
    return w;
}

} // namespace lumo
