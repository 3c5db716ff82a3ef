/*
 * Creates and deletes memory DCs, swaps the bitmap a DC holds and deletes GDI objects. A DC and
 * its bitmap refer to each other; SelectObject updates both sides, and DeleteObject reads the
 * bitmap's side to refuse one in use. The stock bitmap is shared between DCs, so no DC is recorded
 * in it.
 */
#include "platform/gdi/MemoryDC.h"

#include "platform/gdi/BitmapObject.h"
#include "platform/gdi/DeviceContext.h"

namespace lumo {

HDC CreateCompatibleDC(HDC dc) {
    if (dc != nullptr && !IsDeviceContext(dc))
        return nullptr;
    auto* memory = new TDeviceContext();
    memory->SetSelectedBitmap(StockBitmap());
    return memory;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    if (!IsDeviceContext(dc) || !dc->IsMemoryDC() || !IsGdiObject(object))
        return nullptr;
    auto* bitmap = dynamic_cast<TBitmapObject*>(object);
    if (bitmap == nullptr)
        return nullptr;
    HBITMAP previous = dc->SelectedBitmap();
    // Without this return, a bitmap selected again into its own DC would be refused below as in
    // use.
    if (previous == bitmap)
        return previous;
    // Checked before anything changes, so a refused call leaves the previous selection intact.
    if (!bitmap->IsStock() && bitmap->SelectedInto() != nullptr)
        return nullptr;
    if (previous != nullptr && !previous->IsStock())
        previous->SetSelectedInto(nullptr);
    if (!bitmap->IsStock())
        bitmap->SetSelectedInto(dc);
    dc->SetSelectedBitmap(bitmap);
    dc->SetTarget(bitmap->Target());
    return previous;
}

BOOL DeleteDC(HDC dc) {
    if (!IsDeviceContext(dc) || !dc->IsMemoryDC())
        return FALSE;
    delete dc;
    return TRUE;
}

BOOL DeleteObject(HGDIOBJ object) {
    if (!IsGdiObject(object))
        return FALSE;
    if (const auto* bitmap = dynamic_cast<const TBitmapObject*>(object)) {
        if (bitmap->IsStock())
            return TRUE;
        if (bitmap->SelectedInto() != nullptr)
            return FALSE;
    }
    delete object;
    return TRUE;
}

} // namespace lumo
