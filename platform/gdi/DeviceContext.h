#pragma once
// Device contexts. A DC draws on 8-bit pixels (a TPixelTarget): a DirectDraw surface's, lent by
// the driver between GetDC and ReleaseDC, or a bitmap selected into a memory DC.
#include "platform/gdi/GdiTypes.h"

class TGdiObject {
public:
    virtual ~TGdiObject() = default;
};

class TDeviceContext {
public:
    explicit TDeviceContext(const TPixelTarget& target) : FTarget(target) {}
    TDeviceContext() = default;

    // The 8-bit pixels drawn on; Pixels is null for a memory DC without an 8-bit bitmap.
    const TPixelTarget& Target() const { return FTarget; }
    void SetTarget(const TPixelTarget& target) { FTarget = target; }

    // The bitmap selected into a memory DC (null for a surface DC).
    HBITMAP SelectedBitmap() const { return FBitmap; }
    void SetSelectedBitmap(HBITMAP b) { FBitmap = b; }

private:
    TPixelTarget FTarget;
    HBITMAP FBitmap = nullptr;
};

// A DC on a surface's pixels, for the DirectDraw driver's GetDC; given back by DeleteSurfaceDC.
HDC CreateSurfaceDC(const TPixelTarget& target);
void DeleteSurfaceDC(HDC dc);
