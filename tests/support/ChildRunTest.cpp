// Starting a built program from a test: every argument arrives as it was given (spaces, quotes,
// backslashes, UTF-8 and empty ones, which Windows' command line must quote), the environment
// changes reach it, its outputs land in their files, and a child past its limit is stopped.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/ChildRun.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TextFile.h"

namespace lumo {

namespace {

// The file's text with Windows' text-mode "\r\n" read as "\n".
std::string Text(const std::filesystem::path& path) {
    std::string text = ReadText(path);
    for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at))
        text.erase(at, 1);
    return text;
}

void SetVariable(const char* name, const char* value) {
#ifdef _WIN32
    _putenv_s(name, value);
#else
    setenv(name, value, 1);
#endif
}

TEST(ChildRun, ArgumentsEnvironmentAndOutputsReachTheChild) {
    TTempFolder temp;
    ASSERT_TRUE(temp.Made());
    SetVariable("CHILD_ECHO_GONE", "here");
    TChildCommand command;
    command.Program = CHILD_ECHO;
    command.Args = {"plain",      "two words",     "",       "tab\there", "quote\"inside",
                    "\"quoted\"", "back\\slash",   "ends\\", "ends \\",   "\\\"",
                    "a\\\\\"b",   "Zo\xc3\xab 表", "-x=1 2"};
    command.Set = {{"CHILD_ECHO_SET", "a value with spaces"}};
    command.Unset = {"CHILD_ECHO_GONE"};
    command.OutFile = (temp.Path() / "out").string();
    command.ErrFile = (temp.Path() / "err").string();
    const TChildResult end = RunChild(command);
    ASSERT_TRUE(end.Started) << end.Ending;
    EXPECT_TRUE(end.EndedWith(7)) << end.Ending;
    std::string expected;
    for (const std::string& a : command.Args)
        expected += "[" + a + "]\n";
    expected += "CHILD_ECHO_SET=a value with spaces\nCHILD_ECHO_GONE unset\n";
    EXPECT_EQ(Text(temp.Path() / "out"), expected);
    EXPECT_EQ(Text(temp.Path() / "err"), "to error\n");
}

TEST(ChildRun, AChildPastItsLimitIsStoppedAndAMissingOneFails) {
    TChildCommand sleeper;
    sleeper.Program = CHILD_ECHO;
    sleeper.Args = {"--sleep"};
    sleeper.Limit = std::chrono::milliseconds(300);
    const auto start = std::chrono::steady_clock::now();
    const TChildResult stopped = RunChild(sleeper);
    EXPECT_TRUE(stopped.Started);
    EXPECT_FALSE(stopped.InTime) << stopped.Ending;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));

    TChildCommand missing;
    missing.Program = CHILD_ECHO + std::string(".missing");
    const TChildResult none = RunChild(missing);
    // POSIX starts the child, whose exec fails (127); Windows cannot create it at all.
    EXPECT_TRUE(!none.Started || none.EndedWith(127)) << none.Ending;
}

} // namespace

} // namespace lumo
