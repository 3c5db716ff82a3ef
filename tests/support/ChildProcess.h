#pragma once
// Every wait on a process a test started has a bound: a child that never ends (a window manager
// that misses its SIGTERM, a game stuck in a loop) fails or is stopped, and never hangs the run.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace lumo {

// How a child ended, and waitpid's status when it was reaped.
struct TChildEnd {
    enum TWay {
        Exited,     // ended on its own, within the time given
        Terminated, // ended on SIGTERM within the grace period
        Killed,     // ignored SIGTERM; ended by SIGKILL
        Lost,       // never reaped: not our child, or stuck even after SIGKILL
    };
    TWay Way = Lost;
    int Status = 0;

    bool OnItsOwn() const { return Way == Exited; }
    // The exit code, 128 + the signal for a signalled child, -1 when it was not reaped.
    int Code() const {
        if (Way == Lost)
            return -1;
        return WIFEXITED(Status) ? WEXITSTATUS(Status) : 128 + WTERMSIG(Status);
    }
    std::string Describe() const {
        switch (Way) {
        case Exited:
            return "ended with code " + std::to_string(Code());
        case Terminated:
            return "was stopped with SIGTERM";
        case Killed:
            return "ignored SIGTERM and was killed with SIGKILL";
        case Lost:
            break;
        }
        return "could not be reaped, even after SIGKILL";
    }
};

namespace childprocess {

using namespace std::chrono_literals;

// Time a child gets to end after SIGTERM before SIGKILL.
inline constexpr std::chrono::milliseconds kGrace = 2000ms;
// A killed child is gone at once unless stuck in the kernel (a dead disk): then it stays lost.
inline constexpr std::chrono::milliseconds kAfterKill = 5000ms;

// Reaps Pid if it ends within Limit. False when it is still running (or not ours: Gone is set).
inline bool ReapWithin(pid_t pid, std::chrono::milliseconds limit, int& status, bool& gone) {
    gone = false;
    const auto end = std::chrono::steady_clock::now() + limit;
    auto pause = 1ms; // quick for children that end at once, cheap for long waits
    for (;;) {
        const pid_t got = waitpid(pid, &status, WNOHANG);
        if (got == pid)
            return true;
        if (got < 0 && errno != EINTR) {
            gone = true;
            return false;
        }
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(pause);
        pause = std::min<std::chrono::milliseconds>(pause * 2, 20ms);
    }
}

} // namespace childprocess

// Stops Pid: SIGTERM, up to Grace for it to end, then SIGKILL and a bounded wait. A child that
// had already ended on its own is reaped and reported as Exited.
inline TChildEnd StopChild(pid_t pid, std::chrono::milliseconds grace = childprocess::kGrace) {
    TChildEnd end;
    if (pid <= 0)
        return end;
    bool gone = false;
    if (childprocess::ReapWithin(pid, std::chrono::milliseconds(0), end.Status, gone)) {
        end.Way = TChildEnd::Exited;
        return end;
    }
    if (gone)
        return end;
    kill(pid, SIGTERM);
    if (childprocess::ReapWithin(pid, grace, end.Status, gone)) {
        end.Way = TChildEnd::Terminated;
        return end;
    }
    if (gone)
        return end;
    kill(pid, SIGKILL);
    if (childprocess::ReapWithin(pid, childprocess::kAfterKill, end.Status, gone))
        end.Way = TChildEnd::Killed;
    return end;
}

// Waits up to Limit for Pid to end on its own; after that it is stopped as StopChild does, and
// the way it ended says so.
inline TChildEnd WaitForChild(pid_t pid, std::chrono::milliseconds limit,
                              std::chrono::milliseconds grace = childprocess::kGrace) {
    TChildEnd end;
    bool gone = false;
    if (pid <= 0)
        return end;
    if (childprocess::ReapWithin(pid, limit, end.Status, gone)) {
        end.Way = TChildEnd::Exited;
        return end;
    }
    if (gone)
        return end;
    return StopChild(pid, grace);
}

// Starts Args (the program found on PATH) with exactly Env, its standard output and error
// written to the files Out and Err. The child's pid, -1 when it could not be started.
inline pid_t SpawnWithOutput(std::vector<std::string> args, std::vector<std::string> env,
                             const std::string& out, const std::string& err) {
    if (args.empty())
        return -1;
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

} // namespace lumo
