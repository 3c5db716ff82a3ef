// libFuzzer target: palette building from a BMP file's bytes, and from the same bytes after the
// 14-byte file header as a bitmap resource through LoadPalette. Besides crashes it checks that
// a file's entries are exactly its bytes (converted where its header says; from the table after
// the header for the other header sizes), and a resource's every entry the default or made from
// the bytes of its table.
// Also compiled into the DirectDraw support tests, which replay the seeds and every kept crash.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "ddraw/Palette.h"
#include "platform/gdi/Resources.h"
#include "platform/rtl/LittleEndian.h"

using namespace lumo;

namespace {

void Check(bool ok, const char* what, size_t entry) {
    if (!ok) {
        std::fprintf(stderr, "fuzz_palette: %s (entry %zu)\n", what, entry);
        std::abort();
    }
}

// A DirectDraw object that only creates palettes, keeping the entries it was given.
class TPaletteCatcher final : public IDirectDraw, public IDirectDrawPalette {
public:
    TPaletteEntries Entries{};
    int Created = 0;

    DWORD AddRef() override { return 1; }
    DWORD Release() override { return 1; }
    HRESULT SetCooperativeLevel(HWND, DWORD) override { return DDERR_UNSUPPORTED; }
    HRESULT SetDisplayMode(DWORD, DWORD, DWORD) override { return DDERR_UNSUPPORTED; }
    HRESULT CreateSurface(const DDSURFACEDESC*, IDirectDrawSurface**, void*) override {
        return DDERR_UNSUPPORTED;
    }
    HRESULT CreatePalette(DWORD flags, const PALETTEENTRY* entries, IDirectDrawPalette** palette,
                          void* outer) override {
        Check(flags == DDPCAPS_8BIT && entries != nullptr && palette != nullptr && outer == nullptr,
              "CreatePalette arguments", 0);
        std::copy(entries, entries + 256, Entries.begin());
        ++Created;
        *palette = this;
        return DD_OK;
    }
    HRESULT FlipToGDISurface() override { return DDERR_UNSUPPORTED; }
    HRESULT GetEntries(DWORD, DWORD, DWORD, PALETTEENTRY*) override { return DDERR_UNSUPPORTED; }
};

const TPaletteEntries& Default() {
    static const TPaletteEntries p = DefaultPalette();
    return p;
}

// The number of table entries a file converts: its 40-byte header's colour count (biClrUsed, or
// 1 shl biBitCount for 0; signed, so from 0x80000000 on none), 0 for any other header.
size_t FileCount(const uint8_t* data, size_t size) {
    if (size < 54 || le::Read32(data + 14) != 40)
        return 0;
    const unsigned bits = le::Read16(data + 28);
    const uint32_t used = le::Read32(data + 46);
    if (bits > 8 || used > 0x7FFFFFFFu)
        return 0;
    return used == 0 ? size_t{1} << bits : std::min<size_t>(used, 256);
}

// A header of another size a bitmap can have: entry j is the table entry j right after the
// header (3 bytes after a 12-byte header, flags 0; 4 bytes otherwise, flags the reserved byte)
// when j is below the colour count and the file holds the entry, else the default.
bool CheckTableAfterHeader(const uint8_t* data, size_t size, const TPaletteEntries& entries) {
    if (size < 18)
        return false;
    const uint32_t header = le::Read32(data + 14);
    if (header != 12 && header != 52 && header != 56 && header != 64 && header != 108 &&
        header != 124)
        return false;
    const bool core = header == 12;
    size_t count = 0;
    if (size >= 14 + header) {
        const unsigned bits = le::Read16(data + 14 + (core ? 10 : 14));
        const uint32_t used = core ? 0 : le::Read32(data + 46);
        if (bits <= 8 && used <= 0x7FFFFFFFu)
            count = used == 0 ? size_t{1} << bits : std::min<size_t>(used, 256);
    }
    const size_t entry = core ? 3 : 4;
    for (size_t j = 0; j < 256; ++j) {
        const size_t at = 14 + header + entry * j;
        if (j < count && at + entry <= size) {
            const PALETTEENTRY table{data[at + 2], data[at + 1], data[at],
                                     core ? uint8_t{0} : data[at + 3]};
            Check(entries[j] == table, "entry not from the table after the header", j);
        } else {
            Check(entries[j] == Default()[j], "entry past the table not the default", j);
        }
    }
    return true;
}

// File: entry j is the 4 bytes at 54 + 4j with the first and third exchanged for the converted
// entries, as they lie for the rest; bytes past the end of the file are the default's.
void CheckFile(const uint8_t* data, size_t size, const TPaletteEntries& entries) {
    if (CheckTableAfterHeader(data, size, entries))
        return;
    const size_t converted = FileCount(data, size);
    for (size_t j = 0; j < 256; ++j) {
        const PALETTEENTRY& e = entries[j];
        const PALETTEENTRY& d = Default()[j];
        const size_t at = 54 + 4 * j;
        if (size >= at + 4) {
            const PALETTEENTRY raw{data[at], data[at + 1], data[at + 2], data[at + 3]};
            const PALETTEENTRY swapped{data[at + 2], data[at + 1], data[at], data[at + 3]};
            Check(e == (j < converted ? swapped : raw), "file entry not the file's bytes", j);
        } else {
            const uint8_t* got = &e.peRed;
            const uint8_t* def = &d.peRed;
            for (size_t k = 0; k < 4; ++k)
                Check(got[k] == (at + k < size ? data[at + k] : def[k]),
                      "file entry past the end not the default", j);
        }
    }
}

// Resource: entry j is the default or, flags 0, the table entry j after a header of biSize
// bytes that lies wholly inside the resource.
void CheckResource(const uint8_t* dib, size_t size, const TPaletteEntries& entries) {
    const uint64_t headerSize = size >= 4 ? le::Read32(dib) : 0;
    for (size_t j = 0; j < 256; ++j) {
        const PALETTEENTRY& e = entries[j];
        if (e == Default()[j])
            continue;
        const uint64_t at = headerSize + 4 * uint64_t{j};
        Check(size >= 40 && headerSize >= 40 && at + 4 <= size, "resource entry outside", j);
        const PALETTEENTRY table{dib[at + 2], dib[at + 1], dib[at], 0};
        Check(e == table, "resource entry not from its table", j);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TPaletteEntries entries = DefaultPalette();
    PaletteFromFileBytes(data, size, entries);
    CheckFile(data, size, entries);
    if (size < 14)
        return 0;

    const uint8_t* dib = data + 14;
    const size_t dibSize = size - 14;
    RegisterBitmapResource("FUZZ", std::vector<uint8_t>(dib, dib + dibSize));
    TPaletteCatcher dd;
    IDirectDrawPalette* palette = LoadPalette(&dd, "FUZZ");
    ClearBitmapResources();
    Check(palette == &dd && dd.Created == 1, "LoadPalette result", 0);
    CheckResource(dib, dibSize, dd.Entries);
    return 0;
}
