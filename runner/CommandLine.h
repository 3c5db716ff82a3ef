#pragma once
// A program's command line: what to run on (window or headless), the run's inputs and the records
// it leaves, as far as the program offers them; and its --help text. Parsing only; the program
// runner acts on the result and tells a program's own parts what the run is (TRunContext), so
// that this stays the runner's own and is not installed.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/rtl/Program.h"
#include "runner/ProgramDescription.h"

namespace lumo {

/// The options of one run, as given (defaults where not given), checked; the runner acts on them.
struct TCommandLine {
    bool Windowed = false;       ///< --windowed: a window, not the full screen
    uint32_t Scale = 0;          ///< 1..8; 0 when not given (the largest that fits the desktop)
    bool IntegerScaling = false; ///< --integer-scaling: only whole multiples of the picture
    bool Headless = false;       ///< --headless: no window, the virtual clock and the script
    std::string Script;          ///< empty: no script
    uint32_t Frames = 0;         ///< 0: no limit
    std::string Trace;           ///< empty: no trace; "-": standard output
    std::string Screenshot;      ///< empty: no screenshot
    std::string DataDir;         ///< empty: the default folder (window) or none (headless)
    std::string Record;          ///< empty: no recording
    bool Timedemo = false;       ///< --timedemo: no pacing; the frame rate printed at exit
    bool Help = false;           ///< --help: print the help and end
    bool Version = false;        ///< --version: print the version and end
};

/// Ok, or Error holds one line naming the problem (the caller reports it on standard error and
/// exits with code 2).
struct TCommandLineResult {
    bool Ok = false;      ///< the line was understood
    TCommandLine Options; ///< the options, when Ok
    std::string Error;    ///< the problem, when not Ok
};

///@{
/// Args are the arguments after the program name. Options take their value as the next argument
/// or after '=' (--scale=2); the last of a repeated option counts. --help and --version win over
/// conflicting options but not over malformed ones, nor over an option of a part the program
/// does not offer. Name is the program's, for those refusals.
TCommandLineResult ParseCommandLine(const std::vector<std::string>& args,
                                    const TProgramOffers& offers, const std::string& name);
TCommandLineResult ParseCommandLine(int argc, const char* const* argv, const TProgramOffers& offers,
                                    const std::string& name);
///@}

/// Whether a --screenshot file name asks for PNG (it ends in ".png", any case).
bool IsPngFileName(const std::string& Path);

/// What --version prints: the facts' VersionText, ending its line.
std::string VersionText(const TProgramFacts& facts);
/// The --help text: usage, the program's own text, every option it offers, the keys, the script
/// commands and the exit codes.
std::string HelpText(const TProgramDescription& program);

} // namespace lumo
