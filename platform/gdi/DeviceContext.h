#pragma once
/// \file
/// Device contexts. A DC draws on 8-bit pixels (a TPixelTarget): a DirectDraw surface's, lent by
/// the driver between GetDC and ReleaseDC, or a bitmap selected into a memory DC.
#include "platform/gdi/GdiTypes.h"

namespace lumo {

/// Base of every GDI object (bitmaps, ...). Live objects are known by address, so a handle that
/// was never made or was already deleted is refused instead of followed.
class TGdiObject {
public:
    TGdiObject();
    virtual ~TGdiObject();
    TGdiObject(const TGdiObject&) = delete;
    TGdiObject& operator=(const TGdiObject&) = delete;
};
/// True while object is a live GDI object (made and not yet deleted).
bool IsGdiObject(const TGdiObject* object);

/// What HDC points to: a drawing target and, for a memory DC, the bitmap selected into it.
class TDeviceContext {
public:
    /// A DC on given pixels (a surface DC).
    explicit TDeviceContext(const TPixelTarget& target);
    /// A memory DC: draws on whatever 8-bit bitmap is selected into it.
    TDeviceContext();
    ~TDeviceContext();
    TDeviceContext(const TDeviceContext&) = delete;
    TDeviceContext& operator=(const TDeviceContext&) = delete;

    /// The 8-bit pixels drawn on; Pixels is null for a memory DC without an 8-bit bitmap.
    const TPixelTarget& Target() const { return FTarget; }
    /// Points the DC at other pixels (a selected bitmap's, a surface's); an empty target stops it.
    void SetTarget(const TPixelTarget& target) { FTarget = target; }

    /// The bitmap selected into a memory DC (null for a surface DC).
    HBITMAP SelectedBitmap() const { return FBitmap; }
    /// Kept by SelectObject; the caller also sets the target to the bitmap's pixels.
    void SetSelectedBitmap(HBITMAP b) { FBitmap = b; }

    /// True for a memory DC, which draws on a selected bitmap; false for a surface DC.
    bool IsMemoryDC() const { return FMemory; }

private:
    TPixelTarget FTarget;
    HBITMAP FBitmap = nullptr;
    bool FMemory = false;
};
/// True while dc is a live device context.
bool IsDeviceContext(const TDeviceContext* dc);

/// A DC on a surface's pixels, for the DirectDraw driver's GetDC; given back by DeleteSurfaceDC.
HDC CreateSurfaceDC(const TPixelTarget& target);
/// Destroys a DC CreateSurfaceDC made, at the driver's ReleaseDC.
void DeleteSurfaceDC(HDC dc);

} // namespace lumo
