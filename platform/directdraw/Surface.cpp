#include <algorithm>
#include <exception>

#include "platform/directdraw/Blit.h"
#include "platform/directdraw/Driver.h"
#include "platform/directdraw/FaultState.h"
#include "platform/display/DisplayBackend.h"
#include "platform/gdi/DefaultPalette.h"
#include "platform/gdi/DeviceContext.h"

namespace lumo {

using namespace ddfaults::detail;

TSurface::TSurface(TSurfaceKind kind, std::shared_ptr<TDriverShared> shared,
                   ddpixels::TPixelStore store)
    : FKind(kind), FShared(std::move(shared)), FStore(std::move(store)),
      FRefs(kind == TSurfaceKind::BackBuffer ? 0 : 1) {
    MarkFound();
    Born(TLive::Surface);
}

TSurface::~TSurface() {
    if (FDC != nullptr) // released with its DC still out
        Died(TLive::DC);
    // The DC dies with the pixels it draws on.
    if (FOwnDC != nullptr)
        DeleteSurfaceDC(FOwnDC);
    if (FPalette != nullptr)
        FPalette->Drop();
    if (FShared->Primary == this)
        FShared->Primary = nullptr;
    if (FBack != nullptr) {
        // The chain ends: the back buffer goes with it unless a caller still holds a reference.
        FBack->FFront = nullptr;
        if (FBack->FRefs == 0)
            delete FBack;
    }
    if (FFront != nullptr)
        FFront->FBack = nullptr;
    Died(TLive::Surface);
}

void TSurface::Chain(TSurface* primary, TSurface* back) {
    primary->FBack = back;
    back->FFront = primary;
}

DWORD TSurface::AddRef() {
    ++FRefs;
    return FRefs + (FFront != nullptr ? 1u : 0u);
}

DWORD TSurface::Release() {
    CountRelease(TDDOp::SurfaceRelease);
    if (FFront != nullptr) {
        // A back buffer in its chain: only references that callers added can be given up here.
        if (FRefs > 0)
            --FRefs;
        return FRefs + 1;
    }
    const DWORD left = --FRefs;
    if (left == 0)
        delete this;
    return left;
}

bool TSurface::Lost() const {
    return FDisplayEpoch != CurrentDisplay().LossEpoch() || FHookEpoch != HookEpoch();
}

void TSurface::MarkFound() {
    FDisplayEpoch = CurrentDisplay().LossEpoch();
    FHookEpoch = HookEpoch();
}

HRESULT TSurface::GetAttachedSurface(const DDSCAPS* caps, IDirectDrawSurface** surface) {
    if (surface != nullptr)
        *surface = nullptr;
    return Guard(TDDOp::GetAttachedSurface, [&]() -> HRESULT {
        if (caps == nullptr || surface == nullptr)
            return DDERR_INVALIDPARAMS;
        if ((caps->dwCaps & DDSCAPS_BACKBUFFER) == 0 || FBack == nullptr)
            return DDERR_NOTFOUND;
        *surface = FBack; // no reference: the back buffer belongs to the chain
        return DD_OK;
    });
}

HRESULT TSurface::SetPalette(IDirectDrawPalette* palette) {
    return Guard(TDDOp::SetPalette, [&]() -> HRESULT {
        TPalette* p = nullptr;
        if (palette != nullptr) {
            p = dynamic_cast<TPalette*>(palette);
            if (p == nullptr)
                return DDERR_INVALIDOBJECT;
            p->Retain(); // before the drop: setting the same palette again must not free it
        }
        if (FPalette != nullptr)
            FPalette->Drop();
        FPalette = p;
        return DD_OK;
    });
}

HRESULT TSurface::SetColorKey(DWORD flags, const DDCOLORKEY* key) {
    return Guard(TDDOp::SetColorKey, [&]() -> HRESULT {
        if (flags != DDCKEY_SRCBLT)
            return DDERR_INVALIDPARAMS;
        if (key == nullptr) {
            FHasKey = false;
            return DD_OK;
        }
        if (key->dwColorSpaceLowValue > key->dwColorSpaceHighValue)
            return DDERR_INVALIDPARAMS;
        FKey = *key;
        FHasKey = true;
        return DD_OK;
    });
}

HRESULT TSurface::BltFast(DWORD x, DWORD y, IDirectDrawSurface* src, const RECT* srcRect,
                          DWORD trans) {
    return Guard(TDDOp::BltFast, [&] { return DoBltFast(x, y, src, srcRect, trans); });
}

HRESULT TSurface::DoBltFast(DWORD x, DWORD y, IDirectDrawSurface* src, const RECT* srcRect,
                            DWORD trans) {
    if (src == nullptr || (trans & ~DDBLTFAST_SRCCOLORKEY) != 0)
        return DDERR_INVALIDPARAMS;
    auto* from = dynamic_cast<TSurface*>(src);
    if (from == nullptr)
        return DDERR_INVALIDOBJECT;
    if (Lost() || from->Lost())
        return DDERR_SURFACELOST;
    if (FDC != nullptr || from->FDC != nullptr)
        return DDERR_SURFACEBUSY;

    const ddpixels::TPixelStore& in = from->FStore;
    const RECT r = srcRect != nullptr ? *srcRect : RECT{0, 0, in.Width, in.Height};
    if (IsRectEmpty(r) || r.Left < 0 || r.Top < 0 || r.Right > in.Width || r.Bottom > in.Height)
        return DDERR_INVALIDRECT;
    // The position comes as 32 bits: a negative one arrives wrapped and is read back signed.
    const int64_t dx = static_cast<int32_t>(x);
    const int64_t dy = static_cast<int32_t>(y);
    const int64_t w = int64_t{r.Right} - r.Left;
    const int64_t h = int64_t{r.Bottom} - r.Top;
    if (dx < 0 || dy < 0 || dx + w > FStore.Width || dy + h > FStore.Height)
        return DDERR_INVALIDRECT;

    const bool keyed = (trans & DDBLTFAST_SRCCOLORKEY) != 0;
    if (keyed && !from->FHasKey)
        return DDERR_NOCOLORKEY;

    const ddblit::TRows rows{FStore.Row(static_cast<int32_t>(dy)) + dx,
                             static_cast<size_t>(FStore.Pitch),
                             in.Row(r.Top) + r.Left,
                             static_cast<size_t>(in.Pitch),
                             static_cast<size_t>(w),
                             static_cast<size_t>(h)};
    const bool sameStore = FStore.Data() == in.Data();
    // A key range that starts above 255 holds no 8-bit pixel: the blit copies everything.
    if (keyed && from->FKey.dwColorSpaceLowValue <= 255) {
        const auto lo = static_cast<uint8_t>(from->FKey.dwColorSpaceLowValue);
        const auto hi =
            static_cast<uint8_t>(std::min<DWORD>(from->FKey.dwColorSpaceHighValue, 255));
        if (sameStore)
            ddblit::CopyKeyedOverlapping(rows, lo, hi);
        else
            ddblit::CopyKeyed(rows, lo, hi);
    } else if (sameStore) {
        ddblit::CopyOverlapping(rows);
    } else {
        ddblit::Copy(rows);
    }
    return DD_OK;
}

HRESULT TSurface::Flip(IDirectDrawSurface* overrideSurface, DWORD flags) {
    return Guard(TDDOp::Flip, [&] { return DoFlip(overrideSurface, flags); });
}

HRESULT TSurface::DoFlip(IDirectDrawSurface* overrideSurface, DWORD flags) {
    if (overrideSurface != nullptr || (flags & ~DDFLIP_WAIT) != 0)
        return DDERR_INVALIDPARAMS;
    if (FKind != TSurfaceKind::Primary || FBack == nullptr)
        return DDERR_NOTFLIPPABLE;
    if (!FShared->Exclusive)
        return DDERR_NOEXCLUSIVEMODE;
    if (Lost() || FBack->Lost())
        return DDERR_SURFACELOST;
    if (FDC != nullptr || FBack->FDC != nullptr)
        return DDERR_SURFACEBUSY;
    // Swap the pixels, not the interfaces: the back buffer stays the drawing target.
    std::swap(FStore, FBack->FStore);
    CurrentDisplay().Present(FStore.Data(), FStore.Pitch, FStore.Width, FStore.Height,
                             PresentPalette(), (flags & DDFLIP_WAIT) != 0);
    return DD_OK;
}

HRESULT TSurface::Restore() {
    return Guard(TDDOp::Restore, [&] { return DoRestore(); });
}

HRESULT TSurface::DoRestore() {
    // A chain is restored whole, from either of its surfaces.
    TSurface* const chain[2] = {this, FBack != nullptr ? FBack : FFront};
    bool lost = false;
    for (TSurface* s : chain)
        lost = lost || (s != nullptr && s->Lost());
    if (!lost)
        return DD_OK;
    if (RestoresRefused() || !CurrentDisplay().DisplayAvailable())
        return DDERR_WRONGMODE;
    for (TSurface* s : chain)
        if (s != nullptr && s->Lost()) {
            s->FStore.Clear();
            s->MarkFound();
        }
    return DD_OK;
}

HRESULT TSurface::IsLost() {
    return Guard(TDDOp::IsLost, [&] { return Lost() ? DDERR_SURFACELOST : DD_OK; });
}

HRESULT TSurface::GetSurfaceDesc(DDSURFACEDESC* desc) {
    return Guard(TDDOp::GetSurfaceDesc, [&] { return DoGetSurfaceDesc(desc); });
}

HRESULT TSurface::DoGetSurfaceDesc(DDSURFACEDESC* desc) const {
    if (desc == nullptr || desc->dwSize != DDSURFACEDESC_SIZE)
        return DDERR_INVALIDPARAMS;
    DDSURFACEDESC d;
    d.dwSize = DDSURFACEDESC_SIZE;
    d.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PITCH | DDSD_PIXELFORMAT;
    d.dwWidth = static_cast<DWORD>(FStore.Width);
    d.dwHeight = static_cast<DWORD>(FStore.Height);
    d.lPitch = FStore.Pitch;
    switch (FKind) {
    case TSurfaceKind::Primary:
        d.dwFlags |= DDSD_BACKBUFFERCOUNT;
        d.dwBackBufferCount = FBack != nullptr ? 1 : 0;
        d.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
        break;
    case TSurfaceKind::BackBuffer:
        d.ddsCaps.dwCaps = DDSCAPS_BACKBUFFER | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
        break;
    case TSurfaceKind::Offscreen:
        d.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
        break;
    }
    if (FHasKey) {
        d.dwFlags |= DDSD_CKSRCBLT;
        d.ddckCKSrcBlt = FKey;
    }
    d.ddpfPixelFormat.dwSize = sizeof(DDPIXELFORMAT);
    d.ddpfPixelFormat.dwFlags = DDPF_PALETTEINDEXED8;
    d.ddpfPixelFormat.dwRGBBitCount = 8;
    *desc = d;
    return DD_OK;
}

HRESULT TSurface::GetDC(HDC* dc) {
    if (dc != nullptr)
        *dc = nullptr;
    return Guard(TDDOp::GetDC, [&] { return DoGetDC(dc); });
}

HRESULT TSurface::DoGetDC(HDC* dc) {
    if (dc == nullptr)
        return DDERR_INVALIDPARAMS;
    if (Lost())
        return DDERR_SURFACELOST;
    if (FDC != nullptr)
        return DDERR_DCALREADYCREATED;
    const PALETTEENTRY* colours = ColourPalette();
    std::copy(colours, colours + FDCPalette.size(), FDCPalette.begin());
    // One DC per surface, made on first use and lent out again after that: the overlay is drawn
    // through it in frames, which must not allocate. The pixels move with every flip, so the
    // target is set at each lending.
    const TPixelTarget target{FStore.Data(), FStore.Width, FStore.Height, FStore.Pitch,
                              FDCPalette.data()};
    if (FOwnDC == nullptr) {
        try {
            FOwnDC = CreateSurfaceDC(target);
        } catch (const std::exception&) {
            FOwnDC = nullptr;
        }
        if (FOwnDC == nullptr)
            return DDERR_CANTCREATEDC;
    }
    FOwnDC->SetTarget(target);
    FDC = FOwnDC;
    Born(TLive::DC);
    *dc = FDC;
    return DD_OK;
}

HRESULT TSurface::ReleaseDC(HDC dc) {
    return Guard(TDDOp::ReleaseDC, [&] { return DoReleaseDC(dc); });
}

HRESULT TSurface::DoReleaseDC(HDC dc) {
    if (FDC == nullptr)
        return DDERR_NOTLOCKED;
    if (dc != FDC)
        return DDERR_INVALIDPARAMS;
    FDC = nullptr;
    Died(TLive::DC);
    return DD_OK;
}

// The colours GDI matches against: the surface's palette, else the primary's of the same
// DirectDraw object, else the default palette.
const PALETTEENTRY* TSurface::ColourPalette() const {
    if (FPalette != nullptr)
        return FPalette->Entries();
    if (FShared->Primary != nullptr && FShared->Primary->FPalette != nullptr)
        return FShared->Primary->FPalette->Entries();
    return DefaultPalette332();
}

const PALETTEENTRY* TSurface::PresentPalette() const {
    return FPalette != nullptr ? FPalette->Entries() : DefaultPalette332();
}

} // namespace lumo
