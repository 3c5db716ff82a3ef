#include "platform/forms/SystemServices.h"

BOOL MessageBeep(UINT) {
    CurrentDisplay().Beep();
    return TRUE;
}

DWORD GetTickCount() {
    return CurrentDisplay().TickCount();
}
