#pragma once
// What the game tests share: a fresh application on an in-memory display, the game form made
// from its definition with the built back2.bmp, a clock the tests move themselves, and short
// ways to read surfaces and set up positions of play.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/Form1.h"
#include "platform/forms/Application.h"
#include "tests/support/MemoryDisplay.h"
#include "tests/support/ScopedApplication.h"
#include "tests/support/Surfaces.h"

namespace lumo {

// Records the back buffer after the sprites (stage 1) and after the overlay (stage 2) of every
// frame, so a test can tell what the overlay covered.
class TProbeForm1 : public TForm1 {
public:
    using TForm1::TForm1;
    std::vector<uint8_t> AfterSprites;
    std::vector<uint8_t> AfterOverlay;
    void AfterStage(int32_t Stage) override;
};

class GameTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Reads the definitions and runs FormCreate; the form is not shown yet.
    void Create();
    // Create, then show: the display is taken, the surfaces are built and the first game starts.
    void Start();

    TDDSprite* Player() const { return Form->DDSprite1; }
    TDDSprite* Platform(int i) const { return Form->Sprites()->Items(i); }
    // One frame drawn from a hook, after the clock moved on by Ms.
    void Frame(uint32_t Ms = 16);
    // The player's limits check alone: Move(0) moves nothing and ends in the game's rules.
    void Rules() { Player()->Move(0); }
    // The player in the air at (X, Y) with the given speeds, and the game's counters set.
    void PlaceInAir(int16_t X, int16_t Y, double VelocityX, double VelocityY);
    // The player standing on platform I (32 pixels above it), riding at the platform's speed.
    void PlaceOn(int I);

    // The palette index the overlay's device context gives a colour.
    uint8_t IndexOf(TColor Color) const;
    // The overlay as the score line left it.
    std::vector<uint8_t> Overlay() const { return ReadSurface(Form->Stats()); }

    TMemoryDisplay Display;
    TApplication* App = nullptr;
    TProbeForm1* Form = nullptr;

private:
    std::optional<TScopedApplication> FScope;
};

// The picture a line of text leaves on a 640 x 64 band drawn the way the score line is: the band
// filled with Band, then Text in Arial of Size points and colour Ink with its top-left at (X, 0).
// Drawn on a surface of the form's DirectDraw object, so the colours match the same palette.
std::vector<uint8_t> RenderBand(TForm1& Form, TColor Band, int Size, TColor Ink, int X,
                                const std::string& Text);
// The width of Text in Arial of Size points.
int MeasureText(TForm1& Form, int Size, const std::string& Text);

} // namespace lumo
