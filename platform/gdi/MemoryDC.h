#pragma once
/// \file
/// Memory device contexts and the lifetime of GDI objects.
#include "platform/gdi/GdiTypes.h"

namespace lumo {

/// A new memory DC holding the 1 x 1 stock bitmap; dc may be null or any live DC (the result is
/// always compatible with the 8-bit display). Null when dc is not a live DC.
HDC CreateCompatibleDC(HDC dc);

/// Selects a bitmap into a memory DC and returns the bitmap it replaces. An 8-bit bitmap becomes
/// the DC's drawing target (its indices and colour table); other depths leave the DC without
/// 8-bit pixels. Null on failure: a bad DC or object, a surface DC, an object that is not a
/// bitmap, or a bitmap already selected into another DC.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);

/// Deletes a memory DC; its bitmap is then free to be selected elsewhere or deleted. FALSE for a
/// bad DC or a surface DC (those go back through their surface).
BOOL DeleteDC(HDC dc);

/// Deletes a GDI object. FALSE for a bad handle and for a bitmap still selected into a DC; the
/// stock bitmap is left alone (TRUE).
BOOL DeleteObject(HGDIOBJ object);

} // namespace lumo
