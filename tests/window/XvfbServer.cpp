#include "tests/window/XvfbServer.h"

#include "platform/display/window/X11Desktop.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FindInPath.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sstream>
#include <thread>
#include <unistd.h>
#include <vector>

namespace lumo {

namespace {

// Between fork and exec: the helper starts with no signal blocked and SIGTERM at its default,
// whatever this process's thread had, so that stopping it works.
void ResetSignals() {
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    signal(SIGTERM, SIG_DFL);
}

// A helper that had to be killed is no failure of the test, but worth a line in its output.
void Stop(pid_t pid, const char* name) {
    const TChildEnd end = StopChild(pid);
    if (end.Way == TChildEnd::Killed || end.Way == TChildEnd::Lost)
        std::fprintf(stderr, "note: %s %s\n", name, end.Describe().c_str());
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
    // The server picks a free display number itself and tells it through a pipe once it
    // listens: test programs running side by side can never take the same number.
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        error = "pipe failed";
        return false;
    }
    const std::string fdArg = std::to_string(fds[1]);
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        error = "fork failed";
        return false;
    }
    if (pid == 0) {
        ResetSignals();
        fcntl(fds[1], F_SETFD, 0); // the server writes to it
        const int devnull = open("/dev/null", O_RDWR);
        if (devnull >= 0) {
            dup2(devnull, STDOUT_FILENO);
            dup2(devnull, STDERR_FILENO);
        }
        execl(xvfb.c_str(), "Xvfb", "-displayfd", fdArg.c_str(), "-screen", "0", screen.c_str(),
              "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    std::string number;
    pollfd wait{fds[0], POLLIN, 0};
    while (number.find('\n') == std::string::npos && poll(&wait, 1, 20000) == 1) {
        char buffer[16];
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        number.append(buffer, static_cast<size_t>(n));
    }
    close(fds[0]);
    if (number.empty() || number.find('\n') == std::string::npos) {
        Stop(pid, "Xvfb");
        error = "Xvfb did not start";
        return false;
    }
    FPid = pid;
    FDisplay = ":" + number.substr(0, number.find('\n'));
    return true;
}

bool TXvfbServer::StartDesktop(int width, int height, const std::string& manager,
                               std::string& error) {
    if (!Start(width, height, error))
        return false;
    setenv("DISPLAY", FDisplay.c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    return StartWindowManager(manager, error);
}

bool TXvfbServer::StartWindowManager(const std::string& name, std::string& error) {
    const std::string program = FindInPath(name);
    if (program.empty() || FPid <= 0) {
        error = program.empty() ? name + " is not installed" : "no X server";
        return false;
    }
    // The environment is made before the fork: between fork and exec only calls that take no
    // lock are safe (another thread may hold the allocator's).
    std::vector<std::string> env{"DISPLAY=" + FDisplay};
    for (char** e = environ; *e != nullptr; ++e)
        if (std::strncmp(*e, "DISPLAY=", 8) != 0)
            env.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    const pid_t pid = fork();
    if (pid < 0) {
        error = "fork failed";
        return false;
    }
    if (pid == 0) {
        ResetSignals();
        const int devnull = open("/dev/null", O_RDWR);
        if (devnull >= 0) {
            dup2(devnull, STDOUT_FILENO);
            dup2(devnull, STDERR_FILENO);
        }
        execle(program.c_str(), name.c_str(), static_cast<char*>(nullptr), envp.data());
        _exit(127);
    }
    FManagerPid = pid;
    FManagerName = name;
    const char* before = std::getenv("DISPLAY");
    const std::string saved = before != nullptr ? before : "";
    setenv("DISPLAY", FDisplay.c_str(), 1);
    bool running = false;
    for (int i = 0; i < 200 && !running; ++i) {
        running = X11WindowManager() == TWindowManager::Present;
        if (!running)
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    // Announced is not yet ready: a window mapped before the manager's loop runs may never be
    // shown (and SDL would wait for it for ever).
    running = running && X11WindowManagerMapsWindows(10000);
    if (before != nullptr)
        setenv("DISPLAY", saved.c_str(), 1);
    else
        unsetenv("DISPLAY");
    if (!running)
        error = name + " did not take over the X server";
    return running;
}

TXvfbServer::~TXvfbServer() {
    // The manager first, while its server is still there to tell it to go.
    if (FManagerPid > 0)
        Stop(FManagerPid, FManagerName.c_str());
    if (FPid > 0)
        Stop(FPid, "Xvfb");
}

} // namespace lumo
