#include "ddraw/BitmapSurface.h"

#include "platform/gdi/Gdi.h"
#include "platform/rtl/Exceptions.h"

namespace lumo {

namespace {

// Gives a GDI object or DC back on every path.
struct TBitmapGuard {
    HBITMAP Bitmap;
    ~TBitmapGuard() {
        if (Bitmap != nullptr)
            DeleteObject(Bitmap);
    }
};
struct TMemoryDCGuard {
    HDC DC;
    ~TMemoryDCGuard() { DeleteDC(DC); }
};
struct TSurfaceDCGuard {
    IDirectDrawSurface* Surface;
    HDC DC;
    ~TSurfaceDCGuard() { Surface->ReleaseDC(DC); }
};

// The resource of that name first, then the file.
HBITMAP LoadNamedBitmap(const std::string& FileName, int DX, int DY) {
    HBITMAP bitmap = LoadImageA(GetModuleHandleA(nullptr), FileName.c_str(), IMAGE_BITMAP, DX, DY,
                                LR_CREATEDIBSECTION);
    if (bitmap == nullptr)
        bitmap = LoadImageA(nullptr, FileName.c_str(), IMAGE_BITMAP, DX, DY,
                            LR_CREATEDIBSECTION | LR_LOADFROMFILE);
    return bitmap;
}

} // namespace

void DDCopyBitmap(IDirectDrawSurface* Surface, HBITMAP Bitmap, int X, int Y, int DX, int DY) {
    if (Surface == nullptr || Bitmap == nullptr)
        throw Exception("Invalid parameters for DDCopyBitmap");
    // Every copy restores first: a lost surface comes back here, and one still lost makes GetDC
    // fail below.
    Surface->Restore();
    TMemoryDCGuard memory{CreateCompatibleDC(nullptr)};
    SelectObject(memory.DC, Bitmap);
    BITMAP bm{};
    GetObjectA(Bitmap, static_cast<int>(sizeof(bm)), &bm);
    if (DX == 0)
        DX = bm.bmWidth;
    if (DY == 0)
        DY = bm.bmHeight;
    // Cleared first, so that a description the call does not fill makes the copy cover nothing.
    DDSURFACEDESC ddsd{};
    ddsd.dwSize = DDSURFACEDESC_SIZE;
    ddsd.dwFlags = DDSD_HEIGHT | DDSD_WIDTH;
    Surface->GetSurfaceDesc(&ddsd);
    HDC dc = nullptr;
    if (Surface->GetDC(&dc) != DD_OK)
        throw Exception("GetDC failed for DirectDraw surface");
    TSurfaceDCGuard surfaceDC{Surface, dc};
    StretchBlt(dc, 0, 0, static_cast<int>(ddsd.dwWidth), static_cast<int>(ddsd.dwHeight), memory.DC,
               X, Y, DX, DY, SRCCOPY);
}

IDirectDrawSurface* LoadBitmapSurface(IDirectDraw* DirectDraw, const std::string& FileName, int DX,
                                      int DY) {
    TBitmapGuard bitmap{LoadNamedBitmap(FileName, DX, DY)};
    if (bitmap.Bitmap == nullptr)
        throw Exception("Unable to load bitmap " + FileName);
    BITMAP bm{};
    GetObjectA(bitmap.Bitmap, static_cast<int>(sizeof(bm)), &bm);
    DDSURFACEDESC ddsd{};
    ddsd.dwSize = DDSURFACEDESC_SIZE;
    ddsd.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
    ddsd.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
    ddsd.dwWidth = static_cast<DWORD>(bm.bmWidth);
    ddsd.dwHeight = static_cast<DWORD>(bm.bmHeight);
    IDirectDrawSurface* surface = nullptr;
    if (DirectDraw->CreateSurface(&ddsd, &surface, nullptr) != DD_OK)
        throw Exception("CreateSurface failed");
    try {
        DDCopyBitmap(surface, bitmap.Bitmap, 0, 0, 0, 0);
    } catch (...) {
        // The caller never sees this surface, so nobody else could release it.
        surface->Release();
        throw;
    }
    return surface;
}

void ReloadBitmap(IDirectDrawSurface* Surface, const std::string& FileName) {
    TBitmapGuard bitmap{LoadNamedBitmap(FileName, 0, 0)};
    if (bitmap.Bitmap == nullptr)
        throw Exception("Unable to load bitmap " + FileName);
    DDCopyBitmap(Surface, bitmap.Bitmap, 0, 0, 0, 0);
}

} // namespace lumo
