#include "tests/window/SwayServer.h"

#include "tests/support/ChildProcess.h"
#include "tests/support/FindInPath.h"
#include "tests/support/TextFile.h"
#include "tests/support/WaitFor.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <pwd.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

extern char** environ;

namespace lumo {

namespace {

using namespace std::chrono_literals;

std::vector<std::string> Environment() {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e)
        env.emplace_back(*e);
    return env;
}

// Just enough JSON for sway's tree: objects, arrays, strings, numbers, true, false, null.
struct TJson {
    enum TKind { Null, Bool, Number, String, Array, Object } Kind = Null;
    bool Flag = false;
    double Value = 0;
    std::string Text;
    std::vector<TJson> Items;
    std::vector<std::pair<std::string, TJson>> Members;

    const TJson* Member(const std::string& name) const {
        for (const auto& m : Members)
            if (m.first == name)
                return &m.second;
        return nullptr;
    }
    double NumberOf(const std::string& name) const {
        const TJson* m = Member(name);
        return m != nullptr && m->Kind == Number ? m->Value : 0;
    }
    std::string TextOf(const std::string& name) const {
        const TJson* m = Member(name);
        return m != nullptr && m->Kind == String ? m->Text : std::string();
    }
    bool FlagOf(const std::string& name) const {
        const TJson* m = Member(name);
        return m != nullptr && m->Kind == Bool && m->Flag;
    }
};

class TJsonReader {
public:
    explicit TJsonReader(const std::string& text) : FText(text) {}
    bool Read(TJson& value) { return Value(value, 0) && (Skip(), FAt == FText.size()); }

private:
    void Skip() {
        while (FAt < FText.size() && std::strchr(" \t\r\n", FText[FAt]) != nullptr)
            ++FAt;
    }
    bool Take(char c) {
        Skip();
        if (FAt < FText.size() && FText[FAt] == c) {
            ++FAt;
            return true;
        }
        return false;
    }
    bool Word(const char* word) {
        const size_t n = std::strlen(word);
        if (FText.compare(FAt, n, word) != 0)
            return false;
        FAt += n;
        return true;
    }
    bool StringValue(std::string& out) {
        if (!Take('"'))
            return false;
        while (FAt < FText.size() && FText[FAt] != '"') {
            char c = FText[FAt++];
            if (c == '\\' && FAt < FText.size()) {
                c = FText[FAt++];
                if (c == 'u') {
                    FAt += 4; // titles here are plain ASCII; anything else is a placeholder
                    c = '?';
                } else if (c == 'n') {
                    c = '\n';
                } else if (c == 't') {
                    c = '\t';
                }
            }
            out.push_back(c);
        }
        return Take('"');
    }
    bool Value(TJson& v, int depth) {
        if (depth > 64)
            return false;
        Skip();
        if (FAt >= FText.size())
            return false;
        const char c = FText[FAt];
        if (c == '{') {
            v.Kind = TJson::Object;
            ++FAt;
            if (Take('}'))
                return true;
            do {
                std::pair<std::string, TJson> m;
                if (!StringValue(m.first) || !Take(':') || !Value(m.second, depth + 1))
                    return false;
                v.Members.push_back(std::move(m));
            } while (Take(','));
            return Take('}');
        }
        if (c == '[') {
            v.Kind = TJson::Array;
            ++FAt;
            if (Take(']'))
                return true;
            do {
                v.Items.emplace_back();
                if (!Value(v.Items.back(), depth + 1))
                    return false;
            } while (Take(','));
            return Take(']');
        }
        if (c == '"') {
            v.Kind = TJson::String;
            return StringValue(v.Text);
        }
        if (Word("true") || Word("false")) {
            v.Kind = TJson::Bool;
            v.Flag = c == 't';
            return true;
        }
        if (Word("null"))
            return true;
        const char* start = FText.c_str() + FAt;
        char* end = nullptr;
        v.Kind = TJson::Number;
        v.Value = std::strtod(start, &end);
        FAt += static_cast<size_t>(end - start);
        return end != start;
    }

    const std::string& FText;
    size_t FAt = 0;
};

// Every window below Node: the nodes with a client behind them (a pid).
void CollectViews(const TJson& node, std::vector<TSwayServer::TView>& views) {
    if (node.Member("pid") != nullptr && node.Member("window_rect") != nullptr) {
        const TJson* rect = node.Member("rect");
        const TJson* inside = node.Member("window_rect");
        TSwayServer::TView v;
        v.AppId = node.TextOf("app_id");
        v.Name = node.TextOf("name");
        v.Pid = static_cast<int64_t>(node.NumberOf("pid"));
        v.X = static_cast<int32_t>(rect->NumberOf("x") + inside->NumberOf("x"));
        v.Y = static_cast<int32_t>(rect->NumberOf("y") + inside->NumberOf("y"));
        v.W = static_cast<int32_t>(inside->NumberOf("width"));
        v.H = static_cast<int32_t>(inside->NumberOf("height"));
        v.Focused = node.FlagOf("focused");
        v.Fullscreen = node.NumberOf("fullscreen_mode") != 0;
        v.Visible = node.FlagOf("visible");
        views.push_back(v);
    }
    for (const char* list : {"nodes", "floating_nodes"})
        if (const TJson* children = node.Member(list))
            for (const TJson& child : children->Items)
                CollectViews(child, views);
}

// The socket named like Prefix in Folder ("" while there is none).
std::string SocketIn(const std::string& folder, const std::string& prefix) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) == 0 && entry.is_socket(ec))
            return name;
    }
    return {};
}

std::string LastLine(const std::string& text) {
    std::string t = text;
    while (!t.empty() && t.back() == '\n')
        t.pop_back();
    const size_t nl = t.rfind('\n');
    return nl == std::string::npos ? t : t.substr(nl + 1);
}

} // namespace

std::string TSwayServer::Missing() {
    std::string missing;
    for (const char* tool : {"sway", "swaymsg", "grim", "wtype", "foot"})
        if (FindInPath(tool).empty())
            missing += missing.empty() ? tool : std::string(" ") + tool;
    return missing;
}

bool TSwayServer::Start(int width, int height, std::string& error) {
    const std::string sway = FindInPath("sway");
    if (sway.empty()) {
        error = "sway is not installed";
        return false;
    }
    // Under /tmp itself, not TMPDIR: the unprivileged user must reach it.
    char folder[] = "/tmp/lumosway-XXXXXX";
    if (mkdtemp(folder) == nullptr) {
        error = "cannot make a folder for sway";
        return false;
    }
    FFolder = folder;
    const std::string run = FFolder + "/run";
    const std::string home = FFolder + "/home";
    mkdir(run.c_str(), 0700);
    mkdir(home.c_str(), 0700);
    uid_t uid = getuid();
    gid_t gid = getgid();
    if (geteuid() == 0) {
        const passwd* nobody = getpwnam("nobody");
        uid = nobody != nullptr ? nobody->pw_uid : 65534;
        gid = nobody != nullptr ? nobody->pw_gid : 65534;
        // The user passes through to its own folders, and owns them; the config stays ours.
        if (chmod(FFolder.c_str(), 0711) != 0 || chown(run.c_str(), uid, gid) != 0 ||
            chown(home.c_str(), uid, gid) != 0) {
            error =
                "cannot give sway's folders to the user nobody: " + std::string(strerror(errno));
            return false;
        }
    }
    const std::string config = FFolder + "/config";
    std::ofstream(config) << "xwayland disable\n"
                          << "output HEADLESS-1 resolution " << width << "x" << height << "\n"
                          << "default_border none\n"
                          << "default_floating_border none\n"
                          << "for_window [title=\".*\"] floating enable\n"
                          << "focus_on_window_activation focus\n";
    chmod(config.c_str(), 0644);
    const std::string log = FFolder + "/sway.log";
    // Made before the fork: between fork and exec only calls that take no lock are safe.
    std::vector<std::string> env{"PATH=/usr/local/bin:/usr/bin:/bin",
                                 "HOME=" + home,
                                 "XDG_RUNTIME_DIR=" + run,
                                 "XDG_CONFIG_HOME=" + home + "/.config",
                                 "XDG_DATA_HOME=" + home + "/.local/share",
                                 "XDG_CACHE_HOME=" + home + "/.cache",
                                 "WLR_BACKENDS=headless",
                                 "WLR_RENDERER=pixman",
                                 "WLR_LIBINPUT_NO_DEVICES=1"};
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    const int logFd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const bool drop = geteuid() == 0;
    const pid_t pid = fork();
    if (pid < 0) {
        error = "fork failed";
        return false;
    }
    if (pid == 0) {
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        signal(SIGTERM, SIG_DFL);
        if (logFd >= 0) {
            dup2(logFd, STDOUT_FILENO);
            dup2(logFd, STDERR_FILENO);
        }
        if (chdir(FFolder.c_str()) != 0)
            _exit(126);
        if (drop && (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0))
            _exit(126);
        execle(sway.c_str(), "sway", "-c", config.c_str(), static_cast<char*>(nullptr),
               envp.data());
        _exit(127);
    }
    if (logFd >= 0)
        close(logFd);
    FPid = pid;
    std::string display;
    std::string ipc;
    int status = 0;
    bool gone = false;
    bool ended = false;
    // Its sockets appear once it listens; it may also end at once (no headless backend, ...).
    WaitFor(
        [&] {
            ended = ended || childprocess::ReapWithin(FPid, 0ms, status, gone);
            display = SocketIn(run, "wayland-");
            ipc = SocketIn(run, "sway-ipc.");
            return ended || (!display.empty() && !ipc.empty());
        },
        20000ms);
    if (ended || display.empty() || ipc.empty()) {
        if (ended)
            FPid = -1;
        error = std::string("sway ") + (ended ? "ended at start" : "did not start within 20 s") +
                "; its log's last line: " + LastLine(ReadText(log));
        return false;
    }
    setenv("XDG_RUNTIME_DIR", run.c_str(), 1);
    setenv("WAYLAND_DISPLAY", display.c_str(), 1);
    setenv("SWAYSOCK", (run + "/" + ipc).c_str(), 1);
    unsetenv("DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    // The output is there once sway answers with it.
    std::string outputs;
    if (!WaitFor(
            [&] {
                return Run({"swaymsg", "-t", "get_outputs", "-r"}, &outputs) &&
                       outputs.find("HEADLESS-1") != std::string::npos;
            },
            10000ms)) {
        error = "sway has no output; its log's last line: " + LastLine(ReadText(log));
        return false;
    }
    // The headless seat has a keyboard only while a virtual one exists. A program that starts
    // without one binds none, and the keys of a wtype that comes and goes would reach nobody:
    // one that only waits keeps the seat's keyboard there for the whole test.
    const pid_t keyboard =
        SpawnWithOutput({"wtype", "-s", "600000"}, Environment(), "/dev/null", "/dev/null");
    if (keyboard > 0)
        FOthers.push_back(keyboard);
    if (keyboard <= 0 || !WaitFor(
                             [&] {
                                 return Run({"swaymsg", "-t", "get_inputs", "-r"}, &outputs) &&
                                        outputs.find("keyboard") != std::string::npos;
                             },
                             10000ms)) {
        error = "sway's seat got no keyboard from wtype";
        return false;
    }
    return true;
}

bool TSwayServer::Run(std::vector<std::string> args, std::string* out, int seconds) {
    const std::string outFile = FFolder + "/helper.out";
    const std::string errFile = FFolder + "/helper.err";
    const pid_t pid = SpawnWithOutput(std::move(args), Environment(), outFile, errFile);
    if (pid < 0)
        return false;
    const TChildEnd end = WaitForChild(pid, std::chrono::seconds(seconds));
    if (out != nullptr)
        *out = ReadText(outFile);
    return end.OnItsOwn() && end.Code() == 0;
}

std::vector<TSwayServer::TView> TSwayServer::Views() {
    std::string text;
    TJson tree;
    std::vector<TView> views;
    if (Run({"swaymsg", "-t", "get_tree", "-r"}, &text) && TJsonReader(text).Read(tree))
        CollectViews(tree, views);
    return views;
}

bool TSwayServer::Command(const std::string& command) {
    return Run({"swaymsg", command}, nullptr);
}

bool TSwayServer::Screenshot(std::vector<uint32_t>& pixels, int32_t& width, int32_t& height) {
    const std::string file = FFolder + "/shot.ppm";
    if (!Run({"grim", "-t", "ppm", file}, nullptr))
        return false;
    std::ifstream in(file, std::ios::binary);
    std::string magic;
    int maxValue = 0;
    in >> magic >> width >> height >> maxValue;
    in.get(); // the one blank after the header
    if (!in || magic != "P6" || maxValue != 255 || width <= 0 || height <= 0 || width > 16384 ||
        height > 16384)
        return false;
    std::vector<unsigned char> rgb(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    in.read(reinterpret_cast<char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
    if (!in)
        return false;
    pixels.resize(rgb.size() / 3);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = uint32_t{rgb[i * 3]} << 16 | uint32_t{rgb[i * 3 + 1]} << 8 | rgb[i * 3 + 2];
    return true;
}

bool TSwayServer::Type(const std::vector<std::string>& args) {
    std::vector<std::string> all{"wtype"};
    all.insert(all.end(), args.begin(), args.end());
    return Run(all, nullptr);
}

pid_t TSwayServer::OpenOtherProgram(const std::string& title) {
    const pid_t pid =
        SpawnWithOutput({"foot", "--app-id", "other", "--title", title, "--", "sleep", "600"},
                        Environment(), "/dev/null", FFolder + "/foot.err");
    if (pid > 0)
        FOthers.push_back(pid);
    return pid;
}

TSwayServer::~TSwayServer() {
    for (pid_t other : FOthers)
        StopChild(other);
    if (FPid > 0) {
        const TChildEnd end = StopChild(FPid);
        if (end.Way == TChildEnd::Killed || end.Way == TChildEnd::Lost)
            std::fprintf(stderr, "note: sway %s\n", end.Describe().c_str());
    }
    if (!FFolder.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(FFolder, ec);
    }
}

} // namespace lumo
