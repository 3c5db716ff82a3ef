#pragma once
// Another program on the X server, for the window tests: its own connection, a window of its
// own that can take the focus, and what a player's desktop does to the game's window (activate
// it, move and size it, press a key in it). Read-only questions go through the same connection.
#include <cstdint>
#include <string>
#include <vector>

namespace lumo {

class TX11Client {
public:
    TX11Client(); // connects to DISPLAY
    ~TX11Client();
    TX11Client(const TX11Client&) = delete;
    TX11Client& operator=(const TX11Client&) = delete;
    bool Ok() const { return FDisplay != nullptr; }

    struct TGeometry {
        int32_t X = 0, Y = 0, W = 0, H = 0; // the window's inside, in screen coordinates
    };

    // Maps a plain window of this client (named Name) and asks the window manager to give it the
    // focus, as a click on another program would. 0 when it failed.
    unsigned long OpenWindow(const std::string& name, int32_t x, int32_t y, int32_t w, int32_t h);
    void CloseWindow(unsigned long window);
    // Asks the window manager to bring Window to the front with the focus (a task bar's click).
    void Activate(unsigned long window);
    // Asks for another size and place, as a player dragging the window would.
    void MoveResize(unsigned long window, int32_t x, int32_t y, int32_t w, int32_t h);
    // Asks Window to close, as its title bar's close button does.
    void RequestClose(unsigned long window);
    // A key press and release of the X key symbol Keysym (e.g. 0xff1b Escape) sent to Window.
    void PressKey(unsigned long window, unsigned long keysym);

    // Top-level windows whose name is Name (any depth below the root), viewable or not.
    std::vector<unsigned long> WindowsNamed(const std::string& name);
    bool Geometry(unsigned long window, TGeometry& g);
    bool Viewable(unsigned long window);
    // The window that has the input focus (the client window inside a manager's frame).
    unsigned long FocusWindow();

private:
    void* FDisplay = nullptr;
};

} // namespace lumo
