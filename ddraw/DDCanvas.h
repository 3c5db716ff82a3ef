#pragma once
/// \file
/// TDDCanvas: a framework canvas on a DirectDraw surface. It borrows the surface's device context
/// when a drawing operation first needs one and gives it back on Release.
#include "platform/directdraw/DirectDraw.h"
#include "platform/graphics/Canvas.h"

namespace lumo {

/// A canvas that draws on a DirectDraw surface through the surface's device context.
class TDDCanvas : public TCanvas {
    LUMO_CLASS_INFO
public:
    /// Raises on a null surface. The canvas takes no reference on the surface: it must outlive
    /// the canvas.
    explicit TDDCanvas(IDirectDrawSurface* Surface);
    ~TDDCanvas() override;

    /// Gives the device context back to the surface, if one is held.
    void Release();
    /// True while the surface is not lost.
    bool SurfaceValid();

    /// The surface drawn on.
    IDirectDrawSurface* Surface() const { return FSurface; }

protected:
    void CreateHandle() override;

private:
    IDirectDrawSurface* FSurface = nullptr;
    HDC FDC = nullptr;
};

/// Gives a canvas's device context back when a drawing batch ends, however it ends.
class TDDCanvasRelease {
public:
    /// Releases Canvas when this guard goes out of scope.
    explicit TDDCanvasRelease(TDDCanvas* Canvas) : FCanvas(Canvas) {}
    ~TDDCanvasRelease() { FCanvas->Release(); }
    TDDCanvasRelease(const TDDCanvasRelease&) = delete;
    TDDCanvasRelease& operator=(const TDDCanvasRelease&) = delete;

private:
    TDDCanvas* FCanvas;
};

} // namespace lumo
