#include "host/Lumoform.h"

#include "Lumoform.dfm.h"
#include "ddraw/BitmapSurface.h"
#include "ddraw/Palette.h"
#include "host/LastFrame.h"
#include "platform/forms/Application.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/SystemServices.h"
#include "platform/rtl/DataFiles.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Published.h"
#include "platform/rtl/Wrap.h"

namespace lumo {

namespace {

constexpr int32_t kScreenWidth = 640;
constexpr int32_t kScreenHeight = 480;
constexpr int32_t kMaxElapsed = 50;

} // namespace

const TClassInfo& TLumoform::StaticClass() {
    using published::Handler;
    using F = TLumoform;
    static const TMethodInfo methods[] = {
        Handler<&F::FormCreate>("FormCreate"),   Handler<&F::FormDestroy>("FormDestroy"),
        Handler<&F::FormKeyDown>("FormKeyDown"), Handler<&F::FormPaint>("FormPaint"),
        Handler<&F::FormShow>("FormShow"),
    };
    static const TClassInfo info{"TLumoform", &TForm::StaticClass(), nullptr,        {}, methods,
                                 {},          LumoformDfm,           LumoformDfmName};
    return info;
}

TLumoform::TLumoform(TComponent* AOwner) : TForm(AOwner) {
    FImageFile = "default.bmp";
    FStatsY = 0;
    FStatsX = 0;
    FStatsWidth = kScreenWidth;
    FStatsHeight = 64;
    // Before the definitions are read: each sprite they create registers itself here.
    FSprites = new TList<TDDSprite>();
}

TLumoform::~TLumoform() {
    // FormDestroy (which clears the list's pointer) normally ran as OnDestroy. A form whose
    // definition left OnDestroy unbound, or bound it to a handler of its own, must still give
    // back the display's objects and leave no hook of the application pointing at it.
    if (FSprites != nullptr)
        ReleaseAll();
}

std::string TLumoform::ImagePath() {
    const std::string folder = FolderOfPath(Application->ExeName());
    // An installed game keeps its image in the data folder; found here, every message about the
    // image names the file that was read.
    return FindDataFile(folder, FImageFile);
}

void TLumoform::SetActive(bool Value) {
    if (Value == FActive)
        return;
    FActive = Value;
    if (Value) {
        Application->SetOnMessage(TMessageEvent::Bind<&TLumoform::AppMessage>(this));
        Application->SetOnIdle(TIdleEvent::Bind<&TLumoform::AppIdle>(this));
    } else {
        Application->SetOnMessage(nullptr);
        Application->SetOnIdle(nullptr);
    }
}

void TLumoform::AppException(TObject*, Exception* E) {
    MessageBeep(MB_OK);
    const bool wasActive = FActive;
    // No frame may be drawn while the dialog runs its own loop.
    SetActive(false);
    if (FDirectDraw != nullptr)
        FDirectDraw->FlipToGDISurface();
    MessageDlg(E->Message(), mtError, mbOK, 0);
    SetActive(wasActive);
}

void TLumoform::FormCreate(TObject*) {
    if (DirectDrawCreate(nullptr, &FDirectDraw, nullptr) != DD_OK)
        throw Exception("Failed to create IDirectDraw object");
    Application->SetOnException(TExceptionEvent::Bind<&TLumoform::AppException>(this));
    SetBorderStyle(bsNone);
    SetColor(clBlack);
    SetCursor(crNone);
}

void TLumoform::FormShow(TObject*) {
    if (FDirectDraw == nullptr)
        return;
    if (FDirectDraw->SetCooperativeLevel(Handle(), DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN) != DD_OK)
        throw Exception("Unable to acquire exclusive full-screen access");
    if (FDirectDraw->SetDisplayMode(kScreenWidth, kScreenHeight, 8) != DD_OK)
        throw Exception("Unable to set new display mode");

    DDSURFACEDESC ddsd{};
    ddsd.dwSize = DDSURFACEDESC_SIZE;
    ddsd.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
    ddsd.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
    ddsd.dwBackBufferCount = 1;
    if (FDirectDraw->CreateSurface(&ddsd, &FPrimary, nullptr) != DD_OK)
        throw Exception("CreateSurface failed");

    DDSCAPS caps{};
    caps.dwCaps = DDSCAPS_BACKBUFFER;
    if (FPrimary->GetAttachedSurface(&caps, &FBackBuffer) != DD_OK)
        throw Exception("Failed to get background surface");

    FPrimaryCanvas = new TDDCanvas(FPrimary);
    FBackCanvas = new TDDCanvas(FBackBuffer);

    FPalette = LoadPalette(FDirectDraw, ImagePath());
    if (FPrimary->SetPalette(FPalette) != DD_OK)
        throw Exception("SetPalette failed");

    FImage = LoadBitmapSurface(FDirectDraw, ImagePath(), 0, 0);
    DDCOLORKEY key{1, 1};
    if (FImage->SetColorKey(DDCKEY_SRCBLT, &key) != DD_OK)
        throw Exception("Image.SetColorKey failed");

    FStatsRect = Rect(0, 0, FStatsWidth, FStatsHeight);

    ddsd = DDSURFACEDESC{};
    ddsd.dwSize = DDSURFACEDESC_SIZE;
    ddsd.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
    ddsd.dwWidth = static_cast<DWORD>(FStatsRect.Right);
    ddsd.dwHeight = static_cast<DWORD>(FStatsRect.Bottom);
    ddsd.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
    if (FDirectDraw->CreateSurface(&ddsd, &FStats, nullptr) != DD_OK)
        throw Exception("Unable to create Stats surface");

    key = DDCOLORKEY{0, 0};
    if (FStats->SetColorKey(DDCKEY_SRCBLT, &key) != DD_OK)
        throw Exception("Stats.SetColorKey failed");

    FStatsCanvas = new TDDCanvas(FStats);
    {
        TDDCanvasRelease release(FStatsCanvas);
        FStatsCanvas->Font()->SetName("Arial");
        FStatsCanvas->Font()->SetSize(16);
    }
    SetActive(true);
}

void TLumoform::FormDestroy(TObject*) {
    ReleaseAll();
}

void TLumoform::ReleaseAll() {
    if (Application != nullptr)
        SetActive(false);
    delete FPrimaryCanvas;
    FPrimaryCanvas = nullptr;
    delete FBackCanvas;
    FBackCanvas = nullptr;
    delete FStatsCanvas;
    FStatsCanvas = nullptr;
    // The back buffer belongs to the primary's chain and goes with it. Every pointer is cleared
    // as it is released, so nothing can reach a freed object afterwards.
    FBackBuffer = nullptr;
    if (FPrimary != nullptr)
        FPrimary->Release();
    FPrimary = nullptr;
    if (FImage != nullptr)
        FImage->Release();
    FImage = nullptr;
    if (FStats != nullptr)
        FStats->Release();
    FStats = nullptr;
    if (FPalette != nullptr)
        FPalette->Release();
    FPalette = nullptr;
    if (FDirectDraw != nullptr)
        FDirectDraw->Release();
    FDirectDraw = nullptr;
    delete FSprites;
    FSprites = nullptr;
    if (Application != nullptr)
        Application->SetOnException(nullptr);
}

bool TLumoform::CheckResult(HRESULT Result) {
    if (Result == DD_OK)
        return true;
    if (Result == DDERR_SURFACELOST)
        return RestoreSurfaces() != DD_OK;
    if (Result == DDERR_WASSTILLDRAWING)
        return false;
    return true;
}

HRESULT TLumoform::RestoreSurfaces() {
    HRESULT hr = FPrimary->Restore();
    if (hr != DD_OK)
        return hr;
    hr = FStats->Restore();
    if (hr != DD_OK)
        return hr;
    hr = FImage->Restore();
    if (hr != DD_OK)
        return hr;
    ReloadImage();
    return DD_OK;
}

void TLumoform::ReloadImage() {
    ReloadBitmap(FImage, ImagePath());
    UpdateStats();
}

void TLumoform::FormPaint(TObject*) {
    // Without an image surface (the set-up stopped before it) there is nothing to reload into;
    // raising at every paint would only repeat the set-up's error.
    if (FImage == nullptr)
        return;
    ReloadImage();
}

void TLumoform::AppMessage(TMsg&, bool&) {
    DoFrame();
}

void TLumoform::AppIdle(TObject*, bool& Done) {
    DoFrame();
    Done = !FStatsCanvas->SurfaceValid();
}

void TLumoform::DoFrame() {
    const TRect background = Rect(0, 0, kScreenWidth, kScreenHeight);
    while (!CheckResult(FBackBuffer->BltFast(0, 0, FImage, &background, DDBLTFAST_NOCOLORKEY))) {
    }
    AfterStage(0);

    const uint32_t ticks = GetTickCount();
    int32_t elapsed = FLastTicks == 0 ? 0 : static_cast<int32_t>(ticks - FLastTicks);
    if (elapsed > kMaxElapsed)
        elapsed = kMaxElapsed;

    int count = FSprites->Count();
    for (int i = 0; i < count; ++i) {
        TDDSprite* sprite = FSprites->Items(i);
        TSpriteDrawRecord* record = static_cast<size_t>(i) < FDrawRecords.size()
                                        ? &FDrawRecords[static_cast<size_t>(i)]
                                        : nullptr;
        if (record != nullptr)
            *record = TSpriteDrawRecord{};
        if (!sprite->Visible())
            continue;
        uint32_t frame = 0;
        sprite->GetFrameNumber(static_cast<int32_t>(ticks), elapsed, frame);
        if (record != nullptr) {
            record->Visible = true;
            record->Cell = frame;
        }
        // A grid without cells to a row has no cell for any frame: nothing to draw.
        const auto line = static_cast<uint32_t>(sprite->ZAnimationLine());
        if (line == 0)
            continue;
        TRect source;
        source.Left =
            wrap::Add(sprite->ZAnimationStartX(),
                      wrap::Mul(static_cast<int32_t>(frame % line), sprite->ZAnimationStepX()));
        source.Top =
            wrap::Add(sprite->ZAnimationStartY(),
                      wrap::Mul(static_cast<int32_t>(frame / line), sprite->ZAnimationStepY()));
        source.Right = wrap::Add(source.Left, sprite->W());
        source.Bottom = wrap::Add(source.Top, sprite->H());
        HRESULT hr;
        do {
            // X before Y, and both read again for every repetition.
            const auto x = static_cast<int32_t>(sprite->GetX());
            const auto y = static_cast<int32_t>(sprite->GetY());
            hr = FBackBuffer->BltFast(static_cast<DWORD>(x), static_cast<DWORD>(y), FImage, &source,
                                      DDBLTFAST_SRCCOLORKEY);
        } while (!CheckResult(hr));
        if (record != nullptr)
            record->Drawn = hr == DD_OK;
    }
    AfterStage(1);

    while (
        !CheckResult(FBackBuffer->BltFast(static_cast<DWORD>(FStatsX), static_cast<DWORD>(FStatsY),
                                          FStats, &FStatsRect, DDBLTFAST_SRCCOLORKEY))) {
    }
    AfterStage(2);

    while (!CheckResult(FPrimary->Flip(nullptr, DDFLIP_WAIT))) {
    }

    count = FSprites->Count();
    for (int i = 0; i < count; ++i)
        FSprites->Items(i)->Move(elapsed);

    FLastTicks = ticks;
    FFrameElapsed = elapsed;
    if (FFrameObserver != nullptr)
        FFrameObserver->FrameDone(*this);
}

void TLumoform::AfterStage(int32_t) {}

void TLumoform::AddTraceFields(TTraceFields&) {}

void TLumoform::Notification(TComponent* AComponent, TOperation Operation) {
    TForm::Notification(AComponent, Operation);
    if (!AComponent->InheritsFrom(TDDSprite::StaticClass()) || FSprites == nullptr)
        return;
    auto* sprite = static_cast<TDDSprite*>(AComponent);
    if (Operation == opRemove) {
        FSprites->Remove(sprite);
    } else {
        if (IsRectEmpty(sprite->Limits))
            sprite->Limits = Rect(0, 0, kScreenWidth, kScreenHeight);
        FSprites->Add(sprite);
        if (FDrawRecords.size() < static_cast<size_t>(FSprites->Count()))
            FDrawRecords.resize(static_cast<size_t>(FSprites->Count()));
    }
}

void TLumoform::FormKeyDown(TObject*, uint16_t& Key, TShiftState) {
    if (Key == VK_ESCAPE || Key == VK_F12)
        Close();
}

void TLumoform::UpdateStats() {
    if (FStatsCanvas == nullptr || !FStatsCanvas->SurfaceValid())
        return;
    TDDCanvasRelease release(FStatsCanvas);
    FStatsCanvas->Font()->SetColor(clWhite);
    FStatsCanvas->Brush()->SetColor(clWhite);
    FStatsCanvas->FillRect(FStatsRect);
    FStatsCanvas->Brush()->SetStyle(bsClear);
    const char* text = "Test";
    FStatsCanvas->TextOut((FStatsRect.Right - FStatsCanvas->TextWidth(text)) / 2, 0, text);
}

} // namespace lumo
