#pragma once
// The built program run as a user runs it: a temporary folder per test, the program started
// with arguments (and environment variables taken away), its exit code and outputs read back.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/ChildProcess.h"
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
        const pid_t pid = fork();
        if (pid == 0) {
            const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (o < 0 || e < 0 || dup2(o, 1) < 0 || dup2(e, 2) < 0)
                _exit(127);
            for (const std::string& name : unset)
                unsetenv(name.c_str());
            for (const auto& [name, value] : Environment)
                setenv(name.c_str(), value.c_str(), 1);
            std::vector<char*> argv{const_cast<char*>(exe.c_str())};
            for (const std::string& a : args)
                argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(exe.c_str(), argv.data());
            _exit(127);
        }
        TRun r;
        if (pid < 0) {
            ADD_FAILURE() << "could not run " << exe;
            return r;
        }
        const TChildEnd end = WaitForChild(pid, kRunLimit);
        if (!end.OnItsOwn())
            ADD_FAILURE() << exe << " did not end within " << kRunLimit.count() << " s and "
                          << end.Describe();
        r.Code = end.Code();
        if (fs::is_regular_file(out)) // not a device such as /dev/full, which never ends
            r.Out = ReadText(out);
        r.Err = ReadText(err);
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
