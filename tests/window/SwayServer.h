#pragma once
// A private sway compositor for the window backend's tests: headless (no screen, no GPU, no
// XWayland), started in a folder of its own under the temporary folder and stopped (SIGTERM, then
// SIGKILL if it lingers) when the object goes. Sway refuses to run as root: then it runs as the
// unprivileged user "nobody", and this process (root) still reaches its socket. The tools around
// it are the ones a player's desktop has: swaymsg for the window tree and focus, grim for what
// the output shows, wtype for keys, foot for another program's window.
#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

namespace lumo {

class TSwayServer {
public:
    // A window in sway's tree: its inside in output coordinates.
    struct TView {
        std::string AppId;
        std::string Name; // the title
        int64_t Pid = 0;
        int32_t X = 0, Y = 0, W = 0, H = 0;
        bool Focused = false;
        bool Fullscreen = false;
        bool Visible = false;
    };

    TSwayServer() = default;
    ~TSwayServer();
    // It owns the compositor's process and folder: a copy would stop and remove them twice.
    TSwayServer(const TSwayServer&) = delete;
    TSwayServer& operator=(const TSwayServer&) = delete;

    // The programs the tests need that are not installed, space-separated; empty when all are.
    static std::string Missing();

    // Starts sway with one output of Width x Height, every window floating without borders (so
    // that a window has the size it asks for), and points this process's WAYLAND_DISPLAY,
    // XDG_RUNTIME_DIR and SWAYSOCK at it (DISPLAY and SDL_VIDEODRIVER unset: no X11 at all).
    bool Start(int width, int height, std::string& error);

    // The windows in sway's tree; empty when it cannot be read.
    std::vector<TView> Views();
    // A sway command (as swaymsg takes it), e.g. "[pid=42] focus". False when sway refused it.
    bool Command(const std::string& command);
    // The whole output as 0x00RRGGBB pixels, through grim.
    bool Screenshot(std::vector<uint32_t>& pixels, int32_t& width, int32_t& height);
    // wtype with these arguments: keys typed into the focused window through sway's virtual
    // keyboard ("-M alt -k Return -m alt" is Alt+Enter).
    bool Type(const std::vector<std::string>& args);
    // Another program's window (foot, a terminal that only waits) titled Title, which takes the
    // focus as a newly opened program does. Its pid; stopped when the server goes.
    pid_t OpenOtherProgram(const std::string& title);

private:
    // Runs a helper with this process's environment, at most Seconds; its standard output.
    bool Run(std::vector<std::string> args, std::string* out, int seconds = 10);

    std::string FFolder;
    pid_t FPid = -1;
    std::vector<pid_t> FOthers; // the other programs and the seat's keyboard
};

} // namespace lumo
