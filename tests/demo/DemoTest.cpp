// Black-box runs of the built game on the demo scripts: the traces must match the stored ones
// byte for byte, and the pictures must show the score lines where the game puts them.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/ChildRun.h"

namespace lumo {

namespace fs = std::filesystem;

namespace {

const fs::path kDemos = LUMO_DEMO_DIR;
const fs::path kOut = LUMO_DEMO_OUT;

bool Regenerating() {
    const char* flag = std::getenv("LUMO_REGENERATE_DEMOS");
    // Only the exact value 1 switches it on; unset, empty or anything else leaves the stored
    // traces alone.
    return flag != nullptr && std::string(flag) == "1";
}

std::string ReadFile(const fs::path& path) {
    // Binary mode keeps line ends as they are, which a byte for byte comparison needs. A file that
    // cannot be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct TRun {
    // Stays -1 when the game did not end in time, so a caller that checks for 0 fails as well.
    int ExitCode = -1;
    std::string Errors;
};

// Runs the game headless on Script with the given extra arguments; standard error is kept.
TRun RunGame(const std::string& Name, const std::vector<std::string>& Extra) {
    TChildCommand command;
    command.Program = LUMO_EXE;
    command.Args = {"--headless", "--script", (kDemos / (Name + ".txt")).string()};
    command.Args.insert(command.Args.end(), Extra.begin(), Extra.end());
    const fs::path errors = kOut / (Name + ".stderr");
    command.ErrFile = errors.string();
    // A demo takes seconds headless, even in a sanitizer build on a busy machine.
    command.Limit = std::chrono::seconds(120);
    const TChildResult end = RunChild(command);
    TRun run;
    if (end.InTime)
        run.ExitCode = end.Code;
    else
        ADD_FAILURE() << "the demo " << Name << " " << end.Ending;
    // Read after a timeout too, so that what the game wrote before it was stopped can still be
    // reported.
    run.Errors = ReadFile(errors);
    return run;
}

std::vector<std::string> Lines(const std::string& Text) {
    std::vector<std::string> out;
    std::istringstream in(Text);
    // getline drops the line end, and a final one does not add an empty last line.
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

// The part of a long line around the column where it differs.
std::string Around(const std::string& Line, size_t Column) {
    // Shows up to 80 characters before the column and 240 in all: column 100 gives 20 to 259,
    // column 50 starts at 0. The column is at most the line's length, so substr cannot throw.
    const size_t from = Column > 80 ? Column - 80 : 0;
    std::string out = from > 0 ? "..." : "";
    out += Line.substr(from, 240);
    if (from + 240 < Line.size())
        out += "...";
    return out;
}

std::vector<std::string> DemoNames() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(kDemos))
        if (entry.is_regular_file() && entry.path().extension() == ".txt")
            names.push_back(entry.path().stem().string());
    // The order in which a folder is listed is unspecified; sorting keeps the tests in the same
    // order on each machine.
    std::sort(names.begin(), names.end());
    return names;
}

// A 24-bit screenshot as the game writes it.
struct TPicture {
    int32_t Width = 0;
    int32_t Height = 0;
    std::vector<uint32_t> Pixels; // 0x00RRGGBB, top row first

    uint32_t At(int32_t x, int32_t y) const {
        // Does no range check: x and y must lie inside the picture.
        return Pixels[static_cast<size_t>(y) * static_cast<size_t>(Width) + static_cast<size_t>(x)];
    }
};

uint32_t Le32(const std::string& b, size_t at) {
    // Each char goes through uint8_t first; where char is signed, a byte of 0x80 or more would
    // otherwise spread ones over the higher bits. The caller makes sure that at + 3 is inside the
    // string.
    return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}

// On any error it reports a failure and returns a picture of size 0 x 0, which the callers' size
// checks then stop at.
TPicture ReadScreenshot(const fs::path& Path) {
    const std::string b = ReadFile(Path);
    TPicture p;
    // 54 bytes cover both headers, so the fixed offsets read below, up to 28, exist.
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') {
        ADD_FAILURE() << Path << " is no BMP file";
        return p;
    }
    const uint32_t offset = Le32(b, 10);
    p.Width = static_cast<int32_t>(Le32(b, 18));
    p.Height = static_cast<int32_t>(Le32(b, 22)); // positive: bottom-up
    const uint32_t bits = static_cast<uint32_t>(static_cast<uint8_t>(b[28]));
    // BMP rows are padded to a multiple of 4 bytes: 5 pixels take 15 bytes and are stored in 16,
    // while 640 pixels take 1920 and need no padding.
    const size_t stride = (static_cast<size_t>(p.Width) * 3 + 3) / 4 * 4;
    if (bits != 24 || p.Width <= 0 || p.Height <= 0 ||
        b.size() < offset + stride * static_cast<size_t>(p.Height)) {
        ADD_FAILURE() << Path << " is not the 24-bit picture expected";
        return TPicture{};
    }
    p.Pixels.resize(static_cast<size_t>(p.Width) * static_cast<size_t>(p.Height));
    for (int32_t y = 0; y < p.Height; ++y) {
        // The file begins with the bottom row, so with 480 rows the picture's row 0 is the stored
        // row 479.
        const size_t row = offset + stride * static_cast<size_t>(p.Height - 1 - y);
        for (int32_t x = 0; x < p.Width; ++x) {
            const size_t at = row + static_cast<size_t>(x) * 3;
            // Each pixel is stored blue, green, red; it is put together as 0x00RRGGBB, to compare
            // with kWhite and kRed.
            p.Pixels[static_cast<size_t>(y) * static_cast<size_t>(p.Width) +
                     static_cast<size_t>(x)] =
                static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 16 |
                static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8 |
                static_cast<uint32_t>(static_cast<uint8_t>(b[at]));
        }
    }
    return p;
}

// How many pixels of rows [Top, Bottom) have the colour.
size_t Count(const TPicture& p, int32_t Top, int32_t Bottom, uint32_t Rgb) {
    // Bottom must not exceed the picture's height, so callers check the size first.
    size_t n = 0;
    for (int32_t y = Top; y < Bottom; ++y)
        for (int32_t x = 0; x < p.Width; ++x)
            n += p.At(x, y) == Rgb ? 1u : 0u;
    return n;
}

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kRed = 0xFF0000;

// The running line: white glyphs over the picture at y 10, no white band behind them.
void ExpectRunningLine(const TPicture& p) {
    // These must stop the function: the rows counted below go up to 283 and would lie outside a
    // smaller or empty picture.
    ASSERT_EQ(p.Width, 640);
    ASSERT_EQ(p.Height, 480);
    const size_t white = Count(p, 10, 31, kWhite);
    EXPECT_GT(white, 150u) << "the glyphs of the score line";
    // A quarter of the 640 x 21 strip is 3360 pixels. The glyphs stay below that, while a filled
    // band would come near 13440.
    EXPECT_LT(white, size_t{640u * 21u / 4u}) << "the band behind the line must not be white";
    EXPECT_LT(Count(p, 220, 284, kWhite), size_t{640u * 64u / 2u}) << "no game-over band";
}

} // namespace

// The parameter is a script's file name without its extension; it also names the trace, the
// screenshot and the stored trace.
class DemoTrace : public ::testing::TestWithParam<std::string> {};

TEST_P(DemoTrace, MatchesTheStoredTrace) {
    const std::string name = GetParam();
    const fs::path trace = kOut / (name + ".jsonl");
    const fs::path picture = kOut / (name + ".bmp");
    const fs::path expected = kDemos / "expected" / (name + ".jsonl");
    const TRun run = RunGame(name, {"--trace", trace.string(), "--screenshot", picture.string()});
    ASSERT_EQ(run.ExitCode, 0) << run.Errors;
    EXPECT_EQ(run.Errors, "") << "an error dialog or a warning";
    const std::string actual = ReadFile(trace);
    ASSERT_FALSE(actual.empty()) << "no frame was drawn";

    // Comes after the ASSERTs above, so a run that failed or drew no frame cannot replace a stored
    // trace.
    if (Regenerating()) {
        fs::create_directories(expected.parent_path());
        fs::copy_file(trace, expected, fs::copy_options::overwrite_existing);
        std::printf("rewrote %s\n", expected.string().c_str());
        return;
    }
    ASSERT_TRUE(fs::exists(expected))
        << expected << " is missing; run with LUMO_REGENERATE_DEMOS=1 to write it";
    const std::string stored = ReadFile(expected);
    if (actual == stored)
        return;
    const auto want = Lines(stored);
    const auto got = Lines(actual);
    // Finds the first differing line. When one trace is the beginning of the other, the loop ends
    // at the shorter one's end, and "(end)" stands in for its missing line.
    size_t i = 0;
    while (i < want.size() && i < got.size() && want[i] == got[i])
        ++i;
    const std::string a = i < want.size() ? want[i] : "(end)";
    const std::string b = i < got.size() ? got[i] : "(end)";
    size_t column = 0;
    while (column < a.size() && column < b.size() && a[column] == b[column])
        ++column;
    // Line and column are counted from 0 in the code and from 1 in the message.
    ADD_FAILURE() << "the trace of " << name << " differs from " << expected << " at line " << i + 1
                  << ", column " << column + 1 << " (" << want.size() << " lines stored, "
                  << got.size() << " written)\n  stored:  " << Around(a, column)
                  << "\n  written: " << Around(b, column)
                  << "\nIf the change is intended, run with LUMO_REGENERATE_DEMOS=1.";
}

// GoogleTest allows only letters, digits and underscores in these names, so fall-and-restart
// becomes fall_and_restart.
std::string TestName(const ::testing::TestParamInfo<std::string>& Param) {
    std::string n = Param.param;
    std::replace(n.begin(), n.end(), '-', '_');
    return n;
}

// One test for each script found in the folder, so a new script needs no change here, only its
// stored trace.
INSTANTIATE_TEST_SUITE_P(Demo, DemoTrace, ::testing::ValuesIn(DemoNames()), TestName);

TEST(DemoPicture, FirstGameEndsWithTheRunningLineOverThePicture) {
    // A name of its own keeps this picture apart from the one DemoTrace writes for the same demo.
    const fs::path picture = kOut / "first-game.picture.bmp";
    ASSERT_EQ(RunGame("first-game", {"--screenshot", picture.string()}).ExitCode, 0);
    ExpectRunningLine(ReadScreenshot(picture));
}

TEST(DemoPicture, FallAndRestartShowsTheGameOverBandThenTheRunningLine) {
    // Frame 900 lies between falling out (frame 857) and the new game (frame 957).
    const fs::path over = kOut / "fall-and-restart.over.bmp";
    ASSERT_EQ(
        RunGame("fall-and-restart", {"--frames", "900", "--screenshot", over.string()}).ExitCode,
        0);
    const TPicture p = ReadScreenshot(over);
    ASSERT_EQ(p.Height, 480);
    const size_t red = Count(p, 220, 284, kRed);
    EXPECT_GT(red, 500u) << "the red letters";
    // Rows 220 to 283 must consist of these two colours alone, 640 x 64 = 40960 pixels together,
    // so a blended letter edge or a gap in the band fails.
    EXPECT_EQ(Count(p, 220, 284, kWhite) + red, size_t{640u * 64u}) << "a white band, red text";
    EXPECT_LT(Count(p, 10, 31, kWhite), size_t{640u * 21u / 2u}) << "no running line band on top";

    const fs::path end = kOut / "fall-and-restart.end.bmp";
    // Without the frame limit the script runs on past the restart, so the band must have gone and
    // the running line be back.
    ASSERT_EQ(RunGame("fall-and-restart", {"--screenshot", end.string()}).ExitCode, 0);
    ExpectRunningLine(ReadScreenshot(end));
}

} // namespace lumo
