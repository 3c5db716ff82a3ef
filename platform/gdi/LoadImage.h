#pragma once
/// \file
/// Loading bitmaps from the executable's resources or from BMP files.
#include "platform/gdi/GdiTypes.h"

namespace lumo {

constexpr UINT IMAGE_BITMAP = 0;             ///< the one image type LoadImageA loads
constexpr UINT LR_LOADFROMFILE = 0x0010;     ///< name is a file's path, not a resource
constexpr UINT LR_CREATEDIBSECTION = 0x2000; ///< accepted; every bitmap is kept this way anyway

/// Files larger than this are refused without being read (no valid bitmap needs more).
constexpr uint64_t MaxBmpFileBytes = uint64_t{256} << 20;

/// Loads a bitmap (type IMAGE_BITMAP only). With LR_LOADFROMFILE, name is a BMP file's path and
/// instance is ignored; otherwise name is a bitmap resource of instance (which must be a module
/// handle, e.g. GetModuleHandleA(nullptr)). cx / cy, when not 0, resize the bitmap to that width /
/// height by nearest neighbour. Bitmaps always keep their depth and colour table, as with
/// LR_CREATEDIBSECTION. Null on any failure: missing or unreadable source, a refused bitmap,
/// negative sizes, a resize that would be too large; GetLastError() then tells which
/// (platform/gdi/LastError.h), a refused bitmap with the decoder's reason.
HBITMAP LoadImageA(HINSTANCE instance, const char* name, UINT type, int cx, int cy, UINT flags);

} // namespace lumo
