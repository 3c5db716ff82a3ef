#include "sprite/DDSprite.h"

#include <cmath>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Published.h"
#include "platform/rtl/Wrap.h"

namespace lumo {

namespace {
constexpr int64_t kMaxUnsignedProperty = 2147483647; // the declared range of the unsigned ones

// Upper half as signed whole pixels, plus one when the fraction is a half or more; in 16 bits.
int16_t RoundPosition(int32_t v) {
    const int32_t whole = v >> 16; // arithmetic shift: floor(v / 65536)
    const uint32_t fraction = static_cast<uint32_t>(v) & 0xFFFFu;
    return wrap::To16(wrap::Add(whole, fraction > 0x7FFFu ? 1 : 0));
}

int32_t FromWhole(int16_t v) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint16_t>(v)) << 16);
}
} // namespace

int32_t ToFixed(double Value) {
    const double scaled = Value * 65536.0; // exact unless it overflows to infinity
    double r = std::floor(scaled);
    const double diff = scaled - r;
    if (diff > 0.5 || (diff == 0.5 && std::fmod(r, 2.0) != 0.0))
        r += 1.0;
    if (!(r >= -2147483648.0 && r <= 2147483647.0)) // NaN fails here too
        throw EInvalidOp();
    return static_cast<int32_t>(r);
}

const TClassInfo& TDDSprite::StaticClass() {
    using published::Property;
    using S = TDDSprite;
    static const TPropInfo props[] = {
        Property<&S::GetX, &S::SetX>::Make("X"),
        Property<&S::GetY, &S::SetY>::Make("Y"),
        Property<&S::FW>::Make("W", 64),
        Property<&S::FH>::Make("H", 64),
        Property<&S::GetVelocityX, &S::SetVelocityX>::Make("VelocityX"),
        Property<&S::GetVelocityY, &S::SetVelocityY>::Make("VelocityY"),
        Property<&S::GetAccelerationX, &S::SetAccelerationX>::Make("AccelerationX"),
        Property<&S::GetAccelerationY, &S::SetAccelerationY>::Make("AccelerationY"),
        Property<&S::FAnimationInterval>::Make("AnimationInterval", 20, {}, 0,
                                               kMaxUnsignedProperty),
        Property<&S::FAnimationStart>::Make("AnimationStart", {}, {}, 0, kMaxUnsignedProperty),
        Property<&S::FAnimationStop>::Make("AnimationStop", {}, {}, 0, kMaxUnsignedProperty),
        Property<&S::FAnimationOffset>::Make("AnimationOffset", {}, {}, 0, kMaxUnsignedProperty),
        Property<&S::FOnGetFrameNumber>::Make("OnGetFrameNumber"),
        Property<&S::FOnCheckLimits>::Make("OnCheckLimits"),
        Property<&S::FAutoBounce>::Make("AutoBounce", 1),
        Property<&S::FVisible, &S::SetVisible>::Make("Visible", 1),
        Property<&S::FZAnimationStepX>::Make("ZAnimationStepX", 64),
        Property<&S::FZAnimationStepY>::Make("ZAnimationStepY", 64),
        Property<&S::FZAnimationStartX>::Make("ZAnimationStartX", 0),
        Property<&S::FZAnimationStartY>::Make("ZAnimationStartY", 480),
        Property<&S::FZAnimationLine>::Make("ZAnimationLine", 10),
        Property<&S::FTimeCount>::Make("TimeCount", 0),
        Property<&S::FTagX>::Make("TagX", 0),
        Property<&S::FTagY>::Make("TagY", 0),
    };
    static const TClassInfo info{
        "TDDSprite",
        &TComponent::StaticClass(),
        [](TComponent* owner) -> TComponent* { return new TDDSprite(owner); },
        props,
        {},
        {}};
    return info;
}

TDDSprite::TDDSprite(TComponent* AOwner) : TComponent(nullptr) {
    // The component's own creation comes first: the owner is told of the insertion while every
    // field is still zero, so it can fill Limits before the defaults below are set.
    if (AOwner != nullptr)
        AOwner->InsertComponent(this);
    FVisible = true;
    FAnimationInterval = 20;
    FAutoBounce = true;
    FW = 64;
    FH = 64;
    FZAnimationStepX = 64;
    FZAnimationStepY = 64;
    FZAnimationStartX = 0;
    FZAnimationStartY = 480;
    FZAnimationLine = 10;
    FTimeCount = 0;
}

void TDDSprite::BeforeDestruction() {
    SetVisible(false);
    TComponent::BeforeDestruction();
}

TDDSprite::~TDDSprite() {
    // Hidden before the owner hears of the removal, so its list never holds a visible ghost. A
    // sprite freed the framework's way is already hidden (BeforeDestruction); this covers delete.
    SetVisible(false);
    if (Owner() != nullptr)
        Owner()->RemoveComponent(this);
}

int16_t TDDSprite::GetX() {
    return RoundPosition(FX);
}
void TDDSprite::SetX(int16_t Value) {
    FX = FromWhole(Value);
}
int16_t TDDSprite::GetY() {
    return RoundPosition(FY);
}
void TDDSprite::SetY(int16_t Value) {
    FY = FromWhole(Value);
}

double TDDSprite::GetVelocityX() {
    return FVelocityX / 65536.0;
}
void TDDSprite::SetVelocityX(double Value) {
    FVelocityX = ToFixed(Value);
}
double TDDSprite::GetVelocityY() {
    return FVelocityY / 65536.0;
}
void TDDSprite::SetVelocityY(double Value) {
    FVelocityY = ToFixed(Value);
}
double TDDSprite::GetAccelerationX() {
    return FAccelerationX / 65536.0;
}
void TDDSprite::SetAccelerationX(double Value) {
    FAccelerationX = ToFixed(Value);
}
double TDDSprite::GetAccelerationY() {
    return FAccelerationY / 65536.0;
}
void TDDSprite::SetAccelerationY(double Value) {
    FAccelerationY = ToFixed(Value);
}

void TDDSprite::SetVisible(bool Value) {
    FVisible = Value;
}

void TDDSprite::GetFrameNumber(int32_t Ticks, int32_t TicksSinceLastFrame, uint32_t& FrameNumber) {
    if (FAnimationStart < FAnimationStop) {
        const int32_t d = wrap::Sub(Ticks, FTimeCount);
        const auto interval = static_cast<int32_t>(FAnimationInterval);
        // Frames in the cycle; 0 only for a range beyond the declared one, which divides by zero
        // just the same.
        const auto count = static_cast<int32_t>(FAnimationStop - FAnimationStart + 1u);
        if (interval == 0 || count == 0)
            throw EDivByZero();
        const int32_t q = wrap::Div(d, interval);
        const int32_t n = wrap::Add(q, static_cast<int32_t>(FAnimationOffset));
        const int32_t m = wrap::Rem(n, count);
        FrameNumber = FAnimationStart + static_cast<uint32_t>(m);
    } else {
        FrameNumber = FAnimationStart;
    }
    if (FOnGetFrameNumber)
        FOnGetFrameNumber(this, Ticks, TicksSinceLastFrame, FrameNumber);
}

void TDDSprite::Bounce() {
    if (IsRectEmpty(Limits))
        return;
    if (GetX() <= Limits.Left)
        SetVelocityX(std::fabs(GetVelocityX()));
    else if (GetX() + W() + 1 >= Limits.Right)
        SetVelocityX(-std::fabs(GetVelocityX()));
    if (GetY() <= Limits.Top)
        SetVelocityY(std::fabs(GetVelocityY()));
    else if (GetY() + H() + 1 >= Limits.Bottom)
        SetVelocityY(-std::fabs(GetVelocityY()));
}

void TDDSprite::CheckLimits() {
    bool DoDefaultProcessing = true;
    if (FOnCheckLimits) {
        DoDefaultProcessing = false;
        FOnCheckLimits(this, DoDefaultProcessing);
    }
    if (!DoDefaultProcessing)
        return;
    if (!IsRectEmpty(Limits)) {
        if (GetX() < Limits.Left)
            SetX(wrap::To16(Limits.Left));
        else if (GetX() + W() >= Limits.Right)
            SetX(wrap::To16(wrap::Sub(wrap::Sub(Limits.Right, W()), 1)));
        if (GetY() < Limits.Top)
            SetY(wrap::To16(Limits.Top));
        else if (GetY() + H() >= Limits.Bottom)
            SetY(wrap::To16(wrap::Sub(wrap::Sub(Limits.Bottom, H()), 1)));
    }
    if (FAutoBounce)
        Bounce();
}

void TDDSprite::Move(int32_t Elapsed) {
    // Both positions move with the velocities from before this call.
    FX = wrap::Add(FX, wrap::Mul(FVelocityX, Elapsed));
    FY = wrap::Add(FY, wrap::Mul(FVelocityY, Elapsed));
    FVelocityX = wrap::Add(FVelocityX, wrap::Div(wrap::Mul(FAccelerationX, Elapsed), 1000));
    FVelocityY = wrap::Add(FVelocityY, wrap::Div(wrap::Mul(FAccelerationY, Elapsed), 1000));
    CheckLimits();
}

} // namespace lumo
