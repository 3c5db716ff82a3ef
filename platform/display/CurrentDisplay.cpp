// Which display the program runs on; the display that is nowhere (NoDisplay) while none is
// chosen, so that every caller of CurrentDisplay stays defined.
#include "platform/display/DisplayBackend.h"
#include "platform/display/NoDisplay.h"

namespace lumo {

namespace {
IDisplayBackend* gCurrent = nullptr;
} // namespace

IDisplayBackend& CurrentDisplay() {
    return gCurrent != nullptr ? *gCurrent : NoDisplay();
}

void SetCurrentDisplay(IDisplayBackend* backend) {
    gCurrent = backend;
}

} // namespace lumo
