/*
 * Runs tables of command lines through the parser and compares the outcome with the options or the
 * exact error text wanted. ParseGame parses with every part of the runner offered, and Describe
 * turns the parsed options into one line of text, so that a row of GoodLines needs only an input
 * and a string. The refusal test calls ParseCommandLine itself, with narrower offers and another
 * program name. The tests on the help text take it from GameHelp, look for words in it and compare
 * its option names with the README's table.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "app/GameDescription.h"
#include "runner/CommandLine.h"

namespace lumo {

namespace {

// The game's command line: it offers every part of the runner.
TCommandLineResult ParseGame(const std::vector<std::string>& args) {
    return ParseCommandLine(args, TProgramOffers::All(), "lumojump");
}

std::string GameHelp() {
    TProgramDescription game;
    DescribeGame(game);
    return HelpText(game);
}

// Any run of whitespace separates words, and an empty line gives no words, which is a start
// without arguments. An argument that is empty or holds a space cannot be written this way.
std::vector<std::string> Split(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

// The parsed options written back as a compact text, so that a table can say what it expects.
std::string Describe(const TCommandLine& o) {
    std::string s;
    auto flag = [&](bool on, const char* name) {
        if (on)
            s += std::string(s.empty() ? "" : " ") + name;
    };
    // An empty string counts as not given. No accepted value is lost by that, since the parser
    // refuses an empty one, as in '--screenshot='.
    auto text = [&](const std::string& v, const char* name) {
        if (!v.empty())
            s += std::string(s.empty() ? "" : " ") + name + "=" + v;
    };
    // The words come out in the order of these lines, not of the command line: '--script=demo.txt
    // --headless' becomes 'headless script=demo.txt'. A new option needs a line here before a
    // table can see it.
    flag(o.Windowed, "windowed");
    // 0 means that no scale was given. The parser takes only 1 to 8, so 0 cannot be a real value;
    // --frames, which starts at 1, works the same way.
    if (o.Scale != 0)
        s += std::string(s.empty() ? "" : " ") + "scale=" + std::to_string(o.Scale);
    flag(o.IntegerScaling, "integer");
    flag(o.Headless, "headless");
    text(o.Script, "script");
    if (o.Frames != 0)
        s += std::string(s.empty() ? "" : " ") + "frames=" + std::to_string(o.Frames);
    text(o.Trace, "trace");
    text(o.Screenshot, "shot");
    text(o.Record, "record");
    flag(o.Timedemo, "timedemo");
    flag(o.Help, "help");
    flag(o.Version, "version");
    return s;
}

TEST(CommandLine, GoodLines) {
    struct Case {
        const char* Line;
        const char* Want;
    };
    // Only the first '=' separates name and value, so '--screenshot=a=b.bmp' gives 'a=b.bmp'. '08'
    // is read as decimal 8, a repeated option keeps its last value, and 4294967295, the largest
    // unsigned 32-bit number, is still a valid frame count.
    const Case cases[] = {
        {"", ""},
        {"--windowed", "windowed"},
        {"--windowed --scale 3 --integer-scaling", "windowed scale=3 integer"},
        {"--scale=1", "scale=1"},
        {"--scale 8", "scale=8"},
        {"--scale 08", "scale=8"},
        {"--integer-scaling", "integer"},
        {"--headless", "headless"},
        {"--headless --script demo.txt --frames 100", "headless script=demo.txt frames=100"},
        {"--script=demo.txt --headless", "headless script=demo.txt"},
        {"--frames 1", "frames=1"},
        {"--frames=4294967295", "frames=4294967295"},
        {"--trace -", "trace=-"},
        {"--trace=out.jsonl --screenshot shot.bmp", "trace=out.jsonl shot=shot.bmp"},
        {"--screenshot=a=b.bmp", "shot=a=b.bmp"},
        {"--timedemo --headless", "headless timedemo"},
        // The window's options have nothing to act on headless, and are ignored there.
        {"--headless --windowed --scale 2 --integer-scaling", "windowed scale=2 integer headless"},
        {"--scale 2 --scale 5", "scale=5"},
        {"--help", "help"},
        {"-h", "help"},
        {"--version", "version"},
        // Help and version are answered even when the other options do not go together.
        {"--headless --windowed --help", "windowed headless help"},
        {"--script s.txt --version", "script=s.txt version"},
        // A script without --headless is watched in the window.
        {"--script s.txt", "script=s.txt"},
        {"--windowed --script s.txt --timedemo", "windowed script=s.txt timedemo"},
        {"--record rec.txt --trace live.jsonl", "trace=live.jsonl record=rec.txt"},
        {"--record=r.txt --headless", "headless record=r.txt"},
    };
    for (const Case& c : cases) {
        const TCommandLineResult r = ParseGame(Split(c.Line));
        EXPECT_TRUE(r.Ok) << c.Line << ": " << r.Error;
        EXPECT_EQ(r.Error, "") << c.Line;
        EXPECT_EQ(Describe(r.Options), c.Want) << c.Line;
    }
}

TEST(CommandLine, BadLinesNameTheProblem) {
    struct Case {
        // Separate words and not a line for Split, which would lose the empty argument and the
        // blank in ' 5'.
        std::vector<std::string> Args;
        const char* Error;
    };
    // An unknown option is reported by name alone, without its '=1'. A next word that is an option
    // is not swallowed as a value: '--script --headless' lacks one, while '-1' after --scale is
    // taken and fails the range. 4294967296 is one more than 32 bits hold and must be refused, not
    // wrapped to 0.
    const Case cases[] = {
        {{"--fullscreen"}, "unknown option '--fullscreen'"},
        {{"--Headless"}, "unknown option '--Headless'"},
        {{"--fullscreen=1"}, "unknown option '--fullscreen'"},
        {{"-x"}, "unknown option '-x'"},
        {{"game.bmp"}, "unexpected argument 'game.bmp'"},
        {{"-"}, "unexpected argument '-'"},
        {{""}, "unexpected argument ''"},
        {{"--scale"}, "--scale needs a value"},
        {{"--scale="}, "--scale needs a value"},
        {{"--script", "--headless"}, "--script needs a value"},
        {{"--headless", "--script"}, "--script needs a value"},
        {{"--frames"}, "--frames needs a value"},
        {{"--trace"}, "--trace needs a value"},
        {{"--screenshot="}, "--screenshot needs a value"},
        {{"--screenshot", ""}, "--screenshot needs a value"},
        {{"--windowed=yes"}, "--windowed takes no value"},
        {{"--help="}, "--help takes no value"},
        {{"--scale", "0"}, "--scale takes a whole number from 1 to 8, got '0'"},
        {{"--scale", "9"}, "--scale takes a whole number from 1 to 8, got '9'"},
        {{"--scale", "-1"}, "--scale takes a whole number from 1 to 8, got '-1'"},
        {{"--scale", "2x"}, "--scale takes a whole number from 1 to 8, got '2x'"},
        {{"--scale=1.5"}, "--scale takes a whole number from 1 to 8, got '1.5'"},
        {{"--frames", "0"}, "--frames takes a whole number of 1 or more, got '0'"},
        {{"--frames", "4294967296"},
         "--frames takes a whole number of 1 or more, got '4294967296'"},
        {{"--frames", "99999999999999999999999"},
         "--frames takes a whole number of 1 or more, got '99999999999999999999999'"},
        {{"--frames", "ten"}, "--frames takes a whole number of 1 or more, got 'ten'"},
        {{"--frames", " 5"}, "--frames takes a whole number of 1 or more, got ' 5'"},
        {{"--record"}, "--record needs a value"},
        {{"--record", "--windowed"}, "--record needs a value"},
        // A malformed option is reported even when help is asked for.
        {{"--help", "--scale", "9"}, "--scale takes a whole number from 1 to 8, got '9'"},
    };
    for (const Case& c : cases) {
        const TCommandLineResult r = ParseGame(c.Args);
        EXPECT_FALSE(r.Ok) << c.Error;
        EXPECT_EQ(r.Error, c.Error);
    }
}

// A program that offers only some parts of the runner: the options of the others are refused
// with the program's name, also beside --help and before their value is looked at; the options
// every program has are read as for the game.
TEST(CommandLine, TheOptionsOfPartsAProgramDoesNotOfferAreRefused) {
    // Default-constructed offers hold none of the optional parts, so this one object serves for
    // all four kinds of refusal.
    const TProgramOffers none;
    TProgramOffers bmpOnly = TProgramOffers::All();
    bmpOnly.PngScreenshots = false;
    struct Case {
        const TProgramOffers& Offers;
        std::vector<std::string> Args;
        const char* Error; // "": accepted
    };
    // The file ending is compared without regard to case, so 'shot.PNG' is refused. The last
    // --screenshot decides: 'a.png' followed by 'b.bmp' passes, the reverse fails. A PNG name
    // therefore cannot be refused as soon as it is met, whereas --record is refused even without
    // its value.
    const Case cases[] = {
        {none, {"--record", "r.txt"}, "--record: plain does not record sessions"},
        {none, {"--record"}, "--record: plain does not record sessions"},
        {none, {"--headless", "--timedemo"}, "--timedemo: plain has no timedemo"},
        {none, {"--data-dir=d"}, "--data-dir: plain keeps no files of the player"},
        {none, {"--help", "--data-dir", "d"}, "--data-dir: plain keeps no files of the player"},
        {none,
         {"--screenshot", "shot.PNG"},
         "--screenshot: plain writes BMP pictures only, not 'shot.PNG'"},
        {bmpOnly,
         {"--screenshot", "b.bmp", "--screenshot", "a.png"},
         "--screenshot: plain writes BMP pictures only, not 'a.png'"},
        {bmpOnly, {"--screenshot", "a.png", "--screenshot", "b.bmp"}, ""},
        {bmpOnly, {"--record", "r.txt", "--timedemo", "--data-dir", "d"}, ""},
        {none,
         {"--windowed", "--scale", "2", "--integer-scaling", "--headless", "--script", "s.txt",
          "--frames", "3", "--trace", "-", "--screenshot", "shot.bmp", "--version"},
         ""},
        {none, {"--bogus"}, "unknown option '--bogus'"},
    };
    for (const Case& c : cases) {
        const TCommandLineResult r = ParseCommandLine(c.Args, c.Offers, "plain");
        // An empty wanted error means that the parse must succeed, so one column settles both
        // checks. The message calls front(), so a row needs at least one argument.
        EXPECT_EQ(r.Ok, *c.Error == '\0') << c.Args.front();
        EXPECT_EQ(r.Error, c.Error) << c.Args.front();
    }
}

TEST(CommandLine, ArgvSkipsTheProgramName) {
    // The count of 3 includes the program name. Were that parsed too, it would be an unexpected
    // argument, as 'game.bmp' is above.
    const char* argv[] = {"lumojump", "--headless", "--frames=3"};
    const TCommandLineResult r = ParseCommandLine(3, argv, TProgramOffers::All(), "lumojump");
    ASSERT_TRUE(r.Ok) << r.Error;
    EXPECT_EQ(Describe(r.Options), "headless frames=3");
}

TEST(CommandLine, HelpDocumentsEveryOptionAndTheKeys) {
    const std::string help = GameHelp();
    for (const char* word : {"--windowed",
                             "--scale N",
                             "--integer-scaling",
                             "--headless",
                             "--script FILE",
                             "--frames N",
                             "--trace FILE",
                             "--screenshot FILE",
                             "--timedemo",
                             "--record FILE",
                             "--help",
                             "--version",
                             "Space",
                             "Esc",
                             "F12",
                             "Alt+Enter",
                             "clock T",
                             "idle N [MS]",
                             "key NAME [MS]",
                             "keyup NAME [MS]",
                             "paint [MS]",
                             "lose",
                             "regain",
                             "Back",
                             "D-pad",
                             "numpad0",
                             "pagedown"})
        EXPECT_NE(help.find(word), std::string::npos) << word;
    TProgramDescription game;
    DescribeGame(game);
    EXPECT_EQ(VersionText(game.Facts), std::string("lumojump ") + FrameHostVersion() + "\n");
    // The comparison above would also hold for an empty version, so that is ruled out here.
    EXPECT_STRNE(FrameHostVersion(), "");
}

// The option names in the first column of a table: lines that start with Lead; the column ends
// at ColumnEnd, or at the cell's closing '|' in a Markdown table.
std::set<std::string> FirstColumnOptions(std::istream& in, const std::string& lead,
                                         size_t columnEnd) {
    std::set<std::string> names;
    // Long names only: two dashes and a lower-case letter are needed, so '-h' is passed over. The
    // match ends at the blank in '--scale N', which leaves '--scale'.
    const std::regex option("--[a-z][a-z-]*");
    for (std::string line; std::getline(in, line);) {
        if (!line.starts_with(lead))
            continue;
        // The search starts at 1 to get past the opening '|'. If there is no second one, find
        // gives npos, which the min below turns into the whole line.
        const size_t cut = lead.starts_with("|") ? line.find('|', 1) : columnEnd;
        const std::string first = line.substr(0, std::min(cut, line.size()));
        // The iterator refers to the characters of first, so that string has to be a named
        // variable that outlives the loop.
        for (std::sregex_iterator it(first.begin(), first.end(), option), end; it != end; ++it)
            names.insert(it->str());
    }
    return names;
}

// The man page is made from --help; the README's option table is checked against it here.
TEST(CommandLine, TheReadmeOptionTableNamesExactlyTheOptionsOfHelp) {
    std::istringstream help(GameHelp());
    // The names stand in the first 22 characters of a help line. Cutting there keeps out options
    // that are only mentioned in a description.
    const std::set<std::string> fromHelp = FirstColumnOptions(help, "  -", 22);
    std::ifstream readme(LUMO_README);
    ASSERT_TRUE(readme) << LUMO_README;
    // The 0 has no effect: with a lead that starts with '|' the cell's own bar ends the column.
    const std::set<std::string> fromReadme = FirstColumnOptions(readme, "| `-", 0);
    EXPECT_EQ(fromReadme, fromHelp);
    // Two empty sets would be equal as well; one known name shows that the column was really
    // found.
    EXPECT_TRUE(fromHelp.contains("--data-dir"));
}

} // namespace

} // namespace lumo
