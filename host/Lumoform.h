#pragma once
/// \file
/// TLumoform: the base form of the full-screen frame host. It takes the display in exclusive
/// full-screen mode at 640x480x8, keeps every sprite placed on it in a list, and draws, flips and
/// moves them once per frame from the application's message and idle hooks.
#include <cstdint>
#include <string>
#include <vector>

#include "ddraw/DDCanvas.h"
#include "platform/directdraw/DirectDraw.h"
#include "platform/forms/Form.h"
#include "platform/rtl/Classes.h"
#include "sprite/DDSprite.h"

namespace lumo {

class TLumoform;
class TTraceFields;

/// What the last frame did with each sprite, in list order: for traces and tests.
struct TSpriteDrawRecord {
    bool Visible = false;
    bool Drawn = false;
    uint32_t Cell = 0;
};

/// Told when a frame has ended its motion pass (a frame that an exception cut short tells
/// nothing).
class IFrameObserver {
public:
    virtual void FrameDone(TLumoform& Form) = 0;

protected:
    virtual ~IFrameObserver() = default;
};

class TLumoform : public TForm {
    LUMO_CLASS_INFO
public:
    explicit TLumoform(TComponent* AOwner);
    ~TLumoform() override;

    /// Virtual operations new here, in slot order.
    virtual void UpdateStats();
    virtual void DoFrame();
    virtual void AfterStage(int32_t Stage);

    void Notification(TComponent* AComponent, TOperation Operation) override;

    /// Published handlers, bound by name from the form definition.
    void FormCreate(TObject* Sender);
    void FormDestroy(TObject* Sender);
    void FormKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
    void FormPaint(TObject* Sender);
    void FormShow(TObject* Sender);

    /// The executable's folder followed by the image file's name, computed at each use.
    std::string ImagePath();
    void SetActive(bool Value);
    void AppException(TObject* Sender, Exception* E);
    bool CheckResult(HRESULT Result);
    HRESULT RestoreSurfaces();
    void ReloadImage();
    void AppMessage(TMsg& Msg, bool& Handled);
    void AppIdle(TObject* Sender, bool& Done);

    /// Read access for subclasses' users, traces and tests.
    IDirectDraw* DirectDraw() const { return FDirectDraw; }
    IDirectDrawSurface* Primary() const { return FPrimary; }
    IDirectDrawSurface* BackBuffer() const { return FBackBuffer; }
    IDirectDrawPalette* Palette() const { return FPalette; }
    IDirectDrawSurface* Image() const { return FImage; }
    IDirectDrawSurface* Stats() const { return FStats; }
    uint32_t LastTicks() const { return FLastTicks; }
    bool Active() const { return FActive; }
    int32_t StatsX() const { return FStatsX; }
    int32_t StatsY() const { return FStatsY; }
    int32_t StatsWidth() const { return FStatsWidth; }
    int32_t StatsHeight() const { return FStatsHeight; }
    const TRect& StatsRect() const { return FStatsRect; }
    TDDCanvas* StatsCanvas() const { return FStatsCanvas; }
    TDDCanvas* PrimaryCanvas() const { return FPrimaryCanvas; }
    TDDCanvas* BackCanvas() const { return FBackCanvas; }
    TList<TDDSprite>* Sprites() const { return FSprites; }
    const std::string& ImageFile() const { return FImageFile; }
    void SetImageFile(std::string Value) { FImageFile = std::move(Value); }

    /// The last completed frame: its tick count, elapsed time and what it drew of each sprite.
    uint32_t FrameTicks() const { return FLastTicks; }
    int32_t FrameElapsed() const { return FFrameElapsed; }
    const std::vector<TSpriteDrawRecord>& DrawRecords() const { return FDrawRecords; }
    void SetFrameObserver(IFrameObserver* Observer) { FFrameObserver = Observer; }
    /// A subclass's own fields at the end of a frame's trace line (the base form has none).
    virtual void AddTraceFields(TTraceFields& Fields);

protected:
    IDirectDraw* FDirectDraw = nullptr;
    IDirectDrawSurface* FPrimary = nullptr;
    IDirectDrawSurface* FBackBuffer = nullptr;
    IDirectDrawPalette* FPalette = nullptr;
    IDirectDrawSurface* FImage = nullptr;
    IDirectDrawSurface* FStats = nullptr;
    uint32_t FLastTicks = 0;
    bool FActive = false;
    int32_t FStatsX = 0;
    int32_t FStatsY = 0;
    int32_t FStatsWidth = 0;
    int32_t FStatsHeight = 0;
    TRect FStatsRect;
    TDDCanvas* FStatsCanvas = nullptr;
    TDDCanvas* FPrimaryCanvas = nullptr;
    TDDCanvas* FBackCanvas = nullptr;
    TList<TDDSprite>* FSprites = nullptr;
    std::string FImageFile;

private:
    /// Diagnostics of the last frame; sized when sprites register, so a frame never allocates.
    std::vector<TSpriteDrawRecord> FDrawRecords;
    int32_t FFrameElapsed = 0;
    IFrameObserver* FFrameObserver = nullptr;
};

} // namespace lumo
