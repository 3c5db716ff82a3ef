#pragma once
// The built program run as a user runs it: a temporary folder per test, the program started
// with arguments (and environment variables taken away), its exit code and outputs read back.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/ChildRun.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TextFile.h"

namespace lumo {

namespace e2e {

namespace fs = std::filesystem;

inline const char* const kExe = LUMOJUMP_EXE;
// A run takes seconds at most; one that goes on far longer is stopped and fails the test.
inline constexpr std::chrono::seconds kRunLimit{120};

inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

struct TRun {
    int Code = -1;
    std::string Out;
    std::string Err;
};

class E2ETest : public ::testing::Test {
private:
    TTempFolder FTemp{"lumoe2e-"};

protected:
    void SetUp() override { ASSERT_TRUE(FTemp.Made()); }

    // Runs exe with args; Unset names environment variables the child does not get; Out is
    // where its standard output goes.
    TRun Run(const std::vector<std::string>& args, const std::string& exe = kExe,
             const std::vector<std::string>& unset = {}, fs::path out = {}) {
        if (out.empty())
            out = Dir / "stdout";
        const fs::path err = Dir / "stderr";
        TChildCommand command;
        command.Program = exe;
        command.Args = args;
        command.Unset = unset;
        command.Set = Environment;
        command.OutFile = out.string();
        command.ErrFile = err.string();
        command.Limit = kRunLimit;
        const TChildResult end = RunChild(command);
        TRun r;
        if (!end.InTime)
            ADD_FAILURE() << exe << " " << end.Ending;
        r.Code = end.Code;
        if (fs::is_regular_file(out)) // not a device such as /dev/full, which never ends
            r.Out = ReadText(out);
        r.Err = ReadText(err);
#ifdef _WIN32
        // Standard error is in text mode there, as a console expects: each line ends in "\r\n".
        // (Standard output carries the trace and is binary on every system.)
        for (size_t at = r.Err.find("\r\n"); at != std::string::npos; at = r.Err.find("\r\n", at))
            r.Err.erase(at, 1);
#endif
        return r;
    }

    fs::path Script(const std::string& name, const std::string& text) {
        const fs::path p = Dir / name;
        WriteText(p, text);
        return p;
    }

    // The test's own folder, gone with everything in it after the test.
    const fs::path Dir = FTemp.Path();
    // Variables the program gets on top of the test's own.
    std::vector<std::pair<std::string, std::string>> Environment;
};

} // namespace e2e

} // namespace lumo
