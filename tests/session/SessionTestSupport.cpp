#include "tests/session/SessionTestSupport.h"

namespace lumo {

std::ostream& operator<<(std::ostream& out, const TTurnSeen& t) {
    return out << (t.Message ? "message " : "idle ") << t.Kind << "/" << t.Key << " at " << t.Ticks
               << " epoch " << t.Epoch << (t.Available ? "" : " away");
}

TTurnSeen TakeTurn(IDisplayBackend& display) {
    TMsg msg;
    TTurnSeen t;
    t.Message = display.PeekMessage(msg);
    if (t.Message) {
        t.Kind = msg.message;
        t.Key = msg.wParam;
    }
    t.Ticks = display.TickCount();
    t.Epoch = display.LossEpoch();
    t.Available = display.DisplayAvailable();
    return t;
}

std::vector<TTurnSeen> TakeAllTurns(IDisplayBackend& display, size_t limit) {
    std::vector<TTurnSeen> turns;
    while (turns.size() < limit) {
        const TTurnSeen t = TakeTurn(display);
        if (!t.Message && display.InputEnded())
            break;
        turns.push_back(t);
    }
    return turns;
}

} // namespace lumo
