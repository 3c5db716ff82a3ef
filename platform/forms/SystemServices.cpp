/*
 * Forwards the beep and tick-count calls to the current display.
 */
#include "platform/forms/SystemServices.h"

namespace lumo {

BOOL MessageBeep(UINT) {
    CurrentDisplay().Beep();
    return TRUE;
}

DWORD GetTickCount() {
    return CurrentDisplay().TickCount();
}

} // namespace lumo
