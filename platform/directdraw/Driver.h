#pragma once
/// \file
/// The software driver's objects behind the DirectDraw interfaces. Internal to the driver.
#include <array>
#include <memory>

#include "platform/directdraw/DirectDraw.h"
#include "platform/directdraw/PixelStore.h"
#include "platform/display/DisplayBackend.h"

namespace lumo {

class TSurface;

/// What a DirectDraw object shares with the surfaces it made; it outlives whichever of them is
/// released last, so that no release order leaves a dangling pointer.
struct TDriverShared {
    bool DirectDrawAlive = true;         ///< false once the DirectDraw object's final Release ran
    bool Exclusive = false;              ///< exclusive full-screen level set
    int32_t ModeWidth = kDisplayWidth;   ///< the display mode's width, the primary's
    int32_t ModeHeight = kDisplayHeight; ///< the display mode's height, the primary's
    TSurface* Primary = nullptr;         ///< the primary surface while it exists
};

/// The driver's palette: 256 entries, fixed at creation.
class TPalette final : public IDirectDrawPalette {
public:
    /// A palette of the 256 entries given, with one reference for the caller.
    explicit TPalette(const PALETTEENTRY* entries);
    TPalette(const TPalette&) = delete;
    TPalette& operator=(const TPalette&) = delete;

    DWORD AddRef() override;
    DWORD Release() override;
    HRESULT GetEntries(DWORD flags, DWORD start, DWORD count, PALETTEENTRY* entries) override;

    /// References held by surfaces, not counted as the caller's calls.
    void Retain() { ++FRefs; }
    /// Gives a reference back, uncounted; frees the palette at 0 and returns what is left.
    DWORD Drop();
    /// The 256 entries.
    const PALETTEENTRY* Entries() const { return FEntries.data(); }

private:
    ~TPalette() override;

    std::array<PALETTEENTRY, 256> FEntries{};
    DWORD FRefs = 1;
};

/// Which part a surface plays: the front of the chain, its back buffer, or a plain surface.
enum class TSurfaceKind : uint8_t { Primary, BackBuffer, Offscreen };

/// The driver's surface, owning its pixels.
class TSurface final : public IDirectDrawSurface {
public:
    /// A surface of that kind on store's pixels, sharing the driver's state.
    TSurface(TSurfaceKind kind, std::shared_ptr<TDriverShared> shared, ddpixels::TPixelStore store);
    TSurface(const TSurface&) = delete;
    TSurface& operator=(const TSurface&) = delete;

    /// Joins a primary and its back buffer into a chain.
    static void Chain(TSurface* primary, TSurface* back);
    /// Frees a surface that was never handed out (creation failed half-way).
    static void Discard(TSurface* surface) { delete surface; }

    DWORD AddRef() override;
    DWORD Release() override;
    HRESULT GetAttachedSurface(const DDSCAPS* caps, IDirectDrawSurface** surface) override;
    HRESULT SetPalette(IDirectDrawPalette* palette) override;
    HRESULT SetColorKey(DWORD flags, const DDCOLORKEY* key) override;
    HRESULT BltFast(DWORD x, DWORD y, IDirectDrawSurface* src, const RECT* srcRect,
                    DWORD trans) override;
    HRESULT Flip(IDirectDrawSurface* overrideSurface, DWORD flags) override;
    HRESULT Restore() override;
    HRESULT IsLost() override;
    HRESULT GetSurfaceDesc(DDSURFACEDESC* desc) override;
    HRESULT GetDC(HDC* dc) override;
    HRESULT ReleaseDC(HDC dc) override;

private:
    ~TSurface() override;

    bool Lost() const;
    void MarkFound();
    HRESULT DoBltFast(DWORD x, DWORD y, IDirectDrawSurface* src, const RECT* srcRect, DWORD trans);
    HRESULT DoFlip(IDirectDrawSurface* overrideSurface, DWORD flags);
    HRESULT DoRestore();
    HRESULT DoGetSurfaceDesc(DDSURFACEDESC* desc) const;
    HRESULT DoGetDC(HDC* dc);
    HRESULT DoReleaseDC(HDC dc);
    const PALETTEENTRY* ColourPalette() const;
    const PALETTEENTRY* PresentPalette() const;

    TSurfaceKind FKind;
    std::shared_ptr<TDriverShared> FShared;
    ddpixels::TPixelStore FStore;
    /// Primary and off-screen surfaces: their reference count. Back buffer: the references that
    /// callers took with AddRef; the chain's own reference is not among them.
    DWORD FRefs;
    TSurface* FBack = nullptr;  ///< primary: its back buffer
    TSurface* FFront = nullptr; ///< back buffer: its primary while the chain stands
    TPalette* FPalette = nullptr;
    bool FHasKey = false;
    DDCOLORKEY FKey;
    HDC FDC = nullptr;    ///< the DC while it is out, else null
    HDC FOwnDC = nullptr; ///< the surface's one DC, lent by GetDC
    /// The colours the DC matches against, copied at GetDC so that no palette release while the
    /// DC is out can pull them away.
    std::array<PALETTEENTRY, 256> FDCPalette{};
    uint32_t FDisplayEpoch = 0;
    uint64_t FHookEpoch = 0;
};

/// The driver's DirectDraw object, which DirectDrawCreate makes.
class TDirectDraw final : public IDirectDraw {
public:
    TDirectDraw();
    TDirectDraw(const TDirectDraw&) = delete;
    TDirectDraw& operator=(const TDirectDraw&) = delete;

    DWORD AddRef() override;
    DWORD Release() override;
    HRESULT SetCooperativeLevel(HWND hwnd, DWORD flags) override;
    HRESULT SetDisplayMode(DWORD width, DWORD height, DWORD bpp) override;
    HRESULT CreateSurface(const DDSURFACEDESC* desc, IDirectDrawSurface** surface,
                          void* outer) override;
    HRESULT CreatePalette(DWORD flags, const PALETTEENTRY* entries, IDirectDrawPalette** palette,
                          void* outer) override;
    HRESULT FlipToGDISurface() override;

private:
    ~TDirectDraw() override;

    HRESULT DoSetCooperativeLevel(HWND hwnd, DWORD flags);
    HRESULT DoSetDisplayMode(DWORD width, DWORD height, DWORD bpp);
    HRESULT DoCreateSurface(const DDSURFACEDESC* desc, IDirectDrawSurface** surface, void* outer);
    HRESULT CreatePrimary(const DDSURFACEDESC& desc, IDirectDrawSurface** surface);
    HRESULT CreateOffscreen(const DDSURFACEDESC& desc, IDirectDrawSurface** surface);
    HRESULT DoCreatePalette(DWORD flags, const PALETTEENTRY* entries, IDirectDrawPalette** palette,
                            void* outer);

    std::shared_ptr<TDriverShared> FShared;
    DWORD FRefs = 1;
    bool FModeSet = false;
};

} // namespace lumo
