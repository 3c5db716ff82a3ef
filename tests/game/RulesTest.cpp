// The game's rules: falling in, landing, scoring, riding, walls, scrolling, falling out, keys.
#include <array>
#include <vector>

#include "host/LastFrame.h"
#include "platform/rtl/Random.h"
#include "sprite/DDSpriteRaw.h"
#include "tests/game/GameTestSupport.h"

namespace lumo {

namespace {

constexpr int32_t Fix(double v) {
    return static_cast<int32_t>(v * 65536.0);
}

// What a key press can change, to tell "nothing happened" exactly.
struct TSnapshot {
    std::array<int32_t, 32> Motion{};
    int32_t Score, High, Last, Standing, StatsY;
    uint32_t AnimStart, AnimStop;
    int32_t Ay;
    bool operator==(const TSnapshot&) const = default;
};

} // namespace

class RulesTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        Start();
    }

    void Key(uint16_t Code) {
        uint16_t key = Code;
        Form->FormKeyDown(Form, key, TShiftState{});
        EXPECT_EQ(key, Code) << "the key is never changed";
    }

    TSnapshot Snap() const {
        TSnapshot s{};
        for (size_t i = 0; i < 8; ++i) {
            TDDSprite* sprite = Form->Sprites()->Items(static_cast<int>(i));
            s.Motion[4 * i] = TDDSpriteRaw::X(*sprite);
            s.Motion[4 * i + 1] = TDDSpriteRaw::Y(*sprite);
            s.Motion[4 * i + 2] = TDDSpriteRaw::VelocityX(*sprite);
            s.Motion[4 * i + 3] = TDDSpriteRaw::VelocityY(*sprite);
        }
        s.Score = Form->Score();
        s.High = Form->HighScore();
        s.Last = Form->LastPlatform();
        s.Standing = Form->StandingOn();
        s.StatsY = Form->StatsY();
        s.AnimStart = Player()->AnimationStart();
        s.AnimStop = Player()->AnimationStop();
        s.Ay = TDDSpriteRaw::AccelerationY(*Player());
        return s;
    }

    void SetPlatformYs(const std::array<int16_t, 7>& Ys) {
        for (int i = 1; i <= 7; ++i)
            Platform(i)->SetY(Ys[static_cast<size_t>(i - 1)]);
    }
};

TEST_F(RulesTest, FirstGameFallsOntoTheBottomPlatformAndScoresOne) {
    int landedIn = 0;
    int16_t lowest = 0;
    for (int frame = 1; frame <= 30 && landedIn == 0; ++frame) {
        Frame(16);
        if (Form->StandingOn() != 0)
            landedIn = frame;
        else
            lowest = Player()->GetY();
    }
    // The first frame moves by 0 ms; then 1.0 px/ms/s of acceleration over 16 ms frames.
    EXPECT_EQ(landedIn, 15);
    EXPECT_EQ(lowest, 375) << "the last height in the air, inside 378..396 only on landing";
    EXPECT_EQ(Form->StandingOn(), 7);
    EXPECT_EQ(Player()->GetX(), 300);
    EXPECT_EQ(Player()->GetY(), 383);
    EXPECT_EQ(TDDSpriteRaw::Y(*Player()), 383 * 65536);
    EXPECT_EQ(TDDSpriteRaw::VelocityY(*Player()), 0);
    EXPECT_EQ(TDDSpriteRaw::AccelerationY(*Player()), 0);
    EXPECT_EQ(Form->Score(), 1);
    EXPECT_EQ(Form->HighScore(), 0);
    EXPECT_EQ(Form->LastPlatform(), 6);

    // Standing: the height holds and the still platform carries it nowhere.
    for (int i = 0; i < 20; ++i)
        Frame(16);
    EXPECT_EQ(Player()->GetY(), 383);
    EXPECT_EQ(Player()->GetX(), 300);
    EXPECT_EQ(Form->Score(), 1);
}

TEST_F(RulesTest, LandingWindowIsThirtyOnePixelsAcrossAndNineteenToThirtySevenAbove) {
    // Platform 4 moved aside so its neighbours' windows cannot interfere.
    Platform(4)->SetX(200);
    Platform(4)->SetVelocityX(-0.15);
    const int16_t px = 200, py = 235;
    struct TCase {
        int16_t Dx, Dy;
        double Vy;
        bool Lands;
    };
    const TCase cases[] = {
        {-31, -28, 0.1, true}, {31, -28, 0.1, true},  {-32, -28, 0.1, false}, {32, -28, 0.1, false},
        {0, -37, 0.1, true},   {0, -19, 0.1, true},   {0, -38, 0.1, false},   {0, -18, 0.1, false},
        {0, -28, 0.0, false},  {0, -28, -0.1, false}, {31, -37, 1e-4, true},  {-31, -19, 0.1, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "dx " << c.Dx << " dy " << c.Dy << " vy " << c.Vy);
        PlaceInAir(static_cast<int16_t>(px + c.Dx), static_cast<int16_t>(py + c.Dy), 0.05, c.Vy);
        Player()->SetAnimationStart(1);
        Player()->SetAnimationStop(16);
        Rules();
        if (c.Lands) {
            EXPECT_EQ(Form->StandingOn(), 4);
            EXPECT_EQ(Player()->GetY(), py - 32);
            EXPECT_EQ(Player()->GetX(), px + c.Dx) << "a landing does not pull the player across";
            EXPECT_EQ(TDDSpriteRaw::VelocityX(*Player()), TDDSpriteRaw::VelocityX(*Platform(4)));
            EXPECT_EQ(TDDSpriteRaw::VelocityY(*Player()), 0);
            EXPECT_EQ(TDDSpriteRaw::AccelerationY(*Player()), 0);
            EXPECT_EQ(Player()->AnimationStart(), 0u);
            EXPECT_EQ(Player()->AnimationStop(), 0u);
        } else {
            EXPECT_EQ(Form->StandingOn(), 0);
            EXPECT_EQ(Player()->GetY(), py + c.Dy);
            EXPECT_EQ(TDDSpriteRaw::AccelerationY(*Player()), Fix(2.0));
            EXPECT_EQ(Player()->AnimationStop(), 16u);
        }
    }
}

// A long frame can carry a falling player over the whole 19-pixel window; a move that starts
// above the window and ends below it lands as well. Judged from where the frame's move started.
TEST_F(RulesTest, AMoveOverTheWholeWindowLandsAsOneIntoIt) {
    Platform(4)->SetX(200);
    Platform(4)->SetVelocityX(0);
    const int16_t px = 200, py = 235; // the window is y 198 to 216
    struct TCase {
        const char* Name;
        int16_t Dx, Y0;
        double Vy;
        uint32_t Ms;
        bool Lands;
    };
    const TCase cases[] = {
        {"over the window in one move", 0, 190, 0.6, 50, true},
        {"from just above it to just below it", 0, 197, 0.4, 50, true},
        {"over it at the side limit", 31, 190, 0.6, 50, true},
        {"over it, too far to the side", 32, 190, 0.6, 50, false},
        {"into it", 0, 190, 0.6, 16, true},
        {"from its top row to below it", 0, 198, 0.6, 50, false},
        {"from inside it to below it", 0, 210, 0.6, 50, false},
        {"from below it, falling", 0, 217, 0.6, 50, false},
        {"rising through it from below", 0, 230, -0.6, 50, false},
        {"above it after the move", 0, 150, 0.6, 50, false},
    };
    Frame(16); // the first frame moves by 0 ms
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        PlaceInAir(static_cast<int16_t>(px + c.Dx), c.Y0, 0.0, c.Vy);
        Frame(c.Ms);
        if (c.Lands) {
            EXPECT_EQ(Form->StandingOn(), 4);
            EXPECT_EQ(Player()->GetY(), py - 32);
            EXPECT_EQ(TDDSpriteRaw::VelocityY(*Player()), 0);
        } else {
            EXPECT_EQ(Form->StandingOn(), 0);
            EXPECT_NE(Player()->GetY(), py - 32);
        }
    }
    // Outside a frame the move's start is unknown: the window alone decides, as before.
    PlaceInAir(px, 217, 0.0, 0.6);
    Rules();
    EXPECT_EQ(Form->StandingOn(), 0);
}

TEST_F(RulesTest, ScoringCountsLevelsAboveTheReferencePlatform) {
    // Last: FLastPlatform before; I: the platform landed on; Gain and NewLast after.
    struct TCase {
        int32_t Last, I, Gain, NewLast;
    };
    const TCase cases[] = {
        {7, 7, 1, 6}, // the first landing of a game, on the bottom platform
        {7, 6, 2, 5}, // the first landing two up
        {7, 1, 0, 7}, // the start value stands for the top platform itself
        {6, 6, 1, 5}, {6, 5, 2, 4}, {6, 7, 0, 6}, // the reference platform again
        {6, 4, 0, 6}, // three up: out of reach of a jump, scores nothing
        {6, 3, 0, 6}, {6, 2, 0, 6}, {6, 1, 0, 6}, // one below the reference (cyclically)
        {0, 7, 1, 6},                             // cyclic: above list index 1 comes 7 after a wrap
        {0, 6, 2, 5}, {0, 1, 0, 0}, {1, 1, 1, 0}, {3, 2, 2, 1}, {2, 4, 0, 2},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "last " << c.Last << " landing on " << c.I);
        Form->SetGameState(10, 3, c.Last, 0);
        TDDSprite* p = Platform(c.I);
        PlaceInAir(p->GetX(), static_cast<int16_t>(p->GetY() - 28), 0, 0.2);
        Rules();
        EXPECT_EQ(Form->StandingOn(), c.I) << "every landing stands, scoring or not";
        EXPECT_EQ(Form->Score(), 10 + c.Gain);
        EXPECT_EQ(Form->LastPlatform(), c.NewLast);
        EXPECT_EQ(Form->HighScore(), 3);
    }
}

TEST_F(RulesTest, SideWallsTurnThePlayerInTheAirAndStopItStanding) {
    struct TCase {
        int16_t X;
        double Vx;
        int16_t ExpectX;
        double ExpectVx;
    };
    const TCase inAir[] = {
        {9, -0.1, 10, 0.1},    {9, 0.1, 10, 0.1},      {10, -0.1, 10, -0.1}, {-40, -0.2, 10, 0.2},
        {566, 0.1, 565, -0.1}, {566, -0.1, 565, -0.1}, {565, 0.1, 565, 0.1}, {600, 0.2, 565, -0.2},
    };
    for (const TCase& c : inAir) {
        SCOPED_TRACE(testing::Message() << "in the air at " << c.X << " with " << c.Vx);
        PlaceInAir(c.X, 300, c.Vx, -0.1);
        Rules();
        EXPECT_EQ(Player()->GetX(), c.ExpectX);
        EXPECT_EQ(TDDSpriteRaw::VelocityX(*Player()), ToFixed(c.ExpectVx));
        EXPECT_EQ(Player()->GetY(), 300);
    }

    // Standing: stopped for that check, then the platform's speed is copied again.
    const TCase standing[] = {{9, -0.25, 10, 0.0}, {566, 0.25, 565, 0.0}};
    for (const TCase& c : standing) {
        SCOPED_TRACE(testing::Message() << "standing at " << c.X);
        Platform(3)->SetVelocityX(c.Vx);
        PlaceOn(3);
        Player()->SetX(c.X);
        Rules();
        EXPECT_EQ(Player()->GetX(), c.ExpectX);
        EXPECT_EQ(TDDSpriteRaw::VelocityX(*Player()), 0);
        EXPECT_EQ(Form->StandingOn(), 3);
        Rules();
        EXPECT_EQ(Player()->GetX(), c.ExpectX);
        EXPECT_EQ(TDDSpriteRaw::VelocityX(*Player()), ToFixed(c.Vx));
        EXPECT_EQ(Form->StandingOn(), 3) << "a standing player never falls off";
        EXPECT_EQ(Player()->GetY(), Platform(3)->GetY() - 32);
    }
}

TEST_F(RulesTest, RidingCopiesThePlatformsSpeedEveryCheck) {
    PlaceOn(2);
    Platform(2)->SetVelocityX(0.1825);
    Player()->SetVelocityX(0);
    Rules();
    EXPECT_EQ(TDDSpriteRaw::VelocityX(*Player()), TDDSpriteRaw::VelocityX(*Platform(2)));
    Platform(2)->SetVelocityX(-0.2);
    Rules();
    EXPECT_EQ(TDDSpriteRaw::VelocityX(*Player()), ToFixed(-0.2));
}

TEST_F(RulesTest, ScrollAboveHeightHundredMovesTheFieldDownAndWrapsPastFourFifteen) {
    struct TCase {
        int16_t PlayerY;
        std::array<int16_t, 7> Before, After;
        std::vector<int> Wrapped; // in the order of their new speeds
    };
    const TCase cases[] = {
        {99, {50, 415, 414, 230, 290, 415, 410}, {51, -4, 415, 231, 291, -4, 411}, {2, 6}},
        {40, {0, 356, 355, 120, 180, 240, 300}, {60, -4, 415, 180, 240, 300, 360}, {2}},
        {100, {50, 415, 414, 230, 290, 415, 410}, {50, 415, 414, 230, 290, 415, 410}, {}},
        {-30, {55, 115, 175, 235, 295, 355, 415}, {185, 245, 305, 365, 5, 65, 125}, {5, 6, 7}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "player at " << c.PlayerY);
        SetPlatformYs(c.Before);
        std::array<int32_t, 7> speeds{};
        for (int i = 1; i <= 7; ++i) {
            Platform(i)->SetVelocityX(0.03 * i);
            speeds[static_cast<size_t>(i - 1)] = TDDSpriteRaw::VelocityX(*Platform(i));
        }
        PlaceInAir(300, c.PlayerY, 0, -0.5);
        // The draws the wrapped platforms must get, in ascending list order.
        RandSeed = 12345;
        for (int i : c.Wrapped)
            speeds[static_cast<size_t>(i - 1)] =
                ToFixed(static_cast<double>(SpeedFromDraw(Random(201))));
        const uint32_t afterDraws = RandSeed;
        RandSeed = 12345;
        Rules();
        EXPECT_EQ(RandSeed, afterDraws) << "one draw per wrapped platform";
        EXPECT_EQ(Player()->GetY(), c.PlayerY < 100 ? 100 : c.PlayerY);
        for (int i = 1; i <= 7; ++i) {
            SCOPED_TRACE(testing::Message() << "platform " << i);
            EXPECT_EQ(Platform(i)->GetY(), c.After[static_cast<size_t>(i - 1)]);
            EXPECT_EQ(TDDSpriteRaw::VelocityX(*Platform(i)), speeds[static_cast<size_t>(i - 1)]);
        }
    }
    // Just under 100, shown as 100, is not above the line: the player keeps its fraction and the
    // field stays where it is.
    const std::array<int16_t, 7> ys{50, 415, 414, 230, 290, 415, 410};
    SetPlatformYs(ys);
    PlaceInAir(300, 100, 0, -0.5);
    const int32_t justUnder = 100 * 65536 - 0x4000;
    TDDSpriteRaw::SetY(*Player(), justUnder);
    ASSERT_EQ(Player()->GetY(), 100);
    Rules();
    EXPECT_EQ(TDDSpriteRaw::Y(*Player()), justUnder);
    for (int i = 1; i <= 7; ++i)
        EXPECT_EQ(Platform(i)->GetY(), ys[static_cast<size_t>(i - 1)]) << "platform " << i;
}

TEST_F(RulesTest, WrappedPlatformIsClampedToTheTopByItsOwnMoveInTheSameFrame) {
    SetPlatformYs({50, 110, 170, 230, 290, 350, 415});
    PlaceInAir(300, 99, 0, -0.5);
    Player()->SetAccelerationY(0);
    Frame(16); // the first frame: 0 ms of motion, the rules still run
    EXPECT_EQ(Player()->GetY(), 100);
    EXPECT_EQ(Platform(7)->GetY(), 0) << "-4 after the wrap, then its limits check";
    EXPECT_EQ(Platform(1)->GetY(), 51);
}

TEST_F(RulesTest, GameIsOverBelowFourEighty) {
    PlaceInAir(200, 480, 0.05, 0.3);
    Player()->SetAccelerationY(1.0);
    Rules();
    EXPECT_EQ(Player()->GetY(), 480);
    EXPECT_EQ(TDDSpriteRaw::VelocityY(*Player()), ToFixed(0.3));
    EXPECT_EQ(TDDSpriteRaw::AccelerationY(*Player()), Fix(1.0));
    EXPECT_EQ(Form->StatsY(), 10);

    PlaceInAir(200, 481, 0.05, 0.3);
    Rules();
    EXPECT_EQ(Player()->GetY(), 481);
    EXPECT_EQ(TDDSpriteRaw::VelocityY(*Player()), 0);
    EXPECT_EQ(TDDSpriteRaw::AccelerationY(*Player()), 0);
    EXPECT_EQ(TDDSpriteRaw::VelocityX(*Player()), ToFixed(0.05)) << "the horizontal speed is kept";
    EXPECT_EQ(Form->StatsY(), 220);

    PlaceInAir(200, 600, -0.05, 0.9);
    Rules();
    EXPECT_EQ(Player()->GetY(), 481) << "put back just below the screen";
}

TEST_F(RulesTest, DuringGameOverThePlayerKeepsDriftingAndTurnsAtTheWalls) {
    PlaceInAir(200, 481, 0.0625, 0.0);
    for (int i = 0; i < 5; ++i)
        Frame(16);
    // The first frame moves by 0 ms, the other four by 16 ms at 1/16 px/ms.
    EXPECT_EQ(Player()->GetX(), 204);
    EXPECT_EQ(Player()->GetY(), 481);
    EXPECT_EQ(TDDSpriteRaw::VelocityX(*Player()), Fix(0.0625));
    EXPECT_EQ(Form->StatsY(), 220);

    struct TCase {
        int16_t X;
        double Vx;
        int16_t ExpectX;
        double ExpectVx;
    };
    const TCase cases[] = {{9, -0.0625, 10, 0.0625}, {566, 0.0625, 565, -0.0625}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "at " << c.X);
        Player()->SetX(c.X);
        Player()->SetVelocityX(c.Vx);
        Rules();
        EXPECT_EQ(Player()->GetX(), c.ExpectX);
        EXPECT_EQ(TDDSpriteRaw::VelocityX(*Player()), ToFixed(c.ExpectVx));
        EXPECT_EQ(Player()->GetY(), 481);
    }
}

TEST_F(RulesTest, SpaceJumpsFromStandingWithHalfThePlatformsSpeed) {
    Platform(1)->SetVelocityX(-0.25);
    PlaceOn(1);
    Player()->SetAccelerationY(0);
    Key(32);
    EXPECT_EQ(Form->StandingOn(), 0);
    EXPECT_EQ(TDDSpriteRaw::VelocityX(*Player()), ToFixed(-0.125));
    EXPECT_EQ(TDDSpriteRaw::VelocityY(*Player()), ToFixed(-0.75));
    EXPECT_EQ(TDDSpriteRaw::AccelerationY(*Player()), Fix(2.0));
    EXPECT_EQ(Player()->AnimationStart(), 1u);
    EXPECT_EQ(Player()->AnimationStop(), 16u);
    EXPECT_EQ(Player()->GetY(), Platform(1)->GetY() - 32) << "the jump starts on the next move";
}

TEST_F(RulesTest, SpaceInTheAirAndOtherKeysChangeNothing) {
    PlaceInAir(250, 200, 0.1, -0.3);
    const TSnapshot before = Snap();
    Key(32);
    EXPECT_EQ(Snap(), before);

    PlaceOn(5);
    const TSnapshot standing = Snap();
    for (uint16_t key : {uint16_t{13}, uint16_t{38}, uint16_t{65}, uint16_t{33}})
        Key(key);
    EXPECT_EQ(Snap(), standing);
    EXPECT_TRUE(Form->Visible()) << "only Esc and F12 close the form";
}

TEST_F(RulesTest, SpaceAfterGameOverStartsANewGame) {
    Form->SetGameState(5, 3, 2, 0);
    PlaceInAir(100, 470, 0.05, 0.9);
    Player()->SetY(481);
    Rules(); // game over
    RandSeed = 0;
    Key(32);
    EXPECT_EQ(Form->Score(), 0);
    EXPECT_EQ(Form->HighScore(), 5);
    EXPECT_EQ(Form->LastPlatform(), 7);
    EXPECT_EQ(Form->StandingOn(), 0);
    EXPECT_EQ(Form->StatsY(), 10);
    EXPECT_EQ(Player()->GetX(), 300);
    EXPECT_EQ(Player()->GetY(), 355);
    EXPECT_EQ(TDDSpriteRaw::VelocityX(*Player()), 0);
    EXPECT_EQ(TDDSpriteRaw::AccelerationY(*Player()), Fix(1.0));
    for (int i = 1; i <= 7; ++i) {
        EXPECT_EQ(Platform(i)->GetX(), 300);
        EXPECT_EQ(Platform(i)->GetY(), 60 * i - 5);
    }
    EXPECT_EQ(TDDSpriteRaw::VelocityX(*Platform(1)), ToFixed(-0.25)) << "six fresh draws";
}

TEST_F(RulesTest, SpaceReachesTheGameThroughTheMessageLoopAfterItsFrame) {
    PlaceOn(7);
    Display.Queue.push_back(TMsg{Form->Handle(), WM_KEYDOWN, 32, 0, 0});
    Display.Ticks += 16;
    App->ProcessMessages();
    EXPECT_EQ(Form->LastTicks(), Display.Ticks) << "the message hook drew a frame";
    EXPECT_EQ(Form->StandingOn(), 0);
    EXPECT_EQ(TDDSpriteRaw::VelocityY(*Player()), ToFixed(-0.75));
    EXPECT_EQ(Player()->GetY(), 383) << "the frame came before the key";
}

TEST_F(RulesTest, GameEndedDuringAJumpKeepsTheJumpCellsIntoTheNextGame) {
    PlaceOn(7);
    Key(32);
    ASSERT_EQ(Player()->AnimationStop(), 16u);
    Player()->SetY(481);
    Rules();
    ASSERT_EQ(Form->StatsY(), 220);
    Key(32);
    EXPECT_EQ(Player()->AnimationStart(), 1u);
    EXPECT_EQ(Player()->AnimationStop(), 16u);
    EXPECT_EQ(TDDSpriteRaw::AccelerationY(*Player()), Fix(1.0)) << "not the definition's 2.0";

    // It falls in on the jump cells and lands on the bottom platform as the first game did.
    int landedIn = 0;
    for (int frame = 1; frame <= 40 && landedIn == 0; ++frame) {
        Frame(16);
        if (Form->StandingOn() != 0)
            landedIn = frame;
        else
            EXPECT_GE(TLastFrame::DrawRecords(*Form)[0].Cell, 1u);
    }
    EXPECT_EQ(landedIn, 15);
    EXPECT_EQ(Form->StandingOn(), 7);
    EXPECT_EQ(Player()->AnimationStop(), 0u);
    EXPECT_EQ(Form->Score(), 1);
}

TEST_F(RulesTest, HighScoreIsRaisedOnlyByNewGame) {
    // During a game the high score keeps the best of the earlier games.
    Form->SetGameState(6, 5, 6, 0);
    PlaceInAir(Platform(6)->GetX(), static_cast<int16_t>(Platform(6)->GetY() - 28), 0, 0.2);
    Rules();
    EXPECT_EQ(Form->Score(), 7);
    EXPECT_EQ(Form->HighScore(), 5);

    struct TCase {
        int32_t Score, High, ExpectHigh;
    };
    const TCase cases[] = {{7, 5, 7}, {2, 5, 5}, {5, 5, 5}, {0, 0, 0}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Score << " against " << c.High);
        Form->SetGameState(c.Score, c.High, 3, 2);
        Form->NewGame();
        EXPECT_EQ(Form->HighScore(), c.ExpectHigh);
        EXPECT_EQ(Form->Score(), 0);
    }
}

TEST_F(GameTest, ShowingTheFormResetsTheHighScore) {
    Create();
    Form->SetGameState(0, 9, 3, 2);
    Form->Show();
    EXPECT_EQ(Form->HighScore(), 0);
    EXPECT_EQ(Form->LastPlatform(), 7);
    EXPECT_EQ(Form->StandingOn(), 0);
}

} // namespace lumo
