#pragma once
// What the frame-host tests share: a test image whose every pixel is known, an in-memory display
// whose dialog can call back into the test, probe sprites and forms that record what the frame
// loop asks of them, and a fixture with a fresh application, fault hooks and an executable folder
// holding the image.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/Lumoform.h"
#include "platform/directdraw/DirectDrawFaults.h"
#include "platform/forms/Application.h"
#include "tests/support/MemoryDisplay.h"
#include "tests/support/ScopedApplication.h"
#include "tests/support/Surfaces.h"
#include "tests/support/TempFolder.h"

namespace lumo {

// ---- The test image -----------------------------------------------------------------------------
// 640x608, 8 bits: a background that changes at every pixel (2..51), then two rows of ten 64x64
// cells, each cell's pixels its own (60 + 8 x cell ..), with a transparent (index 1) 8x8 corner
// and a transparent diagonal. Palette entry i has red i, so every entry differs; 255 is white.
namespace testimage {

constexpr int32_t kWidth = 640;
constexpr int32_t kHeight = 608;
constexpr uint8_t kKey = 1;
constexpr uint8_t kWhite = 255;

uint8_t Pixel(int32_t x, int32_t y, int32_t BackgroundShift = 0);
PALETTEENTRY Colour(uint8_t index);
// The file's bytes: bottom-up rows, a full 256-entry colour table. A shift moves the background
// pattern (another picture with the same palette and cells).
std::vector<uint8_t> Bmp(int32_t BackgroundShift = 0);
void Write(const std::string& path, int32_t BackgroundShift = 0);
// Headers and colour table only: the palette can be read from it, the bitmap cannot.
void WriteWithoutPixels(const std::string& path);

} // namespace testimage

// What the back buffer holds after a frame of the test image with these sprites drawn in order
// (each a cell of the image placed at X, Y; key pixels let what lies below show).
struct TPlaced {
    int32_t X;
    int32_t Y;
    TRect Source;
};
// Optionally with the base form's overlay: a white band of Width x Height at (BandX, BandY).
struct TBand {
    int32_t X = 0, Y = 0, Width = 0, Height = 0;
};
std::vector<uint8_t> ExpectedPicture(const std::vector<TPlaced>& sprites, TBand band = {});
// The cell rectangle of frame F on the default grid (start (0, 480), steps 64, ten to a row).
TRect DefaultCell(uint32_t F);

// Every event the probes note, in order.
std::vector<std::string>& HostLog();
void HostNote(std::string entry);

// ---- Display ------------------------------------------------------------------------------------
class THostDisplay : public TMemoryDisplay {
public:
    int Waits = 0;
    // Runs while the error dialog is up, as the dialog's own message loop would run code.
    std::function<void(const std::string&)> WhileDialog;

    void WaitMessage() override { ++Waits; }
    void ShowErrorDialog(const std::string& message) override {
        TMemoryDisplay::ShowErrorDialog(message);
        HostNote("dialog " + message);
        if (WhileDialog)
            WhileDialog(message);
    }
};

// ---- Components and forms -----------------------------------------------------------------------
// A sprite that records the frame loop's calls. With HasFrame its frame number is Frame.
class TProbeSprite : public TDDSprite {
    LUMO_CLASS_INFO
public:
    explicit TProbeSprite(TComponent* AOwner) : TDDSprite(AOwner) {}

    bool HasFrame = false;
    uint32_t Frame = 0;
    bool ThrowInFrameNumber = false;
    bool Logging = false;
    int FrameAsks = 0;
    int Moves = 0;
    int LimitChecks = 0;
    int PositionReads = 0; // GetX and GetY
    int32_t AskedTicks = 0;
    int32_t AskedSince = -1;
    int32_t MovedBy = -1;

    int16_t GetX() override;
    int16_t GetY() override;
    void GetFrameNumber(int32_t Ticks, int32_t TicksSinceLastFrame, uint32_t& FrameNumber) override;
    void Move(int32_t Elapsed) override;
    void CheckLimits() override;
};

// A component that is not a sprite.
class TTestGadget : public TComponent {
    LUMO_CLASS_INFO
public:
    explicit TTestGadget(TComponent* AOwner) : TComponent(AOwner) {}
};

// The base form with a window on its protected state and a few switches.
class TTestHost : public TLumoform {
    LUMO_CLASS_INFO
public:
    explicit TTestHost(TComponent* AOwner) : TLumoform(AOwner) {}

    // The frame machinery, driven directly where a test cannot reach it through the application.
    using TLumoform::AppException;
    using TLumoform::AppIdle;
    using TLumoform::AppMessage;
    using TLumoform::SetActive;

    int UpdateStatsCalls = 0;
    int32_t ThrowAtStage = -1;
    // Runs at every stage of a frame, before any throw.
    std::function<void(int32_t Stage)> AtStage;
    std::string ThrowMessage = "stage failed";
    bool Logging = false;

    void UpdateStats() override;
    void AfterStage(int32_t Stage) override;
    // Published: the base definition's OnKeyDown binds to this one, which calls the base first.
    void FormKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);

    void SetStatsSize(int32_t Width, int32_t Height) {
        FStatsWidth = Width;
        FStatsHeight = Height;
    }
    void SetStatsPosition(int32_t X, int32_t Y) {
        FStatsX = X;
        FStatsY = Y;
    }
    IDirectDraw*& DirectDrawRef() { return FDirectDraw; }
    IDirectDrawSurface*& PrimaryRef() { return FPrimary; }
    IDirectDrawSurface*& ImageRef() { return FImage; }
    IDirectDrawSurface*& StatsRef() { return FStats; }
    IDirectDrawPalette*& PaletteRef() { return FPalette; }
    TDDCanvas*& PrimaryCanvasRef() { return FPrimaryCanvas; }
    TDDCanvas*& BackCanvasRef() { return FBackCanvas; }
    TDDCanvas*& StatsCanvasRef() { return FStatsCanvas; }
};

// A form whose definition (HostSprites.dfm) places sprites among other components.
class TSpriteHost : public TTestHost {
    LUMO_CLASS_INFO
public:
    using TTestHost::TTestHost;

    TDDSprite* SpriteA = nullptr;
    TTestGadget* Gadget1 = nullptr;
    TProbeSprite* SpriteB = nullptr;
    TDDSprite* SpriteC = nullptr;
};

// Counts completed frames.
class TFrameCounter : public IFrameObserver {
public:
    int Frames = 0;
    void FrameDone(TLumoform&) override { ++Frames; }
};

// ---- Fixture ------------------------------------------------------------------------------------
class HostTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The form made as the application's main form (definitions read, OnCreate run).
    template <class F = TTestHost> F* Make() {
        F* form = nullptr;
        App->CreateForm(form);
        return form;
    }
    // Made and shown: the frame hooks are on.
    template <class F = TTestHost> F* Shown() {
        F* form = Make<F>();
        form->Show();
        EXPECT_TRUE(form->Active());
        return form;
    }
    // A probe owned by the form at (X, Y); limits wide enough that nothing clamps it.
    TProbeSprite* AddProbe(TLumoform* Form, int16_t X, int16_t Y);

    // One turn of the message loop with the clock moved by Ms first: an idle turn when nothing
    // is queued, else the next queued message.
    void Turn(uint32_t Ms = 16);
    void Post(UINT Message, WPARAM WParam = 0, LPARAM LParam = 0);

    std::string ImagePath() const { return Folder + "/default.bmp"; }

    THostDisplay Display;
    TDDFaultScope Faults;
    TApplication* App = nullptr;
    TTempFolder Temp{"lumohost-"};
    // The executable's folder, holding the image.
    const std::string Folder = Temp.Path().string();

private:
    std::optional<TScopedApplication> FScope;
};

} // namespace lumo
