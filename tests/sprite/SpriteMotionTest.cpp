// Fixed-point position, velocity and acceleration, and Move's arithmetic.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/rtl/Exceptions.h"
#include "sprite/DDSprite.h"
#include "sprite/DDSpriteRaw.h"

namespace lumo {

namespace {

constexpr int32_t kOne = 65536;

TEST(SpriteMotion, PositionReadsRoundToNearestHalvesUpIn16Bits) {
    const struct {
        int32_t raw;
        int16_t expected;
    } cases[] = {
        {5 * kOne + 0x7FFF, 5},
        {5 * kOne + 0x8000, 6},          // 5.5
        {-0x8000, 0},                    // -0.5
        {-0x8001, -1},                   // -0.5 - 1/65536
        {-81920, -1},                    // -1.25
        {-98304, -1},                    // -1.5
        {32767 * kOne + 0x8000, -32768}, // 32767.5 wraps
        {32767 * kOne + 0x7FFF, 32767},
        {std::numeric_limits<int32_t>::min(), -32768},
        {0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.raw);
        TDDSprite sprite(nullptr);
        TDDSpriteRaw::SetX(sprite, c.raw);
        TDDSpriteRaw::SetY(sprite, c.raw);
        EXPECT_EQ(sprite.GetX(), c.expected);
        EXPECT_EQ(sprite.GetY(), c.expected);
    }
}

TEST(SpriteMotion, SettingAPositionClearsItsFraction) {
    const struct {
        int32_t rawBefore;
        int16_t value;
        int32_t rawAfter;
    } cases[] = {
        {5 * kOne + 0x1234, 5, 5 * kOne},
        {-0x8001, -1, -kOne},
        {0x7FFFFFFF, -32768, std::numeric_limits<int32_t>::min()},
        {-1, 32767, 32767 * kOne},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        TDDSprite sprite(nullptr);
        TDDSpriteRaw::SetX(sprite, c.rawBefore);
        TDDSpriteRaw::SetY(sprite, 0x13579);
        sprite.SetX(c.value);
        EXPECT_EQ(TDDSpriteRaw::X(sprite), c.rawAfter);
        EXPECT_EQ(TDDSpriteRaw::Y(sprite), 0x13579);
        sprite.SetY(c.value);
        EXPECT_EQ(TDDSpriteRaw::Y(sprite), c.rawAfter);
    }
}

// The four double-valued quantities, each with its own setter, getter and stored value.
struct TQuantity {
    const char* name;
    void (TDDSprite::*set)(double);
    double (TDDSprite::*get)();
    int32_t (*raw)(const TDDSprite&);
};
const TQuantity kQuantities[] = {
    {"VelocityX", &TDDSprite::SetVelocityX, &TDDSprite::GetVelocityX, &TDDSpriteRaw::VelocityX},
    {"VelocityY", &TDDSprite::SetVelocityY, &TDDSprite::GetVelocityY, &TDDSpriteRaw::VelocityY},
    {"AccelerationX", &TDDSprite::SetAccelerationX, &TDDSprite::GetAccelerationX,
     &TDDSpriteRaw::AccelerationX},
    {"AccelerationY", &TDDSprite::SetAccelerationY, &TDDSprite::GetAccelerationY,
     &TDDSpriteRaw::AccelerationY},
};

TEST(SpriteMotion, RatesAreStoredRoundedToNearestTiesToEven) {
    const struct {
        double value;
        int32_t stored;
        double readBack;
    } cases[] = {
        {1.0, 65536, 1.0},
        {0.1, 6554, 0.100006103515625},
        {-0.1, -6554, -0.100006103515625},
        {0.5 / 65536, 0, 0.0},
        {1.5 / 65536, 2, 2.0 / 65536},
        {2.5 / 65536, 2, 2.0 / 65536},
        {-1.5 / 65536, -2, -2.0 / 65536},
        {-2.5 / 65536, -2, -2.0 / 65536},
        {-0.5 / 65536, 0, 0.0},
        {0.75 / 65536, 1, 1.0 / 65536},
        {-32768.0, std::numeric_limits<int32_t>::min(), -32768.0},
        {2147483647.0 / 65536, 2147483647, 2147483647.0 / 65536},
        {2147483646.5 / 65536, 2147483646, 2147483646.0 / 65536},
        {-2147483648.5 / 65536, std::numeric_limits<int32_t>::min(), -32768.0},
        {1e-300, 0, 0.0},
    };
    for (const TQuantity& q : kQuantities)
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(q.name) + " " + testing::PrintToString(c.value));
            TDDSprite sprite(nullptr);
            (sprite.*q.set)(c.value);
            EXPECT_EQ(q.raw(sprite), c.stored);
            EXPECT_EQ((sprite.*q.get)(), c.readBack);
            // The others are untouched.
            for (const TQuantity& other : kQuantities)
                if (&other != &q) {
                    EXPECT_EQ(other.raw(sprite), 0) << other.name;
                }
        }
}

TEST(SpriteMotion, UnrepresentableRatesRaiseAndKeepTheStoredValue) {
    const double cases[] = {
        32768.0,
        2147483647.5 / 65536, // the tie rounds to 2^31, one too many
        -2147483649.0 / 65536,
        -32768.0 - 1.0 / 65536,
        1e300,
        std::numeric_limits<double>::quiet_NaN(),
        -std::numeric_limits<double>::quiet_NaN(),
        std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::max(),
    };
    for (const TQuantity& q : kQuantities)
        for (double value : cases) {
            SCOPED_TRACE(std::string(q.name) + " " + testing::PrintToString(value));
            TDDSprite sprite(nullptr);
            (sprite.*q.set)(-1.25);
            EXPECT_THROW((sprite.*q.set)(value), EInvalidOp);
            EXPECT_EQ(q.raw(sprite), -81920);
        }
}

// Move's arithmetic on one axis, with empty limits so that nothing is clamped.
struct TMoveCase {
    int32_t position, velocity, acceleration, elapsed;
    int32_t expectedPosition, expectedVelocity;
};
const TMoveCase kMoveCases[] = {
    // x 100, v 0.5, a 2.0, 16 ms: the position uses the velocity from before the call.
    {100 * kOne, 32768, 2 * kOne, 16, 108 * kOne, 32768 + 2097},
    // The velocity change truncates toward zero: loses 2097, not 2098.
    {100 * kOne, 32768, -2 * kOne, 16, 108 * kOne, 32768 - 2097},
    // 1024 px/ms for 50 ms: the product wraps to -939524096 and the sprite goes backwards.
    {0, 1 << 26, 0, 50, -939524096, 1 << 26},
    // The acceleration product keeps its low 32 bits before the division: 2^32 is 0.
    {0, 0, 1 << 30, 4, 0, 0},
    // 0x40000000 * 3 wraps to -1073741824, which divides to -1073741.
    {0, 0, 1 << 30, 3, 0, -1073741},
    {7 * kOne, kOne, -1, 999, 1006 * kOne, kOne},
    {7 * kOne, kOne, -1, 1000, 1007 * kOne, kOne - 1},
    {100 * kOne, kOne, kOne, 0, 100 * kOne, kOne},
    {100 * kOne, kOne, 1000, -10, 90 * kOne, kOne - 10},
    {0x7FFFFFFF, 1, 0, 1, std::numeric_limits<int32_t>::min(), 1},
    {0, 0x7FFFFFFF, 1000, 1, 0x7FFFFFFF, std::numeric_limits<int32_t>::min()},
};

TEST(SpriteMotion, MoveIntegratesInWrappingFixedPoint) {
    for (const TMoveCase& c : kMoveCases) {
        SCOPED_TRACE(testing::Message() << "p " << c.position << " v " << c.velocity << " a "
                                        << c.acceleration << " t " << c.elapsed);
        // Once on x, once on y; the other axis must stay at rest.
        TDDSprite onX(nullptr);
        TDDSpriteRaw::SetX(onX, c.position);
        onX.SetVelocityX(c.velocity / 65536.0);
        onX.SetAccelerationX(c.acceleration / 65536.0);
        onX.Move(c.elapsed);
        EXPECT_EQ(TDDSpriteRaw::X(onX), c.expectedPosition);
        EXPECT_EQ(TDDSpriteRaw::VelocityX(onX), c.expectedVelocity);
        EXPECT_EQ(TDDSpriteRaw::AccelerationX(onX), c.acceleration);
        EXPECT_EQ(TDDSpriteRaw::Y(onX), 0);
        EXPECT_EQ(TDDSpriteRaw::VelocityY(onX), 0);

        TDDSprite onY(nullptr);
        TDDSpriteRaw::SetY(onY, c.position);
        onY.SetVelocityY(c.velocity / 65536.0);
        onY.SetAccelerationY(c.acceleration / 65536.0);
        onY.Move(c.elapsed);
        EXPECT_EQ(TDDSpriteRaw::Y(onY), c.expectedPosition);
        EXPECT_EQ(TDDSpriteRaw::VelocityY(onY), c.expectedVelocity);
        EXPECT_EQ(TDDSpriteRaw::X(onY), 0);
        EXPECT_EQ(TDDSpriteRaw::VelocityX(onY), 0);
    }
}

TEST(SpriteMotion, MoveWellInsideTheLimitsIsNotDisturbedByThem) {
    TDDSprite sprite(nullptr);
    sprite.Limits = Rect(0, 0, 640, 480);
    sprite.SetX(100);
    sprite.SetY(200);
    sprite.SetVelocityX(0.5);
    sprite.SetAccelerationX(2.0);
    sprite.SetVelocityY(-0.25);
    sprite.SetAccelerationY(-2.0);
    sprite.Move(16);
    EXPECT_EQ(TDDSpriteRaw::X(sprite), 108 * kOne);
    EXPECT_EQ(TDDSpriteRaw::VelocityX(sprite), 32768 + 2097);
    EXPECT_EQ(TDDSpriteRaw::Y(sprite), 196 * kOne);
    EXPECT_EQ(TDDSpriteRaw::VelocityY(sprite), -16384 - 2097);
    EXPECT_EQ(sprite.GetX(), 108);
}

TEST(SpriteMotion, MoveByZeroChangesNothingButStillChecksLimits) {
    struct THandler : TObject {
        void Check(TDDSprite*, bool&) { ++Calls; }
        int Calls = 0;
    } handler;
    TDDSprite sprite(nullptr);
    sprite.Limits = Rect(0, 0, 640, 480);
    TDDSpriteRaw::SetX(sprite, 300 * kOne + 77);
    TDDSpriteRaw::SetY(sprite, -5 * kOne); // outside: the handler turns the clamp off
    sprite.SetVelocityX(3.0);
    sprite.SetAccelerationY(9.0);
    sprite.SetOnCheckLimits(TCheckLimitsEvent::Bind<&THandler::Check>(&handler));
    sprite.Move(0);
    EXPECT_EQ(handler.Calls, 1);
    EXPECT_EQ(TDDSpriteRaw::X(sprite), 300 * kOne + 77);
    EXPECT_EQ(TDDSpriteRaw::Y(sprite), -5 * kOne);
    EXPECT_EQ(TDDSpriteRaw::VelocityX(sprite), 3 * kOne);
    EXPECT_EQ(TDDSpriteRaw::VelocityY(sprite), 0);
}

} // namespace

} // namespace lumo
