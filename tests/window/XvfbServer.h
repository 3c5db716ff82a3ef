#pragma once
// A private Xvfb server for the window backend's tests: started on a free display number,
// stopped (by its process id) when the object goes.
#include <string>
#include <sys/types.h>

class TXvfbServer {
public:
    // Starts "Xvfb :N -screen 0 WxHx24"; Error says why when it could not.
    bool Start(int width, int height, std::string& error);
    ~TXvfbServer();
    // ":N" for DISPLAY.
    const std::string& Display() const { return FDisplay; }

    static bool Installed();

private:
    pid_t FPid = -1;
    std::string FDisplay;
};
