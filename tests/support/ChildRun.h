#pragma once
// Runs a program a test built, as a user would start it, on every system the tests run on: its
// arguments, environment and output files set, its life bounded, its exit code read back. POSIX
// systems fork and exec it (ChildRunPosix.cpp); Windows creates the process (ChildRunWindows.cpp),
// so that the suites that start the game run under Wine too.
#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace lumo {

struct TChildCommand {
    std::string Program;           // the executable's path
    std::vector<std::string> Args; // after the program's name
    // Environment variables the child does not get, then those it gets on top of the test's.
    std::vector<std::string> Unset;
    std::vector<std::pair<std::string, std::string>> Set;
    // Files its standard output and error are written to (replaced); empty: discarded.
    std::string OutFile;
    std::string ErrFile;
    // A child still running after this is stopped (and the run fails).
    std::chrono::milliseconds Limit = std::chrono::seconds(120);
};

struct TChildResult {
    bool Started = false; // false: it could not be started at all
    bool InTime = false;  // it ended on its own within the limit
    int Code = -1;        // its exit code (128 + the signal for a signalled POSIX child)
    std::string Ending;   // how it ended, for a test's failure message

    bool EndedWith(int code) const { return InTime && Code == code; }
};

TChildResult RunChild(const TChildCommand& Command);

} // namespace lumo
