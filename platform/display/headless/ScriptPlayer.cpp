#include "platform/display/headless/ScriptPlayer.h"

namespace lumo {

TScriptTurn TScriptPlayer::Next(TScriptState& state, HWND window, TMsg& msg, uint32_t& step) {
    const std::vector<TScriptCommand>& commands = FScript.Commands;
    while (FNext < commands.size()) {
        const TScriptCommand& c = commands[FNext];
        FLine = c.Line;
        switch (c.Op) {
        case TScriptOp::Clock:
            state.Ticks = c.Value;
            break;
        case TScriptOp::Lose:
            state.Lose();
            break;
        case TScriptOp::Regain:
            state.Regain();
            break;
        case TScriptOp::Idle:
            if (FTurnsDone < c.Value) {
                ++FTurnsDone;
                state.Ticks += c.Ms; // unsigned: wraps to 0 after 4294967295 like the real counter
                step = c.Ms;
                return TScriptTurn::Idle;
            }
            FTurnsDone = 0;
            break;
        case TScriptOp::Key:
        case TScriptOp::KeyUp:
        case TScriptOp::Paint:
            state.Ticks += c.Ms;
            step = c.Ms;
            msg = TMsg{};
            msg.hwnd = window;
            msg.message = c.Op == TScriptOp::Key     ? WM_KEYDOWN
                          : c.Op == TScriptOp::KeyUp ? WM_KEYUP
                                                     : WM_PAINT;
            msg.wParam = c.Value;
            msg.time = state.Ticks;
            ++FNext;
            return TScriptTurn::Message;
        }
        ++FNext;
    }
    return TScriptTurn::End;
}

} // namespace lumo
