#include "app/CommandLine.h"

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

} // namespace

TCommandLineResult ParseCommandLine(const std::vector<std::string>& args) {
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

    // The window's options are well-formed but have nothing to act on without a window: with
    // --headless they are accepted and ignored.
    r.Ok = true;
    return r;
}

TCommandLineResult ParseCommandLine(int argc, const char* const* argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
    return ParseCommandLine(args);
}

const char* ProgramVersion() {
    return LUMO_VERSION;
}

std::string VersionText() {
    return std::string("lumojump ") + LUMO_VERSION + "\n";
}

std::string HelpText() {
    return R"(Usage: lumojump [OPTION]...

Jump up seven sliding platforms. The figure drops onto the platforms, which slide from side to
side, and rides the one it lands on; Space makes it jump, keeping half of the platform's speed
sideways, and in the air it bounces off the side walls. Climb above the upper part of the screen
and the field scrolls down; fall off the bottom and the game is over (Space starts a new one).

Scoring: the first landing of a game, on the bottom platform, scores 1. After that, landing one
platform level above the platform that scored last scores 1, two levels above scores 2; landing
on the same or a lower platform scores nothing. The line at the top shows the score and the best
score of the earlier games; after a game the final score is shown in the middle of the screen.

Without options the game runs full screen: the 640x480 picture scaled to the desktop with its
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
  --screenshot FILE    at exit, write the visible picture as a 24-bit BMP, or as an indexed
                       PNG with the game's palette when FILE ends in .png (black 640x480 when
                       nothing was shown)
  --record FILE        write the session as a script to FILE as it goes: replayed with
                       --headless --script FILE it gives the same frames and trace
  --timedemo           at exit, print "timedemo: F frames, S s, R frames/s" on standard output
                       (wall time of the message loop); with a script in the window, the
                       script runs unpaced, as fast as the window presents
  --data-dir DIR       keep the best score and the screenshots in DIR; without it the window
                       game keeps them in $XDG_DATA_HOME/lumojump (~/.local/share/lumojump)
                       and a headless run keeps none
  -h, --help           print this text and exit
  --version            print "lumojump VERSION" and exit

A value may also be given as --option=VALUE. When an option is repeated, the last one counts.

Keys:
  Space                jump; after a game, start a new one
  Esc, F12             quit
  Alt+Enter            toggle full screen (window backend)
  F8, Print Screen     save the picture as a PNG in the data folder's screenshots/, print its
                       path and name the file in a note on the screen (window backend)

Files:
  DATA/best-score      the best score, read at start and raised whenever it rises
  DATA/screenshots/    the screenshots of F8, named by date and time
  DATA is the --data-dir folder or $XDG_DATA_HOME/lumojump; the images are read from the
  executable's folder, else from ../share/lumojump relative to it.

Game controllers (any number, plugged in at any time; SDL_GAMECONTROLLERCONFIG is honoured):
  A (south button), Start   as Space
  Back / Select             as Esc
  D-pad                     as the arrow keys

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
}

} // namespace lumo
