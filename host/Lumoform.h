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
// What the last frame drew of each sprite (host/LastFrame.h): the trace writes it.
struct TSpriteDrawRecord;

/// Told when a frame has ended its motion pass (a frame that an exception cut short tells
/// nothing).
class IFrameObserver {
public:
    /// The frame of Form has flipped and moved its sprites.
    virtual void FrameDone(TLumoform& Form) = 0;

protected:
    virtual ~IFrameObserver() = default;
};

/// The form a game derives from: its sprites are components it owns, its art one image file.
class TLumoform : public TForm {
    LUMO_CLASS_INFO
public:
    /// Step 1 of creation: image default.bmp, an overlay of 640 x 64 at the top, and the sprite
    /// list, ready before the definitions create the sprites.
    explicit TLumoform(TComponent* AOwner);
    ~TLumoform() override;

    /// Virtual operations new here, in slot order.
    virtual void UpdateStats();
    /// One frame: the background, every visible sprite's cell, the overlay, the flip, then every
    /// sprite moves by the milliseconds since the last frame (at most 50; 0 for the first).
    virtual void DoFrame();
    /// Called by DoFrame after the background (Stage 0), the sprites (1) and the overlay (2)
    /// are on the back buffer; nothing here, a subclass draws its own layers.
    virtual void AfterStage(int32_t Stage);

    void Notification(TComponent* AComponent, TOperation Operation) override;

    /// Published handlers, bound by name from the form definition.
    void FormCreate(TObject* Sender);
    /// Stops the frames and releases the surfaces, palette, DirectDraw and the sprite list.
    void FormDestroy(TObject* Sender);
    /// Esc and F12 close the form.
    void FormKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
    /// Loads the image into its surface again (ReloadImage), once the set-up has made it.
    void FormPaint(TObject* Sender);
    /// Takes the display (exclusive full screen, 640x480x8), makes the flipping chain, palette,
    /// image and overlay, and starts the frames. Raises Exception when any step is refused.
    void FormShow(TObject* Sender);

    /// The executable's folder followed by the image file's name, computed at each use.
    std::string ImagePath();

    /// Read access for subclasses and their users.
    IDirectDraw* DirectDraw() const { return FDirectDraw; }
    /// The visible surface, front of the flipping chain; null before FormShow.
    IDirectDrawSurface* Primary() const { return FPrimary; }
    /// The surface each frame is drawn on before the flip.
    IDirectDrawSurface* BackBuffer() const { return FBackBuffer; }
    /// The display palette, from the image file's colour table.
    IDirectDrawPalette* Palette() const { return FPalette; }
    /// The image file's pixels: the background and the sprites' cells, keyed on index 1.
    IDirectDrawSurface* Image() const { return FImage; }
    /// The overlay UpdateStats draws on, keyed on index 0.
    IDirectDrawSurface* Stats() const { return FStats; }
    /// The tick count of the last completed frame; 0 before the first.
    uint32_t LastTicks() const { return FLastTicks; }
    /// True while the form's frames run from the application's message and idle hooks.
    bool Active() const { return FActive; }
    /// The overlay's left edge on the screen.
    int32_t StatsX() const { return FStatsX; }
    /// The overlay's top edge on the screen.
    int32_t StatsY() const { return FStatsY; }
    /// The overlay's width, 640 unless a subclass changes it before FormShow.
    int32_t StatsWidth() const { return FStatsWidth; }
    /// The overlay's height, 64 unless a subclass changes it before FormShow.
    int32_t StatsHeight() const { return FStatsHeight; }
    /// The overlay surface's rectangle, from (0, 0).
    const TRect& StatsRect() const { return FStatsRect; }
    /// The canvas on the overlay.
    TDDCanvas* StatsCanvas() const { return FStatsCanvas; }
    /// The canvas on the primary surface.
    TDDCanvas* PrimaryCanvas() const { return FPrimaryCanvas; }
    /// The canvas on the back buffer.
    TDDCanvas* BackCanvas() const { return FBackCanvas; }
    /// The sprites owned by the form, in insertion order: the order they are drawn and moved.
    TList<TDDSprite>* Sprites() const { return FSprites; }
    /// The image's file name, looked up beside the executable and in the data folder.
    const std::string& ImageFile() const { return FImageFile; }
    /// Sets the image's file name; takes effect at the next load.
    void SetImageFile(std::string Value) { FImageFile = std::move(Value); }

    /// The one observer told of every frame; null for none.
    void SetFrameObserver(IFrameObserver* Observer) { FFrameObserver = Observer; }
    /// A subclass's own fields at the end of a frame's trace line (the base form has none).
    virtual void AddTraceFields(TTraceFields& Fields);
    /// The best score of a game that keeps one between runs (its program's part of the run keeps
    /// it; the host knows nothing of scores): its best so far, the higher of its high score and
    /// its running score. False for a form that keeps none, as the base form.
    virtual bool BestSoFar(int32_t& Best) const {
        (void)Best;
        return false;
    }
    /// The best of earlier runs, handed over once the form has been shown: a game that keeps one
    /// shows it as its high score when it is higher. Nothing by default.
    virtual void ShowKeptBest(int32_t Best) { (void)Best; }

protected:
    // The frame machinery, for the form and its subclasses: only the application's loop drives
    // frames, through the hooks the form installs; a subclass's own drawing may retry through
    // CheckResult.

    /// Installs the OnMessage and OnIdle hooks (true) or clears both events (false).
    void SetActive(bool Value);
    /// The application's exception handler from FormCreate on: beeps, stops the frames, shows
    /// the error dialog over the window system's surface, then lets the frames run again.
    void AppException(TObject* Sender, Exception* E);
    /// Whether a drawing call is done with: true for success, a lost surface that could not be
    /// restored or any other failure; false (issue it again) while busy or after a restore.
    bool CheckResult(HRESULT Result);
    /// Restores the primary (and with it the back buffer), the overlay and the image, then
    /// reloads the image; the first refusal's result, else DD_OK.
    HRESULT RestoreSurfaces();
    /// Reads the image file into the image surface again and redraws the overlay.
    void ReloadImage();
    /// The OnMessage hook while active: a frame for every message; the message is then handled
    /// as usual.
    void AppMessage(TMsg& Msg, bool& Handled);
    /// The OnIdle hook while active: a frame for every idle turn, without waiting for input
    /// unless the overlay's surface is lost.
    void AppIdle(TObject* Sender, bool& Done);

    ///@{
    /// What the public read access of the same name (without the F) returns.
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
    ///@}

private:
    // The trace and the project's checks read what the last frame did (host/LastFrame.h, not
    // installed).
    friend struct TLastFrame;

    /// FormDestroy's work, also done by the destructor when FormDestroy never ran.
    void ReleaseAll();

    /// What the last frame drew of each sprite; sized when sprites register, so a frame never
    /// allocates.
    std::vector<TSpriteDrawRecord> FDrawRecords;
    int32_t FFrameElapsed = 0;
    IFrameObserver* FFrameObserver = nullptr;
};

} // namespace lumo
