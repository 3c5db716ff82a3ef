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

/// After the sprite picked its cell for this frame: the handler may change FrameNumber.
using TFrameNumberEvent = TEvent<TObject* /*Sender*/, int32_t /*Ticks*/,
                                 int32_t /*TicksSinceLastFrame*/, uint32_t& /*FrameNumber*/>;
/// In place of the limits check: DoDefaultProcessing arrives false; set true, the default
/// clamping (and bounce) runs after the handler.
using TCheckLimitsEvent = TEvent<TDDSprite* /*Sprite*/, bool& /*DoDefaultProcessing*/>;

/// A figure drawn each frame from a cell of the host's image, moved by velocity and acceleration
/// and kept inside Limits.
class TDDSprite : public TComponent {
    LUMO_CLASS_INFO
public:
    /// Inserted into AOwner first (all fields still zero, so the owner can fill Limits), then the
    /// defaults: visible, bouncing, 64 x 64, a frame every 20 ms, cells from Y 480 ten to a row.
    explicit TDDSprite(TComponent* AOwner);
    ~TDDSprite() override;
    /// Hides the sprite through the virtual SetVisible while a subclass can still see the call.
    void BeforeDestruction() override;

    /// The seventeen virtual operations, in slot order. This one: the left edge in whole pixels,
    /// the 16.16 position rounded (a half up).
    virtual int16_t GetX();
    /// Puts the left edge at Value whole pixels, fraction 0.
    virtual void SetX(int16_t Value);
    /// The top edge in whole pixels, rounded as GetX.
    virtual int16_t GetY();
    /// Puts the top edge at Value whole pixels, fraction 0.
    virtual void SetY(int16_t Value);
    /// Pixels per millisecond, to the right.
    virtual double GetVelocityX();
    /// Sets the horizontal velocity, stored 16.16 (ToFixed).
    virtual void SetVelocityX(double Value);
    /// Pixels per millisecond, downwards.
    virtual double GetVelocityY();
    /// Sets the vertical velocity, stored 16.16 (ToFixed).
    virtual void SetVelocityY(double Value);
    /// Pixels per millisecond per second, to the right.
    virtual double GetAccelerationX();
    /// Sets the horizontal acceleration, stored 16.16 (ToFixed).
    virtual void SetAccelerationX(double Value);
    /// Pixels per millisecond per second, downwards.
    virtual double GetAccelerationY();
    /// Sets the vertical acceleration, stored 16.16 (ToFixed).
    virtual void SetAccelerationY(double Value);
    /// Shows or hides the sprite: a hidden one is not drawn and picks no cell, but still moves.
    virtual void SetVisible(bool Value);
    /// The cell to draw at Ticks: AnimationStart, or when AnimationStart < AnimationStop the
    /// cycle through them, one every AnimationInterval ms since TimeCount, shifted by
    /// AnimationOffset; then OnGetFrameNumber. EDivByZero for an interval of 0.
    virtual void GetFrameNumber(int32_t Ticks, int32_t TicksSinceLastFrame, uint32_t& FrameNumber);
    /// Turns the velocity away from an edge of Limits the sprite has reached; nothing for empty
    /// Limits.
    virtual void Bounce();
    /// OnCheckLimits, or by default: clamps the sprite inside non-empty Limits and, with
    /// AutoBounce, Bounce.
    virtual void CheckLimits();
    /// Advances Elapsed milliseconds: position by the old velocity, velocity by the acceleration,
    /// then CheckLimits.
    virtual void Move(int32_t Elapsed);

    /// State read and written directly (no side effects).
    bool Visible() const { return FVisible; }
    /// Whether the default limits check bounces; true for a new sprite.
    bool AutoBounce() const { return FAutoBounce; }
    /// Sets AutoBounce.
    void SetAutoBounce(bool v) { FAutoBounce = v; }
    /// Width of the sprite and of its cell in pixels.
    int16_t W() const { return FW; }
    /// Sets W.
    void SetW(int16_t v) { FW = v; }
    /// Height of the sprite and of its cell in pixels.
    int16_t H() const { return FH; }
    /// Sets H.
    void SetH(int16_t v) { FH = v; }
    /// Milliseconds each cell of the cycle shows.
    uint32_t AnimationInterval() const { return FAnimationInterval; }
    /// Sets AnimationInterval.
    void SetAnimationInterval(uint32_t v) { FAnimationInterval = v; }
    /// The first cell of the cycle.
    uint32_t AnimationStart() const { return FAnimationStart; }
    /// Sets AnimationStart.
    void SetAnimationStart(uint32_t v) { FAnimationStart = v; }
    /// The last cell of the cycle; not above AnimationStart: no cycle, AnimationStart only.
    uint32_t AnimationStop() const { return FAnimationStop; }
    /// Sets AnimationStop.
    void SetAnimationStop(uint32_t v) { FAnimationStop = v; }
    /// Cells the cycle is shifted by, so that sprites of one cycle need not move in step.
    uint32_t AnimationOffset() const { return FAnimationOffset; }
    /// Sets AnimationOffset.
    void SetAnimationOffset(uint32_t v) { FAnimationOffset = v; }
    /// Pixels from one cell to the next in a row of the grid.
    int32_t ZAnimationStepX() const { return FZAnimationStepX; }
    /// Sets ZAnimationStepX.
    void SetZAnimationStepX(int32_t v) { FZAnimationStepX = v; }
    /// Pixels from one row of cells to the next.
    int32_t ZAnimationStepY() const { return FZAnimationStepY; }
    /// Sets ZAnimationStepY.
    void SetZAnimationStepY(int32_t v) { FZAnimationStepY = v; }
    /// The grid's left edge in the image.
    int32_t ZAnimationStartX() const { return FZAnimationStartX; }
    /// Sets ZAnimationStartX.
    void SetZAnimationStartX(int32_t v) { FZAnimationStartX = v; }
    /// The grid's top edge in the image, 480 (below the background) for a new sprite.
    int32_t ZAnimationStartY() const { return FZAnimationStartY; }
    /// Sets ZAnimationStartY.
    void SetZAnimationStartY(int32_t v) { FZAnimationStartY = v; }
    /// Cells to a row of the grid; 0 leaves the sprite undrawn.
    int32_t ZAnimationLine() const { return FZAnimationLine; }
    /// Sets ZAnimationLine.
    void SetZAnimationLine(int32_t v) { FZAnimationLine = v; }
    /// The tick the animation cycle counts from.
    int32_t TimeCount() const { return FTimeCount; }
    /// Sets TimeCount, e.g. to the current tick to restart the cycle.
    void SetTimeCount(int32_t v) { FTimeCount = v; }
    /// A number the game keeps with the sprite; the host never reads it.
    int32_t TagX() const { return FTagX; }
    /// Sets TagX.
    void SetTagX(int32_t v) { FTagX = v; }
    /// A second number the game keeps with the sprite; the host never reads it.
    int32_t TagY() const { return FTagY; }
    /// Sets TagY.
    void SetTagY(int32_t v) { FTagY = v; }
    /// Called by GetFrameNumber after it picked the cell.
    const TFrameNumberEvent& OnGetFrameNumber() const { return FOnGetFrameNumber; }
    /// Binds OnGetFrameNumber.
    void SetOnGetFrameNumber(TFrameNumberEvent e) { FOnGetFrameNumber = e; }
    /// Called by CheckLimits in place of the default.
    const TCheckLimitsEvent& OnCheckLimits() const { return FOnCheckLimits; }
    /// Binds OnCheckLimits.
    void SetOnCheckLimits(TCheckLimitsEvent e) { FOnCheckLimits = e; }

private:
    // The trace writes the 16.16 values as they are, and the project's checks read and set them
    // (DDSpriteRaw.h, not installed).
    friend struct TDDSpriteRaw;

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
