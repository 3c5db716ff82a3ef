// Runs lumo_artgen into temporary folders and checks what the game and the frame host rely on:
// the bitmap layout the loaders read, the colour-table rules behind the two colour keys and the
// score text, the cell geometry of figure and platforms, and byte-identical output on every run.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "tests/support/ChildRun.h"
#include "tests/support/TempFolder.h"

namespace lumo {

namespace {

namespace fs = std::filesystem;

constexpr uint8_t kKey = 1;
constexpr int kCell = 64;

struct Rgb {
    uint8_t r, g, b;
    bool operator==(const Rgb&) const = default;
    bool operator<(const Rgb& o) const { return std::tie(r, g, b) < std::tie(o.r, o.g, o.b); }
};

std::vector<uint8_t> ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t{b[at]} | uint32_t{b[at + 1]} << 8 | uint32_t{b[at + 2]} << 16 |
           uint32_t{b[at + 3]} << 24;
}
uint16_t U16(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}

// An 8-bit bottom-up bitmap as the game's loaders see it, rows turned top-down.
struct Bitmap {
    std::vector<uint8_t> bytes;
    int width = 0;
    int height = 0;
    std::array<Rgb, 256> table{};
    std::vector<uint8_t> pixels;

    uint8_t At(int x, int y) const {
        return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    }
    uint8_t CellAt(int n, int x, int y) const {
        return At(kCell * (n % 10) + x, 480 + kCell * (n / 10) + y);
    }
};

Bitmap Load(const fs::path& path) {
    Bitmap bmp;
    bmp.bytes = ReadAll(path);
    const auto& b = bmp.bytes;
    if (b.size() < 1078)
        return bmp;
    bmp.width = static_cast<int32_t>(U32(b, 18));
    bmp.height = static_cast<int32_t>(U32(b, 22));
    for (size_t i = 0; i < 256; ++i)
        bmp.table[i] = {b[54 + 4 * i + 2], b[54 + 4 * i + 1], b[54 + 4 * i]};
    const size_t stride = (static_cast<size_t>(bmp.width) + 3) & ~size_t{3};
    if (bmp.width <= 0 || bmp.height <= 0 ||
        b.size() < 1078 + stride * static_cast<size_t>(bmp.height))
        return bmp;
    for (int y = 0; y < bmp.height; ++y) {
        const size_t row = 1078 + stride * static_cast<size_t>(bmp.height - 1 - y);
        bmp.pixels.insert(bmp.pixels.end(), b.begin() + static_cast<std::ptrdiff_t>(row),
                          b.begin() + static_cast<std::ptrdiff_t>(row) + bmp.width);
    }
    return bmp;
}

struct RunResult {
    int exitCode;
    std::string errors;
};

RunResult RunArtGen(const std::vector<std::string>& args, const fs::path& errorFile) {
    TChildCommand command;
    command.Program = LUMO_ARTGEN;
    command.Args = args;
    command.ErrFile = errorFile.string();
    // The whole set of pictures takes a second or two; far longer is a hang.
    command.Limit = std::chrono::seconds(120);
    const TChildResult end = RunChild(command);
    if (!end.Started)
        return {-1, "spawn failed"};
    if (!end.InTime)
        ADD_FAILURE() << "the art generator " << end.Ending;
    const std::vector<uint8_t> err = ReadAll(errorFile);
    return {end.InTime ? end.Code : -1, std::string(err.begin(), err.end())};
}

class ArtGenTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_.emplace("lumo-art-");
        ASSERT_TRUE(folder_->Made());
        dir_ = folder_->Path();
        const RunResult run = RunArtGen({dir_.string()}, dir_ / "stderr.txt");
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        fs::remove(dir_ / "stderr.txt");
        game_ = Load(dir_ / "back2.bmp");
        host_ = Load(dir_ / "default.bmp");
        icon_ = Load(dir_ / "lumojump-icon.bmp");
    }
    static void TearDownTestSuite() { folder_.reset(); }

    // Rows and columns of a cell that hold anything but the key.
    struct Extent {
        int top = kCell, bottom = -1, left = kCell, right = -1, count = 0;
    };
    static Extent CellExtent(const Bitmap& bmp, int n) {
        Extent e;
        for (int y = 0; y < kCell; ++y)
            for (int x = 0; x < kCell; ++x)
                if (bmp.CellAt(n, x, y) != kKey) {
                    e.top = std::min(e.top, y);
                    e.bottom = std::max(e.bottom, y);
                    e.left = std::min(e.left, x);
                    e.right = std::max(e.right, x);
                    ++e.count;
                }
        return e;
    }
    static std::vector<uint8_t> Cell(const Bitmap& bmp, int n) {
        std::vector<uint8_t> cell;
        for (int y = 0; y < kCell; ++y)
            for (int x = 0; x < kCell; ++x)
                cell.push_back(bmp.CellAt(n, x, y));
        return cell;
    }

    static inline std::optional<TTempFolder> folder_;
    static inline fs::path dir_;
    static inline Bitmap game_, host_, icon_;
};

TEST_F(ArtGenTest, FilesHaveTheLayoutTheLoadersRead) {
    struct Case {
        const char* name;
        const Bitmap* bmp;
        int width, height;
    };
    for (const Case& c :
         {Case{"back2.bmp", &game_, 640, 608}, Case{"default.bmp", &host_, 640, 544},
          Case{"lumojump-icon.bmp", &icon_, 32, 32}}) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t>& b = c.bmp->bytes;
        ASSERT_GE(b.size(), 1078u);
        EXPECT_EQ(b[0], 'B');
        EXPECT_EQ(b[1], 'M');
        EXPECT_EQ(U32(b, 2), b.size());     // bfSize
        EXPECT_EQ(U32(b, 10), 54u + 1024u); // bfOffBits
        EXPECT_EQ(U32(b, 14), 40u);         // BITMAPINFOHEADER
        EXPECT_EQ(c.bmp->width, c.width);
        EXPECT_EQ(c.bmp->height, c.height); // positive: bottom-up
        EXPECT_EQ(U16(b, 26), 1);           // planes
        EXPECT_EQ(U16(b, 28), 8);           // bits per pixel
        EXPECT_EQ(U32(b, 30), 0u);          // uncompressed
        EXPECT_EQ(U32(b, 46), 0u);          // biClrUsed: full table
        EXPECT_EQ(b.size(), 1078u + static_cast<size_t>(c.width) * static_cast<size_t>(c.height));
        for (size_t i = 0; i < 256; ++i)
            EXPECT_EQ(b[54 + 4 * i + 3], 0) << "reserved byte of entry " << i;
    }
}

TEST_F(ArtGenTest, ColourTablesKeepTheKeysAndTheScoreColours) {
    for (const Bitmap* bmp : {&game_, &host_}) {
        const auto& t = bmp->table;
        EXPECT_EQ(t[0], (Rgb{0, 0, 0})) << "index 0 is the overlay's transparent key";
        // The game's colour matching takes the first of equal entries, so a repeated colour
        // would turn pixels into another index (and a repeat of entry 1 into the sprite key).
        EXPECT_EQ(std::set<Rgb>(t.begin(), t.end()).size(), 256u) << "entries must be distinct";
        const auto white = std::find(t.begin(), t.end(), Rgb{255, 255, 255});
        const auto red = std::find(t.begin(), t.end(), Rgb{255, 0, 0});
        ASSERT_NE(white, t.end());
        ASSERT_NE(red, t.end());
        EXPECT_GT(white - t.begin(), 1);
        EXPECT_GT(red - t.begin(), 1);
        EXPECT_NE(t[1], (Rgb{0, 0, 0}));
    }
    EXPECT_EQ(game_.table, icon_.table);
    EXPECT_EQ(icon_.table[1], (Rgb{255, 0, 255})) << "the icon's documented transparent colour";
}

TEST_F(ArtGenTest, SpriteKeyAppearsOnlyInTheCells) {
    for (const Bitmap* bmp : {&game_, &host_}) {
        int keyed = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                keyed += bmp->At(x, y) == kKey ? 1 : 0;
        EXPECT_EQ(keyed, 0);
    }
}

TEST_F(ArtGenTest, StandingFigureStandsOnRow31) {
    const Extent e = CellExtent(game_, 0);
    EXPECT_EQ(e.bottom, 31) << "the platform cell 32 rows below starts at the feet";
    EXPECT_GE(e.top, 0);
    EXPECT_GE(e.bottom - e.top + 1, 24) << "a figure, not a speck";
    const int width = e.right - e.left + 1;
    EXPECT_GE(width, 20);
    EXPECT_LE(width, 28);
    // Centred: the landing window is symmetric about the cell's middle.
    EXPECT_NEAR((e.left + e.right + 1) / 2.0, 32.0, 3.0);

    const Extent orb = CellExtent(host_, 0);
    EXPECT_GT(orb.count, 100);
    EXPECT_LE(orb.bottom, 31);
}

TEST_F(ArtGenTest, JumpFramesDifferFitAndLoopEvenly) {
    std::set<std::vector<uint8_t>> distinct;
    std::vector<int> steps;
    for (int n = 1; n <= 16; ++n) {
        SCOPED_TRACE(n);
        const Extent e = CellExtent(game_, n);
        EXPECT_GT(e.count, 200);
        // Nothing is cut off by the cell's edges.
        EXPECT_GT(e.top, 0);
        EXPECT_LT(e.bottom, kCell - 1);
        EXPECT_GT(e.left, 0);
        EXPECT_LT(e.right, kCell - 1);
        distinct.insert(Cell(game_, n));
        const std::vector<uint8_t> a = Cell(game_, n), b = Cell(game_, n % 16 + 1);
        int changed = 0;
        for (size_t i = 0; i < a.size(); ++i)
            changed += a[i] != b[i] ? 1 : 0;
        steps.push_back(changed);
    }
    EXPECT_EQ(distinct.size(), 16u);
    EXPECT_EQ(distinct.count(Cell(game_, 0)), 0u) << "the jump is not the standing pose";
    // The cycle runs with the clock, so the step from 16 back to 1 must look like any other.
    const auto [fewest, most] = std::minmax_element(steps.begin(), steps.end());
    EXPECT_LE(2 * *most, 3 * *fewest) << "uneven animation steps; from 16 to 1: " << steps.back();
}

TEST_F(ArtGenTest, PlatformsStartAtRow0AndHangBelowItOnly) {
    std::set<std::vector<uint8_t>> looks;
    for (int n : {17, 18, 19}) {
        SCOPED_TRACE(n);
        int top = 0;
        for (int x = 0; x < kCell; ++x)
            top += game_.CellAt(n, x, 0) != kKey ? 1 : 0;
        EXPECT_GE(top, 56) << "the walking surface spans the cell";
        // The body is one run of rows from row 0; it stays in the rows that cover the
        // standing figure's cell, and everything after it is the key.
        int lastUsed = -1;
        for (int y = 0; y < kCell; ++y) {
            bool used = false;
            for (int x = 0; x < kCell; ++x)
                used = used || game_.CellAt(n, x, y) != kKey;
            if (used) {
                EXPECT_EQ(lastUsed, y - 1) << "a gap in the body at row " << y;
                lastUsed = y;
            }
        }
        EXPECT_LE(lastUsed, 31);
        looks.insert(Cell(game_, n));
    }
    EXPECT_EQ(looks.size(), 3u);
}

TEST_F(ArtGenTest, ScoreLineAreaIsDarkEnoughForWhiteText) {
    double sum = 0;
    int bright = 0;
    for (int y = 0; y < 80; ++y) {
        for (int x = 0; x < 640; ++x) {
            const Rgb c = game_.table[game_.At(x, y)];
            const double luma = 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
            sum += luma;
            bright += luma > 160 ? 1 : 0;
        }
    }
    EXPECT_LT(sum / (80 * 640), 40.0);
    EXPECT_LT(bright, 80 * 640 / 100);
}

TEST_F(ArtGenTest, IconIsTheFigureOnTheKey) {
    EXPECT_EQ(icon_.At(0, 0), kKey);
    EXPECT_EQ(icon_.At(31, 0), kKey);
    EXPECT_EQ(icon_.At(0, 31), kKey);
    EXPECT_EQ(icon_.At(31, 31), kKey);
    int opaque = 0;
    for (uint8_t p : icon_.pixels)
        opaque += p != kKey ? 1 : 0;
    EXPECT_GT(opaque, 250);
}

// The desktop icons: indexed PNGs at every size the install names, with a transparent index.
TEST_F(ArtGenTest, DesktopIconsAreIndexedPngsAtEverySize) {
    const TTempFolder iconFolder("lumo-art-");
    ASSERT_TRUE(iconFolder.Made());
    const fs::path& icons = iconFolder.Path();
    const RunResult run =
        RunArtGen({dir_.string(), "--icons", icons.string()}, dir_ / "icons-stderr.txt");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    auto u32be = [](const std::vector<uint8_t>& b, size_t at) {
        return uint32_t{b[at]} << 24 | uint32_t{b[at + 1]} << 16 | uint32_t{b[at + 2]} << 8 |
               uint32_t{b[at + 3]};
    };
    const std::vector<uint8_t> signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    for (uint32_t size : {16u, 24u, 32u, 48u, 64u, 128u, 256u}) {
        SCOPED_TRACE(size);
        const std::vector<uint8_t> png =
            ReadAll(icons / ("lumojump-" + std::to_string(size) + ".png"));
        ASSERT_GT(png.size(), 33u);
        EXPECT_TRUE(std::equal(signature.begin(), signature.end(), png.begin()));
        EXPECT_EQ(u32be(png, 16), size); // IHDR width
        EXPECT_EQ(u32be(png, 20), size); // IHDR height
        EXPECT_EQ(png[24], 8);           // bits a pixel
        EXPECT_EQ(png[25], 3);           // colour type: palette
        const std::string text(png.begin(), png.end());
        EXPECT_NE(text.find("tRNS"), std::string::npos);
    }
    // The Windows icon file holds the same PNGs, in its own little-endian directory.
    const std::vector<uint8_t> ico = ReadAll(icons / "lumojump.ico");
    auto u16le = [&ico](size_t at) { return uint32_t{ico[at]} | uint32_t{ico[at + 1]} << 8; };
    auto u32le = [&](size_t at) { return u16le(at) | u16le(at + 2) << 16; };
    ASSERT_GE(ico.size(), 6u + 7 * 16);
    EXPECT_EQ(u16le(0), 0u);
    EXPECT_EQ(u16le(2), 1u); // an icon
    ASSERT_EQ(u16le(4), 7u);
    size_t entry = 6;
    for (uint32_t size : {16u, 24u, 32u, 48u, 64u, 128u, 256u}) {
        SCOPED_TRACE(size);
        EXPECT_EQ(ico[entry], size % 256); // 256 is written as 0
        EXPECT_EQ(ico[entry + 1], size % 256);
        const uint32_t bytes = u32le(entry + 8);
        const uint32_t at = u32le(entry + 12);
        ASSERT_LE(uint64_t{at} + bytes, ico.size());
        EXPECT_EQ(std::vector<uint8_t>(ico.begin() + at, ico.begin() + at + bytes),
                  ReadAll(icons / ("lumojump-" + std::to_string(size) + ".png")));
        entry += 16;
    }
}

TEST_F(ArtGenTest, EveryRunWritesTheSameBytesAndNothingElse) {
    const TTempFolder againFolder("lumo-art-");
    ASSERT_TRUE(againFolder.Made());
    const fs::path& again = againFolder.Path();
    const RunResult run = RunArtGen({again.string()}, dir_ / "again-stderr.txt");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    std::set<std::string> written;
    for (const auto& entry : fs::directory_iterator(again))
        written.insert(entry.path().filename().string());
    EXPECT_EQ(written, (std::set<std::string>{"back2.bmp", "default.bmp", "lumojump-icon.bmp"}));
    for (const char* name : {"back2.bmp", "default.bmp", "lumojump-icon.bmp"}) {
        EXPECT_TRUE(ReadAll(dir_ / name) == ReadAll(again / name)) << name << " differs";
    }
}

TEST_F(ArtGenTest, BadCommandLinesFailClearly) {
    const TTempFolder scratchFolder("lumo-art-");
    ASSERT_TRUE(scratchFolder.Made());
    const fs::path& scratch = scratchFolder.Path();
    const fs::path file = scratch / "not-a-folder";
    std::ofstream(file) << "x";
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string mentions;
    };
    const Case cases[] = {
        {{}, 2, "usage: lumo_artgen OUTDIR"},
        {{"a", "b"}, 2, "usage: lumo_artgen OUTDIR"},
        {{file.string()}, 1, file.string()},
        {{(file / "sub").string()}, 1, (file / "sub").string()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mentions);
        const RunResult run = RunArtGen(c.args, scratch / "stderr.txt");
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_NE(run.errors.find(c.mentions), std::string::npos) << run.errors;
    }
    std::set<std::string> left;
    for (const auto& entry : fs::directory_iterator(scratch))
        left.insert(entry.path().filename().string());
    EXPECT_EQ(left, (std::set<std::string>{"not-a-folder", "stderr.txt"}));
}

} // namespace

} // namespace lumo
