#include "BreakerForm.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "BreakerForm.dfm.h"
#include "host/TraceFields.h"
#include "platform/rtl/Published.h"
#include "platform/rtl/Random.h"

namespace breaker {

using namespace lumo;

TBreakerForm* BreakerForm = nullptr;

namespace {

// The field: the whole screen below the score's bar (the background paints its edge).
constexpr int32_t kFieldTop = 32;
constexpr int32_t kFieldRight = 640;
constexpr int32_t kFieldBottom = 480;
// The wall's top-left corner and its bricks, whose cells lie side by side from (0, 512) in the
// image, one for each row.
constexpr int32_t kWallX = 64;
constexpr int32_t kWallY = 64;
constexpr int32_t kBrickW = 64;
constexpr int32_t kBrickH = 24;
constexpr int32_t kBrickCellY = 512;
// The sprites' sizes and the paddle's line, as in BreakerForm.dfm.
constexpr int32_t kBall = 16;
constexpr int32_t kPaddleW = 96;
constexpr int32_t kPaddleY = 440;
// Speeds in pixels per millisecond. Where the ball meets the paddle steers it: kSteer more across
// for each pixel off the paddle's middle.
constexpr double kBallSpeed = 0.3;
constexpr double kPaddleSpeed = 0.5;
constexpr double kSteer = 1.0 / 256;

bool Overlap(int32_t x, int32_t y, int32_t w, int32_t h, int32_t x2, int32_t y2, int32_t w2,
             int32_t h2) {
    return x < x2 + w2 && x2 < x + w && y < y2 + h2 && y2 < y + h;
}

} // namespace

const TClassInfo& TBreakerForm::StaticClass() {
    using published::FieldOf;
    using published::Handler;
    using F = TBreakerForm;
    // The form definition binds its handlers and sprites by these names.
    static const TMethodInfo methods[] = {
        Handler<&F::FormCreate>("FormCreate"),           Handler<&F::FormShow>("FormShow"),
        Handler<&F::FormKeyDown>("FormKeyDown"),         Handler<&F::FormKeyUp>("FormKeyUp"),
        Handler<&F::BallCheckLimits>("BallCheckLimits"),
    };
    static const TFieldInfo fields[] = {
        FieldOf<&F::Paddle>("Paddle"),
        FieldOf<&F::Ball>("Ball"),
    };
    static const TClassInfo info{
        "TBreakerForm", &TLumoform::StaticClass(), nullptr, {}, methods, fields,
        BreakerFormDfm, BreakerFormDfmName};
    return info;
}

TBreakerForm::TBreakerForm(TComponent* AOwner) : TLumoform(AOwner) {}

void TBreakerForm::FormCreate(TObject* Sender) {
    TLumoform::FormCreate(Sender);
    // Looked up beside the executable (or in the install's data folder); the build paints it.
    FImageFile = "breaker.bmp";
    RandSeed = kSeed; // the launch angles: the same every run (kSeed)
    NewGame();
}

void TBreakerForm::FormShow(TObject* Sender) {
    TLumoform::FormShow(Sender); // takes the display, loads the image, starts the frames
    UpdateStats();
}

void TBreakerForm::FormKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift) {
    TLumoform::FormKeyDown(Sender, Key, Shift); // Esc and F12 close
    // The paddle moves while the key is held: the key's release stops it (FormKeyUp).
    if (Key == VK_LEFT)
        Paddle->SetVelocityX(-kPaddleSpeed);
    else if (Key == VK_RIGHT)
        Paddle->SetVelocityX(kPaddleSpeed);
    else if (Key == VK_SPACE && FPlay == TPlay::Over)
        NewGame();
    else if (Key == VK_SPACE && FPlay == TPlay::Waiting)
        Launch();
}

void TBreakerForm::FormKeyUp(TObject*, uint16_t& Key, TShiftState) {
    // Only the key it moves by: letting go of Left while Right is held keeps it going right.
    if ((Key == VK_LEFT && Paddle->GetVelocityX() < 0) ||
        (Key == VK_RIGHT && Paddle->GetVelocityX() > 0))
        Paddle->SetVelocityX(0);
}

void TBreakerForm::NewGame() {
    FScore = 0;
    FLives = kLives;
    NewWall();
    Ball->SetVisible(true);
    UpdateStats();
}

void TBreakerForm::NewWall() {
    for (auto& row : FBricks)
        for (bool& brick : row)
            brick = true;
    FBricksLeft = kRows * kColumns;
    FPlay = TPlay::Waiting; // the ball goes back to the paddle
}

void TBreakerForm::Launch() {
    FPlay = TPlay::Moving;
    // Up, and across by one of nine amounts from -1/8 to 1/8.
    Ball->SetVelocityX((static_cast<int32_t>(Random(9)) - 4) / 32.0);
    Ball->SetVelocityY(-kBallSpeed);
    UpdateStats();
}

void TBreakerForm::LoseBall() {
    --FLives;
    FPlay = FLives > 0 ? TPlay::Waiting : TPlay::Over;
    if (FPlay == TPlay::Over)
        Ball->SetVisible(false);
    UpdateStats();
}

// The ball's limits are the game: the paddle moved before it (it comes first in the sprite
// list), so everything the ball meets this frame is where it is drawn next.
void TBreakerForm::BallCheckLimits(TDDSprite*, bool&) {
    if (FPlay != TPlay::Moving) {
        // Riding on the paddle (or hidden after the game): no motion of its own.
        Ball->SetX(static_cast<int16_t>(Paddle->GetX() + (kPaddleW - kBall) / 2));
        Ball->SetY(static_cast<int16_t>(kPaddleY - kBall));
        Ball->SetVelocityX(0);
        Ball->SetVelocityY(0);
        return;
    }
    if (Ball->GetX() <= 0) {
        Ball->SetX(0);
        Ball->SetVelocityX(std::fabs(Ball->GetVelocityX()));
    } else if (Ball->GetX() + kBall >= kFieldRight) {
        Ball->SetX(static_cast<int16_t>(kFieldRight - kBall));
        Ball->SetVelocityX(-std::fabs(Ball->GetVelocityX()));
    }
    if (Ball->GetY() <= kFieldTop) {
        Ball->SetY(static_cast<int16_t>(kFieldTop));
        Ball->SetVelocityY(std::fabs(Ball->GetVelocityY()));
    }
    HitPaddle();
    HitBrick();
    if (Ball->GetY() + kBall >= kFieldBottom)
        LoseBall();
}

void TBreakerForm::HitPaddle() {
    const int32_t x = Ball->GetX(), bottom = Ball->GetY() + kBall, paddle = Paddle->GetX();
    // Only on its way down, above the paddle, and only while its bottom is within the paddle's
    // thickness: a ball that went past the paddle's top is lost, not caught by its side.
    const bool above = x + kBall > paddle && x < paddle + kPaddleW;
    if (Ball->GetVelocityY() <= 0 || !above || bottom < kPaddleY || bottom > kPaddleY + Paddle->H())
        return;
    Ball->SetY(static_cast<int16_t>(kPaddleY - kBall));
    Ball->SetVelocityY(-kBallSpeed);
    const int32_t offCentre = (x + kBall / 2) - (paddle + kPaddleW / 2);
    Ball->SetVelocityX(offCentre * kSteer);
}

void TBreakerForm::HitBrick() {
    const int32_t x = Ball->GetX(), y = Ball->GetY();
    for (int32_t row = 0; row < kRows; ++row)
        for (int32_t column = 0; column < kColumns; ++column) {
            const int32_t bx = kWallX + column * kBrickW, by = kWallY + row * kBrickH;
            if (!FBricks[row][column] || !Overlap(x, y, kBall, kBall, bx, by, kBrickW, kBrickH))
                continue;
            FBricks[row][column] = false;
            --FBricksLeft;
            FScore += (kRows - row) * 10; // the higher rows are worth more
            // Turned back across when it went less deep into the brick across than down (it
            // came from the side), else up or down; in either case away from the brick's middle.
            const int32_t deepX = std::min(x + kBall, bx + kBrickW) - std::max(x, bx);
            const int32_t deepY = std::min(y + kBall, by + kBrickH) - std::max(y, by);
            if (deepX < deepY) {
                const double vx = std::fabs(Ball->GetVelocityX());
                Ball->SetVelocityX(x + kBall / 2 < bx + kBrickW / 2 ? -vx : vx);
            } else {
                const double vy = std::fabs(Ball->GetVelocityY());
                Ball->SetVelocityY(y + kBall / 2 < by + kBrickH / 2 ? -vy : vy);
            }
            if (FBricksLeft == 0)
                NewWall();
            UpdateStats();
            return; // one brick a frame
        }
}

void TBreakerForm::AfterStage(int32_t Stage) {
    if (Stage != 0)
        return;
    for (int32_t row = 0; row < kRows; ++row) {
        const TRect cell =
            Rect(row * kBrickW, kBrickCellY, (row + 1) * kBrickW, kBrickCellY + kBrickH);
        for (int32_t column = 0; column < kColumns; ++column) {
            if (!FBricks[row][column])
                continue;
            const auto x = static_cast<DWORD>(kWallX + column * kBrickW);
            const auto y = static_cast<DWORD>(kWallY + row * kBrickH);
            // Issued again while the surface is busy or was just restored, as the host does.
            while (!CheckResult(FBackBuffer->BltFast(x, y, FImage, &cell, DDBLTFAST_SRCCOLORKEY))) {
            }
        }
    }
}

void TBreakerForm::AddTraceFields(TTraceFields& Fields) {
    Fields.Add("score", FScore);
    Fields.Add("lives", FLives);
    Fields.Add("bricks", FBricksLeft);
}

void TBreakerForm::UpdateStats() {
    if (FStatsCanvas == nullptr || !FStatsCanvas->SurfaceValid())
        return;
    TDDCanvasRelease release(FStatsCanvas);
    // Palette index 0 (black) is the overlay's key: the fill leaves only the text.
    FStatsCanvas->Brush()->SetColor(clBlack);
    FStatsCanvas->FillRect(FStatsRect);
    FStatsCanvas->Brush()->SetStyle(bsClear);
    FStatsCanvas->Font()->SetColor(clWhite);
    // Into a buffer of its own: a brick broken in a frame's motion pass redraws the line, and a
    // frame allocates nothing.
    char text[80];
    if (FPlay == TPlay::Over)
        std::snprintf(text, sizeof text, "Game over - score %d - Space plays again", FScore);
    else
        std::snprintf(text, sizeof text, "Score %d    Lives %d%s", FScore, FLives,
                      FPlay == TPlay::Waiting ? "    Space launches the ball" : "");
    FStatsCanvas->TextOut(12, 4, text);
}

} // namespace breaker
