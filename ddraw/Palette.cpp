#include "ddraw/Palette.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <limits>

#include "platform/gdi/DefaultPalette.h"
#include "platform/gdi/Resources.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FileStream.h"
#include "platform/rtl/LittleEndian.h"

namespace lumo {

namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr size_t kInfoHeaderSize = 40;
constexpr size_t kPaletteBytes = 256 * 4;
constexpr uint32_t kCoreHeaderSize = 12;
constexpr size_t kLargestHeaderSize = 124;

struct TInfoHeader {
    int32_t biSize = 0;
    uint16_t biBitCount = 0;
    uint32_t biClrUsed = 0;
};

// Fields are read from the 40 raw header bytes, which the caller cleared before reading.
TInfoHeader ParseInfoHeader(const uint8_t* raw) {
    TInfoHeader h;
    h.biSize = static_cast<int32_t>(le::Read32(raw));
    h.biBitCount = le::Read16(raw + 14);
    h.biClrUsed = le::Read32(raw + 32);
    return h;
}

// biClrUsed, or 1 shl biBitCount when it is 0; never more than the 256 entries there are. The
// count is a signed 32-bit number, so biClrUsed from 0x80000000 on is negative and takes no entry.
size_t ColourCount(const TInfoHeader& h) {
    assert(h.biBitCount <= 8); // both sources refuse a deeper header before counting
    if (h.biClrUsed == 0)
        return size_t{1} << h.biBitCount;
    if (h.biClrUsed > static_cast<uint32_t>(std::numeric_limits<int32_t>::max()))
        return 0;
    return std::min<size_t>(h.biClrUsed, 256);
}

void FromResource(HRSRC resource, TPaletteEntries& entries) {
    HGLOBAL handle = LoadResource(nullptr, resource);
    const auto* data = static_cast<const uint8_t*>(LockResource(handle));
    const size_t size = SizeofResource(nullptr, resource);
    if (data == nullptr || size < kInfoHeaderSize)
        return;
    const TInfoHeader h = ParseInfoHeader(data);
    if (h.biSize < 40 || h.biBitCount > 8)
        return;
    // The colour table follows the whole header, as the bitmap format places it; and no entry is
    // read past the end of the resource.
    const size_t tableOffset = static_cast<size_t>(h.biSize);
    if (tableOffset > size)
        return;
    const size_t n = std::min(ColourCount(h), (size - tableOffset) / 4);
    for (size_t j = 0; j < n; ++j) {
        const uint8_t* q = data + tableOffset + 4 * j;
        entries[j] = PALETTEENTRY{q[2], q[1], q[0], 0};
    }
}

// The file's reads, as a stream delivers them: a short read leaves the rest as it was.
void ApplyFileReads(const uint8_t* info, bool infoComplete, const uint8_t* table, size_t tableBytes,
                    TPaletteEntries& entries) {
    if (tableBytes != 0)
        std::memcpy(entries.data(), table, tableBytes);
    // A header the file does not hold whole is no header: its cleared rest would otherwise pass
    // the test (biSize 40 sits in the first byte) and convert entries the file never gave.
    if (!infoComplete)
        return;
    const TInfoHeader h = ParseInfoHeader(info);
    if (h.biSize != 40 || h.biBitCount > 8)
        return;
    // Only entries the file delivered whole are converted; those past its end keep the default
    // exactly instead of a default with red and blue exchanged.
    const size_t n = std::min(ColourCount(h), tableBytes / 4);
    for (size_t j = 0; j < n; ++j)
        std::swap(entries[j].peRed, entries[j].peBlue);
}

// The header sizes other than 40 that a Windows bitmap can have: the OS/2 core header, the info
// header with masks (52, 56), OS/2's second header (64), V4 and V5. Today's tools write them
// (ImageMagick and GIMP the V4/V5 ones), so their colour table is taken where it lies, right
// after the header.
bool TableAfterHeader(uint32_t size) {
    return size == kCoreHeaderSize || size == 52 || size == 56 || size == 64 || size == 108 ||
           size == 124;
}

// Such a file's table: n entries as counted for any header (a core header has no biClrUsed and
// 3-byte entries), as many of them as the file holds; the rest of the buffer is left as it was.
void ApplyTableAfterHeader(const uint8_t* info, size_t infoBytes, uint32_t headerSize,
                           TPaletteEntries& entries) {
    if (infoBytes < headerSize)
        return;
    const bool core = headerSize == kCoreHeaderSize;
    TInfoHeader h;
    h.biBitCount = le::Read16(info + (core ? 10 : 14));
    h.biClrUsed = core ? 0 : le::Read32(info + 32);
    if (h.biBitCount > 8)
        return;
    const size_t entrySize = core ? 3 : 4;
    const size_t n = std::min(ColourCount(h), (infoBytes - headerSize) / entrySize);
    for (size_t j = 0; j < n; ++j) {
        const uint8_t* q = info + headerSize + entrySize * j;
        entries[j] = PALETTEENTRY{q[2], q[1], q[0], core ? uint8_t{0} : q[3]};
    }
}

} // namespace

TPaletteEntries DefaultPalette() {
    TPaletteEntries p{};
    std::copy_n(DefaultPalette332(), p.size(), p.begin());
    return p;
}

void PaletteFromFileBytes(const uint8_t* data, size_t size, TPaletteEntries& entries) {
    if (size >= kFileHeaderSize + 4) {
        const uint32_t headerSize = le::Read32(data + kFileHeaderSize);
        if (TableAfterHeader(headerSize)) {
            const size_t infoBytes =
                std::min(size, kFileHeaderSize + kLargestHeaderSize + kPaletteBytes) -
                kFileHeaderSize;
            ApplyTableAfterHeader(data + kFileHeaderSize, infoBytes, headerSize, entries);
            return;
        }
    }
    // Cleared before the reads, so a file too short for its headers takes no entry from them.
    uint8_t header[kFileHeaderSize] = {};
    uint8_t info[kInfoHeaderSize] = {};
    uint8_t table[kPaletteBytes];
    size_t at = 0;
    auto read = [&](uint8_t* out, size_t count) {
        const size_t n = std::min(count, size - at);
        if (n != 0)
            std::memcpy(out, data + at, n);
        at += n;
        return n;
    };
    read(header, sizeof header); // read as a whole; none of its fields is used
    const bool infoComplete = read(info, sizeof info) == sizeof info;
    const size_t got = read(table, sizeof table);
    ApplyFileReads(info, infoComplete, table, got, entries);
}

IDirectDrawPalette* LoadPalette(IDirectDraw* DirectDraw, const std::string& FileName) {
    TPaletteEntries entries = DefaultPalette();
    if (!FileName.empty()) {
        if (HRSRC resource = FindResourceA(nullptr, FileName.c_str(), RT_BITMAP)) {
            FromResource(resource, entries);
        } else {
            // As much of the file's start as the largest header and a whole table take; a
            // 40-byte header reads the first 14 + 40 + 1024 of these bytes as it always did.
            uint8_t bytes[kFileHeaderSize + kLargestHeaderSize + kPaletteBytes];
            size_t got = 0;
            {
                TFileStream stream(FileName, fmOpenRead | fmShareCompat);
                got = stream.Read(bytes, sizeof bytes);
            }
            PaletteFromFileBytes(bytes, got, entries);
        }
    }
    IDirectDrawPalette* palette = nullptr;
    if (DirectDraw->CreatePalette(DDPCAPS_8BIT, entries.data(), &palette, nullptr) != DD_OK)
        throw Exception("DirectDraw.CreatePalette failed");
    return palette;
}

} // namespace lumo
