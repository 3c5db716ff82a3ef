#include "tests/game/GameTestSupport.h"

#include "platform/gdi/ColorMatch.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/rtl/Random.h"

namespace lumo {

void TProbeForm1::AfterStage(int32_t Stage) {
    if (Stage == 1)
        AfterSprites = ReadSurface(BackBuffer());
    else if (Stage == 2)
        AfterOverlay = ReadSurface(BackBuffer());
}

void GameTest::SetUp() {
    FScope.emplace(Display);
    App = FScope->Get();
    // The image lies beside the executable; the build paints it into its own folder.
    App->SetExeName(std::string(LUMO_ART_DIR) + "/lumojump");
    RandSeed = 0;
}

void GameTest::TearDown() {
    // Every handler error would have reached the application's dialog.
    EXPECT_TRUE(Display.Dialogs.empty()) << Display.Dialogs.front();
    FScope.reset();
    Form = nullptr;
}

void GameTest::Create() {
    TForm::Create<TProbeForm1>(App, &Form);
    ASSERT_NE(Form, nullptr);
}

void GameTest::Start() {
    Create();
    Form->Show();
    ASSERT_NE(Form->StatsCanvas(), nullptr) << "the form did not take the display";
}

void GameTest::Frame(uint32_t Ms) {
    Display.Ticks += Ms;
    Form->DoFrame();
}

void GameTest::PlaceInAir(int16_t X, int16_t Y, double VelocityX, double VelocityY) {
    Form->SetGameState(Form->Score(), Form->HighScore(), Form->LastPlatform(), 0);
    Player()->SetX(X);
    Player()->SetY(Y);
    Player()->SetVelocityX(VelocityX);
    Player()->SetVelocityY(VelocityY);
    Player()->SetAccelerationY(2.0);
}

void GameTest::PlaceOn(int I) {
    TDDSprite* p = Platform(I);
    Form->SetGameState(Form->Score(), Form->HighScore(), Form->LastPlatform(), I);
    Player()->SetX(p->GetX());
    Player()->SetY(static_cast<int16_t>(p->GetY() - 32));
    Player()->SetVelocityX(p->GetVelocityX());
    Player()->SetVelocityY(0);
    Player()->SetAccelerationY(0);
}

uint8_t GameTest::IndexOf(TColor Color) const {
    HDC dc = nullptr;
    if (Form->Stats()->GetDC(&dc) != DD_OK || dc == nullptr) {
        ADD_FAILURE() << "no device context for the overlay";
        return 0;
    }
    const uint8_t index = NearestPaletteIndex(dc->Target().Palette, ColorToRGB(Color));
    Form->Stats()->ReleaseDC(dc);
    return index;
}

namespace {

// A 640 x 64 surface of the form's DirectDraw object with a canvas in Arial on it.
struct TBand {
    IDirectDrawSurface* Surface = nullptr;
    TDDCanvas* Canvas = nullptr;

    explicit TBand(TForm1& Form) {
        DDSURFACEDESC d;
        d.dwSize = DDSURFACEDESC_SIZE;
        d.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
        d.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
        d.dwWidth = 640;
        d.dwHeight = 64;
        EXPECT_EQ(Form.DirectDraw()->CreateSurface(&d, &Surface, nullptr), DD_OK);
        Canvas = new TDDCanvas(Surface);
        Canvas->Font()->SetName("Arial");
    }
    ~TBand() {
        Canvas->Release();
        delete Canvas;
        Surface->Release();
    }
};

} // namespace

std::vector<uint8_t> RenderBand(TForm1& Form, TColor Band, int Size, TColor Ink, int X,
                                const std::string& Text) {
    TBand band(Form);
    band.Canvas->Font()->SetSize(Size);
    band.Canvas->Font()->SetColor(Ink);
    band.Canvas->Brush()->SetColor(Band);
    band.Canvas->FillRect(Rect(0, 0, 640, 64));
    band.Canvas->Brush()->SetStyle(bsClear);
    band.Canvas->TextOut(X, 0, Text);
    band.Canvas->Release();
    return ReadSurface(band.Surface);
}

int MeasureText(TForm1& Form, int Size, const std::string& Text) {
    TBand band(Form);
    band.Canvas->Font()->SetSize(Size);
    return band.Canvas->TextWidth(Text);
}

} // namespace lumo
