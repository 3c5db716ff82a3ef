// The platforms' speeds: the run-time generator from seed 0 and the draw-to-speed rule.
#include "platform/rtl/Random.h"
#include "sprite/DDSprite.h"
#include "sprite/DDSpriteRaw.h"
#include "tests/game/GameTestSupport.h"

namespace lumo {

TEST(RandomSpeed, GeneratorFromSeedZeroGivesTheFixedSequence) {
    RandSeed = 0;
    const uint32_t expected[] = {0, 6, 173, 40, 54, 135};
    for (uint32_t r : expected)
        EXPECT_EQ(Random(201), r);
}

TEST(RandomSpeed, DrawBecomesSpeedWithSmallSpeedsRaisedToPlusOneHundredth) {
    struct TCase {
        uint32_t R;
        float Speed;
    };
    const TCase cases[] = {
        {0, -0.25f},    {200, 0.25f}, {95, -0.0125f}, {96, 0.01f},  {97, 0.01f},   {98, 0.01f},
        {99, 0.01f},    {100, 0.01f}, {101, 0.01f},   {102, 0.01f}, {103, 0.01f},  {104, 0.01f},
        {105, 0.0125f}, {6, -0.235f}, {173, 0.1825f}, {40, -0.15f}, {54, -0.115f}, {135, 0.0875f},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "r = " << c.R);
        const float speed = SpeedFromDraw(c.R);
        // Bitwise: the single-precision value itself, not a neighbour.
        EXPECT_EQ(speed, c.Speed);
    }
}

TEST_F(GameTest, FirstGameGivesThePlatformsTheSixDrawsInListOrder) {
    Start();
    const float speeds[] = {-0.25f, -0.235f, 0.1825f, -0.15f, -0.115f, 0.0875f, 0.0f};
    for (int i = 1; i <= 7; ++i) {
        SCOPED_TRACE(testing::Message() << "platform " << i);
        EXPECT_EQ(Platform(i)->GetX(), 300);
        EXPECT_EQ(Platform(i)->GetY(), 60 * i - 5);
        EXPECT_EQ(TDDSpriteRaw::VelocityX(*Platform(i)),
                  ToFixed(static_cast<double>(speeds[i - 1])));
    }
    // The seed after six steps of seed * 134775813 + 1 from 0; a seventh would be 0x5195C04Bu.
    EXPECT_EQ(RandSeed, 0xABF18B42u) << "six draws, no more";

    EXPECT_EQ(Player()->GetX(), 300);
    EXPECT_EQ(Player()->GetY(), 355);
    EXPECT_EQ(TDDSpriteRaw::AccelerationY(*Player()), 65536) << "NewGame falls with 1.0, not 2.0";
    EXPECT_EQ(TDDSpriteRaw::VelocityX(*Player()), 0);
    EXPECT_EQ(TDDSpriteRaw::VelocityY(*Player()), 0);
    EXPECT_EQ(Form->Score(), 0);
    EXPECT_EQ(Form->HighScore(), 0);
    EXPECT_EQ(Form->LastPlatform(), 7);
    EXPECT_EQ(Form->StandingOn(), 0);
    EXPECT_EQ(Form->StatsY(), 10);
}

TEST_F(GameTest, RandomSpeedDrawsFromTheGeneratorInTurn) {
    Create();
    const float expected[] = {-0.25f, -0.235f, 0.1825f, -0.15f, -0.115f, 0.0875f};
    for (float speed : expected)
        EXPECT_EQ(Form->RandomSpeed(), speed);
}

} // namespace lumo
