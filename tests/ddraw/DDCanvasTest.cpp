// The surface canvas: when it takes and gives back the surface's device context, and that its
// settings outlive the context.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ddraw/DDCanvas.h"
#include "ddraw/Palette.h"
#include "platform/gdi/ColorMatch.h"
#include "platform/rtl/Exceptions.h"
#include "tests/ddraw/DDrawTestSupport.h"

namespace lumo {

namespace {

// Every call the canvas could make on its surface.
uint32_t SurfaceCalls() {
    uint32_t n = 0;
    // The sum covers each listed operation, so a total of 0 shows in one check that the canvas
    // left the surface wholly alone.
    for (TDDOp op : {TDDOp::GetAttachedSurface, TDDOp::SetPalette, TDDOp::SetColorKey,
                     TDDOp::BltFast, TDDOp::Flip, TDDOp::Restore, TDDOp::IsLost,
                     TDDOp::GetSurfaceDesc, TDDOp::GetDC, TDDOp::ReleaseDC, TDDOp::SurfaceRelease})
        n += ddfaults::Calls(op);
    return n;
}

// The surface has no palette, so the canvas matches against the 3-3-2 default.
uint8_t IndexOf(uint8_t r, uint8_t g, uint8_t b) {
    return NearestPaletteIndex(DefaultPalette().data(), r, g, b);
}

// Gives each test a 64 x 32 surface filled with index 0. The canvas is not made here: each test
// calls Make itself, so it decides what happens before the canvas exists.
class DDCanvasTest : public DDrawTest {
protected:
    void SetUp() override {
        DDrawTest::SetUp();
        Surface = MakeSurface(64, 32);
        Fill(Surface, 0);
        // Making and filling the surface go through the driver too. Resetting afterwards makes the
        // counts in a test start from 0 and belong to the canvas.
        ddfaults::Reset();
    }
    void TearDown() override {
        // The canvas must go first: it keeps a plain pointer to the surface and may still hold a
        // DC that has to be given back to it. The surface in turn goes before the base class
        // releases the DirectDraw object.
        Canvas.reset();
        Surface->Release();
        DDrawTest::TearDown();
    }
    void Make() { Canvas = std::make_unique<TDDCanvas>(Surface); }
    // Counts the surface's pixels of one index. Call it only after Canvas->Release(), since
    // reading needs the surface's DC.
    size_t Count(uint8_t index) {
        size_t n = 0;
        for (uint8_t p : Read(Surface))
            n += p == index ? 1 : 0;
        return n;
    }

    IDirectDrawSurface* Surface = nullptr;
    std::unique_ptr<TDDCanvas> Canvas;
};

TEST_F(DDCanvasTest, CreateOnNullRaises) {
    ExpectRaises<Exception>([] { TDDCanvas canvas(nullptr); },
                            "Cannot create canvas for NIL surface");
}

TEST_F(DDCanvasTest, NewCanvasHoldsNoDCAndReleaseAndDestroyCallNothing) {
    Make();
    EXPECT_EQ(nullptr, Canvas->Handle());
    EXPECT_EQ(Surface, Canvas->Surface());
    Canvas->Release();
    Canvas.reset();
    EXPECT_EQ(0u, SurfaceCalls());
}

TEST_F(DDCanvasTest, DrawingTakesTheDCOnceUntilRelease) {
    Make();
    Canvas->FillRect(TRect{0, 0, 4, 4});
    EXPECT_NE(nullptr, Canvas->Handle());
    // Measuring text needs a DC as well, but finds the one FillRect took, so the GetDC count below
    // stays at 1.
    Canvas->TextWidth("abc");
    EXPECT_EQ(1u, ddfaults::Calls(TDDOp::GetDC));
    EXPECT_EQ(1u, ddfaults::LiveDCs());

    Canvas->Release();
    EXPECT_EQ(nullptr, Canvas->Handle());
    EXPECT_EQ(0u, ddfaults::LiveDCs());
    // With no DC held this does nothing, which is why the ReleaseDC count is still 1.
    Canvas->Release();
    EXPECT_EQ(1u, ddfaults::Calls(TDDOp::ReleaseDC));

    Canvas->FillRect(TRect{0, 0, 4, 4});
    EXPECT_EQ(2u, ddfaults::Calls(TDDOp::GetDC));
    Canvas->Release();
    EXPECT_EQ(2u, ddfaults::Stats(TDDOp::ReleaseDC).Succeeded);
}

TEST_F(DDCanvasTest, DestroyingACanvasHoldingADCReleasesItButNotTheSurface) {
    Make();
    Canvas->FillRect(TRect{0, 0, 1, 1});
    Canvas.reset();
    EXPECT_EQ(1u, ddfaults::Stats(TDDOp::ReleaseDC).Succeeded);
    // The canvas does not own the surface: the fixture's reference stays and TearDown releases it.
    EXPECT_EQ(0u, ddfaults::Calls(TDDOp::SurfaceRelease));
    EXPECT_EQ(0u, ddfaults::LiveDCs());
    EXPECT_EQ(1u, ddfaults::LiveSurfaces());
}

TEST_F(DDCanvasTest, SurfaceValidFollowsIsLost) {
    Make();
    EXPECT_TRUE(Canvas->SurfaceValid());
    ddfaults::LoseAllSurfaces();
    EXPECT_FALSE(Canvas->SurfaceValid());
    ASSERT_DD(DD_OK, Surface->Restore());
    EXPECT_TRUE(Canvas->SurfaceValid());
    // Any failure of IsLost counts as not valid.
    ddfaults::FailNext(TDDOp::IsLost, DDERR_GENERIC);
    EXPECT_FALSE(Canvas->SurfaceValid());
    // The injected failure is used up by one call, and the canvas asks the surface anew instead of
    // remembering the last answer.
    EXPECT_TRUE(Canvas->SurfaceValid());
}

TEST_F(DDCanvasTest, SettingsMadeBeforeAReleaseHoldAfterTheNextGetDC) {
    Make();
    Canvas->Font()->SetName("Arial");
    Canvas->Font()->SetSize(20);
    Canvas->Font()->SetColor(clLime);
    Canvas->Brush()->SetColor(clRed);
    const int width = Canvas->TextWidth("WWW");
    Canvas->Release();
    // The default font gives another width, so an equal one shows the font carried over.
    {
        // This second canvas takes a DC of its own on the same surface, so the first one must have
        // released its DC, and this one gives its DC back at the end of the block.
        TDDCanvas plain(Surface);
        EXPECT_NE(width, plain.TextWidth("WWW"));
    }

    Canvas->FillRect(TRect{0, 0, 8, 8});
    Canvas->Release(); // reading the pixels needs the surface's DC
    // 8 x 8 = 64 pixels in the red set before the first release.
    EXPECT_EQ(64u, Count(IndexOf(255, 0, 0)));
    EXPECT_EQ(width, Canvas->TextWidth("WWW"));
    Canvas->Brush()->SetStyle(bsClear);
    Canvas->Release();

    Canvas->FillRect(TRect{8, 0, 16, 8}); // a clear brush fills nothing
    Canvas->TextOut(20, 0, "W");
    Canvas->Release();
    // Had the clear brush been lost, the second rectangle would have added another 64 red pixels,
    // making 128. The lime pixels checked next can only come from the letter.
    EXPECT_EQ(64u, Count(IndexOf(255, 0, 0)));
    EXPECT_GT(Count(IndexOf(0, 255, 0)), 0u);
}

TEST_F(DDCanvasTest, FailingGetDCMakesDrawingRaiseAndHoldsNothing) {
    Make();
    ddfaults::FailNext(TDDOp::GetDC, DDERR_SURFACELOST);
    EXPECT_THROW(Canvas->FillRect(TRect{0, 0, 4, 4}), EInvalidOperation);
    EXPECT_EQ(nullptr, Canvas->Handle());
    Canvas->Release();
    EXPECT_EQ(0u, ddfaults::Calls(TDDOp::ReleaseDC));
    // The next drawing asks again.
    Canvas->FillRect(TRect{0, 0, 4, 4});
    // The failed call counts too: one refused and one granted make 2.
    EXPECT_EQ(2u, ddfaults::Calls(TDDOp::GetDC));
    Canvas->Release();
}

} // namespace

} // namespace lumo
