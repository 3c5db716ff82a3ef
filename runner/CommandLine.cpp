#include "runner/CommandLine.h"

#include <algorithm>
#include <string_view>

#include "platform/display/WindowScale.h"

namespace lumo {

namespace {

struct TOption {
    std::string_view Name;
    bool TakesValue;
};

constexpr TOption kOptions[] = {
    {"--windowed", false}, {"--scale", true},      {"--integer-scaling", false},
    {"--headless", false}, {"--script", true},     {"--frames", true},
    {"--trace", true},     {"--screenshot", true}, {"--record", true},
    {"--timedemo", false}, {"--data-dir", true},   {"--help", false},
    {"--version", false},
};

std::string Quote(std::string_view s) {
    return "'" + std::string(s) + "'";
}

// A whole decimal number within min..max, or an error naming the option.
bool Number(std::string_view name, std::string_view value, uint32_t min, uint32_t max,
            uint32_t& out, std::string& error) {
    const std::string range =
        max == UINT32_MAX
            ? "a whole number of " + std::to_string(min) + " or more"
            : "a whole number from " + std::to_string(min) + " to " + std::to_string(max);
    uint64_t v = 0;
    bool ok = !value.empty();
    for (char c : value) {
        if (c < '0' || c > '9' || v > max) {
            ok = false;
            break;
        }
        v = v * 10 + static_cast<uint64_t>(c - '0');
    }
    if (!ok || v < min || v > max) {
        error = std::string(name) + " takes " + range + ", got " + Quote(value);
        return false;
    }
    out = static_cast<uint32_t>(v);
    return true;
}

// An option of a part the program does not offer, and what the refusal says after its name.
const char* NotOffered(std::string_view option, const TProgramOffers& offers) {
    if (option == "--record" && !offers.Record)
        return " does not record sessions";
    if (option == "--timedemo" && !offers.Timedemo)
        return " has no timedemo";
    if (option == "--data-dir" && !offers.DataFolder)
        return " keeps no files of the player";
    return nullptr;
}

// Text wrapped at blanks into lines of at most kHelpWidth columns (a word longer than that stands
// alone on its line), the lines after the first indented by `indent` blanks: the first starts where
// the caller's column does.
constexpr size_t kHelpWidth = 94;

std::string Wrap(const std::string& text, size_t indent) {
    std::string out;
    size_t column = indent;
    size_t at = 0;
    bool lineStart = true;
    while (at < text.size()) {
        size_t end = text.find(' ', at);
        if (end == std::string::npos)
            end = text.size();
        const std::string word = text.substr(at, end - at);
        at = end + 1;
        if (word.empty())
            continue;
        if (!lineStart && column + 1 + word.size() > kHelpWidth) {
            out += "\n" + std::string(indent, ' ');
            column = indent;
            lineStart = true;
        }
        if (!lineStart) {
            out += ' ';
            ++column;
        }
        out += word;
        column += word.size();
        lineStart = false;
    }
    return out + "\n";
}

// An option's line of the help: its name in a column of 21, then its text.
std::string OptionLine(std::string_view names, const std::string& text) {
    std::string line = "  " + std::string(names);
    line.resize(std::max<size_t>(line.size() + 1, 23), ' ');
    return line + text;
}

} // namespace

TCommandLineResult ParseCommandLine(const std::vector<std::string>& args,
                                    const TProgramOffers& offers, const std::string& programName) {
    TCommandLineResult r;
    TCommandLine& o = r.Options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        std::string_view name = arg;
        std::string_view value;
        bool inlineValue = false;
        if (arg.starts_with("--")) {
            const size_t eq = arg.find('=');
            if (eq != std::string_view::npos) {
                name = arg.substr(0, eq);
                value = arg.substr(eq + 1);
                inlineValue = true;
            }
        } else if (arg == "-h") {
            name = "--help";
        } else {
            r.Error = (arg.starts_with("-") && arg.size() > 1 ? "unknown option "
                                                              : "unexpected argument ") +
                      Quote(arg);
            return r;
        }
        const TOption* option = nullptr;
        for (const TOption& k : kOptions)
            if (k.Name == name)
                option = &k;
        if (option == nullptr) {
            r.Error = "unknown option " + Quote(name);
            return r;
        }
        if (const char* refusal = NotOffered(name, offers)) {
            r.Error = std::string(name) + ": " + programName + refusal;
            return r;
        }
        if (!option->TakesValue && inlineValue) {
            r.Error = std::string(name) + " takes no value";
            return r;
        }
        if (option->TakesValue && !inlineValue) {
            // A following option is not taken for a value: "--script --headless" forgot the file.
            if (i + 1 < args.size() && !std::string_view(args[i + 1]).starts_with("--"))
                value = args[++i];
            else {
                r.Error = std::string(name) + " needs a value";
                return r;
            }
        }
        if (option->TakesValue && value.empty()) {
            r.Error = std::string(name) + " needs a value";
            return r;
        }

        if (name == "--windowed")
            o.Windowed = true;
        else if (name == "--scale") {
            if (!Number(name, value, 1, static_cast<uint32_t>(kMaxWindowScale), o.Scale, r.Error))
                return r;
        } else if (name == "--integer-scaling")
            o.IntegerScaling = true;
        else if (name == "--headless")
            o.Headless = true;
        else if (name == "--script")
            o.Script = value;
        else if (name == "--frames") {
            if (!Number(name, value, 1, UINT32_MAX, o.Frames, r.Error))
                return r;
        } else if (name == "--trace")
            o.Trace = value;
        else if (name == "--screenshot")
            o.Screenshot = value;
        else if (name == "--data-dir")
            o.DataDir = value;
        else if (name == "--record")
            o.Record = value;
        else if (name == "--timedemo")
            o.Timedemo = true;
        else if (name == "--help")
            o.Help = true;
        else if (name == "--version")
            o.Version = true;
    }

    if (!offers.PngScreenshots && IsPngFileName(o.Screenshot)) {
        r.Error = "--screenshot: " + programName + " writes BMP pictures only, not " +
                  Quote(o.Screenshot);
        return r;
    }

    // The window's options are well-formed but have nothing to act on without a window: with
    // --headless they are accepted and ignored.
    r.Ok = true;
    return r;
}

TCommandLineResult ParseCommandLine(int argc, const char* const* argv, const TProgramOffers& offers,
                                    const std::string& programName) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
    return ParseCommandLine(args, offers, programName);
}

bool IsPngFileName(const std::string& Path) {
    if (Path.size() < 4)
        return false;
    std::string tail = Path.substr(Path.size() - 4);
    for (char& c : tail)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return tail == ".png";
}

const char* FrameHostVersion() {
    return LUMO_VERSION;
}

std::string VersionText(const TProgramFacts& facts) {
    std::string text = facts.VersionText.empty() ? facts.Name : facts.VersionText;
    if (text.empty() || text.back() != '\n')
        text += '\n';
    return text;
}

std::string HelpText(const TProgramDescription& program) {
    const TProgramFacts& facts = program.Facts;
    const TProgramOffers& offers = program.Offers;
    const TProgramHelp& help = program.Help;
    const bool shotKey = offers.DataFolder && offers.PngScreenshots;
    std::string text = "Usage: " + facts.Name + " [OPTION]...\n\n";
    if (!help.About.empty())
        text += help.About + "\n";
    text +=
        R"(Without options the game runs full screen: the 640x480 picture scaled to the desktop with its
aspect kept, nearest-neighbour, black bars.

Display:
  --windowed           run in a window of 640x480 times the scale
  --scale N            window scale, 1 to 8 (default: the largest that fits the desktop)
  --integer-scaling    scale only by whole factors (sharp, even pixels), black bars around
  --headless           no window and no video system at all: a virtual clock that starts at
                       100000 ms and input from --script; --windowed, --scale and
                       --integer-scaling are ignored with it

Run:
  --script FILE        the input script (below). Headless: without it the run is idle turns
                       only, the clock moving 16 ms before each. In the window: the script is
                       played there, paced in real time by its clock (the trace is the headless
                       one); the player's keys do nothing but Esc and F12 (quit) and Alt+Enter
  --frames N           close the game (as Esc would) once N frames have been drawn (N >= 1)
  --trace FILE         write one JSON line per drawn frame to FILE ('-' is standard output)
)";
    if (offers.PngScreenshots)
        text +=
            R"(  --screenshot FILE    at exit, write the visible picture as a 24-bit BMP, or as an indexed
                       PNG with the game's palette when FILE ends in .png (black 640x480 when
                       nothing was shown)
)";
    else
        text +=
            R"(  --screenshot FILE    at exit, write the visible picture as a 24-bit BMP (black 640x480 when
                       nothing was shown)
)";
    if (offers.Record)
        text +=
            R"(  --record FILE        write the session as a script to FILE as it goes: replayed with
                       --headless --script FILE it gives the same frames and trace
)";
    if (offers.Timedemo)
        text +=
            R"(  --timedemo           at exit, print "timedemo: F frames, S s, R frames/s" on standard output
                       (wall time of the message loop); with a script in the window, the
                       script runs unpaced, as fast as the window presents
)";
    const std::string& folder = facts.DataFolderName;
    if (offers.DataFolder)
        text += OptionLine("--data-dir DIR",
                           Wrap("keep " + help.DataFolderKeeps +
                                    " in DIR; without it the window game keeps them in "
                                    "$XDG_DATA_HOME/" +
                                    folder + " (~/.local/share/" + folder +
                                    ") and a headless run keeps none",
                                23));
    text += "  -h, --help           print this text and exit\n";
    text += OptionLine("--version", "print \"" + facts.Name + " VERSION\" and exit\n");
    text += R"(
A value may also be given as --option=VALUE. When an option is repeated, the last one counts.

Keys:
)";
    text += help.Keys;
    text += R"(  Esc, F12             quit
  Alt+Enter            toggle full screen (window backend)
)";
    if (shotKey)
        text +=
            R"(  F8, Print Screen     save the picture as a PNG in the data folder's screenshots/, print its
                       path and name the file in a note on the screen (window backend)
)";
    text += "\nFiles:\n";
    if (offers.DataFolder) {
        text += help.Files;
        if (shotKey)
            text += "  DATA/screenshots/    the screenshots of F8, named by date and time\n";
        text += "  " + Wrap("DATA is the --data-dir folder or $XDG_DATA_HOME/" + folder +
                                "; the images are read from the executable's folder, else from "
                                "../share/" +
                                folder + " relative to it.",
                            2);
    } else {
        text +=
            "  " + Wrap("The images are read from the executable's folder, else from ../share/" +
                            folder + " relative to it.",
                        2);
    }
    if (!help.Controllers.empty())
        text +=
            "\nGame controllers (any number, plugged in at any time; SDL_GAMECONTROLLERCONFIG is "
            "honoured):\n" +
            help.Controllers;
    text += R"(
Script (one command per line; '#' starts a comment; words separated by blanks; MS is a whole
number of milliseconds, 0 to 4294967295):
  clock T              set the virtual clock to T (0 to 4294967295; it wraps to 0 after that)
  idle N [MS]          N idle turns (0 to 1000000), the clock moving MS (default 16) before each
  key NAME [MS]        the clock moves MS (default 0), then a key-down message for NAME
  keyup NAME [MS]      the same with a key-up message
  paint [MS]           the same with a paint message
  lose                 another program takes the display: surfaces are lost, restores fail
  regain               the display is back: restores succeed again
  Key names (lower case): space escape f12 enter left up right down a-z 0-9 backspace tab
  shift ctrl alt pause capslock pageup pagedown end home printscreen insert delete
  numpad0-numpad9 multiply add subtract decimal divide f1-f11 numlock scrolllock.
  When the script ends, the game is closed as Esc would close it.

Exit codes: 0 normal end; 1 an error ended a frame, or writing the trace or the screenshot failed;
2 bad command line or script, a trace or screenshot file that cannot be opened (refused at the
start like a bad option), or no display to open (try --headless).
)";
    return text;
}

} // namespace lumo
