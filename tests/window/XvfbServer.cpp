#include "tests/window/XvfbServer.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

std::string FindInPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path != nullptr ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        std::string candidate = dir;
        candidate.append("/").append(name);
        if (!dir.empty() && access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return {};
}

// Built with append: GCC 12 warns wrongly (-Wrestrict) about "literal" + std::string at -O3.
std::string Joined(const char* head, int n, const char* tail = "") {
    std::string s(head);
    s.append(std::to_string(n));
    s.append(tail);
    return s;
}

bool DisplayTaken(int n) {
    std::error_code ec;
    return std::filesystem::exists(Joined("/tmp/.X", n, "-lock"), ec) ||
           std::filesystem::exists(Joined("/tmp/.X11-unix/X", n), ec);
}

} // namespace

bool TXvfbServer::Installed() {
    return !FindInPath("Xvfb").empty();
}

bool TXvfbServer::Start(int width, int height, std::string& error) {
    const std::string xvfb = FindInPath("Xvfb");
    if (xvfb.empty()) {
        error = "Xvfb is not installed";
        return false;
    }
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    // Numbers well above the usual desktops; another test run may hold some of them.
    for (int n = 140 + static_cast<int>(getpid() % 50); n < 400; n += 7) {
        if (DisplayTaken(n))
            continue;
        const std::string display = Joined(":", n);
        const pid_t pid = fork();
        if (pid < 0) {
            error = "fork failed";
            return false;
        }
        if (pid == 0) {
            const int devnull = open("/dev/null", O_RDWR);
            if (devnull >= 0) {
                dup2(devnull, STDOUT_FILENO);
                dup2(devnull, STDERR_FILENO);
            }
            execl(xvfb.c_str(), "Xvfb", display.c_str(), "-screen", "0", screen.c_str(),
                  "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        // Ready once its socket exists; gone again when the number was taken after all.
        const std::string socket = Joined("/tmp/.X11-unix/X", n);
        for (int i = 0; i < 100; ++i) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid)
                break;
            std::error_code ec;
            if (std::filesystem::exists(socket, ec)) {
                FPid = pid;
                FDisplay = display;
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    error = "Xvfb did not start on any free display";
    return false;
}

TXvfbServer::~TXvfbServer() {
    if (FPid > 0) {
        kill(FPid, SIGTERM);
        waitpid(FPid, nullptr, 0);
    }
}
