#pragma once
/// \file
/// The DirectDraw contract: what the frame host and the surface helpers call, what the driver in
/// this folder implements. Results, constants, records and the three interfaces.
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "platform/gdi/GdiTypes.h"
#include "platform/rtl/Types.h"

// ---- Results ------------------------------------------------------------------------------------
// Every method returns an HRESULT; 0 is success, failures are negative (the 0x8876xxxx family).

namespace lumo {

/// The result whose 32 bits are code (a failure code has the top bit set, so it is negative).
constexpr HRESULT MakeDDResult(uint32_t code) {
    return static_cast<HRESULT>(code);
}

/// Success.
constexpr HRESULT DD_OK = 0;
/// Another program took the display: Restore the surface before using its pixels again.
constexpr HRESULT DDERR_SURFACELOST = MakeDDResult(0x887601C2u);
/// The blitter is busy; issue the call again.
constexpr HRESULT DDERR_WASSTILLDRAWING = MakeDDResult(0x8876021Cu);

/// Refusals of our own driver; each names one reason so that a failing test says why.
constexpr HRESULT DDERR_GENERIC = MakeDDResult(0x88760F01u); ///< failed for another reason
constexpr HRESULT DDERR_INVALIDPARAMS =
    MakeDDResult(0x88760F02u); ///< null, out of range, bad flags
constexpr HRESULT DDERR_INVALIDOBJECT = MakeDDResult(0x88760F03u); ///< an object of another driver
constexpr HRESULT DDERR_INVALIDRECT = MakeDDResult(0x88760F04u);   ///< empty or not wholly inside
constexpr HRESULT DDERR_UNSUPPORTED = MakeDDResult(0x88760F05u);   ///< valid, but not offered here
/// The pixels or the object could not be allocated.
constexpr HRESULT DDERR_OUTOFMEMORY = MakeDDResult(0x88760F06u);
constexpr HRESULT DDERR_INVALIDCAPS = MakeDDResult(0x88760F07u);     ///< no or conflicting caps
constexpr HRESULT DDERR_INVALIDMODE = MakeDDResult(0x88760F08u);     ///< display mode not offered
constexpr HRESULT DDERR_NOEXCLUSIVEMODE = MakeDDResult(0x88760F09u); ///< needs exclusive mode
constexpr HRESULT DDERR_WRONGMODE = MakeDDResult(0x88760F0Au);       ///< display still taken
/// A second primary surface while the first lives.
constexpr HRESULT DDERR_PRIMARYSURFACEALREADYEXISTS = MakeDDResult(0x88760F0Bu);
constexpr HRESULT DDERR_NOTFOUND = MakeDDResult(0x88760F0Cu);     ///< no such attached surface
constexpr HRESULT DDERR_NOTFLIPPABLE = MakeDDResult(0x88760F0Du); ///< not the front of a chain
constexpr HRESULT DDERR_NOCOLORKEY = MakeDDResult(0x88760F0Eu);   ///< keyed blit, source unkeyed
constexpr HRESULT DDERR_DCALREADYCREATED = MakeDDResult(0x88760F0Fu); ///< the surface's DC is out
/// No device context could be made for the surface.
constexpr HRESULT DDERR_CANTCREATEDC = MakeDDResult(0x88760F10u);
constexpr HRESULT DDERR_NOTLOCKED = MakeDDResult(0x88760F11u);   ///< ReleaseDC with no DC out
constexpr HRESULT DDERR_SURFACEBUSY = MakeDDResult(0x88760F12u); ///< blit or flip while a DC is out

/// True for DD_OK and any other non-negative result.
constexpr bool DDSucceeded(HRESULT hr) {
    return hr >= 0;
}

/// Every result with its name, each written once: the names come from the constants themselves.
struct TDDResultName {
    HRESULT Result;   ///< the value
    const char* Name; ///< the constant's name, "DDERR_..."
};
/// The entry of kDDResultNames for the constant result; undefined again after the table.
#define LUMO_DD_RESULT(result)                                                                     \
    TDDResultName {                                                                                \
        result, #result                                                                            \
    }
/// Every result of this contract with its name.
inline constexpr TDDResultName kDDResultNames[] = {
    LUMO_DD_RESULT(DD_OK),
    LUMO_DD_RESULT(DDERR_SURFACELOST),
    LUMO_DD_RESULT(DDERR_WASSTILLDRAWING),
    LUMO_DD_RESULT(DDERR_GENERIC),
    LUMO_DD_RESULT(DDERR_INVALIDPARAMS),
    LUMO_DD_RESULT(DDERR_INVALIDOBJECT),
    LUMO_DD_RESULT(DDERR_INVALIDRECT),
    LUMO_DD_RESULT(DDERR_UNSUPPORTED),
    LUMO_DD_RESULT(DDERR_OUTOFMEMORY),
    LUMO_DD_RESULT(DDERR_INVALIDCAPS),
    LUMO_DD_RESULT(DDERR_INVALIDMODE),
    LUMO_DD_RESULT(DDERR_NOEXCLUSIVEMODE),
    LUMO_DD_RESULT(DDERR_WRONGMODE),
    LUMO_DD_RESULT(DDERR_PRIMARYSURFACEALREADYEXISTS),
    LUMO_DD_RESULT(DDERR_NOTFOUND),
    LUMO_DD_RESULT(DDERR_NOTFLIPPABLE),
    LUMO_DD_RESULT(DDERR_NOCOLORKEY),
    LUMO_DD_RESULT(DDERR_DCALREADYCREATED),
    LUMO_DD_RESULT(DDERR_CANTCREATEDC),
    LUMO_DD_RESULT(DDERR_NOTLOCKED),
    LUMO_DD_RESULT(DDERR_SURFACEBUSY),
};
#undef LUMO_DD_RESULT

/// The result's name, for messages and test output ("?" for a value of no name here).
constexpr const char* DDResultName(HRESULT hr) {
    for (const TDDResultName& r : kDDResultNames)
        if (r.Result == hr)
            return r.Name;
    return "?";
}

// ---- Constants ----------------------------------------------------------------------------------

///@{
/// A SetCooperativeLevel level: exclusive full screen (FULLSCREEN and EXCLUSIVE together), or
/// the normal windowed level.
constexpr DWORD DDSCL_FULLSCREEN = 0x1;
constexpr DWORD DDSCL_NORMAL = 0x8;
constexpr DWORD DDSCL_EXCLUSIVE = 0x10;
///@}

/// DDSURFACEDESC::dwFlags: which members are valid.
constexpr DWORD DDSD_CAPS = 0x1;
constexpr DWORD DDSD_HEIGHT = 0x2;           ///< dwHeight
constexpr DWORD DDSD_WIDTH = 0x4;            ///< dwWidth
constexpr DWORD DDSD_PITCH = 0x8;            ///< lPitch
constexpr DWORD DDSD_BACKBUFFERCOUNT = 0x20; ///< dwBackBufferCount
constexpr DWORD DDSD_PIXELFORMAT = 0x1000;   ///< ddpfPixelFormat
constexpr DWORD DDSD_CKSRCBLT = 0x10000;     ///< ddckCKSrcBlt

/// DDSCAPS::dwCaps.
constexpr DWORD DDSCAPS_BACKBUFFER = 0x4;
constexpr DWORD DDSCAPS_COMPLEX = 0x8;          ///< part of a chain (with FLIP and PRIMARYSURFACE)
constexpr DWORD DDSCAPS_FLIP = 0x10;            ///< the front of a flipping chain
constexpr DWORD DDSCAPS_OFFSCREENPLAIN = 0x40;  ///< a plain surface to draw and blit from
constexpr DWORD DDSCAPS_PRIMARYSURFACE = 0x200; ///< the surface the display shows

/// DDPIXELFORMAT::dwFlags: pixels are 8-bit indices into a palette.
constexpr DWORD DDPF_PALETTEINDEXED8 = 0x20;

/// SetColorKey: the key tested on the source of a blit.
constexpr DWORD DDCKEY_SRCBLT = 0x8;

/// BltFast's transfer flags.
constexpr DWORD DDBLTFAST_NOCOLORKEY = 0x0;
constexpr DWORD DDBLTFAST_SRCCOLORKEY = 0x1; ///< skip source pixels in the source's key range

/// Flip: wait until the flip can be done instead of answering DDERR_WASSTILLDRAWING.
constexpr DWORD DDFLIP_WAIT = 0x1;

/// CreatePalette: 256 entries of 8-bit indices.
constexpr DWORD DDPCAPS_8BIT = 0x4;

// ---- Records ------------------------------------------------------------------------------------

/// A colour key: pixel values from low to high, both inclusive.
struct DDCOLORKEY {
    DWORD dwColorSpaceLowValue = 0;  ///< the lowest pixel value keyed
    DWORD dwColorSpaceHighValue = 0; ///< the highest pixel value keyed
};

/// A surface's capabilities.
struct DDSCAPS {
    DWORD dwCaps = 0; ///< DDSCAPS_* bits
};

/// How a surface's pixels are stored; here always 8-bit palette indices.
struct DDPIXELFORMAT {
    DWORD dwSize = 0;        ///< 32
    DWORD dwFlags = 0;       ///< DDPF_PALETTEINDEXED8
    DWORD dwFourCC = 0;      ///< 0: no compressed format
    DWORD dwRGBBitCount = 0; ///< bits per pixel, 8
    ///@{
    /// A colour channel's mask; 0 for palette pixels.
    DWORD dwRBitMask = 0;
    DWORD dwGBitMask = 0;
    DWORD dwBBitMask = 0;
    DWORD dwRGBAlphaBitMask = 0;
    ///@}
};

/// The surface description, 108 bytes. Every member starts zero; set dwSize to 108 before use.
/// Clear one with `desc = DDSURFACEDESC{}` (not memset: the members have initialisers).
struct DDSURFACEDESC {
    DWORD dwSize = 0;            ///< DDSURFACEDESC_SIZE, set by the caller
    DWORD dwFlags = 0;           ///< DDSD_* bits: which members below are valid
    DWORD dwHeight = 0;          ///< in rows
    DWORD dwWidth = 0;           ///< in pixels
    LONG lPitch = 0;             ///< bytes from one row to the next
    DWORD dwBackBufferCount = 0; ///< back buffers of a primary chain; 1 is the one offered
    union {
        DWORD dwMipMapCount = 0;
        DWORD dwRefreshRate;
    };
    DWORD dwAlphaBitDepth = 0; ///< unused, 0
    DWORD dwReserved = 0;      ///< unused, 0
    /// Pixel memory is reached through GetDC here, so this slot stays 0; 32 bits keep the size.
    uint32_t lpSurface = 0;
    ///@{
    /// A colour key slot that is not used here; stays zero.
    DDCOLORKEY ddckCKDestOverlay;
    DDCOLORKEY ddckCKDestBlt;
    DDCOLORKEY ddckCKSrcOverlay;
    ///@}
    DDCOLORKEY ddckCKSrcBlt;       ///< the source colour key (DDSD_CKSRCBLT)
    DDPIXELFORMAT ddpfPixelFormat; ///< the pixel format (DDSD_PIXELFORMAT)
    DDSCAPS ddsCaps;               ///< the capabilities (DDSD_CAPS)
};

/// DDSURFACEDESC's size in bytes, which dwSize must hold.
constexpr DWORD DDSURFACEDESC_SIZE = 108;
static_assert(sizeof(DDCOLORKEY) == 8);
static_assert(sizeof(DDPIXELFORMAT) == 32);
static_assert(sizeof(DDSURFACEDESC) == DDSURFACEDESC_SIZE);
static_assert(std::is_standard_layout_v<DDSURFACEDESC> &&
              std::is_trivially_copyable_v<DDSURFACEDESC>);
static_assert(offsetof(DDSURFACEDESC, ddckCKSrcBlt) == 64 &&
              offsetof(DDSURFACEDESC, ddpfPixelFormat) == 72 &&
              offsetof(DDSURFACEDESC, ddsCaps) == 104);

// ---- Interfaces ---------------------------------------------------------------------------------
// Reference counted: AddRef and Release return the new count, and the object is freed when it
// reaches 0. The destructors are protected: Release is the only way to give an object back.

/// A palette of 256 entries that a surface can be given.
class IDirectDrawPalette {
public:
    /// Takes a reference; returns the new count.
    virtual DWORD AddRef() = 0;
    /// Gives a reference back; returns the new count, and frees the palette at 0.
    virtual DWORD Release() = 0;
    /// Copies count entries from index start (flags 0); start + count must not pass 256.
    virtual HRESULT GetEntries(DWORD flags, DWORD start, DWORD count, PALETTEENTRY* entries) = 0;

protected:
    virtual ~IDirectDrawPalette() = default;
};

/// 8-bit pixels: the primary surface with its back buffer, or an off-screen surface.
class IDirectDrawSurface {
public:
    /// Takes a reference; returns the new count.
    virtual DWORD AddRef() = 0;
    /// Gives a reference back; returns the new count, and frees the surface at 0.
    virtual DWORD Release() = 0;

    /// The primary's back buffer for DDSCAPS_BACKBUFFER. It belongs to the chain and carries no
    /// reference for the caller: do not Release it (the primary's final Release frees it).
    virtual HRESULT GetAttachedSurface(const DDSCAPS* caps, IDirectDrawSurface** surface) = 0;
    /// Attaches the palette (the surface takes a reference on it); null detaches.
    virtual HRESULT SetPalette(IDirectDrawPalette* palette) = 0;
    /// DDCKEY_SRCBLT with a key sets the source key (low <= high); a null key removes it.
    virtual HRESULT SetColorKey(DWORD flags, const DDCOLORKEY* key) = 0;
    /// Copies srcRect of src (null: all of src) unscaled to (x, y) of this surface. x and y are
    /// signed values carried in 32 bits. Nothing is clipped: a rectangle that does not lie wholly
    /// inside both surfaces is refused with DDERR_INVALIDRECT and nothing is drawn. With
    /// DDBLTFAST_SRCCOLORKEY, source pixels inside the source's key range are not copied.
    virtual HRESULT BltFast(DWORD x, DWORD y, IDirectDrawSurface* src, const RECT* srcRect,
                            DWORD trans) = 0;
    /// On the primary: the back buffer's picture becomes visible and the back buffer interface
    /// stays the drawing target. overrideSurface must be null.
    virtual HRESULT Flip(IDirectDrawSurface* overrideSurface, DWORD flags) = 0;
    /// Brings a lost surface back with its pixels cleared to 0 (the primary's back buffer with
    /// it); DD_OK at once for a surface that is not lost.
    virtual HRESULT Restore() = 0;
    /// DD_OK, or DDERR_SURFACELOST.
    virtual HRESULT IsLost() = 0;
    /// desc->dwSize must be 108; fills size, pitch, caps, pixel format and colour key.
    virtual HRESULT GetSurfaceDesc(DDSURFACEDESC* desc) = 0;
    /// A GDI device context on the surface's pixels, one at a time, until ReleaseDC.
    virtual HRESULT GetDC(HDC* dc) = 0;
    /// Gives back the DC GetDC lent; DDERR_NOTLOCKED when none is out.
    virtual HRESULT ReleaseDC(HDC dc) = 0;

protected:
    virtual ~IDirectDrawSurface() = default;
};

/// The display: its cooperative level and mode, and the factory of surfaces and palettes.
class IDirectDraw {
public:
    /// Takes a reference; returns the new count.
    virtual DWORD AddRef() = 0;
    /// The final Release ends exclusive mode and gives the display mode back.
    virtual DWORD Release() = 0;

    /// DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN with the program's window, or DDSCL_NORMAL; anything
    /// else is DDERR_INVALIDPARAMS.
    virtual HRESULT SetCooperativeLevel(HWND hwnd, DWORD flags) = 0;
    /// Needs exclusive mode; only 8 bits per pixel, at a size the display offers.
    virtual HRESULT SetDisplayMode(DWORD width, DWORD height, DWORD bpp) = 0;
    /// outer must be null (no aggregation).
    virtual HRESULT CreateSurface(const DDSURFACEDESC* desc, IDirectDrawSurface** surface,
                                  void* outer) = 0;
    /// flags DDPCAPS_8BIT, entries 256 of them.
    virtual HRESULT CreatePalette(DWORD flags, const PALETTEENTRY* entries,
                                  IDirectDrawPalette** palette, void* outer) = 0;
    /// Makes the window system's surface visible (before a dialog).
    virtual HRESULT FlipToGDISurface() = 0;

protected:
    virtual ~IDirectDraw() = default;
};

/// The DirectDraw object of the default display driver: driverGuid and outer must be null.
HRESULT DirectDrawCreate(void* driverGuid, IDirectDraw** directDraw, void* outer);

} // namespace lumo
