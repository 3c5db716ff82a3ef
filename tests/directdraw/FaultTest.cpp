// The test hooks themselves: injected failures, their counts, and the reset between tests.
#include <vector>

#include "tests/support/DirectDrawFixture.h"

namespace lumo {

namespace {

class FaultTest : public DDChainTest {
protected:
    void SetUp() override {
        DDChainTest::SetUp();
        Image = MakeOffscreen(DD, 64, 64);
        Fill(Image, 6);
    }
    void TearDown() override {
        Image->Release();
        DDChainTest::TearDown();
    }
    IDirectDrawSurface* Image = nullptr;
};

TEST_F(FaultTest, FailNextFailsTheChosenCallsAndDoesNothingInThem) {
    ddfaults::FailNext(TDDOp::BltFast, DDERR_WASSTILLDRAWING, 2);
    EXPECT_DD(DDERR_WASSTILLDRAWING, Back->BltFast(0, 0, Image, nullptr, 0));
    EXPECT_DD(DDERR_WASSTILLDRAWING, Back->BltFast(0, 0, Image, nullptr, 0));
    EXPECT_EQ(0, Read(Back)[0]) << "an injected failure draws nothing";
    EXPECT_DD(DD_OK, Back->BltFast(0, 0, Image, nullptr, 0));
    EXPECT_EQ(6, Read(Back)[0]);
    EXPECT_DD(DDERR_INVALIDRECT, Back->BltFast(639, 0, Image, nullptr, 0));

    const TDDOpStats& s = ddfaults::Stats(TDDOp::BltFast);
    EXPECT_EQ(4u, s.Calls);
    EXPECT_EQ(1u, s.Succeeded);
    EXPECT_EQ(3u, s.Failed);
    EXPECT_EQ(2u, s.Injected);
    EXPECT_EQ(2u, s.Results(DDERR_WASSTILLDRAWING));
    EXPECT_EQ(1u, s.Results(DDERR_INVALIDRECT));
    EXPECT_EQ(0u, s.Results(DDERR_SURFACELOST));
    EXPECT_EQ(DDERR_INVALIDRECT, s.LastResult);
}

TEST_F(FaultTest, FailNextCanLetCallsThroughFirst) {
    // The third CreateSurface of a set-up fails, the two before it succeed.
    ddfaults::FailNext(TDDOp::CreateSurface, DDERR_OUTOFMEMORY, 1, 2);
    IDirectDrawSurface* a = MakeOffscreen(DD, 8, 8);
    IDirectDrawSurface* b = MakeOffscreen(DD, 8, 8);
    const DDSURFACEDESC d = OffscreenDesc(8, 8);
    IDirectDrawSurface* c = a;
    EXPECT_DD(DDERR_OUTOFMEMORY, DD->CreateSurface(&d, &c, nullptr));
    EXPECT_EQ(nullptr, c);
    EXPECT_DD(DD_OK, DD->CreateSurface(&d, &c, nullptr));
    for (IDirectDrawSurface* s : {a, b, c})
        s->Release();
}

TEST_F(FaultTest, FailAlwaysHoldsUntilCleared) {
    Display.Lose();
    Display.Regain();
    ddfaults::FailAlways(TDDOp::Restore, DDERR_GENERIC);
    for (int i = 0; i < 3; ++i)
        EXPECT_DD(DDERR_GENERIC, Primary->Restore());
    EXPECT_DD(DDERR_SURFACELOST, Primary->IsLost());
    ddfaults::Clear(TDDOp::Restore);
    EXPECT_DD(DD_OK, Primary->Restore());
    EXPECT_DD(DD_OK, Image->Restore());
    EXPECT_EQ(5u, ddfaults::Calls(TDDOp::Restore));
}

TEST_F(FaultTest, InjectedFailuresClearOutParameters) {
    ddfaults::FailAlways(TDDOp::GetDC, DDERR_CANTCREATEDC);
    ddfaults::FailAlways(TDDOp::GetAttachedSurface, DDERR_GENERIC);
    ddfaults::FailAlways(TDDOp::CreatePalette, DDERR_GENERIC);
    ddfaults::FailAlways(TDDOp::DirectDrawCreate, DDERR_GENERIC);
    HDC dc = reinterpret_cast<HDC>(this);
    EXPECT_DD(DDERR_CANTCREATEDC, Image->GetDC(&dc));
    EXPECT_EQ(nullptr, dc);
    EXPECT_EQ(0u, ddfaults::LiveDCs());
    DDSCAPS caps{DDSCAPS_BACKBUFFER};
    IDirectDrawSurface* back = Image;
    EXPECT_DD(DDERR_GENERIC, Primary->GetAttachedSurface(&caps, &back));
    EXPECT_EQ(nullptr, back);
    std::vector<PALETTEENTRY> entries(256);
    IDirectDrawPalette* pal = reinterpret_cast<IDirectDrawPalette*>(this);
    EXPECT_DD(DDERR_GENERIC, DD->CreatePalette(DDPCAPS_8BIT, entries.data(), &pal, nullptr));
    EXPECT_EQ(nullptr, pal);
    IDirectDraw* dd = DD;
    EXPECT_DD(DDERR_GENERIC, DirectDrawCreate(nullptr, &dd, nullptr));
    EXPECT_EQ(nullptr, dd);
    EXPECT_EQ(0u, ddfaults::LivePalettes());
}

TEST_F(FaultTest, ReleasesAreCountedPerKindAndOnlyTheCallers) {
    IDirectDrawPalette* pal = MakePalette(DD, {});
    ASSERT_DD(DD_OK, Primary->SetPalette(pal));
    pal->Release();
    IDirectDrawSurface* off = MakeOffscreen(DD, 4, 4);
    off->AddRef();
    off->Release();
    off->Release();
    EXPECT_EQ(1u, ddfaults::Calls(TDDOp::PaletteRelease));
    EXPECT_EQ(2u, ddfaults::Calls(TDDOp::SurfaceRelease));
    EXPECT_EQ(0u, ddfaults::Calls(TDDOp::DirectDrawRelease));
    // The primary's drop of its palette is not a caller's release.
    ASSERT_DD(DD_OK, Primary->SetPalette(nullptr));
    EXPECT_EQ(1u, ddfaults::Calls(TDDOp::PaletteRelease));
    EXPECT_EQ(0u, ddfaults::LivePalettes());
}

TEST_F(FaultTest, ResetClearsFaultsAndCountersButNotLoss) {
    ddfaults::FailAlways(TDDOp::Flip, DDERR_GENERIC);
    ddfaults::RefuseRestores();
    EXPECT_DD(DDERR_GENERIC, Primary->Flip(nullptr, DDFLIP_WAIT));
    ddfaults::LoseAllSurfaces();
    ddfaults::Reset();
    EXPECT_EQ(0u, ddfaults::Calls(TDDOp::Flip));
    EXPECT_DD(DDERR_SURFACELOST, Primary->Flip(nullptr, DDFLIP_WAIT));
    EXPECT_DD(DD_OK, Primary->Restore());
    EXPECT_DD(DD_OK, Primary->Flip(nullptr, DDFLIP_WAIT));
    EXPECT_STREQ("BltFast", DDOpName(TDDOp::BltFast));
    EXPECT_STREQ("PaletteRelease", DDOpName(TDDOp::PaletteRelease));
}

} // namespace

} // namespace lumo
