#include "platform/gdi/DeviceContext.h"

#include <unordered_set>

#include "platform/gdi/BitmapObject.h"

namespace lumo {

namespace {

// Never destroyed, so objects that outlive static destruction can still unregister.
std::unordered_set<const void*>& LiveObjects() {
    static auto* objects = new std::unordered_set<const void*>;
    return *objects;
}
std::unordered_set<const void*>& LiveDCs() {
    static auto* dcs = new std::unordered_set<const void*>;
    return *dcs;
}

} // namespace

TGdiObject::TGdiObject() {
    LiveObjects().insert(this);
}

TGdiObject::~TGdiObject() {
    LiveObjects().erase(this);
}

bool IsGdiObject(const TGdiObject* object) {
    return object != nullptr && LiveObjects().contains(object);
}

TDeviceContext::TDeviceContext(const TPixelTarget& target) : FTarget(target) {
    LiveDCs().insert(this);
}

TDeviceContext::TDeviceContext() : FMemory(true) {
    LiveDCs().insert(this);
}

TDeviceContext::~TDeviceContext() {
    // A bitmap may be selected into another DC once this one is gone.
    if (FBitmap != nullptr && IsGdiObject(FBitmap) && FBitmap->SelectedInto() == this)
        FBitmap->SetSelectedInto(nullptr);
    LiveDCs().erase(this);
}

bool IsDeviceContext(const TDeviceContext* dc) {
    return dc != nullptr && LiveDCs().contains(dc);
}

HDC CreateSurfaceDC(const TPixelTarget& target) {
    return new TDeviceContext(target);
}

void DeleteSurfaceDC(HDC dc) {
    if (IsDeviceContext(dc) && !dc->IsMemoryDC())
        delete dc;
}

} // namespace lumo
