#include "platform/display/window/DisplayLoss.h"

namespace lumo {

bool TDisplayLoss::FocusTakenAway(bool fullscreen, bool minimized, int64_t nowNs) {
    if (!fullscreen || !FHadFocus || FDialogUp || !FAvailable)
        return false;
    if (minimized)
        return Lose();
    if (FCheckAt == 0)
        FCheckAt = nowNs + kSettleNs;
    return false;
}

bool TDisplayLoss::FocusGiven() {
    FHadFocus = true;
    FCheckAt = 0;
    return Regain();
}

bool TDisplayLoss::Confirm(int64_t nowNs, bool fullscreen, bool focusedAndShown) {
    if (FCheckAt == 0 || nowNs < FCheckAt)
        return false;
    FCheckAt = 0;
    if (!fullscreen || FDialogUp || focusedAndShown)
        return false;
    return Lose();
}

bool TDisplayLoss::WindowMode() {
    FCheckAt = 0;
    return Regain();
}

void TDisplayLoss::DialogShown() {
    FDialogUp = true;
    FCheckAt = 0;
}

void TDisplayLoss::DialogGone(bool focused) {
    FDialogUp = false;
    FHadFocus = focused;
}

bool TDisplayLoss::Lose() {
    FCheckAt = 0;
    if (!FAvailable)
        return false;
    FAvailable = false;
    ++FEpoch;
    return true;
}

bool TDisplayLoss::Regain() {
    if (FAvailable)
        return false;
    FAvailable = true;
    return true;
}

} // namespace lumo
