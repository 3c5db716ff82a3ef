#include "ddraw/DDCanvas.h"

#include "platform/rtl/Exceptions.h"

namespace lumo {

const TClassInfo& TDDCanvas::StaticClass() {
    static const TClassInfo info{"TDDCanvas", &TCanvas::StaticClass(), nullptr, {}, {}, {}};
    return info;
}

TDDCanvas::TDDCanvas(IDirectDrawSurface* Surface) {
    // The framework canvas is already built; if this raises, its destructor runs and, holding no
    // device context, gives nothing back to any surface.
    if (Surface == nullptr)
        throw Exception("Cannot create canvas for NIL surface");
    FSurface = Surface;
}

TDDCanvas::~TDDCanvas() {
    Release();
}

void TDDCanvas::CreateHandle() {
    if (FDC != nullptr)
        return;
    HDC dc = nullptr;
    // The result is not examined: without a DC the drawing operation raises the canvas's own
    // error.
    FSurface->GetDC(&dc);
    FDC = dc;
    SetHandle(FDC);
}

void TDDCanvas::Release() {
    if (FDC == nullptr)
        return;
    SetHandle(nullptr);
    FSurface->ReleaseDC(FDC);
    FDC = nullptr;
}

bool TDDCanvas::SurfaceValid() {
    return FSurface->IsLost() == DD_OK;
}

} // namespace lumo
