#include "game/Form1.h"

#include <cmath>
#include <cstdio>

#include "Form1.dfm.h"
#include "host/TraceFields.h"
#include "platform/rtl/Published.h"
#include "platform/rtl/Random.h"
#include "platform/rtl/Wrap.h"

namespace lumo {

TForm1* Form1 = nullptr;

namespace {

constexpr int16_t kLeftWall = 10;
constexpr int16_t kRightWall = 565;
constexpr int16_t kScrollLine = 100;
constexpr int16_t kBottom = 480;
constexpr int16_t kWrapBelow = 415;
constexpr int16_t kWrapBy = 420;

// The three landing tests in their order; each reads the platform before the player (the
// accessors are virtual calls, so the order of the reads is kept fixed). A player that started
// the move above the window and ended it below went through it: one slow frame (about 1 px/ms
// when falling) is enough to step over the 19-pixel window.
bool Lands(TDDSprite* platform, TDDSprite* player, std::optional<int16_t> moveStartY) {
    const int32_t px = platform->GetX();
    if (std::abs(px - player->GetX()) >= 32)
        return false;
    const int32_t py = platform->GetY();
    const int32_t y = player->GetY();
    const bool inWindow = std::abs(py - y - 28) < 10;
    const bool crossed = moveStartY.has_value() && *moveStartY < py - 37 && y > py - 19;
    if (!inWindow && !crossed)
        return false;
    return player->GetVelocityY() > 0;
}

} // namespace

float SpeedFromDraw(uint32_t r) {
    // The product is formed in extended precision and rounded once to single precision, and the
    // small-speed test compares in extended precision too: 4 x 0.0025 rounds to 0.0099999998,
    // just below 0.01, so every |k| <= 4 becomes +0.01.
    const long double product = static_cast<long double>(static_cast<int32_t>(r) - 100) * 0.0025L;
    float x = static_cast<float>(product);
    if (std::fabs(static_cast<long double>(x)) < 0.01L)
        x = 0.01f;
    return x;
}

const TClassInfo& TForm1::StaticClass() {
    using published::FieldOf;
    using published::Handler;
    using F = TForm1;
    static const TMethodInfo methods[] = {
        Handler<&F::DDSprite1CheckLimits>("DDSprite1CheckLimits"),
        Handler<&F::FormShow>("FormShow"),
        Handler<&F::FormKeyDown>("FormKeyDown"),
        Handler<&F::FormCreate>("FormCreate"),
    };
    static const TFieldInfo fields[] = {
        FieldOf<&F::DDSprite1>("DDSprite1"), FieldOf<&F::DDSprite2>("DDSprite2"),
        FieldOf<&F::DDSprite3>("DDSprite3"), FieldOf<&F::DDSprite4>("DDSprite4"),
        FieldOf<&F::DDSprite5>("DDSprite5"), FieldOf<&F::DDSprite6>("DDSprite6"),
        FieldOf<&F::DDSprite7>("DDSprite7"), FieldOf<&F::DDSprite8>("DDSprite8"),
    };
    static const TClassInfo info{
        "TForm1", &TLumoform::StaticClass(), nullptr, {}, methods, fields, Form1Dfm, Form1DfmName};
    return info;
}

TForm1::TForm1(TComponent* AOwner) : TLumoform(AOwner) {}

void TForm1::FormCreate(TObject* Sender) {
    TLumoform::FormCreate(Sender);
    FImageFile = "back2.bmp";
}

void TForm1::FormShow(TObject* Sender) {
    TLumoform::FormShow(Sender);
    FHighScore = 0;
    NewGame();
}

void TForm1::FormKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift) {
    TLumoform::FormKeyDown(Sender, Key, Shift);
    if (Key != VK_SPACE)
        return;
    TDDSprite* P = DDSprite1;
    if (P->GetY() > kBottom) {
        NewGame();
        return;
    }
    if (FStandingOn > 0) {
        FStandingOn = 0;
        P->SetVelocityX(P->GetVelocityX() * 0.5);
        P->SetVelocityY(-0.75);
        P->SetAccelerationY(2.0);
        P->SetAnimationStart(1);
        P->SetAnimationStop(16);
    }
}

bool TForm1::IsOver() const {
    return DDSprite1 != nullptr && DDSprite1->GetY() > kBottom;
}

float TForm1::RandomSpeed() {
    return SpeedFromDraw(Random(201));
}

void TForm1::NewGame() {
    if (FScore > FHighScore)
        FHighScore = FScore;
    FScore = 0;
    FLastPlatform = 7;
    FStandingOn = 0;
    FStatsY = 10;
    TDDSprite* P = DDSprite1;
    P->SetX(300);
    P->SetY(355);
    P->SetAccelerationY(1.0);
    P->SetVelocityX(0);
    P->SetVelocityY(0);
    const int count = FSprites->Count();
    for (int i = 1; i <= count - 1; ++i) {
        TDDSprite* platform = FSprites->Items(i);
        platform->SetX(300);
        platform->SetY(wrap::To16(60 * i - 5));
        platform->SetVelocityX(i < count - 1 ? static_cast<double>(RandomSpeed()) : 0.0);
    }
    UpdateStats();
}

void TForm1::GameOver() {
    TDDSprite* P = DDSprite1;
    P->SetY(kBottom + 1);
    P->SetVelocityY(0);
    P->SetAccelerationY(0);
    FStatsY = 220;
    UpdateStats();
}

void TForm1::DoFrame() {
    // Nothing between here and the player's move changes its position; the value is dropped
    // however the frame ends, so it never outlives the frame it was taken in.
    struct TForget {
        std::optional<int16_t>& Value;
        ~TForget() { Value.reset(); }
    } forget{FMoveStartY};
    FMoveStartY = DDSprite1->GetY();
    TLumoform::DoFrame();
}

void TForm1::DDSprite1CheckLimits(TDDSprite*, bool&) {
    TDDSprite* P = DDSprite1;
    const int count = FSprites->Count();

    // Riding: the player moves with its platform.
    if (FStandingOn > 0)
        P->SetVelocityX(FSprites->Items(FStandingOn)->GetVelocityX());

    // Side walls.
    if (P->GetX() < kLeftWall) {
        P->SetX(kLeftWall);
        P->SetVelocityX(FStandingOn > 0 ? 0.0 : std::fabs(P->GetVelocityX()));
    } else if (P->GetX() > kRightWall) {
        P->SetX(kRightWall);
        P->SetVelocityX(FStandingOn > 0 ? 0.0 : -std::fabs(P->GetVelocityX()));
    }

    // Scroll, or fall out.
    if (P->GetY() < kScrollLine) {
        const int32_t dy = kScrollLine - P->GetY();
        P->SetY(kScrollLine);
        for (int i = 1; i <= count - 1; ++i) {
            TDDSprite* platform = FSprites->Items(i);
            platform->SetY(wrap::To16(platform->GetY() + dy));
            if (platform->GetY() > kWrapBelow) {
                platform->SetY(wrap::To16(platform->GetY() - kWrapBy));
                platform->SetVelocityX(static_cast<double>(RandomSpeed()));
            }
        }
    } else if (P->GetY() > kBottom) {
        GameOver();
    }

    // Landing: within the window of a platform while falling.
    for (int i = 1; i <= count - 1; ++i) {
        TDDSprite* platform = FSprites->Items(i);
        // A scroll in this call leaves the move's start as it was: a move that scrolls cannot
        // also cross a window.
        if (Lands(platform, P, FMoveStartY)) {
            const int32_t d = (FLastPlatform - i + 8) % 7;
            if (d == 1 || d == 2) {
                FScore += d;
                FLastPlatform = i - 1;
            }
            FStandingOn = i;
            P->SetVelocityX(platform->GetVelocityX());
            P->SetVelocityY(0);
            P->SetAccelerationY(0);
            P->SetY(wrap::To16(platform->GetY() - 32));
            P->SetAnimationStart(0);
            P->SetAnimationStop(0);
            UpdateStats();
        }
    }
}

bool TForm1::BestSoFar(int32_t& Best) const {
    Best = FScore > FHighScore ? FScore : FHighScore;
    return true;
}

void TForm1::ShowKeptBest(int32_t Best) {
    if (Best <= FHighScore)
        return;
    FHighScore = Best;
    UpdateStats();
}

void TForm1::AddTraceFields(TTraceFields& Fields) {
    Fields.Add("score", FScore);
    Fields.Add("high", FHighScore);
    Fields.Add("standing", FStandingOn);
    Fields.Add("last", FLastPlatform);
}

void TForm1::UpdateStats() {
    if (FStatsCanvas == nullptr || !FStatsCanvas->SurfaceValid())
        return;
    TDDCanvasRelease release(FStatsCanvas);
    char text[256];
    const bool over = DDSprite1->GetY() >= kBottom;
    if (over) {
        FStatsCanvas->Font()->SetSize(32);
        FStatsCanvas->Font()->SetColor(clRed);
        std::snprintf(text, sizeof text, "Game Over   Score = %d ", FScore);
    } else {
        FStatsCanvas->Font()->SetSize(16);
        FStatsCanvas->Font()->SetColor(clWhite);
        std::snprintf(text, sizeof text, "Score = %d : High-Score = %d", FScore, FHighScore);
    }
    // The game-over band is white under red text. The running line's band takes the overlay's
    // key colour instead of white: white text on a white band could never be read, so only the
    // glyphs cover the picture.
    FStatsCanvas->Brush()->SetColor(over ? clWhite : clBlack);
    FStatsCanvas->FillRect(FStatsRect);
    FStatsCanvas->Brush()->SetStyle(bsClear);
    FStatsCanvas->TextOut((FStatsRect.Right - FStatsCanvas->TextWidth(text)) / 2, 0, text);
}

} // namespace lumo
