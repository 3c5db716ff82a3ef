// Start-up of the built program: runs `lumojump MODE --frames 1 --trace -` again and again and
// reports, per run, the wall time from the fork to the first trace line (the first frame has been
// drawn and presented; standard output unbuffered through coreutils' stdbuf library when it is
// there), the time to the process's exit, and its peak resident memory. MODE is --headless unless
// other options are given (e.g. --windowed, or nothing but "fullscreen" for the default start, with
// DISPLAY naming an X server).
//
//   startup_probe [EXE] [RUNS] [OPTION...]
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kStdbufLibrary = "/usr/libexec/coreutils/libstdbuf.so";

struct TSample {
    double FirstFrameMs = -1;
    double ExitMs = 0;
    long PeakKb = 0;
    int Status = 0;
};

bool Probe(const std::string& exe, const std::vector<std::string>& options, bool unbuffered,
           TSample& s) {
    std::vector<std::string> args{exe};
    args.insert(args.end(), options.begin(), options.end());
    for (const char* a : {"--frames", "1", "--trace", "-"})
        args.emplace_back(a);
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    int pipefd[2];
    if (pipe(pipefd) != 0)
        return false;
    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        dup2(pipefd[1], 1);
        close(pipefd[0]);
        close(pipefd[1]);
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0)
            dup2(null, 2);
        if (unbuffered) {
            setenv("LD_PRELOAD", kStdbufLibrary, 1);
            setenv("_STDBUF_O", "0", 1);
        }
        execv(exe.c_str(), argv.data());
        _exit(127);
    }
    close(pipefd[1]);
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(pipefd[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        if (s.FirstFrameMs < 0 && std::find(buffer, buffer + n, '\n') != buffer + n)
            s.FirstFrameMs =
                std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }
    close(pipefd[0]);
    rusage usage{};
    if (wait4(pid, &s.Status, 0, &usage) != pid)
        return false;
    s.ExitMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    s.PeakKb = usage.ru_maxrss;
    return WIFEXITED(s.Status) && WEXITSTATUS(s.Status) == 0;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    const std::string exe = argc > 1 ? argv[1] : LUMOJUMP_EXE;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 20;
    std::vector<std::string> options;
    for (int i = 3; i < argc; ++i)
        if (std::string(argv[i]) != "fullscreen")
            options.emplace_back(argv[i]);
    if (argc <= 3)
        options.emplace_back("--headless");
    std::string shown;
    for (const std::string& o : options)
        shown += " " + o;
    const bool unbuffered = access(kStdbufLibrary, R_OK) == 0;
    std::vector<double> first, exits;
    long peak = 0;
    for (int i = 0; i < runs; ++i) {
        TSample s;
        if (!Probe(exe, options, unbuffered, s)) {
            std::fprintf(stderr, "startup_probe: %s failed (status %d)\n", exe.c_str(), s.Status);
            return 1;
        }
        first.push_back(s.FirstFrameMs);
        exits.push_back(s.ExitMs);
        peak = std::max(peak, s.PeakKb);
    }
    std::printf("%s%s --frames 1, %d runs\n", exe.c_str(), shown.c_str(), runs);
    if (unbuffered)
        std::printf("start to first frame: median %.2f ms, best %.2f ms\n", Median(first),
                    *std::min_element(first.begin(), first.end()));
    else
        std::printf("start to first frame: not measured (no %s)\n", kStdbufLibrary);
    std::printf("start to exit:        median %.2f ms, best %.2f ms\n", Median(exits),
                *std::min_element(exits.begin(), exits.end()));
    std::printf("peak resident memory: %.1f MB\n", static_cast<double>(peak) / 1024.0);
    return 0;
}
