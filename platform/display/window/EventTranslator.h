#pragma once
// SDL's events in the terms of the form: key messages with virtual-key codes, one close message
// for the close button, and one paint for any number of exposes. What only the backend cares
// about (Alt+Enter, the screenshot keys, focus, exposes, the GPU losing its textures) goes to the
// backend's handlers.
#include <cstdint>

#include "platform/display/DisplayBackend.h"
#include "platform/display/KeyPolicy.h"
#include "platform/display/window/SdlHandles.h"

namespace lumo {

// What the backend does about the events it keeps to itself.
class IWindowEvents {
public:
    virtual void ToggleFullscreen() = 0;
    // The window system may have lost what the window shows: draw it again. True when the form
    // is to be sent a paint (never while the display is lost: the paint is owed until it is
    // back).
    virtual bool Exposed(bool shownAgain) = 0;
    // Focus taken away or the window hidden or minimised, at SDL's tick count EventTicks.
    virtual void FocusTakenAway(bool minimized, uint32_t eventTicks) = 0;
    // The window is back, or has the focus again.
    virtual void FocusGiven() = 0;
    virtual void DisplayChanged() = 0;
    virtual void DeviceReset() = 0;
    // Whether the program takes screenshots (the screenshot keys are then not the form's), and
    // its request when they are pressed.
    virtual bool TakesScreenshots() = 0;
    virtual void Screenshot() = 0;
    // A game controller plugged in, pulled out or pressed: true with the key message it stands
    // for.
    virtual bool Gamepad(const SDL_Event& e, UINT& message, uint32_t& vk) = 0;

protected:
    ~IWindowEvents() = default;
};

class TEventTranslator {
public:
    explicit TEventTranslator(IWindowEvents& events) : FEvents(events) {}
    void SetWindow(HWND window) { FWindow = window; }

    // One SDL event: true with a message for the form, false when the backend dealt with it.
    bool Translate(const SDL_Event& e, TMsg& msg);

    // A paint is owed and goes out once the queue is empty.
    void OwePaint() { FPaintPending = true; }
    bool PaintPending() const { return FPaintPending; }
    // The owed paint, if any.
    bool TakePaint(TMsg& msg);

    // The time of a message: the monotonic clock in milliseconds, 32 bits.
    static uint32_t Ticks();

private:
    TMsg Message(UINT message, WPARAM wParam, LPARAM lParam) const;

    IWindowEvents& FEvents;
    HWND FWindow = 0;
    // Exposes and size changes are coalesced into one paint, sent when the queue is empty.
    bool FPaintPending = false;
    // Alt+Enter, the screenshot keys: what the form never sees, as on every backend.
    TKeyPolicy FKeys;
    // SDL follows a window's close with a quit event; one close message is enough.
    bool FLastWasWindowClose = false;
};

} // namespace lumo
