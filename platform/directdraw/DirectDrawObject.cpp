#include <exception>
#include <new>

#include "platform/directdraw/Driver.h"
#include "platform/directdraw/FaultState.h"
#include "platform/display/DisplayBackend.h"

namespace lumo {

using namespace ddfaults::detail;

namespace {

constexpr DWORD kExclusiveFullScreen = DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN;
constexpr DWORD kChainCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
constexpr DWORD kCreateFlags =
    DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_BACKBUFFERCOUNT | DDSD_PIXELFORMAT;

// A pixel format given at creation must be ours: 8-bit palette indices.
bool PixelFormatAccepted(const DDSURFACEDESC& desc) {
    if ((desc.dwFlags & DDSD_PIXELFORMAT) == 0)
        return true;
    const DDPIXELFORMAT& pf = desc.ddpfPixelFormat;
    return pf.dwSize == sizeof(DDPIXELFORMAT) && (pf.dwFlags & DDPF_PALETTEINDEXED8) != 0 &&
           pf.dwRGBBitCount == 8;
}

} // namespace

TDirectDraw::TDirectDraw() : FShared(std::make_shared<TDriverShared>()) {
    Born(TLive::DirectDraw);
}

TDirectDraw::~TDirectDraw() {
    // Surfaces may outlive this object; they see it gone through the shared state.
    if (FShared->Exclusive || FModeSet)
        CurrentDisplay().EndExclusive();
    FShared->Exclusive = false;
    FShared->DirectDrawAlive = false;
    Died(TLive::DirectDraw);
}

DWORD TDirectDraw::AddRef() {
    return ++FRefs;
}

DWORD TDirectDraw::Release() {
    CountRelease(TDDOp::DirectDrawRelease);
    const DWORD left = --FRefs;
    if (left == 0)
        delete this;
    return left;
}

HRESULT TDirectDraw::SetCooperativeLevel(HWND hwnd, DWORD flags) {
    return Guard(TDDOp::SetCooperativeLevel, [&] { return DoSetCooperativeLevel(hwnd, flags); });
}

HRESULT TDirectDraw::DoSetCooperativeLevel(HWND hwnd, DWORD flags) {
    const bool exclusive = flags == kExclusiveFullScreen;
    if (!(exclusive && hwnd != 0) && flags != DDSCL_NORMAL)
        return DDERR_INVALIDPARAMS;
    if (!CurrentDisplay().TakeScreen(hwnd, exclusive))
        return DDERR_GENERIC;
    FShared->Exclusive = exclusive;
    return DD_OK;
}

HRESULT TDirectDraw::SetDisplayMode(DWORD width, DWORD height, DWORD bpp) {
    return Guard(TDDOp::SetDisplayMode, [&] { return DoSetDisplayMode(width, height, bpp); });
}

HRESULT TDirectDraw::DoSetDisplayMode(DWORD width, DWORD height, DWORD bpp) {
    if (!FShared->Exclusive)
        return DDERR_NOEXCLUSIVEMODE;
    // Surfaces hold 8-bit indices only, and no larger than a surface can be; which sizes a
    // display shows is its own to say.
    if (bpp != 8 || ddpixels::PitchFor(width, height) == 0 ||
        !CurrentDisplay().SetScreenSize(width, height))
        return DDERR_INVALIDMODE;
    FModeSet = true;
    FShared->ModeWidth = static_cast<int32_t>(width);
    FShared->ModeHeight = static_cast<int32_t>(height);
    return DD_OK;
}

HRESULT TDirectDraw::CreateSurface(const DDSURFACEDESC* desc, IDirectDrawSurface** surface,
                                   void* outer) {
    if (surface != nullptr)
        *surface = nullptr;
    return Guard(TDDOp::CreateSurface, [&] { return DoCreateSurface(desc, surface, outer); });
}

HRESULT TDirectDraw::DoCreateSurface(const DDSURFACEDESC* desc, IDirectDrawSurface** surface,
                                     void* outer) {
    if (desc == nullptr || surface == nullptr || outer != nullptr ||
        desc->dwSize != DDSURFACEDESC_SIZE || (desc->dwFlags & DDSD_CAPS) == 0 ||
        (desc->dwFlags & ~kCreateFlags) != 0)
        return DDERR_INVALIDPARAMS;
    if (!PixelFormatAccepted(*desc))
        return DDERR_UNSUPPORTED;
    try {
        const DWORD caps = desc->ddsCaps.dwCaps;
        if ((caps & DDSCAPS_PRIMARYSURFACE) != 0)
            return CreatePrimary(*desc, surface);
        if (caps == DDSCAPS_OFFSCREENPLAIN)
            return CreateOffscreen(*desc, surface);
        return DDERR_INVALIDCAPS;
    } catch (const std::bad_alloc&) {
        return DDERR_OUTOFMEMORY;
    }
}

HRESULT TDirectDraw::CreatePrimary(const DDSURFACEDESC& desc, IDirectDrawSurface** surface) {
    // Only the flipping chain with one back buffer, at the display mode's size.
    if (desc.ddsCaps.dwCaps != kChainCaps || (desc.dwFlags & (DDSD_WIDTH | DDSD_HEIGHT)) != 0)
        return DDERR_INVALIDCAPS;
    if ((desc.dwFlags & DDSD_BACKBUFFERCOUNT) == 0 || desc.dwBackBufferCount == 0)
        return DDERR_INVALIDPARAMS;
    if (desc.dwBackBufferCount != 1)
        return DDERR_UNSUPPORTED;
    if (!FShared->Exclusive)
        return DDERR_NOEXCLUSIVEMODE;
    if (FShared->Primary != nullptr)
        return DDERR_PRIMARYSURFACEALREADYEXISTS;
    ddpixels::TPixelStore front;
    ddpixels::TPixelStore back;
    if (!ddpixels::TPixelStore::Make(FShared->ModeWidth, FShared->ModeHeight, front) ||
        !ddpixels::TPixelStore::Make(FShared->ModeWidth, FShared->ModeHeight, back))
        return DDERR_OUTOFMEMORY;
    auto* primary = new TSurface(TSurfaceKind::Primary, FShared, std::move(front));
    TSurface* backBuffer = nullptr;
    try {
        backBuffer = new TSurface(TSurfaceKind::BackBuffer, FShared, std::move(back));
    } catch (const std::bad_alloc&) {
        TSurface::Discard(primary);
        throw;
    }
    TSurface::Chain(primary, backBuffer);
    FShared->Primary = primary;
    *surface = primary;
    return DD_OK;
}

HRESULT TDirectDraw::CreateOffscreen(const DDSURFACEDESC& desc, IDirectDrawSurface** surface) {
    if ((desc.dwFlags & (DDSD_WIDTH | DDSD_HEIGHT)) != (DDSD_WIDTH | DDSD_HEIGHT) ||
        (desc.dwFlags & DDSD_BACKBUFFERCOUNT) != 0)
        return DDERR_INVALIDPARAMS;
    if (ddpixels::PitchFor(desc.dwWidth, desc.dwHeight) == 0)
        return DDERR_INVALIDPARAMS;
    ddpixels::TPixelStore store;
    if (!ddpixels::TPixelStore::Make(static_cast<int32_t>(desc.dwWidth),
                                     static_cast<int32_t>(desc.dwHeight), store))
        return DDERR_OUTOFMEMORY;
    *surface = new TSurface(TSurfaceKind::Offscreen, FShared, std::move(store));
    return DD_OK;
}

HRESULT TDirectDraw::CreatePalette(DWORD flags, const PALETTEENTRY* entries,
                                   IDirectDrawPalette** palette, void* outer) {
    if (palette != nullptr)
        *palette = nullptr;
    return Guard(TDDOp::CreatePalette,
                 [&] { return DoCreatePalette(flags, entries, palette, outer); });
}

HRESULT TDirectDraw::DoCreatePalette(DWORD flags, const PALETTEENTRY* entries,
                                     IDirectDrawPalette** palette, void* outer) {
    if (entries == nullptr || palette == nullptr || outer != nullptr)
        return DDERR_INVALIDPARAMS;
    if (flags != DDPCAPS_8BIT)
        return DDERR_UNSUPPORTED;
    try {
        *palette = new TPalette(entries);
    } catch (const std::bad_alloc&) {
        return DDERR_OUTOFMEMORY;
    }
    return DD_OK;
}

HRESULT TDirectDraw::FlipToGDISurface() {
    return Guard(TDDOp::FlipToGDISurface, [&] {
        CurrentDisplay().FlipToGDISurface();
        return DD_OK;
    });
}

HRESULT DirectDrawCreate(void* driverGuid, IDirectDraw** directDraw, void* outer) {
    if (directDraw != nullptr)
        *directDraw = nullptr;
    return Guard(TDDOp::DirectDrawCreate, [&]() -> HRESULT {
        // Only the default driver, and no aggregation.
        if (directDraw == nullptr || driverGuid != nullptr || outer != nullptr)
            return DDERR_INVALIDPARAMS;
        try {
            *directDraw = new TDirectDraw();
        } catch (const std::bad_alloc&) {
            return DDERR_OUTOFMEMORY;
        }
        return DD_OK;
    });
}

} // namespace lumo
