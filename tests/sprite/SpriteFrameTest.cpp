// Which animation frame a sprite shows at a given tick count.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "platform/rtl/Exceptions.h"
#include "sprite/DDSprite.h"

namespace lumo {

namespace {

struct TFrameCase {
    uint32_t start, stop, interval, offset;
    int32_t timeCount, ticks;
    uint32_t expected;
};

const TFrameCase kFrameCases[] = {
    {1, 16, 20, 0, 0, 1000, 3},
    {1, 16, 20, 0, 0, 1019, 3},
    {1, 16, 20, 0, 0, 1020, 4},
    {1, 16, 20, 0, 0, 1300, 2},
    {1, 16, 20, 5, 0, 1000, 8},
    {1, 16, 20, 0, 1000, 1000, 1},
    {1, 16, 20, 0, 1000, 981, 1},          // d -19, q 0
    {1, 16, 20, 0, 1000, 980, 0},          // d -20, q -1, m -1
    {1, 16, 20, 0, 0, -1000, 0xFFFFFFFFu}, // q -50, m -2: below the start, read unsigned
    {1, 16, 20, 21, 0, 0, 6},              // the offset wraps round the cycle
    // Ticks - TimeCount wraps: INT32_MIN - 1 is INT32_MAX, q 107374182, m 6.
    {1, 16, 20, 0, 1, std::numeric_limits<int32_t>::min(), 7},
    {19, 19, 20, 0, 0, 12345, 19},
    {19, 19, 20, 0, 0, -5, 19},
    {19, 19, 0, 0, 0, 12345, 19}, // no division takes place
    {5, 2, 20, 0, 0, 1000, 5},
    {5, 2, 0, 3, 0, 1000, 5},
    {0, 1, 1, 0, 0, 7, 1},
};

TEST(SpriteFrame, FrameNumbersCycleFromStartToStop) {
    for (const TFrameCase& c : kFrameCases) {
        SCOPED_TRACE(testing::Message()
                     << c.start << ".." << c.stop << " every " << c.interval << " offset "
                     << c.offset << " from " << c.timeCount << " at " << c.ticks);
        TDDSprite sprite(nullptr);
        sprite.SetAnimationStart(c.start);
        sprite.SetAnimationStop(c.stop);
        sprite.SetAnimationInterval(c.interval);
        sprite.SetAnimationOffset(c.offset);
        sprite.SetTimeCount(c.timeCount);
        uint32_t frame = 0xDEADBEEF;
        sprite.GetFrameNumber(c.ticks, 16, frame);
        EXPECT_EQ(frame, c.expected);
    }
}

// Records what the frame-number handler received and puts its own number in.
class TFrameHandler : public TObject {
public:
    void Adjust(TObject* Sender, int32_t Ticks, int32_t TicksSinceLastFrame, uint32_t& Frame) {
        ++Calls;
        LastSender = Sender;
        LastTicks = Ticks;
        LastSince = TicksSinceLastFrame;
        Received = Frame;
        if (Replace)
            Frame = Replacement;
    }
    bool Replace = true;
    uint32_t Replacement = 99;
    int Calls = 0;
    TObject* LastSender = nullptr;
    int32_t LastTicks = 0, LastSince = 0;
    uint32_t Received = 0;
};

TEST(SpriteFrame, HandlerSeesTheComputedNumberAndItsReplacementWins) {
    for (uint32_t stop : {16u, 1u}) { // cycling, and a single frame
        SCOPED_TRACE(stop);
        TFrameHandler handler;
        TDDSprite sprite(nullptr);
        sprite.SetAnimationStart(1);
        sprite.SetAnimationStop(stop);
        sprite.SetOnGetFrameNumber(TFrameNumberEvent::Bind<&TFrameHandler::Adjust>(&handler));
        uint32_t frame = 0;
        sprite.GetFrameNumber(1020, 37, frame);
        EXPECT_EQ(handler.Calls, 1);
        EXPECT_EQ(handler.LastSender, &sprite);
        EXPECT_EQ(handler.LastTicks, 1020);
        EXPECT_EQ(handler.LastSince, 37);
        EXPECT_EQ(handler.Received, stop == 16 ? 4u : 1u);
        EXPECT_EQ(frame, 99u);
    }
}

TEST(SpriteFrame, TicksSinceLastFrameServesOnlyTheHandler) {
    TFrameHandler handler;
    handler.Replace = false;
    TDDSprite sprite(nullptr);
    sprite.SetAnimationStart(1);
    sprite.SetAnimationStop(16);
    sprite.SetOnGetFrameNumber(TFrameNumberEvent::Bind<&TFrameHandler::Adjust>(&handler));
    for (int32_t since : {0, 1, 50, -7}) {
        uint32_t frame = 0;
        sprite.GetFrameNumber(1000, since, frame);
        EXPECT_EQ(frame, 3u) << since;
        EXPECT_EQ(handler.LastSince, since);
    }
}

TEST(SpriteFrame, ZeroIntervalWithARangeRaisesAndLeavesEverythingAlone) {
    TFrameHandler handler;
    TDDSprite sprite(nullptr);
    sprite.SetAnimationStart(1);
    sprite.SetAnimationStop(16);
    sprite.SetAnimationInterval(0);
    sprite.SetOnGetFrameNumber(TFrameNumberEvent::Bind<&TFrameHandler::Adjust>(&handler));
    uint32_t frame = 77;
    EXPECT_THROW(sprite.GetFrameNumber(1000, 16, frame), EDivByZero);
    EXPECT_EQ(frame, 77u);
    EXPECT_EQ(handler.Calls, 0);
    EXPECT_EQ(sprite.AnimationStart(), 1u);
    EXPECT_EQ(sprite.TimeCount(), 0);
}

} // namespace

} // namespace lumo
