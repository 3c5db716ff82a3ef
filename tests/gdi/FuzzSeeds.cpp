// A tool, not a test: writes the BMP fuzz target's seed corpus into fuzz/corpus/fuzz_bmp (or the
// folder given), to regenerate it after a change of the seeds; a reviewer looks at the new files.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/gdi/BmpWriter.h"

using namespace lumo;

namespace {

// Callers reduce the result to their depth: at (2, 1) it is 17, which becomes 1 after % 16.
uint32_t Pattern(int32_t x, int32_t y) {
    return static_cast<uint32_t>(x * 7 + y * 3);
}

std::vector<RGBQUAD> Ramp(size_t n) {
    std::vector<RGBQUAD> t;
    // The components are stored blue, green, red and wrap at 256: entry 7 has red 280, stored as
    // 24.
    for (size_t i = 0; i < n; ++i)
        t.push_back({uint8_t(i * 16), uint8_t(255 - i * 16), uint8_t(i * 40), 0});
    return t;
}

// Bytes 2 to 9 of the file header steer the fuzz target's resize and blit.
std::vector<uint8_t> Steered(std::vector<uint8_t> file, uint8_t cx, uint8_t cy) {
    // These bytes are the file size and the reserved words of the BMP header. The signature before
    // them and the pixel offset at byte 10 stay intact, so the bitmap's layout is still described
    // correctly.
    file[2] = cx;
    file[3] = cy;
    file[4] = 0;
    file[5] = 0;
    file[6] = 0;
    file[7] = 0;
    file[8] = 48; // destination 24 x 24
    file[9] = 48;
    return file;
}

// Every seed, written through write(name, bytes).
template <class Write> void WriteSeeds(const Write& write) {
    // The RLE and 4-bit seeds below are copies of this layout, so a change here reaches them too.
    TBmpLayout s;
    s.Width = 8;
    s.Height = 4;
    s.BitCount = 8;
    s.ClrUsed = 16;
    s.Colors = Ramp(16);
    s.Bits = PackRows(8, 4, 8, false, [](int32_t x, int32_t y) { return Pattern(x, y) % 16; });
    write("info40_8bit.bmp", Steered(BmpFile(s), 0, 0));

    TBmpLayout rle8 = s;
    rle8.Compression = BI_RLE8;
    // Bottom row: a run of three, then a literal of three with a pad byte, ending at column 6. The
    // delta moves one right and one up to column 7, where a single pixel completes the second row.
    // After the end of line, a run of eight fills the third row, and the end of bitmap leaves the
    // top row unwritten.
    rle8.Bits = {0x03, 0x05, 0x00, 0x03, 1,    2,    3,    0,    0x00, 0x02,
                 0x01, 0x01, 0x01, 0x07, 0x00, 0x00, 0x08, 0x09, 0x00, 0x01};
    rle8.SizeImage = uint32_t(rle8.Bits.size());
    write("rle8_delta.bmp", Steered(BmpFile(rle8), 16, 8));

    TBmpLayout rle4 = s;
    rle4.BitCount = 4;
    rle4.Compression = BI_RLE4;
    // The run 03 12 gives 1, 2, 1. The literal of five nibbles takes three bytes plus a pad byte
    // to stay even, which fills the row of eight. After the end of line a delta skips two columns
    // and one row before the last run.
    rle4.Bits = {0x03, 0x12, 0x00, 0x05, 0x12, 0x34, 0x50, 0x00, 0x00,
                 0x00, 0x00, 0x02, 0x02, 0x01, 0x03, 0x77, 0x00, 0x01};
    write("rle4_literal.bmp", Steered(BmpFile(rle4), 0, 0));

    TBmpLayout core;
    core.HeaderSize = 12;
    // Nine pixels at 1 bit spill into a second byte, and the row is then padded to four.
    core.Width = 9;
    core.Height = 3;
    core.BitCount = 1;
    core.Colors = Ramp(2);
    core.Bits = PackRows(9, 3, 1, false, [](int32_t x, int32_t y) { return Pattern(x, y) & 1; });
    write("core12_1bit.bmp", Steered(BmpFile(core), 3, 5));

    TBmpLayout nibbles = s;
    nibbles.Width = 5;
    // The negative height marks top-down rows and must agree with the true passed to PackRows,
    // which itself takes the positive row count.
    nibbles.Height = -2;
    nibbles.BitCount = 4;
    // Zero stands for the full table of the depth, 2^4 = 16 entries, which is what Colors still
    // holds.
    nibbles.ClrUsed = 0;
    nibbles.Bits = PackRows(5, 2, 4, true, [](int32_t x, int32_t y) { return Pattern(x, y) % 16; });
    write("info40_4bit_topdown.bmp", Steered(BmpFile(nibbles), 0, 0));

    TBmpLayout rgb565;
    rgb565.Width = 4;
    rgb565.Height = 3;
    rgb565.BitCount = 16;
    rgb565.Compression = BI_BITFIELDS;
    rgb565.Masks = {0xF800, 0x07E0, 0x001F};
    // Products can exceed 16 bits, as 27 * 2731 = 73737 does at (3, 2); PackRows keeps the low 16
    // bits, 8201.
    rgb565.Bits =
        PackRows(4, 3, 16, false, [](int32_t x, int32_t y) { return Pattern(x, y) * 2731; });
    write("bitfields_565.bmp", Steered(BmpFile(rgb565), 0, 0));

    // The masks copied from rgb565 are still written into the 124-byte header, although BI_RGB is
    // set below.
    TBmpLayout v5 = rgb565;
    v5.HeaderSize = 124;
    v5.Height = -3;
    v5.BitCount = 24;
    v5.Compression = BI_RGB;
    v5.Bits =
        PackRows(4, 3, 24, true, [](int32_t x, int32_t y) { return Pattern(x, y) * 0x10305; });
    write("v5_24bit_topdown.bmp", Steered(BmpFile(v5), 7, 0));

    // BI_BITFIELDS is inherited from rgb565, but with a 108-byte header the masks lie inside the
    // header instead of after it.
    TBmpLayout v4 = rgb565;
    v4.HeaderSize = 108;
    v4.Width = 2;
    v4.Height = 2;
    v4.BitCount = 32;
    v4.Masks = {0x3FF00000, 0x000FFC00, 0x000003FF}; // 10-10-10
    v4.Bits =
        PackRows(2, 2, 32, false, [](int32_t x, int32_t y) { return Pattern(x, y) * 0x1234567; });
    write("v4_32bit_1010102.bmp", Steered(BmpFile(v4), 0, 0));
}

} // namespace

int main(int argc, char** argv) {
    const std::filesystem::path dir =
        argc > 1 ? std::filesystem::path(argv[1])
                 : std::filesystem::path(LUMO_FUZZ_DIR) / "corpus" / "fuzz_bmp";
    std::error_code ec;
    // The error_code overload reports failure without throwing, and a folder that already exists
    // is no error.
    std::filesystem::create_directories(dir, ec);
    bool ok = !ec;
    WriteSeeds([&](const std::string& name, const std::vector<uint8_t>& bytes) {
        std::ofstream out(dir / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        // Once false, ok stays false, while the remaining seeds are still attempted.
        ok = ok && out.good();
    });
    if (!ok) {
        std::fprintf(stderr, "write_fuzz_seeds: cannot write the seeds into %s\n",
                     dir.string().c_str());
        return 1;
    }
    std::printf("write_fuzz_seeds: seeds written into %s\n", dir.string().c_str());
    return 0;
}
