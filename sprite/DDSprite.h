#pragma once
/// \file
/// TDDSprite: one moving figure of the full-screen display. Position, velocity and acceleration
/// are 16.16 fixed point; every accessor and step is virtual and is always called virtually.
#include <cstdint>

#include "platform/rtl/Classes.h"
#include "platform/rtl/Events.h"
#include "platform/rtl/Types.h"

namespace lumo {

class TDDSprite;

using TFrameNumberEvent = TEvent<TObject* /*Sender*/, int32_t /*Ticks*/,
                                 int32_t /*TicksSinceLastFrame*/, uint32_t& /*FrameNumber*/>;
using TCheckLimitsEvent = TEvent<TDDSprite* /*Sprite*/, bool& /*DoDefaultProcessing*/>;

class TDDSprite : public TComponent {
    LUMO_CLASS_INFO
public:
    explicit TDDSprite(TComponent* AOwner);
    ~TDDSprite() override;
    /// Hides the sprite through the virtual SetVisible while a subclass can still see the call.
    void BeforeDestruction() override;

    /// The seventeen virtual operations, in slot order.
    virtual int16_t GetX();
    virtual void SetX(int16_t Value);
    virtual int16_t GetY();
    virtual void SetY(int16_t Value);
    virtual double GetVelocityX();
    virtual void SetVelocityX(double Value);
    virtual double GetVelocityY();
    virtual void SetVelocityY(double Value);
    virtual double GetAccelerationX();
    virtual void SetAccelerationX(double Value);
    virtual double GetAccelerationY();
    virtual void SetAccelerationY(double Value);
    virtual void SetVisible(bool Value);
    virtual void GetFrameNumber(int32_t Ticks, int32_t TicksSinceLastFrame, uint32_t& FrameNumber);
    virtual void Bounce();
    virtual void CheckLimits();
    virtual void Move(int32_t Elapsed);

    /// State read and written directly (no side effects).
    bool Visible() const { return FVisible; }
    bool AutoBounce() const { return FAutoBounce; }
    void SetAutoBounce(bool v) { FAutoBounce = v; }
    int16_t W() const { return FW; }
    void SetW(int16_t v) { FW = v; }
    int16_t H() const { return FH; }
    void SetH(int16_t v) { FH = v; }
    uint32_t AnimationInterval() const { return FAnimationInterval; }
    void SetAnimationInterval(uint32_t v) { FAnimationInterval = v; }
    uint32_t AnimationStart() const { return FAnimationStart; }
    void SetAnimationStart(uint32_t v) { FAnimationStart = v; }
    uint32_t AnimationStop() const { return FAnimationStop; }
    void SetAnimationStop(uint32_t v) { FAnimationStop = v; }
    uint32_t AnimationOffset() const { return FAnimationOffset; }
    void SetAnimationOffset(uint32_t v) { FAnimationOffset = v; }
    int32_t ZAnimationStepX() const { return FZAnimationStepX; }
    void SetZAnimationStepX(int32_t v) { FZAnimationStepX = v; }
    int32_t ZAnimationStepY() const { return FZAnimationStepY; }
    void SetZAnimationStepY(int32_t v) { FZAnimationStepY = v; }
    int32_t ZAnimationStartX() const { return FZAnimationStartX; }
    void SetZAnimationStartX(int32_t v) { FZAnimationStartX = v; }
    int32_t ZAnimationStartY() const { return FZAnimationStartY; }
    void SetZAnimationStartY(int32_t v) { FZAnimationStartY = v; }
    int32_t ZAnimationLine() const { return FZAnimationLine; }
    void SetZAnimationLine(int32_t v) { FZAnimationLine = v; }
    int32_t TimeCount() const { return FTimeCount; }
    void SetTimeCount(int32_t v) { FTimeCount = v; }
    int32_t TagX() const { return FTagX; }
    void SetTagX(int32_t v) { FTagX = v; }
    int32_t TagY() const { return FTagY; }
    void SetTagY(int32_t v) { FTagY = v; }
    const TFrameNumberEvent& OnGetFrameNumber() const { return FOnGetFrameNumber; }
    void SetOnGetFrameNumber(TFrameNumberEvent e) { FOnGetFrameNumber = e; }
    const TCheckLimitsEvent& OnCheckLimits() const { return FOnCheckLimits; }
    void SetOnCheckLimits(TCheckLimitsEvent e) { FOnCheckLimits = e; }

    /// The raw 16.16 values, for traces and tests.
    int32_t RawX() const { return FX; }
    int32_t RawY() const { return FY; }
    void SetRawX(int32_t v) { FX = v; }
    void SetRawY(int32_t v) { FY = v; }
    int32_t RawVelocityX() const { return FVelocityX; }
    int32_t RawVelocityY() const { return FVelocityY; }
    int32_t RawAccelerationX() const { return FAccelerationX; }
    int32_t RawAccelerationY() const { return FAccelerationY; }

private:
    /// Declaration order of the state. Everything starts at zero, as in a fresh object; the
    /// constructor then sets the defaults.
    bool FVisible = false;
    bool FAutoBounce = false;
    int32_t FX = 0;
    int32_t FY = 0;
    int16_t FW = 0;
    int16_t FH = 0;
    int32_t FVelocityX = 0;
    int32_t FVelocityY = 0;
    int32_t FAccelerationX = 0;
    int32_t FAccelerationY = 0;

public:
    /// The rectangle the sprite stays inside; filled by the owner when the sprite is inserted.
    TRect Limits;

private:
    uint32_t FAnimationInterval = 0;
    uint32_t FAnimationStart = 0;
    uint32_t FAnimationStop = 0;
    uint32_t FAnimationOffset = 0;
    int32_t FZAnimationStepX = 0;
    int32_t FZAnimationStepY = 0;
    int32_t FZAnimationStartX = 0;
    int32_t FZAnimationStartY = 0;
    int32_t FZAnimationLine = 0;
    int32_t FTimeCount = 0;
    int32_t FTagX = 0;
    int32_t FTagY = 0;
    TFrameNumberEvent FOnGetFrameNumber;
    TCheckLimitsEvent FOnCheckLimits;
};

/// Value x 65536 rounded to the nearest integer, ties to even; EInvalidOp when Value is not a
/// number or the result does not fit in 32 signed bits.
int32_t ToFixed(double Value);

} // namespace lumo
