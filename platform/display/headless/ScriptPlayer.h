#pragma once
/// \file
/// Walks a script one turn of the message loop at a time: what the virtual clock, the display's
/// loss state and the input are at each turn. The headless display and a replay in the window
/// both run scripts through it, so a script means the same in both.
#include <cstddef>
#include <cstdint>

#include "platform/display/DisplayBackend.h"
#include "platform/display/headless/Script.h"

namespace lumo {

/// The virtual clock's value before the script moves it.
constexpr uint32_t kHeadlessStartTicks = 100000;

/// What a script has made of the display so far.
struct TScriptState {
    uint32_t Ticks = kHeadlessStartTicks; ///< the virtual clock in milliseconds
    uint32_t Epoch = 0;                   ///< changes with every lose
    bool Available = true;                ///< false between a lose and the next regain

    /// Another program took the display: a new epoch, not available.
    void Lose() {
        ++Epoch;
        Available = false;
    }
    /// The display is back.
    void Regain() { Available = true; }
};

/// What one step of the script gives the message loop.
enum class TScriptTurn : uint8_t { Idle, Message, End };

/// A script and how far it has been carried out.
class TScriptPlayer {
public:
    /// A player at the script's first command.
    explicit TScriptPlayer(TScript script) : FScript(std::move(script)) {}

    /// Carries out the script up to the next idle turn or message: clock, lose and regain change
    /// State at once; an idle turn moves the clock and gives Idle; key, keyup and paint move the
    /// clock and give Message with Msg filled in (for Window). Step is what the clock moved
    /// before the turn. At the end of the script gives End, and End again after that.
    TScriptTurn Next(TScriptState& state, HWND window, TMsg& msg, uint32_t& step);

    /// The line of the command last carried out (0 before the first).
    uint32_t Line() const { return FLine; }

private:
    TScript FScript;
    size_t FNext = 0;        ///< the command to run next
    uint32_t FTurnsDone = 0; ///< idle turns already given for the command at FNext
    uint32_t FLine = 0;
};

} // namespace lumo
