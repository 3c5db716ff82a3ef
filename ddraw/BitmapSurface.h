#pragma once
/// \file
/// Bringing a Windows bitmap into a DirectDraw surface through GDI.
#include <string>

#include "platform/directdraw/DirectDraw.h"
#include "platform/gdi/GdiTypes.h"

namespace lumo {

/// Stretches the rectangle (X, Y, DX, DY) of Bitmap over the whole Surface; DX or DY 0 stand for
/// the bitmap's width or height. Raises on a null surface or bitmap and when GetDC fails.
void DDCopyBitmap(IDirectDrawSurface* Surface, HBITMAP Bitmap, int X, int Y, int DX, int DY);

/// Loads a bitmap (a resource of the executable first, then a file) into a new off-screen surface
/// of the bitmap's size. DX, DY: the desired size of the loaded bitmap, 0 for its own.
IDirectDrawSurface* LoadBitmapSurface(IDirectDraw* DirectDraw, const std::string& FileName, int DX,
                                      int DY);

/// Loads the bitmap again and copies it into an existing surface, restoring it if it was lost.
void ReloadBitmap(IDirectDrawSurface* Surface, const std::string& FileName);

} // namespace lumo
