// Surface loss: another program takes the display, every use of the pixels fails until Restore,
// and Restore brings the surfaces back empty once the display is available again.
#include <vector>

#include "tests/support/DirectDrawFixture.h"

namespace lumo {

namespace {

class LossTest : public DDChainTest {
protected:
    void SetUp() override {
        DDChainTest::SetUp();
        Image = MakeOffscreen(DD, 64, 64);
        DDCOLORKEY key{1, 1};
        ASSERT_DD(DD_OK, Image->SetColorKey(DDCKEY_SRCBLT, &key));
        Fill(Image, 9);
        Fill(Back, 7);
    }
    void TearDown() override {
        Image->Release();
        DDChainTest::TearDown();
    }
    // Every call that touches pixels answers SURFACELOST.
    void ExpectAllLost() {
        EXPECT_DD(DDERR_SURFACELOST, Back->BltFast(0, 0, Image, nullptr, 0));
        EXPECT_DD(DDERR_SURFACELOST, Image->BltFast(0, 0, Image, nullptr, 0));
        EXPECT_DD(DDERR_SURFACELOST, Primary->Flip(nullptr, DDFLIP_WAIT));
        for (IDirectDrawSurface* s : {Primary, Back, Image}) {
            EXPECT_DD(DDERR_SURFACELOST, s->IsLost());
            HDC dc = reinterpret_cast<HDC>(s);
            EXPECT_DD(DDERR_SURFACELOST, s->GetDC(&dc));
            EXPECT_EQ(nullptr, dc);
        }
    }

    IDirectDrawSurface* Image = nullptr;
};

TEST_F(LossTest, LostUntilRestoredAndRestoredEmpty) {
    IDirectDrawPalette* pal = MakePalette(DD, {{0, 0, 0, 0}, {1, 1, 1, 0}, {2, 2, 2, 0}});
    ASSERT_DD(DD_OK, Primary->SetPalette(pal));
    Display.Lose();
    ExpectAllLost();
    // What does not touch pixels still works.
    DDSURFACEDESC d;
    d.dwSize = 108;
    EXPECT_DD(DD_OK, Image->GetSurfaceDesc(&d));
    EXPECT_EQ(64u, d.dwWidth);

    EXPECT_DD(DDERR_WRONGMODE, Primary->Restore());
    EXPECT_DD(DDERR_WRONGMODE, Image->Restore());
    ExpectAllLost();

    Display.Regain();
    EXPECT_DD(DD_OK, Primary->Restore());
    EXPECT_DD(DD_OK, Back->IsLost()) << "restoring the primary restores its back buffer";
    EXPECT_DD(DDERR_SURFACELOST, Image->IsLost());
    EXPECT_DD(DD_OK, Image->Restore());
    EXPECT_EQ(std::vector<uint8_t>(640 * 480, 0), Read(Back));
    EXPECT_EQ(std::vector<uint8_t>(64 * 64, 0), Read(Image));

    // Key and palette survive a restore.
    Fill(Image, 1);
    Fill(Back, 2);
    EXPECT_DD(DD_OK, Back->BltFast(0, 0, Image, nullptr, DDBLTFAST_SRCCOLORKEY));
    EXPECT_DD(DD_OK, Primary->Flip(nullptr, DDFLIP_WAIT));
    EXPECT_EQ(0x020202u, Display.Frame[0]);
    pal->Release();
}

TEST_F(LossTest, RestoringTheBackBufferRestoresTheChain) {
    Display.Lose();
    Display.Regain();
    EXPECT_DD(DD_OK, Back->Restore());
    EXPECT_DD(DD_OK, Primary->IsLost());
    EXPECT_DD(DD_OK, Primary->Flip(nullptr, DDFLIP_WAIT));
}

TEST_F(LossTest, RestoreOfASurfaceThatIsNotLostKeepsItsPixels) {
    EXPECT_DD(DD_OK, Image->Restore());
    EXPECT_DD(DD_OK, Primary->Restore());
    EXPECT_EQ(std::vector<uint8_t>(64 * 64, 9), Read(Image));
    EXPECT_EQ(std::vector<uint8_t>(640 * 480, 7), Read(Back));
}

TEST_F(LossTest, SurfacesMadeAfterTheLossAreNotLost) {
    Display.Lose();
    IDirectDrawSurface* fresh = MakeOffscreen(DD, 8, 8);
    EXPECT_DD(DD_OK, fresh->IsLost());
    EXPECT_DD(DDERR_SURFACELOST, Back->BltFast(0, 0, fresh, nullptr, 0));
    fresh->Release();
}

TEST_F(LossTest, ADCTakenBeforeTheLossCanStillBeGivenBack) {
    HDC dc = nullptr;
    ASSERT_DD(DD_OK, Image->GetDC(&dc));
    Display.Lose();
    EXPECT_DD(DD_OK, Image->ReleaseDC(dc));
}

TEST_F(LossTest, TheHooksLoseAndRefuseLikeTheDisplay) {
    ddfaults::LoseAllSurfaces();
    ExpectAllLost();
    ddfaults::RefuseRestores();
    EXPECT_DD(DDERR_WRONGMODE, Primary->Restore());
    EXPECT_DD(DDERR_WRONGMODE, Image->Restore());
    ddfaults::RefuseRestores(false);
    EXPECT_DD(DD_OK, Primary->Restore());
    EXPECT_DD(DD_OK, Image->Restore());
    EXPECT_EQ(std::vector<uint8_t>(64 * 64, 0), Read(Image));
    EXPECT_DD(DD_OK, Back->BltFast(0, 0, Image, nullptr, DDBLTFAST_SRCCOLORKEY));
    EXPECT_EQ(2u, ddfaults::Stats(TDDOp::Restore).Results(DDERR_WRONGMODE));
}

} // namespace

} // namespace lumo
