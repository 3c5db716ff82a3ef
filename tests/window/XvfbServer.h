#pragma once
// A private Xvfb server for the window backend's tests: started on a free display number,
// stopped (by its process id: SIGTERM, then SIGKILL if it lingers) when the object goes; a window
// manager on it if asked.
#include <string>
#include <sys/types.h>

namespace lumo {

class TXvfbServer {
public:
    // Starts "Xvfb :N -screen 0 WxHx24"; Error says why when it could not.
    bool Start(int width, int height, std::string& error);
    TXvfbServer() = default;
    ~TXvfbServer();
    // It owns the server's and the manager's processes: a copy would stop them twice.
    TXvfbServer(const TXvfbServer&) = delete;
    TXvfbServer& operator=(const TXvfbServer&) = delete;
    // ":N" for DISPLAY.
    const std::string& Display() const { return FDisplay; }
    // Starts the window manager Name ("openbox", "metacity") on this server and waits until it
    // has taken over; stopped with the server.
    bool StartWindowManager(const std::string& name, std::string& error);

    // A desktop as players have it: the server, this process's DISPLAY pointed at it (and no
    // Wayland), and the window manager Manager on it.
    bool StartDesktop(int width, int height, const std::string& manager, std::string& error);

    static bool Installed();

private:
    pid_t FPid = -1;
    pid_t FManagerPid = -1;
    std::string FManagerName;
    std::string FDisplay;
};

} // namespace lumo
