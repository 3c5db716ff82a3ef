#pragma once
// What the game sees of a display, turn by turn, so that two displays can be compared: the
// answer of each PeekMessage and the clock and loss state that the frame of that turn reads.
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "platform/display/DisplayBackend.h"
#include "tests/support/TextFile.h"

namespace lumo {

struct TTurnSeen {
    bool Message = false;
    UINT Kind = 0;
    WPARAM Key = 0;
    uint32_t Ticks = 0;
    uint32_t Epoch = 0;
    bool Available = true;
    bool operator==(const TTurnSeen&) const = default;
};
std::ostream& operator<<(std::ostream& out, const TTurnSeen& t);

// Takes one turn of the message loop from Display.
TTurnSeen TakeTurn(IDisplayBackend& display);
// Takes turns until the display's input ends (at most Limit).
std::vector<TTurnSeen> TakeAllTurns(IDisplayBackend& display, size_t limit = 10'000'000);

} // namespace lumo
