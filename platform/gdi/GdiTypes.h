#pragma once
/// \file
/// GDI value types and handles. Handles are pointers to objects that the GDI layer owns; a null
/// handle is the "0" of the Windows API.
#include <cstdint>

#include "platform/rtl/Types.h"

namespace lumo {

using BOOL = int32_t;
constexpr BOOL FALSE = 0;
constexpr BOOL TRUE = 1;

/// 0x00BBGGRR, as the framework's colour values.
using COLORREF = uint32_t;
constexpr COLORREF RGB(uint8_t r, uint8_t g, uint8_t b) {
    return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) |
           (static_cast<COLORREF>(b) << 16);
}
constexpr uint8_t GetRValue(COLORREF c) {
    return static_cast<uint8_t>(c);
}
constexpr uint8_t GetGValue(COLORREF c) {
    return static_cast<uint8_t>(c >> 8);
}
constexpr uint8_t GetBValue(COLORREF c) {
    return static_cast<uint8_t>(c >> 16);
}

/// Palette entry: red, green, blue, flags.
struct PALETTEENTRY {
    uint8_t peRed = 0;
    uint8_t peGreen = 0;
    uint8_t peBlue = 0;
    uint8_t peFlags = 0;
    bool operator==(const PALETTEENTRY&) const = default;
};
static_assert(sizeof(PALETTEENTRY) == 4);

/// Bitmap colour-table entry: blue, green, red, reserved.
struct RGBQUAD {
    uint8_t rgbBlue = 0;
    uint8_t rgbGreen = 0;
    uint8_t rgbRed = 0;
    uint8_t rgbReserved = 0;
    bool operator==(const RGBQUAD&) const = default;
};
static_assert(sizeof(RGBQUAD) == 4);

/// The Win32 BITMAP record that GetObjectA fills (24 bytes on the original platform; the pointer
/// is wider here).
struct BITMAP {
    int32_t bmType = 0;
    int32_t bmWidth = 0;
    int32_t bmHeight = 0;
    int32_t bmWidthBytes = 0;
    uint16_t bmPlanes = 0;
    uint16_t bmBitsPixel = 0;
    void* bmBits = nullptr;
};

class TGdiObject;
class TDeviceContext;
class TBitmapObject;
struct TModule;
struct TResource;

using HGDIOBJ = TGdiObject*;
using HBITMAP = TBitmapObject*;
using HDC = TDeviceContext*;
using HINSTANCE = TModule*;
using HMODULE = TModule*;
using HRSRC = const TResource*;
using HGLOBAL = const TResource*;
using HWND = uintptr_t;

/// 8-bit pixels that a device context draws on: a DirectDraw surface or an 8-bit DIB section.
/// Palette has 256 entries and gives the pixels their colours (used for colour matching).
struct TPixelTarget {
    uint8_t* Pixels = nullptr;
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t Pitch = 0;
    const PALETTEENTRY* Palette = nullptr;
};

} // namespace lumo
