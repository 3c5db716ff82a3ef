#include "platform/display/DisplayBackend.h"

#include "platform/display/MemoryDisplay.h"

namespace lumo {

namespace {
IDisplayBackend* gCurrent = nullptr;
}

IDisplayBackend& CurrentDisplay() {
    if (gCurrent == nullptr) {
        // Nothing chose a display: an inert in-memory one keeps every caller defined.
        static TMemoryDisplay fallback;
        gCurrent = &fallback;
    }
    return *gCurrent;
}

void SetCurrentDisplay(IDisplayBackend* backend) {
    gCurrent = backend;
}

} // namespace lumo
