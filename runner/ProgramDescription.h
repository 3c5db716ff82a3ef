#pragma once
/// \file
/// What a program tells the program runner of itself besides its form: who it is (its facts),
/// which of the runner's parts it takes, and its own lines of --help.
#include <string>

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
    /// "  Space                fire\n" (the key's column is 21 wide).
    std::string Keys;
    /// What a game controller's buttons do (see TProgramFacts::PadKeys), lines of the
    /// "Game controllers" table as "  A (south button)          as Space\n"; empty: no table.
    std::string Controllers;
    /// The program's own files in its data folder, lines of the "Files:" table as
    /// "  DATA/saves/          the saved games\n", before the screenshots' line.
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

/// The version of the frame host the runner belongs to, e.g. "1.0.0".
const char* FrameHostVersion();

} // namespace lumo
