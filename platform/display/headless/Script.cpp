#include "platform/display/headless/Script.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/display/DisplayBackend.h"

namespace lumo {

namespace {

struct TLineError {
    std::string Problem;
};

// Quotes a word for a one-line message: bytes that a terminal would not show as one printable
// character are written as \xNN.
std::string Quote(std::string_view word) {
    static const char kHex[] = "0123456789abcdef";
    std::string out = "'";
    for (char c : word) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b < 0x7f) {
            out += c;
        } else {
            out += "\\x";
            out += kHex[b >> 4];
            out += kHex[b & 0xf];
        }
    }
    out += '\'';
    return out;
}

// A whole decimal number 0..max (digits only, no sign).
uint32_t Number(std::string_view command, const char* what, std::string_view word, uint32_t max) {
    uint64_t value = 0;
    for (char c : word) {
        if (c < '0' || c > '9')
            throw TLineError{std::string(command) + ": " + what +
                             " is not a whole number: " + Quote(word)};
    }
    bool tooBig = false;
    for (char c : word) {
        value = value * 10 + static_cast<uint64_t>(c - '0');
        if (value > max) {
            tooBig = true;
            break;
        }
    }
    if (tooBig)
        throw TLineError{std::string(command) + ": " + what + " out of range (0 to " +
                         std::to_string(max) + "): " + Quote(word)};
    return static_cast<uint32_t>(value);
}

std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
        if (i > start)
            words.push_back(line.substr(start, i - start));
    }
    return words;
}

TScriptCommand ParseLine(const std::vector<std::string_view>& w) {
    const std::string_view name = w[0];
    // Each command: its operation, how many arguments it needs and allows, and the names of them.
    struct TShape {
        std::string_view Name;
        TScriptOp Op;
        size_t Needed;
        size_t Allowed;
        const char* First;
    };
    static constexpr TShape kShapes[] = {
        {"clock", TScriptOp::Clock, 1, 1, "T"},  {"idle", TScriptOp::Idle, 1, 2, "N"},
        {"key", TScriptOp::Key, 1, 2, "NAME"},   {"keyup", TScriptOp::KeyUp, 1, 2, "NAME"},
        {"paint", TScriptOp::Paint, 0, 1, "MS"}, {"lose", TScriptOp::Lose, 0, 0, ""},
        {"regain", TScriptOp::Regain, 0, 0, ""},
    };
    const TShape* shape = nullptr;
    for (const TShape& s : kShapes)
        if (s.Name == name)
            shape = &s;
    if (shape == nullptr)
        throw TLineError{"unknown command " + Quote(name)};
    const std::string cmd(name);
    const size_t args = w.size() - 1;
    if (args < shape->Needed)
        throw TLineError{cmd + ": missing " + shape->First};
    if (args > shape->Allowed)
        throw TLineError{cmd + ": unexpected argument " + Quote(w[shape->Allowed + 1])};

    TScriptCommand c;
    c.Op = shape->Op;
    switch (shape->Op) {
    case TScriptOp::Clock:
        c.Value = Number(cmd, "T", w[1], UINT32_MAX);
        break;
    case TScriptOp::Idle:
        c.Value = Number(cmd, "N", w[1], kMaxIdleTurns);
        c.Ms = args > 1 ? Number(cmd, "MS", w[2], UINT32_MAX) : kDefaultIdleMs;
        break;
    case TScriptOp::Key:
    case TScriptOp::KeyUp:
        c.Value = ScriptKeyCode(w[1]);
        if (c.Value == 0)
            throw TLineError{cmd + ": unknown key name " + Quote(w[1])};
        c.Ms = args > 1 ? Number(cmd, "MS", w[2], UINT32_MAX) : 0;
        break;
    case TScriptOp::Paint:
        c.Ms = args > 0 ? Number(cmd, "MS", w[1], UINT32_MAX) : 0;
        break;
    case TScriptOp::Lose:
    case TScriptOp::Regain:
        break;
    }
    return c;
}

struct TFileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

} // namespace

namespace {

struct TKeyName {
    std::string_view Name;
    uint32_t Code;
};

// Every key the window can report has a name, so that a recorded session can say which key it
// was; letters and digits are handled apart.
constexpr TKeyName kKeyNames[] = {
    {"backspace", 8},      {"tab", 9},          {"enter", VK_RETURN}, {"shift", 16},
    {"ctrl", 17},          {"alt", 18},         {"pause", 19},        {"capslock", 20},
    {"escape", VK_ESCAPE}, {"space", VK_SPACE}, {"pageup", 33},       {"pagedown", 34},
    {"end", 35},           {"home", 36},        {"left", VK_LEFT},    {"up", VK_UP},
    {"right", VK_RIGHT},   {"down", VK_DOWN},   {"printscreen", 44},  {"insert", 45},
    {"delete", 46},        {"numpad0", 96},     {"numpad1", 97},      {"numpad2", 98},
    {"numpad3", 99},       {"numpad4", 100},    {"numpad5", 101},     {"numpad6", 102},
    {"numpad7", 103},      {"numpad8", 104},    {"numpad9", 105},     {"multiply", 106},
    {"add", 107},          {"subtract", 109},   {"decimal", 110},     {"divide", 111},
    {"f1", 112},           {"f2", 113},         {"f3", 114},          {"f4", 115},
    {"f5", 116},           {"f6", 117},         {"f7", 118},          {"f8", 119},
    {"f9", 120},           {"f10", 121},        {"f11", 122},         {"f12", VK_F12},
    {"numlock", 144},      {"scrolllock", 145},
};

constexpr char kLetterNames[] = "abcdefghijklmnopqrstuvwxyz0123456789";

} // namespace

uint32_t ScriptKeyCode(std::string_view name) {
    for (const TKeyName& k : kKeyNames)
        if (k.Name == name)
            return k.Code;
    if (name.size() == 1) {
        const char c = name[0];
        if (c >= 'a' && c <= 'z')
            return static_cast<uint32_t>(c - 'a') + static_cast<uint32_t>(VK_A);
        if (c >= '0' && c <= '9')
            return static_cast<uint32_t>(c - '0') + static_cast<uint32_t>(VK_0);
    }
    return 0;
}

std::string_view ScriptKeyName(uint32_t code) {
    for (const TKeyName& k : kKeyNames)
        if (k.Code == code)
            return k.Name;
    if (code >= VK_A && code < VK_A + 26)
        return std::string_view(kLetterNames + (code - VK_A), 1);
    if (code >= VK_0 && code < VK_0 + 10)
        return std::string_view(kLetterNames + 26 + (code - VK_0), 1);
    return {};
}

TScript ParseScript(std::string_view text, const std::string& fileName) {
    TScript script;
    script.FileName = fileName;
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    uint32_t lineNo = 0;
    while (!text.empty()) {
        ++lineNo;
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        const size_t hash = line.find('#');
        if (hash != std::string_view::npos)
            line = line.substr(0, hash);
        const std::vector<std::string_view> words = Words(line);
        if (words.empty())
            continue;
        try {
            TScriptCommand c = ParseLine(words);
            c.Line = lineNo;
            script.Commands.push_back(c);
        } catch (const TLineError& e) {
            throw EScriptError(fileName + ":" + std::to_string(lineNo) + ": " + e.Problem);
        }
    }
    return script;
}

TScript LoadScript(const std::string& path) {
    errno = 0;
    std::unique_ptr<std::FILE, TFileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file)
        throw EScriptError(path + ": cannot open: " + std::strerror(errno));
    std::string text;
    char buffer[65536];
    for (;;) {
        errno = 0;
        const size_t n = std::fread(buffer, 1, sizeof buffer, file.get());
        if (std::ferror(file.get()))
            throw EScriptError(path + ": cannot read: " + std::strerror(errno));
        text.append(buffer, n);
        if (text.size() > kMaxScriptBytes)
            throw EScriptError(path + ": too large (over " +
                               std::to_string(kMaxScriptBytes / (1024 * 1024)) + " MiB)");
        if (n < sizeof buffer)
            break;
    }
    return ParseScript(text, path);
}

} // namespace lumo
