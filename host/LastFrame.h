#pragma once
// What the last completed frame did: the milliseconds its sprites moved by and, for each sprite in
// list order, whether it was visible, whether its blit succeeded and which cell it showed. The
// trace writes it each frame and the project's own checks read it. Not installed: a game sees its
// sprites through their own state.
#include <cstdint>
#include <vector>

#include "host/Lumoform.h"

namespace lumo {

struct TSpriteDrawRecord {
    bool Visible = false; // the sprite was visible, so its cell was picked
    bool Drawn = false;   // its blit onto the back buffer succeeded
    uint32_t Cell = 0;    // the cell GetFrameNumber picked
};

struct TLastFrame {
    // One record per registered sprite, in list order.
    static const std::vector<TSpriteDrawRecord>& DrawRecords(const TLumoform& Form) {
        return Form.FDrawRecords;
    }
    // The milliseconds the frame moved its sprites by (at most 50; 0 for the first).
    static int32_t Elapsed(const TLumoform& Form) { return Form.FFrameElapsed; }
};

} // namespace lumo
