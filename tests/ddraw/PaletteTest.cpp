// The display palette from a bitmap's colour table: the 3-3-2 default, the file's and the
// resource's rules, and what happens with odd headers, short sources and failures.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ddraw/Palette.h"
#include "platform/gdi/Resources.h"
#include "platform/rtl/Exceptions.h"
#include "tests/ddraw/DDrawTestSupport.h"

namespace lumo {

namespace {

// Reads back all 256 entries, so the tests compare what the palette object really holds and not
// what the loader meant to put there.
std::vector<PALETTEENTRY> EntriesOf(IDirectDrawPalette* palette) {
    std::vector<PALETTEENTRY> entries(256);
    EXPECT_DD(DD_OK, palette->GetEntries(0, 0, 256, entries.data()));
    return entries;
}

// A colour table whose every byte is told apart, reserved bytes not 0.
std::vector<RGBQUAD> Table(size_t count) {
    // Entry 1, for example, is blue 1, green 4, red 7, reserved 0x81. The factors 3 and 5 are odd,
    // so each colour channel takes 256 different values before it repeats; a shifted or exchanged
    // entry therefore shows up.
    std::vector<RGBQUAD> t;
    for (size_t j = 0; j < count; ++j)
        t.push_back(RGBQUAD{static_cast<uint8_t>(j), static_cast<uint8_t>(j * 3 + 1),
                            static_cast<uint8_t>(j * 5 + 2), static_cast<uint8_t>(0x80 | j)});
    return t;
}

// Pixel bytes that are not a colour table.
std::vector<uint8_t> Pixels(size_t count) {
    std::vector<uint8_t> b(count);
    for (size_t i = 0; i < count; ++i)
        b[i] = static_cast<uint8_t>(i * 7 + 3);
    return b;
}

// The parts are independent on purpose: clrUsed is only what the header claims, colors is how many
// entries are really written, and pixelBytes need not fit 16 x 16. That lets a case describe a
// header that disagrees with its data.
TBmpLayout Layout(uint16_t bitCount, uint32_t clrUsed, size_t colors, size_t pixelBytes) {
    TBmpLayout layout;
    layout.Width = 16;
    layout.Height = 16;
    layout.BitCount = bitCount;
    layout.ClrUsed = clrUsed;
    layout.Colors = Table(colors);
    layout.Bits = Pixels(pixelBytes);
    return layout;
}

// What an entry may be, read from the source's own bytes.
PALETTEENTRY Raw(const std::vector<uint8_t>& b, size_t at) {
    // at() throws when a case expects bytes the source does not have, so a wrong expectation
    // cannot read past the end.
    return PALETTEENTRY{b.at(at), b.at(at + 1), b.at(at + 2), b.at(at + 3)};
}
// File rule: blue and red exchanged, the reserved byte kept as flags.
PALETTEENTRY Swapped(const std::vector<uint8_t>& b, size_t at) {
    return PALETTEENTRY{b.at(at + 2), b.at(at + 1), b.at(at), b.at(at + 3)};
}
// Resource rule: red, green, blue from the table, flags 0.
PALETTEENTRY FromTable(const std::vector<uint8_t>& b, size_t at) {
    return PALETTEENTRY{b.at(at + 2), b.at(at + 1), b.at(at), 0};
}

class PaletteTest : public DDrawTest {
protected:
    // Takes either a resource name or a path, as LoadPalette does. The palette is released once
    // its entries are copied. A null palette gives an empty vector, which ExpectEntries then
    // rejects by its size.
    std::vector<PALETTEENTRY> Load(const std::string& name) {
        IDirectDrawPalette* palette = LoadPalette(DD, name);
        EXPECT_NE(nullptr, palette);
        if (palette == nullptr)
            return {};
        std::vector<PALETTEENTRY> entries = EntriesOf(palette);
        palette->Release();
        return entries;
    }
};

// Stops at the first wrong entry instead of reporting up to 256. The ASSERTs leave only this
// helper; the calling test goes on to its next case.
void ExpectEntries(const std::vector<PALETTEENTRY>& got,
                   const std::function<PALETTEENTRY(size_t)>& expected) {
    ASSERT_EQ(256u, got.size());
    for (size_t j = 0; j < 256; ++j)
        ASSERT_EQ(expected(j), got[j]) << "entry " << j;
}

TEST(DefaultPaletteTest, NamedEntriesAndTheLevelsOfEveryEntry) {
    const TPaletteEntries p = DefaultPalette();
    // An index holds three bits of red, three of green and two of blue. 73 is 010 010 01 in
    // binary, so red and green are level 2 (72) and blue is level 1 (85).
    struct {
        size_t Index;
        PALETTEENTRY Entry;
    } const named[] = {
        {0, {0, 0, 0, 0}},    {255, {255, 255, 255, 0}}, {224, {255, 0, 0, 0}},
        {28, {0, 255, 0, 0}}, {3, {0, 0, 255, 0}},       {73, {72, 72, 85, 0}},
    };
    for (const auto& c : named)
        EXPECT_EQ(c.Entry, p[c.Index]) << "entry " << c.Index;
    // Level k is k * 255 / 7 with the fraction dropped, so level 2 is 72 and not 73; the four blue
    // levels are exact multiples of 85.
    const uint8_t eight[] = {0, 36, 72, 109, 145, 182, 218, 255};
    const uint8_t four[] = {0, 85, 170, 255};
    for (size_t i = 0; i < 256; ++i)
        ASSERT_EQ((PALETTEENTRY{eight[i >> 5], eight[(i >> 2) & 7], four[i & 3], 0}), p[i])
            << "entry " << i;
}

TEST_F(PaletteTest, EmptyNameGivesTheDefaultAndOpensNoFile) {
    // An attempt to open "" would raise the file stream's open error.
    const TPaletteEntries def = DefaultPalette();
    ExpectEntries(Load(""), [&](size_t j) { return def[j]; });
    EXPECT_EQ(1u, ddfaults::Calls(TDDOp::CreatePalette));
}

// A source's bytes, and which rule gives entry j from them.
struct TSourceCase {
    const char* Name;
    // Called when the case runs, so the table holds recipes and not finished files.
    std::function<std::vector<uint8_t>()> Bytes;
    // Is given the same bytes the loader reads, so an expected entry comes straight from the
    // source and no second table has to be kept in step.
    std::function<PALETTEENTRY(const std::vector<uint8_t>&, size_t)> Expected;
};

// Works on its own copy. All cases use it to shorten; a larger size would append zero bytes.
std::vector<uint8_t> Cut(std::vector<uint8_t> b, size_t size) {
    b.resize(size);
    return b;
}

// Overwrites four bytes in place to plant a header value the writer would not produce. The biSize
// field is at 14 in a file and at 0 in a packed DIB.
std::vector<uint8_t> WithLE32(std::vector<uint8_t> b, size_t at, uint32_t value) {
    PutLE32(b, at, value);
    return b;
}

// Defined above the case tables and used as the expected value wherever the source supplies
// nothing.
const TPaletteEntries kDefault = DefaultPalette();

// Entries below n converted, the rest the file's bytes as they lie, the default past its end.
PALETTEENTRY FileRule(const std::vector<uint8_t>& b, size_t j, size_t n) {
    // 54 is the 14-byte file header plus the 40-byte info header. In a file of 118 bytes entry 15
    // starts at 114 and just fits, while entry 16 would need bytes up to 122 and stays default.
    const size_t at = 54 + 4 * j;
    if (at + 4 > b.size())
        return kDefault[j];
    return j < n ? Swapped(b, at) : Raw(b, at);
}

// Files are read as 1024 bytes from offset 54 whatever the table's real length, and only the first
// n entries are converted. With biClrUsed 16 the table takes 64 bytes, and the other 960 are pixel
// bytes that land in the palette as they lie. The cases vary n and the file's length.
const TSourceCase kFileCases[] = {
    {"8 bits, biClrUsed 0: all 256 converted", [] { return BmpFile(Layout(8, 0, 256, 64)); },
     [](const auto& b, size_t j) { return FileRule(b, j, 256); }},
    {"8 bits, biClrUsed 16: the next 960 bytes unconverted",
     [] { return BmpFile(Layout(8, 16, 16, 1024)); },
     [](const auto& b, size_t j) { return FileRule(b, j, 16); }},
    {"4 bits, biClrUsed 0: 16 converted", [] { return BmpFile(Layout(4, 0, 16, 1024)); },
     [](const auto& b, size_t j) { return FileRule(b, j, 16); }},
    {"24 bits: 1024 bytes from offset 54 unconverted",
     [] { return BmpFile(Layout(24, 0, 0, 1100)); },
     [](const auto& b, size_t j) { return FileRule(b, j, 0); }},
    {"biSize 41, no size a bitmap has: unconverted",
     [] { return WithLE32(BmpFile(Layout(8, 0, 256, 64)), 14, 41); },
     [](const auto& b, size_t j) { return FileRule(b, j, 0); }},
    {"118 bytes, 16 colours: the table, then the default",
     [] { return BmpFile(Layout(4, 16, 16, 0)); },
     [](const auto& b, size_t j) {
         // 14 + 40 + 16 * 4 = 118: confirms that the file ends with the table, so no pixel bytes
         // can fill the later entries.
         EXPECT_EQ(118u, b.size());
         return FileRule(b, j, 16);
     }},
    {"8 bits cut after 16 entries: the entries past the end stay default, not exchanged",
     [] { return Cut(BmpFile(Layout(8, 0, 256, 0)), 54 + 16 * 4 + 2); },
     [](const auto& b, size_t j) {
         // The file is 54 + 64 + 2 = 120 bytes long. Entries 0 to 15 are whole and get exchanged;
         // entry 16 is not, so byte 118, blue in the file, stays in the red place.
         if (j < 16)
             return Swapped(b, 54 + 4 * j);
         // Entry 16 has two bytes from the file and the rest of the default.
         if (j == 16)
             return PALETTEENTRY{b[118], b[119], kDefault[16].peBlue, kDefault[16].peFlags};
         return kDefault[j];
     }},
    {"biClrUsed 300: capped at the 256 entries there are",
     [] { return BmpFile(Layout(8, 300, 256, 64)); },
     [](const auto& b, size_t j) { return FileRule(b, j, 256); }},
    {"biClrUsed 0x80000000 (negative): nothing converted",
     [] { return BmpFile(Layout(8, 0x80000000u, 256, 64)); },
     [](const auto& b, size_t j) { return FileRule(b, j, 0); }},
    {"empty file: the default", [] { return std::vector<uint8_t>{}; },
     [](const auto&, size_t j) { return kDefault[j]; }},
    {"15 bytes (biSize's first byte only): the default",
     [] { return Cut(BmpFile(Layout(8, 0, 256, 0)), 15); },
     [](const auto&, size_t j) { return kDefault[j]; }},
    {"30 bytes (biSize and biBitCount 8 read): the default",
     [] { return Cut(BmpFile(Layout(8, 0, 256, 0)), 30); },
     [](const auto&, size_t j) { return kDefault[j]; }},
    {"53 bytes: the default", [] { return Cut(BmpFile(Layout(8, 16, 256, 0)), 53); },
     [](const auto&, size_t j) { return kDefault[j]; }},
};

TEST_F(PaletteTest, FileCases) {
    int serial = 0;
    for (const TSourceCase& c : kFileCases) {
        SCOPED_TRACE(c.Name);
        const std::vector<uint8_t> bytes = c.Bytes();
        // The serial number gives each case a file of its own, so no case can read what an earlier
        // one left.
        const std::string path = WriteFile("case" + std::to_string(++serial) + ".bmp", bytes);
        ExpectEntries(Load(path), [&](size_t j) { return c.Expected(bytes, j); });
        // The parsing entry point gives the same from the same bytes.
        TPaletteEntries parsed = DefaultPalette();
        // The entries must hold the default beforehand, because a short source overwrites only the
        // part it reaches.
        PaletteFromFileBytes(bytes.data(), bytes.size(), parsed);
        ExpectEntries(std::vector<PALETTEENTRY>(parsed.begin(), parsed.end()),
                      [&](size_t j) { return c.Expected(bytes, j); });
    }
}

TEST_F(PaletteTest, MissingFileRaisesTheOpenErrorAndCreatesNoPalette) {
    const std::string path = Dir.File("absent.bmp");
    try {
        LoadPalette(DD, path);
        ADD_FAILURE() << "nothing raised";
    } catch (const EFOpenError& e) {
        // The message has to name the path in quotes; the rest of its wording is left open.
        EXPECT_NE(std::string::npos, e.Message().find("\"" + path + "\"")) << e.Message();
    }
    // The file is opened before the palette is created, so a failed open has nothing to release.
    EXPECT_EQ(0u, ddfaults::Calls(TDDOp::CreatePalette));
    EXPECT_EQ(0u, ddfaults::LivePalettes());
}

TEST_F(PaletteTest, FolderRaisesTheOpenError) {
    // On Linux a folder can be opened for reading and fails only at the read, so the loader has to
    // turn it down as an open error itself.
    EXPECT_THROW(LoadPalette(DD, Dir.Path().string()), EFOpenError);
    EXPECT_EQ(0u, ddfaults::Calls(TDDOp::CreatePalette));
}

// Changes only the header size; the writer then places the table after a header of that length.
TBmpLayout WithHeader(TBmpLayout layout, uint32_t headerSize) {
    layout.HeaderSize = headerSize;
    return layout;
}

// A packed DIB has no file header, so the info header is at 0 and its table at 40. Unlike the file
// rule, flags become 0, and bytes past the table never reach the palette. An entry cut short is
// dropped whole: at 40 + 40 + 2 = 82 bytes, entry 10 has two bytes and stays default.
const TSourceCase kResourceCases[] = {
    {"40-byte header, 16 colours: flags 0, the rest default",
     [] { return PackedDib(Layout(8, 16, 16, 1024)); },
     [](const auto& b, size_t j) { return j < 16 ? FromTable(b, 40 + 4 * j) : kDefault[j]; }},
    {"4 bits, biClrUsed 0: 16 colours", [] { return PackedDib(Layout(4, 0, 16, 1024)); },
     [](const auto& b, size_t j) { return j < 16 ? FromTable(b, 40 + 4 * j) : kDefault[j]; }},
    {"biSize 12: the default unchanged",
     [] { return PackedDib(WithHeader(Layout(8, 0, 256, 64), 12)); },
     [](const auto&, size_t j) { return kDefault[j]; }},
    {"biSize 124: the table after the whole header",
     [] { return PackedDib(WithHeader(Layout(8, 0, 256, 64), 124)); },
     [](const auto& b, size_t j) { return FromTable(b, 124 + 4 * j); }},
    {"24 bits: the default", [] { return PackedDib(Layout(24, 0, 0, 1100)); },
     [](const auto&, size_t j) { return kDefault[j]; }},
    {"cut in entry 10: entries 0 to 9 only",
     [] { return Cut(PackedDib(Layout(8, 0, 256, 0)), 40 + 10 * 4 + 2); },
     [](const auto& b, size_t j) { return j < 10 ? FromTable(b, 40 + 4 * j) : kDefault[j]; }},
    {"biClrUsed 300: capped at 256", [] { return PackedDib(Layout(8, 300, 300, 0)); },
     [](const auto& b, size_t j) { return FromTable(b, 40 + 4 * j); }},
    {"shorter than its header: the default",
     [] { return Cut(PackedDib(Layout(8, 0, 256, 0)), 39); },
     [](const auto&, size_t j) { return kDefault[j]; }},
    {"biSize past the end: the default",
     [] { return WithLE32(PackedDib(Layout(8, 0, 4, 0)), 0, 0x7FFFFFF0u); },
     [](const auto&, size_t j) { return kDefault[j]; }},
};

TEST_F(PaletteTest, ResourceCases) {
    for (const TSourceCase& c : kResourceCases) {
        SCOPED_TRACE(c.Name);
        const std::vector<uint8_t> bytes = c.Bytes();
        // Each round registers its bytes under the same name, and the newest must win. Loading by
        // the lower-case name also shows that case does not matter.
        RegisterBitmapResource("PALETTE", bytes);
        ExpectEntries(Load("palette"), [&](size_t j) { return c.Expected(bytes, j); });
    }
}

TEST_F(PaletteTest, ResourceIsFoundBeforeAFileOfTheSameName) {
    const std::vector<uint8_t> file = BmpFile(Layout(8, 0, 256, 0));
    const std::string path = WriteFile("both.bmp", file);
    // Two colours unlike anything in the file's table, so the result shows which source was read.
    TBmpLayout other = Layout(8, 2, 0, 0);
    other.Colors = {{10, 20, 30, 40}, {50, 60, 70, 80}};
    // The resource is named by the file's full path, so one name fits both sources.
    RegisterBitmapResource(path, PackedDib(other));
    const std::vector<PALETTEENTRY> got = Load(path);
    ASSERT_EQ(256u, got.size());
    // The stored order is blue 10, green 20, red 30, and the reserved 40 becomes flags 0. The file
    // would have given (2, 1, 0, 128) here.
    EXPECT_EQ((PALETTEENTRY{30, 20, 10, 0}), got[0]);
    EXPECT_EQ((PALETTEENTRY{70, 60, 50, 0}), got[1]);
    EXPECT_EQ(kDefault[2], got[2]);
}

// Headers of the other sizes a bitmap can have keep their table right after the header: each
// gives the colours of its 40-byte twin, and past its table the default instead of pixel bytes.
TEST_F(PaletteTest, EveryHeaderSizeGivesTheColoursOfItsFortyByteTwin) {
    struct TCase {
        const char* Name;
        TBmpLayout Layout;
        size_t Cut;     // the file's length, 0 for whole
        size_t Entries; // how many of the twin's entries the file gives; the rest are default
    };
    // Has pixel bytes but no colour table, so a loader that ignores the bit count would show them
    // as colours.
    TBmpLayout deep = Layout(24, 0, 0, 1100);
    const TCase cases[] = {
        {"8 bits, 256 colours", Layout(8, 0, 256, 64), 0, 256},
        {"8 bits, biClrUsed 20", Layout(8, 20, 20, 1024), 0, 20},
        {"4 bits, 16 colours", Layout(4, 0, 16, 1024), 0, 16},
        {"biClrUsed 300, capped", Layout(8, 300, 300, 0), 0, 256},
        {"cut in entry 10", Layout(8, 0, 256, 0), 10, 10},
        {"24 bits: no table", deep, 0, 0},
    };
    // 40 is left out because it is the twin's own size; 12 is the core header, with 3-byte
    // entries.
    for (const uint32_t header : {12u, 52u, 56u, 64u, 108u, 124u}) {
        for (const TCase& c : cases) {
            // A core header has no biClrUsed: its table is always 1 shl the bit count long.
            if (header == 12 && (c.Layout.ClrUsed != 0 || c.Layout.BitCount > 8))
                continue;
            SCOPED_TRACE(testing::Message() << header << "-byte header, " << c.Name);
            TBmpLayout twin = c.Layout;
            for (RGBQUAD& q : twin.Colors)
                q.rgbReserved = 0; // a core header's 3-byte entries have none
            // The expected colours come from loading the 40-byte form, not from the table
            // directly. Only its first Entries entries are used, since past the table the file
            // rule lets pixel bytes through.
            const std::vector<PALETTEENTRY> expected = Load(WriteFile("twin.bmp", BmpFile(twin)));
            TBmpLayout layout = twin;
            layout.HeaderSize = header;
            std::vector<uint8_t> bytes = BmpFile(layout);
            // Cut counts the whole entries kept, and the 2 extra bytes leave the next one
            // incomplete. For 10 entries that makes 14 + 12 + 30 + 2 = 58 bytes with a core header
            // and 14 + 124 + 40 + 2 = 180 with the largest.
            if (c.Cut != 0)
                bytes.resize(14 + header + c.Cut * (header == 12 ? 3 : 4) + 2);
            ExpectEntries(Load(WriteFile("odd.bmp", bytes)),
                          [&](size_t j) { return j < c.Entries ? expected[j] : kDefault[j]; });
        }
    }
}

TEST_F(PaletteTest, CreatePaletteFailingRaises) {
    const std::string path = WriteFile("ok.bmp", BmpFile(Layout(8, 0, 256, 0)));
    // The empty name takes the default route and the path the file route; both end in
    // CreatePalette and must raise the same error.
    for (const std::string& name : {std::string(), path}) {
        SCOPED_TRACE(name);
        // Set inside the loop because one injected failure serves one call only.
        ddfaults::FailNext(TDDOp::CreatePalette, DDERR_OUTOFMEMORY);
        ExpectRaises<Exception>([&] { LoadPalette(DD, name); }, "DirectDraw.CreatePalette failed");
        EXPECT_EQ(0u, ddfaults::LivePalettes());
    }
}

} // namespace

} // namespace lumo
