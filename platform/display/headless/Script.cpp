#include "platform/display/headless/Script.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/display/DisplayBackend.h"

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

uint32_t ScriptKeyCode(std::string_view name) {
    struct TKey {
        std::string_view Name;
        uint32_t Code;
    };
    static constexpr TKey kKeys[] = {{"space", VK_SPACE},  {"escape", VK_ESCAPE}, {"f12", VK_F12},
                                     {"enter", VK_RETURN}, {"left", VK_LEFT},     {"up", VK_UP},
                                     {"right", VK_RIGHT},  {"down", VK_DOWN}};
    for (const TKey& k : kKeys)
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
