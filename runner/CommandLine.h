#pragma once
/// \file
/// A program's command line: what to run on (window or headless), the run's inputs and the
/// records it leaves, as far as the program offers them; and its --help text. Parsing only; the
/// program runner acts on the result.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/rtl/Program.h"

namespace lumo {

/// What a program offers beyond what every program on the runner has (the display options,
/// --script, --frames, --trace, BMP screenshots, --help and --version). An option of a part it
/// does not offer is refused like a bad option, naming the program.
struct TProgramOffers {
    bool Record = false;   ///< --record FILE: the session kept as a script
    bool Timedemo = false; ///< --timedemo: the message loop's frame rate at exit
    /// --data-dir DIR and, in the window, the player's default folder ($XDG_DATA_HOME/DATAFOLDER):
    /// where the program's hook keeps its files and the F8 key its screenshots.
    bool DataFolder = false;
    /// --screenshot FILE.png: an indexed PNG; with DataFolder also F8 (and Print Screen) in the
    /// window, saving a PNG into the data folder's screenshots/.
    bool PngScreenshots = false;

    /// Everything the runner can offer.
    static TProgramOffers All() { return {true, true, true, true}; }
};

/// The program's own parts of its --help text; the runner writes the rest (the options it
/// offers, the keys of every program, the script commands and the exit codes). Each is lines
/// ending in '\n', already wrapped to the help's width (98 columns).
struct TProgramHelp {
    /// What the program is: the paragraphs after the usage line, separated by empty lines.
    std::string About;
    /// The program's own keys in the "Keys:" table, before those of every program; a line as
    /// "  Space                jump\n" (the key's column is 21 wide).
    std::string Keys;
    /// What a game controller's buttons do (see TProgramFacts::PadKeys), lines of the
    /// "Game controllers" table as "  A (south button)          as Space\n"; empty: no table.
    std::string Controllers;
    /// The program's own files in its data folder, lines of the "Files:" table as
    /// "  DATA/best-score      the best score\n", before the screenshots' line.
    std::string Files;
    /// What the data folder keeps, for the line of --data-dir: "keep WHAT in DIR".
    std::string DataFolderKeeps = "the screenshots";
};

/// What the runner needs to know of a program besides its form.
struct TProgramDescription {
    TProgramFacts Facts;   ///< who the program is (SetProgramFacts)
    TProgramOffers Offers; ///< the runner's parts it offers
    TProgramHelp Help;     ///< its own parts of --help
};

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

/// The version of the frame host the runner belongs to, e.g. "1.0.0".
const char* FrameHostVersion();
/// What --version prints: the facts' VersionText, ending its line.
std::string VersionText(const TProgramFacts& facts);
/// The --help text: usage, the program's own text, every option it offers, the keys, the script
/// commands and the exit codes.
std::string HelpText(const TProgramDescription& program);

} // namespace lumo
