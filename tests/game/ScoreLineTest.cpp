// The score line on the stats overlay: its texts, sizes, colours, centring and band, and what the
// frame shows of it.
#include <string>

#include "tests/game/GameTestSupport.h"

namespace lumo {

namespace {

std::string RunningText(int Score, int High) {
    return "Score = " + std::to_string(Score) + " : High-Score = " + std::to_string(High);
}
std::string OverText(int Score) {
    return "Game Over   Score = " + std::to_string(Score) + " ";
}

constexpr int kBand = 64;
constexpr int kWidth = 640;

} // namespace

class ScoreLineTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        Start();
    }

    // The x the line must start at, from the width of the text in its font.
    int CentreOf(int Size, const std::string& Text) {
        return (kWidth - MeasureText(*Form, Size, Text)) / 2;
    }
    std::vector<uint8_t> ExpectedRunning(int Score, int High) {
        const std::string text = RunningText(Score, High);
        return RenderBand(*Form, clBlack, 16, clWhite, CentreOf(16, text), text);
    }
    std::vector<uint8_t> ExpectedOver(int Score) {
        const std::string text = OverText(Score);
        return RenderBand(*Form, clWhite, 32, clRed, CentreOf(32, text), text);
    }
    void GameOverWith(int Score) {
        Form->SetGameState(Score, Form->HighScore(), Form->LastPlatform(), 0);
        Player()->SetY(481);
        Rules();
        ASSERT_EQ(Form->StatsY(), 220);
    }
};

TEST_F(ScoreLineTest, RunningLineShowsScoreAndHighScoreInSixteenPointWhite) {
    EXPECT_EQ(Overlay(), ExpectedRunning(0, 0)) << "NewGame drew the line of the new game";
    TDDCanvas* canvas = Form->StatsCanvas();
    EXPECT_EQ(canvas->Font()->Size(), 16);
    EXPECT_EQ(canvas->Font()->Color(), clWhite);
    EXPECT_EQ(canvas->Font()->Name(), "Arial");
    EXPECT_FALSE(canvas->HandleAllocated()) << "the device context was given back";

    struct TCase {
        int Score, High;
    };
    const TCase cases[] = {{1, 0}, {12, 34}, {-5, 2147483647}, {1000000, 0}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(RunningText(c.Score, c.High));
        Form->SetGameState(c.Score, c.High, 3, 0);
        Form->UpdateStats();
        EXPECT_EQ(Overlay(), ExpectedRunning(c.Score, c.High));
        EXPECT_FALSE(canvas->HandleAllocated());
    }
}

TEST_F(ScoreLineTest, FirstLandingRedrawsTheLineWithScoreOne) {
    for (int i = 0; i < 15; ++i)
        Frame(16);
    ASSERT_EQ(Form->StandingOn(), 7);
    EXPECT_EQ(Overlay(), ExpectedRunning(1, 0));
}

TEST_F(ScoreLineTest, GameOverLineShowsTheFinalScoreInThirtyTwoPointRedOnWhite) {
    // The trailing blank is part of the measured text, so it moves the line.
    ASSERT_NE(MeasureText(*Form, 32, OverText(12)),
              MeasureText(*Form, 32, "Game Over   Score = 12"));
    GameOverWith(12);
    EXPECT_EQ(Overlay(), ExpectedOver(12));
    EXPECT_EQ(Form->StatsCanvas()->Font()->Size(), 32);
    EXPECT_EQ(Form->StatsCanvas()->Font()->Color(), clRed);
    EXPECT_EQ(Form->StatsCanvas()->Font()->Name(), "Arial");

    // The next game's running line shows the old score as the high score.
    uint16_t space = 32;
    Form->FormKeyDown(Form, space, TShiftState{});
    EXPECT_EQ(Form->StatsY(), 10);
    EXPECT_EQ(Overlay(), ExpectedRunning(0, 12));
}

TEST_F(ScoreLineTest, GameOverLineIsChosenFromHeightFourEighty) {
    Form->SetGameState(4, 9, 3, 0);
    struct TCase {
        int16_t Y;
        bool Over;
    };
    const TCase cases[] = {{479, false}, {480, true}, {481, true}, {-32768, false}, {32767, true}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "player at " << c.Y);
        Player()->SetY(c.Y);
        Form->UpdateStats();
        EXPECT_EQ(Overlay(), c.Over ? ExpectedOver(4) : ExpectedRunning(4, 9));
    }
}

TEST_F(ScoreLineTest, LineIsCentredWithTheDivisionTruncated) {
    // An odd width leaves half a pixel, which the division drops: 301 pixels start at 169, 300
    // at 170. Digits share one advance, so the minus sign is what makes the widths differ here.
    struct TCase {
        int Score;
        bool Over;
    };
    const TCase cases[] = {{0, false}, {-1, false}, {123, false}, {0, true}, {-12, true}};
    bool sawOdd = false, sawEven = false;
    for (const TCase& c : cases) {
        const std::string text = c.Over ? OverText(c.Score) : RunningText(c.Score, 7);
        SCOPED_TRACE(text);
        const int w = MeasureText(*Form, c.Over ? 32 : 16, text);
        (w % 2 != 0 ? sawOdd : sawEven) = true;
        Form->SetGameState(c.Score, 7, 3, 0);
        Player()->SetY(c.Over ? 481 : 300);
        Form->UpdateStats();
        // TextOut leaves the pen at the end of the text.
        const int x = Form->StatsCanvas()->PenX() - w;
        EXPECT_EQ(Form->StatsCanvas()->PenY(), 0);
        EXPECT_EQ(2 * x + w, w % 2 != 0 ? kWidth - 1 : kWidth);
        EXPECT_EQ(x, (kWidth - w) / 2);
    }
    EXPECT_TRUE(sawOdd && sawEven) << "the cases must cover both parities of width";
}

TEST_F(ScoreLineTest, NothingIsDrawnWithoutAnOverlayOrWhileItIsLost) {
    // While the display is away the line is not drawn and nothing is raised.
    Display.Lose();
    EXPECT_NO_THROW(Form->UpdateStats());
    EXPECT_FALSE(Form->StatsCanvas()->HandleAllocated());
    Form->SetGameState(6, 2, 3, 0);
    Player()->SetY(481);
    EXPECT_NO_THROW(Rules()) << "the rules carry on";
    EXPECT_EQ(Form->StatsY(), 220);

    // Back again: the first frame restores the surfaces and the host redraws the line.
    Display.Regain();
    Frame(16);
    EXPECT_EQ(Overlay(), ExpectedOver(6));
}

TEST_F(GameTest, NothingIsDrawnBeforeTheFormIsShown) {
    Create();
    ASSERT_EQ(Form->StatsCanvas(), nullptr);
    EXPECT_NO_THROW(Form->UpdateStats());
    EXPECT_NO_THROW(Form->GameOver());
    EXPECT_EQ(Player()->GetY(), 481);
}

TEST_F(ScoreLineTest, RunningBandIsTransparentSoOnlyTheGlyphsCoverThePicture) {
    const uint8_t key = IndexOf(clBlack);
    const uint8_t white = IndexOf(clWhite);
    ASSERT_EQ(key, 0) << "black must be the overlay's transparent index in back2.bmp's palette";
    ASSERT_NE(white, key);

    Form->SetGameState(3, 8, 4, 0);
    Form->UpdateStats();
    const std::string text = RunningText(3, 8);
    const int x0 = CentreOf(16, text);
    const int x1 = x0 + MeasureText(*Form, 16, text);
    const auto overlay = Overlay();
    size_t glyphs = 0;
    for (int y = 0; y < kBand; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const uint8_t v = overlay[static_cast<size_t>(y * kWidth + x)];
            if (v == key)
                continue;
            ASSERT_EQ(v, white) << "at " << x << "," << y;
            ++glyphs;
            EXPECT_TRUE(x >= x0 && x < x1 && y < 30)
                << "a white pixel outside the text at " << x << "," << y;
        }
    EXPECT_GT(glyphs, 100u);

    // In a frame the keyed blit leaves the picture under the band and puts white glyphs over it.
    Frame(16);
    ASSERT_EQ(Form->AfterSprites.size(), size_t{kWidth * 480});
    ASSERT_EQ(Form->AfterOverlay.size(), size_t{kWidth * 480});
    size_t shown = 0, through = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const size_t at = static_cast<size_t>(y * kWidth + x);
            const bool inBand = y >= 10 && y < 10 + kBand;
            const bool glyph =
                inBand && overlay[static_cast<size_t>((y - 10) * kWidth + x)] == white;
            ASSERT_EQ(Form->AfterOverlay[at], glyph ? white : Form->AfterSprites[at])
                << "at " << x << "," << y;
            const uint32_t rgb = Display.Frame[at];
            if (glyph) {
                EXPECT_EQ(rgb, 0xFFFFFFu) << "glyph at " << x << "," << y;
                ++shown;
            } else if (inBand && rgb != 0xFFFFFFu) {
                ++through;
            }
        }
    EXPECT_EQ(shown, glyphs);
    // The background shows through the band (the night sky is not white).
    EXPECT_GT(through, size_t{kWidth * kBand * 9 / 10});
}

TEST_F(ScoreLineTest, GameOverBandIsWhiteWithRedGlyphsInTheMiddleOfTheScreen) {
    GameOverWith(5);
    const uint8_t white = IndexOf(clWhite);
    const uint8_t red = IndexOf(clRed);
    ASSERT_NE(white, red);
    ASSERT_NE(white, 0);

    Frame(16);
    size_t redPixels = 0;
    for (int y = 220; y < 220 + kBand; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const uint32_t rgb = Display.Frame[static_cast<size_t>(y * kWidth + x)];
            if (rgb == 0xFF0000u)
                ++redPixels;
            else
                ASSERT_EQ(rgb, 0xFFFFFFu) << "at " << x << "," << y;
        }
    EXPECT_GT(redPixels, 200u);
    // Above and below the band the picture is the game's.
    EXPECT_EQ(Form->AfterOverlay[static_cast<size_t>(219 * kWidth + 5)],
              Form->AfterSprites[static_cast<size_t>(219 * kWidth + 5)]);
    EXPECT_NE(Display.Frame[static_cast<size_t>(300 * kWidth + 5)], 0xFFFFFFu);
}

} // namespace lumo
