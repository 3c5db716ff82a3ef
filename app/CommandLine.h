#pragma once
/// \file
/// The program's command line: what to run on (window or headless), the run's inputs and the
/// records it leaves. Parsing only; the main program acts on the result.
#include <cstdint>
#include <string>
#include <vector>

namespace lumo {

struct TCommandLine {
    bool Windowed = false;
    uint32_t Scale = 0; ///< 1..8; 0 when not given (the largest that fits the desktop)
    bool IntegerScaling = false;
    bool Headless = false;
    std::string Script;     ///< empty: no script
    uint32_t Frames = 0;    ///< 0: no limit
    std::string Trace;      ///< empty: no trace; "-": standard output
    std::string Screenshot; ///< empty: no screenshot
    std::string DataDir;    ///< empty: the default folder (window) or none (headless)
    std::string Record;     ///< empty: no recording
    bool Timedemo = false;
    bool Help = false;
    bool Version = false;
};

/// Ok, or Error holds one line naming the problem (the caller prints it on standard error and
/// exits with code 2).
struct TCommandLineResult {
    bool Ok = false;
    TCommandLine Options;
    std::string Error;
};

/// Args are the arguments after the program name. Options take their value as the next argument
/// or after '=' (--scale=2); the last of a repeated option counts. --help and --version win over
/// conflicting options but not over malformed ones.
TCommandLineResult ParseCommandLine(const std::vector<std::string>& args);
TCommandLineResult ParseCommandLine(int argc, const char* const* argv);

/// The program's version, e.g. "1.0.0", and the --version line "lumojump 1.0.0\n".
const char* ProgramVersion();
std::string VersionText();
/// The --help text: usage, every option, the keys, the script commands and the exit codes.
std::string HelpText();

} // namespace lumo
