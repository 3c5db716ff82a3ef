#pragma once
/// \file
/// The event types of the application and its forms, and the modifier keys of a key event.
#include <cstdint>
#include <initializer_list>

#include "platform/display/DisplayBackend.h"
#include "platform/rtl/Events.h"
#include "platform/rtl/Exceptions.h"

namespace lumo {

/// A modifier key that can be held during a key event.
enum TShiftStateItem : uint8_t { ssShift, ssAlt, ssCtrl };

/// The set of modifier keys held: one bit per TShiftStateItem.
class TShiftState {
public:
    constexpr TShiftState() = default;
    /// The set of the modifiers listed.
    constexpr TShiftState(std::initializer_list<TShiftStateItem> items) {
        for (TShiftStateItem i : items)
            Include(i);
    }
    /// True when i is held.
    constexpr bool Contains(TShiftStateItem i) const { return ((FBits >> i) & 1u) != 0; }
    /// Adds i to the set; returns the set.
    constexpr TShiftState& Include(TShiftStateItem i) {
        FBits = static_cast<uint8_t>(FBits | (1u << i));
        return *this;
    }
    /// True when no modifier is held.
    constexpr bool Empty() const { return FBits == 0; }
    /// The same modifiers.
    constexpr bool operator==(const TShiftState&) const = default;

private:
    uint8_t FBits = 0;
};

/// The shift state that a key message's lParam carries (its KEYMOD_* bits).
constexpr TShiftState ShiftStateFromKeyMods(LPARAM lParam) {
    TShiftState s;
    if ((lParam & KEYMOD_SHIFT) != 0)
        s.Include(ssShift);
    if ((lParam & KEYMOD_ALT) != 0)
        s.Include(ssAlt);
    if ((lParam & KEYMOD_CTRL) != 0)
        s.Include(ssCtrl);
    return s;
}

/// Every message the loop takes: Handled arrives false; true skips the normal dispatch.
using TMessageEvent = TEvent<TMsg& /*Msg*/, bool& /*Handled*/>;
/// Every idle turn: Done arrives true; left true, the loop waits for the next message.
using TIdleEvent = TEvent<TObject* /*Sender*/, bool& /*Done*/>;
/// Every exception that reaches the application's handling (EAbort excepted).
using TExceptionEvent = TEvent<TObject* /*Sender*/, Exception* /*E*/>;
/// A key pressed or released: the 16-bit virtual-key code by reference, and the modifiers held.
using TKeyEvent = TEvent<TObject* /*Sender*/, uint16_t& /*Key*/, TShiftState /*Shift*/>;

} // namespace lumo
