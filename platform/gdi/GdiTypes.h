#pragma once
/// \file
/// GDI value types and handles. Handles are pointers to objects that the GDI layer owns; a null
/// handle is the "0" of the Windows API.
#include <cstdint>

#include "platform/rtl/Types.h"

namespace lumo {

using BOOL = int32_t;     ///< a system call's truth value: FALSE or any other value
constexpr BOOL FALSE = 0; ///< false, and a failed call
constexpr BOOL TRUE = 1;  ///< true, and a call that succeeded

/// 0x00BBGGRR, as the framework's colour values.
using COLORREF = uint32_t;
/// The colour of those channels.
constexpr COLORREF RGB(uint8_t r, uint8_t g, uint8_t b) {
    return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) |
           (static_cast<COLORREF>(b) << 16);
}
/// c's red channel.
constexpr uint8_t GetRValue(COLORREF c) {
    return static_cast<uint8_t>(c);
}
/// c's green channel.
constexpr uint8_t GetGValue(COLORREF c) {
    return static_cast<uint8_t>(c >> 8);
}
/// c's blue channel.
constexpr uint8_t GetBValue(COLORREF c) {
    return static_cast<uint8_t>(c >> 16);
}

/// Palette entry: red, green, blue, flags.
struct PALETTEENTRY {
    uint8_t peRed = 0;   ///< red, 0..255
    uint8_t peGreen = 0; ///< green, 0..255
    uint8_t peBlue = 0;  ///< blue, 0..255
    uint8_t peFlags = 0; ///< carried along; nothing here reads it
    /// All four bytes equal.
    bool operator==(const PALETTEENTRY&) const = default;
};
static_assert(sizeof(PALETTEENTRY) == 4);

/// Bitmap colour-table entry: blue, green, red, reserved.
struct RGBQUAD {
    uint8_t rgbBlue = 0;     ///< blue, 0..255
    uint8_t rgbGreen = 0;    ///< green, 0..255
    uint8_t rgbRed = 0;      ///< red, 0..255
    uint8_t rgbReserved = 0; ///< as the file stored it; not used
    /// All four bytes equal.
    bool operator==(const RGBQUAD&) const = default;
};
static_assert(sizeof(RGBQUAD) == 4);

/// The Win32 BITMAP record that GetObjectA fills (24 bytes on the original platform; the pointer
/// is wider here).
struct BITMAP {
    int32_t bmType = 0;       ///< always 0
    int32_t bmWidth = 0;      ///< width in pixels
    int32_t bmHeight = 0;     ///< height in pixels
    int32_t bmWidthBytes = 0; ///< bytes per row at the bitmap's own depth
    uint16_t bmPlanes = 0;    ///< always 1
    uint16_t bmBitsPixel = 0; ///< the bitmap's own depth
    void* bmBits = nullptr;   ///< always null: the pixels are kept in another layout
};

class TGdiObject;
class TDeviceContext;
class TBitmapObject;
struct TModule;
struct TResource;

using HGDIOBJ = TGdiObject*;      ///< any GDI object
using HBITMAP = TBitmapObject*;   ///< a bitmap
using HDC = TDeviceContext*;      ///< a device context
using HINSTANCE = TModule*;       ///< the executable's module, as the program's instance
using HMODULE = TModule*;         ///< a module; only the executable's exists
using HRSRC = const TResource*;   ///< a resource found by FindResourceA
using HGLOBAL = const TResource*; ///< a loaded resource's data
using HWND = uintptr_t;           ///< the program's window as the display backend numbers it

/// 8-bit pixels that a device context draws on: a DirectDraw surface or an 8-bit DIB section.
/// Palette has 256 entries and gives the pixels their colours (used for colour matching).
struct TPixelTarget {
    uint8_t* Pixels = nullptr;             ///< the first row; null for no target
    int32_t Width = 0;                     ///< in pixels
    int32_t Height = 0;                    ///< in rows
    int32_t Pitch = 0;                     ///< bytes from one row to the next
    const PALETTEENTRY* Palette = nullptr; ///< 256 entries
};

} // namespace lumo
