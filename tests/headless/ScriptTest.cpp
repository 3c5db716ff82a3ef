#include <gtest/gtest.h>

#include <fstream>

#include "platform/display/headless/Script.h"
#include "tests/support/TempFolder.h"

namespace lumo {

namespace {

using Op = TScriptOp;

std::string ParseError(const std::string& text, const std::string& file = "s.txt") {
    try {
        ParseScript(text, file);
    } catch (const EScriptError& e) {
        return e.what();
    }
    return "(no error)";
}

// What loading the script file at Path raises.
std::string LoadError(const std::string& path) {
    try {
        LoadScript(path);
    } catch (const EScriptError& e) {
        return e.what();
    }
    return "(no error)";
}

TScriptCommand Only(const std::string& line) {
    const TScript s = ParseScript(line, "s.txt");
    EXPECT_EQ(s.Commands.size(), 1u) << line;
    return s.Commands.empty() ? TScriptCommand{} : s.Commands[0];
}

TEST(ScriptParse, GoodLines) {
    struct Case {
        const char* Line;
        TScriptCommand Want; // Line field is 1
    };
    const Case cases[] = {
        {"clock 0", {Op::Clock, 0, 0, 1}},
        {"clock 4294967295", {Op::Clock, 4294967295u, 0, 1}},
        {"clock 007", {Op::Clock, 7, 0, 1}},
        {"idle 5", {Op::Idle, 5, 16, 1}},
        {"idle 0", {Op::Idle, 0, 16, 1}},
        {"idle 1000000 0", {Op::Idle, 1000000, 0, 1}},
        {"idle 3 4294967295", {Op::Idle, 3, 4294967295u, 1}},
        {"key space", {Op::Key, 32, 0, 1}},
        {"key escape 20", {Op::Key, 27, 20, 1}},
        {"key f12", {Op::Key, 123, 0, 1}},
        {"key enter", {Op::Key, 13, 0, 1}},
        {"key left", {Op::Key, 37, 0, 1}},
        {"key up", {Op::Key, 38, 0, 1}},
        {"key right", {Op::Key, 39, 0, 1}},
        {"key down", {Op::Key, 40, 0, 1}},
        {"key a", {Op::Key, 65, 0, 1}},
        {"key z", {Op::Key, 90, 0, 1}},
        {"key 0", {Op::Key, 48, 0, 1}},
        {"key 9", {Op::Key, 57, 0, 1}},
        {"keyup space 5", {Op::KeyUp, 32, 5, 1}},
        {"paint", {Op::Paint, 0, 0, 1}},
        {"paint 100", {Op::Paint, 0, 100, 1}},
        {"lose", {Op::Lose, 0, 0, 1}},
        {"regain", {Op::Regain, 0, 0, 1}},
        // Blanks, tabs, comments and line ends around the words.
        {"  \tidle\t2   8  ", {Op::Idle, 2, 8, 1}},
        {"key space# jump", {Op::Key, 32, 0, 1}},
        {"idle 2 # 30 is not read", {Op::Idle, 2, 16, 1}},
        {"paint\r\n", {Op::Paint, 0, 0, 1}},
        {"\xEF\xBB\xBFlose", {Op::Lose, 0, 0, 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Only(c.Line), c.Want) << c.Line;
}

TEST(ScriptParse, LinesAreCountedAcrossBlanksCommentsAndCrlf) {
    const TScript s = ParseScript("# demo\r\n\r\nidle 2\r\n   \n\tkey space\nlose", "demo.txt");
    EXPECT_EQ(s.FileName, "demo.txt");
    ASSERT_EQ(s.Commands.size(), 3u);
    EXPECT_EQ(s.Commands[0].Line, 3u);
    EXPECT_EQ(s.Commands[1].Line, 5u);
    EXPECT_EQ(s.Commands[2].Line, 6u);
    EXPECT_TRUE(ParseScript("", "e").Commands.empty());
    EXPECT_TRUE(ParseScript("\n\n# nothing\n", "e").Commands.empty());
    // The error on the third line of a CRLF file says line 3.
    EXPECT_EQ(ParseError("idle 1\r\nidle 2\r\njump\r\n"), "s.txt:3: unknown command 'jump'");
}

TEST(ScriptParse, BadLinesNameFileLineAndProblem) {
    struct Case {
        const char* Text;
        const char* Error;
    };
    const Case cases[] = {
        {"jump", "s.txt:1: unknown command 'jump'"},
        {"Idle 3", "s.txt:1: unknown command 'Idle'"},
        {"clock", "s.txt:1: clock: missing T"},
        {"idle", "s.txt:1: idle: missing N"},
        {"key", "s.txt:1: key: missing NAME"},
        {"keyup # space", "s.txt:1: keyup: missing NAME"},
        {"clock 1 2", "s.txt:1: clock: unexpected argument '2'"},
        {"idle 1 2 3", "s.txt:1: idle: unexpected argument '3'"},
        {"key space 1 x", "s.txt:1: key: unexpected argument 'x'"},
        {"paint 1 2", "s.txt:1: paint: unexpected argument '2'"},
        {"lose now", "s.txt:1: lose: unexpected argument 'now'"},
        {"regain 0", "s.txt:1: regain: unexpected argument '0'"},
        {"clock x", "s.txt:1: clock: T is not a whole number: 'x'"},
        {"clock -1", "s.txt:1: clock: T is not a whole number: '-1'"},
        {"clock +1", "s.txt:1: clock: T is not a whole number: '+1'"},
        {"idle 1.5", "s.txt:1: idle: N is not a whole number: '1.5'"},
        {"idle 2 1e3", "s.txt:1: idle: MS is not a whole number: '1e3'"},
        {"key space 0x10", "s.txt:1: key: MS is not a whole number: '0x10'"},
        {"paint five", "s.txt:1: paint: MS is not a whole number: 'five'"},
        {"clock 4294967296", "s.txt:1: clock: T out of range (0 to 4294967295): '4294967296'"},
        {"clock 99999999999999999999999",
         "s.txt:1: clock: T out of range (0 to 4294967295): '99999999999999999999999'"},
        {"idle 1000001", "s.txt:1: idle: N out of range (0 to 1000000): '1000001'"},
        {"idle 1 4294967296", "s.txt:1: idle: MS out of range (0 to 4294967295): '4294967296'"},
        {"keyup a 4294967296", "s.txt:1: keyup: MS out of range (0 to 4294967295): '4294967296'"},
        {"paint 4294967296", "s.txt:1: paint: MS out of range (0 to 4294967295): '4294967296'"},
        {"key F12", "s.txt:1: key: unknown key name 'F12'"},
        {"key f13", "s.txt:1: key: unknown key name 'f13'"},
        {"keyup ab", "s.txt:1: keyup: unknown key name 'ab'"},
        {"key 10", "s.txt:1: key: unknown key name '10'"},
        // Unprintable bytes cannot break the one-line message.
        {"key \x1b[A", "s.txt:1: key: unknown key name '\\x1b[A'"},
        {"idle\v1", "s.txt:1: unknown command 'idle\\x0b1'"},
        {"idle 1\ridle 2", "s.txt:1: idle: N is not a whole number: '1\\x0didle'"},
        {"key \x7f", "s.txt:1: key: unknown key name '\\x7f'"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseError(c.Text), c.Error) << c.Text;
}

class ScriptFile : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Folder.Made()); }
    std::string Path(const char* name) { return Folder.File(name); }
    std::string Write(const char* name, const std::string& text) {
        const std::string path = Path(name);
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    TTempFolder Folder{"lumoscript-"};
};

TEST_F(ScriptFile, LoadsAFile) {
    const std::string path = Write("lumo_script_ok.txt", "idle 2 10\r\nkey space\r\n");
    const TScript s = LoadScript(path);
    EXPECT_EQ(s.FileName, path);
    ASSERT_EQ(s.Commands.size(), 2u);
    EXPECT_EQ(s.Commands[1], (TScriptCommand{Op::Key, 32, 0, 2}));
}

TEST_F(ScriptFile, ErrorsNameTheFile) {
    const std::string bad = Write("lumo_script_bad.txt", "idle 1\n\nkey space 1 2\n");
    EXPECT_EQ(LoadError(bad), bad + ":3: key: unexpected argument '2'");

    const std::string missing = Path("lumo_script_missing.txt");
    EXPECT_EQ(LoadError(missing), missing + ": cannot open: No such file or directory");

    // A file far larger than any script (a device, a wrong file) is refused, not parsed.
    const std::string huge = Write("lumo_script_huge.txt", std::string(17u << 20, '#'));
    EXPECT_EQ(LoadError(huge), huge + ": too large (over 16 MiB)");

    // A folder opens on some systems but cannot be read.
    const std::string folder = Folder.Path().string();
    const std::string error = LoadError(folder);
    EXPECT_TRUE(error.starts_with(folder + ": cannot ")) << error;
}

} // namespace

} // namespace lumo
