#include "platform/display/window/EventTranslator.h"

#include "platform/display/window/FramePacer.h"
#include "platform/display/window/KeyMap.h"

namespace lumo {

uint32_t TEventTranslator::Ticks() {
    return static_cast<uint32_t>(static_cast<uint64_t>(MonotonicNs() / 1'000'000));
}

TMsg TEventTranslator::Message(UINT message, WPARAM wParam, LPARAM lParam) const {
    TMsg msg;
    msg.hwnd = FWindow;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = Ticks();
    return msg;
}

bool TEventTranslator::TakePaint(TMsg& msg) {
    if (!FPaintPending)
        return false;
    FPaintPending = false;
    msg = Message(WM_PAINT, 0, 0);
    return true;
}

bool TEventTranslator::Translate(const SDL_Event& e, TMsg& msg) {
    const bool afterWindowClose = FLastWasWindowClose;
    FLastWasWindowClose = false;
    switch (e.type) {
    case SDL_KEYDOWN: {
        const SDL_Keysym& k = e.key.keysym;
        switch (FKeys.Down(KeyRoleFromSdl(k.sym), (k.mod & KMOD_ALT) != 0, e.key.repeat != 0,
                           FEvents.TakesScreenshots())) {
        case TKeyAction::ToggleFullscreen:
            FEvents.ToggleFullscreen();
            return false;
        case TKeyAction::Screenshot:
            FEvents.Screenshot();
            return false;
        case TKeyAction::Drop:
            return false;
        case TKeyAction::ToForm:
            break;
        }
        const uint32_t vk = VirtualKeyFromSdl(k.sym, k.scancode);
        if (vk == 0)
            return false;
        msg = Message(WM_KEYDOWN, vk, KeyModBits(k.mod));
        return true;
    }
    case SDL_KEYUP: {
        const SDL_Keysym& k = e.key.keysym;
        if (FKeys.Up(KeyRoleFromSdl(k.sym)) != TKeyAction::ToForm)
            return false;
        const uint32_t vk = VirtualKeyFromSdl(k.sym, k.scancode);
        if (vk == 0)
            return false;
        msg = Message(WM_KEYUP, vk, KeyModBits(k.mod));
        return true;
    }
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        UINT message = 0;
        uint32_t vk = 0;
        if (!FEvents.Gamepad(e, message, vk))
            return false;
        msg = Message(message, vk, 0);
        return true;
    }
    case SDL_RENDER_DEVICE_RESET:
        FEvents.DeviceReset();
        return false;
    case SDL_QUIT:
        if (afterWindowClose)
            return false;
        msg = Message(WM_CLOSE, 0, 0);
        return true;
    case SDL_WINDOWEVENT:
        if (e.window.windowID != FWindow)
            return false;
        switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            FLastWasWindowClose = true;
            msg = Message(WM_CLOSE, 0, 0);
            return true;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            if (FEvents.Exposed(false))
                FPaintPending = true;
            return false;
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            FEvents.DisplayChanged();
            return false;
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_HIDDEN:
            FEvents.FocusTakenAway(false, e.window.timestamp);
            return false;
        case SDL_WINDOWEVENT_MINIMIZED:
            FEvents.FocusTakenAway(true, e.window.timestamp);
            return false;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            FEvents.Exposed(true);
            FEvents.FocusGiven();
            return false;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            FEvents.FocusGiven();
            return false;
        default:
            return false;
        }
    default:
        return false;
    }
}

} // namespace lumo
