// Keeping a sprite inside its limits, bouncing off the edges, and the handler's say in it.
#include <gtest/gtest.h>

#include "sprite/DDSprite.h"
#include "sprite/DDSpriteRaw.h"

namespace lumo {

namespace {

constexpr int32_t kOne = 65536;
constexpr TRect kScreen = Rect(0, 0, 640, 480);

struct TLimitsCase {
    const char* what;
    TRect limits;
    bool autoBounce;
    int16_t x, y;
    double vx, vy;
    int16_t expectedX, expectedY;
    double expectedVx, expectedVy;
};

const TLimitsCase kLimitsCases[] = {
    // W 64, H 32 throughout.
    {"right edge touched", kScreen, true, 576, 100, 1, 0, 575, 100, -1, 0},
    {"one short of the right edge", kScreen, true, 575, 100, 1, 0, 575, 100, -1, 0},
    {"two short of the right edge", kScreen, true, 574, 100, 1, 0, 574, 100, 1, 0},
    {"at the right edge going left", kScreen, true, 575, 100, -1, 0, 575, 100, -1, 0},
    {"far beyond the right edge", kScreen, true, 700, 100, 0.5, 0, 575, 100, -0.5, 0},
    {"beyond the left edge", kScreen, true, -3, 100, -1, 0, 0, 100, 1, 0},
    {"at the left edge", kScreen, true, 0, 100, -2, 0, 0, 100, 2, 0},
    {"at the left edge at rest", kScreen, true, 0, 100, 0, 0, 0, 100, 0, 0},
    {"magnitude kept", kScreen, true, 0, 100, -0.1, 0, 0, 100, 0.100006103515625, 0},
    {"bottom edge touched", kScreen, true, 100, 448, 0, 1, 100, 447, 0, -1},
    {"one short of the bottom", kScreen, true, 100, 447, 0, 1, 100, 447, 0, -1},
    {"two short of the bottom", kScreen, true, 100, 446, 0, 1, 100, 446, 0, 1},
    {"above the top", kScreen, true, 100, -5, 0, -2, 100, 0, 0, 2},
    {"corner", kScreen, true, -1, 470, -1, 1, 0, 447, 1, -1},
    {"inside", kScreen, true, 300, 200, -1, 1, 300, 200, -1, 1},
    {"offset limits, left", Rect(100, 50, 300, 200), true, 97, 100, -1, 0, 100, 100, 1, 0},
    {"offset limits, right", Rect(100, 50, 300, 200), true, 236, 100, 1, 0, 235, 100, -1, 0},
    {"offset limits, top", Rect(100, 50, 300, 200), true, 150, 40, 0, -1, 150, 50, 0, 1},
    {"offset limits, bottom", Rect(100, 50, 300, 200), true, 150, 168, 0, 1, 150, 167, 0, -1},
    {"no bounce, right", kScreen, false, 576, 100, 1, 0, 575, 100, 1, 0},
    {"no bounce, left", kScreen, false, -3, 100, -1, 0, 0, 100, -1, 0},
    {"no bounce, bottom", kScreen, false, 100, 900, 0, 3, 100, 447, 0, 3},
    {"empty limits", Rect(0, 0, 0, 0), true, -100, 900, -1, 1, -100, 900, -1, 1},
    {"limits right of left", Rect(10, 10, 5, 20), true, -100, 900, -1, 1, -100, 900, -1, 1},
    {"limits without height", Rect(0, 10, 640, 10), true, -100, 900, -1, 1, -100, 900, -1, 1},
    // The new position is Left taken in 16 bits.
    {"left beyond 16 bits", Rect(40000, 0, 50000, 480), true, 0, 100, -1, 0, -25536, 100, 1, 0},
};

TEST(SpriteLimits, ClampAndBounceAtEachEdge) {
    for (const TLimitsCase& c : kLimitsCases) {
        SCOPED_TRACE(c.what);
        TDDSprite sprite(nullptr);
        sprite.Limits = c.limits;
        sprite.SetH(32);
        sprite.SetAutoBounce(c.autoBounce);
        sprite.SetX(c.x);
        sprite.SetY(c.y);
        sprite.SetVelocityX(c.vx);
        sprite.SetVelocityY(c.vy);
        sprite.CheckLimits();
        EXPECT_EQ(sprite.GetX(), c.expectedX);
        EXPECT_EQ(sprite.GetY(), c.expectedY);
        EXPECT_EQ(sprite.GetVelocityX(), c.expectedVx);
        EXPECT_EQ(sprite.GetVelocityY(), c.expectedVy);
    }
}

TEST(SpriteLimits, ClampClearsTheFractionAndOnlyThen) {
    TDDSprite inside(nullptr);
    inside.Limits = kScreen;
    TDDSpriteRaw::SetX(inside, 575 * kOne + 0x7FFF); // reads 575: in place
    inside.CheckLimits();
    EXPECT_EQ(TDDSpriteRaw::X(inside), 575 * kOne + 0x7FFF);

    TDDSprite over(nullptr);
    over.Limits = kScreen;
    TDDSpriteRaw::SetX(over, 575 * kOne + 0x8000); // reads 576: one too far
    over.CheckLimits();
    EXPECT_EQ(TDDSpriteRaw::X(over), 575 * kOne);
}

TEST(SpriteLimits, MoveCarryingTheSpritePastTheLeftEdgeEndsAtTheEdgeTurned) {
    TDDSprite sprite(nullptr);
    sprite.Limits = Rect(20, 0, 640, 480);
    sprite.SetX(21);
    sprite.SetY(100);
    sprite.SetVelocityX(-0.25);
    sprite.Move(16);
    EXPECT_EQ(TDDSpriteRaw::X(sprite), 20 * kOne);
    EXPECT_EQ(sprite.GetVelocityX(), 0.25);
}

TEST(SpriteLimits, SpriteWiderThanItsLimitsSwingsBetweenTheEdges) {
    TDDSprite sprite(nullptr);
    sprite.Limits = Rect(0, 0, 50, 480);
    sprite.SetX(10);
    sprite.SetY(100);
    const int16_t expected[] = {-15, 0, -15, 0};
    for (int16_t x : expected) {
        sprite.CheckLimits();
        EXPECT_EQ(sprite.GetX(), x);
    }
}

TEST(SpriteLimits, BounceTurnsVelocitiesWithoutMoving) {
    TDDSprite sprite(nullptr);
    sprite.Limits = kScreen;
    TDDSpriteRaw::SetX(sprite, 700 * kOne + 5);
    TDDSpriteRaw::SetY(sprite, -7 * kOne);
    sprite.SetVelocityX(1.5);
    sprite.SetVelocityY(-1.5);
    sprite.Bounce();
    EXPECT_EQ(TDDSpriteRaw::X(sprite), 700 * kOne + 5);
    EXPECT_EQ(TDDSpriteRaw::Y(sprite), -7 * kOne);
    EXPECT_EQ(sprite.GetVelocityX(), -1.5);
    EXPECT_EQ(sprite.GetVelocityY(), 1.5);

    sprite.Limits = TRect{};
    sprite.Bounce();
    EXPECT_EQ(sprite.GetVelocityX(), -1.5);
    EXPECT_EQ(sprite.GetVelocityY(), 1.5);
}

// A limits handler that records what it got and may change the sprite first.
class TLimitsHandler : public TObject {
public:
    void Check(TDDSprite* Sprite, bool& DoDefaultProcessing) {
        ++Calls;
        LastSprite = Sprite;
        ArrivedWith = DoDefaultProcessing;
        if (MoveTo) {
            Sprite->SetX(-10);
            Sprite->SetVelocityX(-3.0);
        }
        if (WantDefault)
            DoDefaultProcessing = true;
    }
    bool MoveTo = false;
    bool WantDefault = false;
    int Calls = 0;
    TDDSprite* LastSprite = nullptr;
    bool ArrivedWith = true;
};

TEST(SpriteLimits, HandlerLeavingTheFlagAloneTurnsTheDefaultsOff) {
    TLimitsHandler handler;
    TDDSprite sprite(nullptr);
    sprite.Limits = kScreen;
    sprite.SetOnCheckLimits(TCheckLimitsEvent::Bind<&TLimitsHandler::Check>(&handler));
    sprite.SetX(700);
    sprite.SetY(-50);
    sprite.SetVelocityX(2.0);
    sprite.CheckLimits();
    EXPECT_EQ(handler.Calls, 1);
    EXPECT_EQ(handler.LastSprite, &sprite);
    EXPECT_FALSE(handler.ArrivedWith);
    EXPECT_EQ(sprite.GetX(), 700);
    EXPECT_EQ(sprite.GetY(), -50);
    EXPECT_EQ(sprite.GetVelocityX(), 2.0);
}

TEST(SpriteLimits, HandlerAskingForTheDefaultsGetsThemOnTheStateItLeft) {
    TLimitsHandler handler;
    handler.MoveTo = true;
    handler.WantDefault = true;
    TDDSprite sprite(nullptr);
    sprite.Limits = kScreen;
    sprite.SetOnCheckLimits(TCheckLimitsEvent::Bind<&TLimitsHandler::Check>(&handler));
    sprite.SetX(300);
    sprite.SetVelocityX(1.0);
    sprite.CheckLimits();
    EXPECT_FALSE(handler.ArrivedWith);
    EXPECT_EQ(sprite.GetX(), 0);
    EXPECT_EQ(sprite.GetVelocityX(), 3.0);

    // Inside the limits the defaults change nothing.
    handler.MoveTo = false;
    sprite.SetX(300);
    sprite.CheckLimits();
    EXPECT_EQ(sprite.GetX(), 300);
    EXPECT_EQ(sprite.GetVelocityX(), 3.0);
    EXPECT_EQ(handler.Calls, 2);
}

} // namespace

} // namespace lumo
