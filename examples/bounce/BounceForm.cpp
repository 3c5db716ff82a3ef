#include "BounceForm.h"

#include <string>

#include "BounceForm.dfm.h"

namespace bounce {

using namespace lumo;

TBounceForm* BounceForm = nullptr;

const TClassInfo& TBounceForm::StaticClass() {
    using published::FieldOf;
    using published::Handler;
    using F = TBounceForm;
    // The form definition binds its handlers and sprites by these names.
    static const TMethodInfo methods[] = {
        Handler<&F::FormCreate>("FormCreate"),
        Handler<&F::FormShow>("FormShow"),
        Handler<&F::FormKeyDown>("FormKeyDown"),
    };
    static const TFieldInfo fields[] = {
        FieldOf<&F::Ball1>("Ball1"),
        FieldOf<&F::Ball2>("Ball2"),
        FieldOf<&F::Ball3>("Ball3"),
    };
    static const TClassInfo info{
        "TBounceForm", &TLumoform::StaticClass(), nullptr, {}, methods, fields,
        BounceFormDfm, BounceFormDfmName};
    return info;
}

TBounceForm::TBounceForm(TComponent* AOwner) : TLumoform(AOwner) {}

void TBounceForm::FormCreate(TObject* Sender) {
    TLumoform::FormCreate(Sender);
    // Looked up beside the executable; the build paints it there.
    FImageFile = "bounce.bmp";
}

void TBounceForm::FormShow(TObject* Sender) {
    TLumoform::FormShow(Sender); // takes the display, loads the image, starts the frames
    UpdateStats();
}

void TBounceForm::FormKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift) {
    TLumoform::FormKeyDown(Sender, Key, Shift); // Esc and F12 close
    if (Key == VK_SPACE)
        AddBall();
}

void TBounceForm::AddBall() {
    if (FSprites->Count() >= kMaxBalls)
        return;
    // Owned by the form: inserting it puts it on the host's sprite list with the screen as its
    // limits, and the form frees it at the end. Each new ball starts elsewhere and faster.
    auto* ball = new TDDSprite(this);
    const int32_t n = FSprites->Count();
    ball->SetX(static_cast<int16_t>(40 * n));
    ball->SetY(static_cast<int16_t>(20 * n));
    ball->SetVelocityX(0.1 + 0.02 * n);
    ball->SetVelocityY(0.15);
    ball->SetAccelerationY(0.0005);
    ball->SetAnimationStart(0);
    ball->SetAnimationStop(3);
    ball->SetAnimationInterval(100);
    UpdateStats();
}

void TBounceForm::UpdateStats() {
    if (FStatsCanvas == nullptr || !FStatsCanvas->SurfaceValid())
        return;
    TDDCanvasRelease release(FStatsCanvas);
    // Palette index 0 (black here) is the overlay's key: the fill leaves only the text.
    FStatsCanvas->Brush()->SetColor(clBlack);
    FStatsCanvas->FillRect(FStatsRect);
    FStatsCanvas->Brush()->SetStyle(bsClear);
    FStatsCanvas->Font()->SetColor(clWhite);
    const std::string text = std::to_string(FSprites->Count()) + " balls - Space adds one";
    FStatsCanvas->TextOut(10, 0, text.c_str());
}

} // namespace bounce
