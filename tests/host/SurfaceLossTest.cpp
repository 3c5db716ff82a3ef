// Surface loss and the results of drawing calls: one restore attempt per call while the display
// is away, a full recovery once it is back, repetition while the blitter is busy, silent refusal
// of everything else; and the paint handler's reload.
#include <cstdio>
#include <string>
#include <vector>

#include "host/LastFrame.h"
#include "tests/host/HostTestSupport.h"

namespace lumo {

namespace {

// A shown form with two visible sprites and an invisible moving one, its overlay drawn.
class SurfaceLossTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        Form = Shown();
        A = AddProbe(Form, 100, 100);
        Hidden = AddProbe(Form, 0, 0);
        Hidden->SetVisible(false);
        Hidden->SetVelocityX(1.0);
        B = AddProbe(Form, 140, 120);
        B->HasFrame = true;
        B->Frame = 13;
        Post(WM_PAINT);
        Turn();
        Turn();
    }

    std::vector<uint8_t> Normal() const {
        return ExpectedPicture({{100, 100, DefaultCell(0)}, {140, 120, DefaultCell(13)}},
                               TBand{0, 0, 640, 64});
    }
    std::vector<uint8_t> Front() const { return ReadSurface(Form->Primary()); }
    uint32_t Calls(TDDOp op) const { return ddfaults::Calls(op); }

    TTestHost* Form = nullptr;
    TProbeSprite* A = nullptr;
    TProbeSprite* Hidden = nullptr;
    TProbeSprite* B = nullptr;
};

TEST_F(SurfaceLossTest, WhileTheDisplayIsAwayEachCallTriesOneRestoreAndAfterwardsAllComesBack) {
    const std::vector<uint8_t> before = Front();
    ASSERT_TRUE(before == Normal());
    const int updates = Form->UpdateStatsCalls;
    const int presents = Display.Presents;
    const int waits = Display.Waits;

    Display.Lose();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ddfaults::Reset();
        const int16_t x = Hidden->GetX();
        Post(WM_KEYDOWN, 'A');
        Turn(200);
        // Background, two sprites, overlay, flip: each meets the loss and tries one restore.
        EXPECT_EQ(4u, Calls(TDDOp::BltFast));
        EXPECT_EQ(1u, Calls(TDDOp::Flip));
        EXPECT_EQ(5u, Calls(TDDOp::Restore));
        EXPECT_EQ(5u, ddfaults::Stats(TDDOp::Restore).Failed);
        EXPECT_FALSE(TLastFrame::DrawRecords(*Form)[0].Drawn);
        EXPECT_FALSE(TLastFrame::DrawRecords(*Form)[2].Drawn);
        EXPECT_EQ(50, TLastFrame::Elapsed(*Form));
        EXPECT_EQ(x + 50, Hidden->GetX()); // sprites still move, 50 ms at most
    }
    // An idle turn draws the same way and then lets the loop sleep.
    ddfaults::Reset();
    Turn();
    EXPECT_EQ(5u, Calls(TDDOp::Restore));
    EXPECT_EQ(waits + 1, Display.Waits);
    EXPECT_EQ(presents, Display.Presents);
    EXPECT_EQ(updates, Form->UpdateStatsCalls);
    EXPECT_TRUE(Display.Dialogs.empty());

    Display.Regain();
    ddfaults::Reset();
    Turn();
    // The background's restore brings back the chain, the overlay and the image (the bitmap copy
    // restores once more on its own), reloads the image and redraws the overlay once.
    EXPECT_EQ(4u, Calls(TDDOp::Restore));
    EXPECT_EQ(0u, ddfaults::Stats(TDDOp::Restore).Failed);
    EXPECT_EQ(updates + 1, Form->UpdateStatsCalls);
    EXPECT_EQ(5u, Calls(TDDOp::BltFast)); // the background's call is issued again
    EXPECT_TRUE(TLastFrame::DrawRecords(*Form)[0].Drawn);
    EXPECT_TRUE(TLastFrame::DrawRecords(*Form)[2].Drawn);
    EXPECT_EQ(presents + 1, Display.Presents);
    EXPECT_TRUE(Front() == before);
    Turn();
    EXPECT_TRUE(Front() == before);
    EXPECT_EQ(waits + 1, Display.Waits); // idle turns follow each other again
}

// Whichever restore of the first try fails (the overlay's or the image's), the call is given up,
// the next one starts again from the primary, and the sprites are drawn from the reloaded image,
// never from an image surface that was restored but not yet reloaded.
class FailedRestoreTest : public SurfaceLossTest, public ::testing::WithParamInterface<uint32_t> {};

TEST_P(FailedRestoreTest, GivesUpItsCallAndTheNextCallStartsAgainFromThePrimary) {
    Display.Lose();
    Display.Regain();
    ddfaults::FailNext(TDDOp::Restore, DDERR_GENERIC, 1, GetParam());
    const int updates = Form->UpdateStatsCalls;
    Turn();
    // The background was given up: the restored back buffer kept its cleared pixels there.
    const std::vector<uint8_t> front = Front();
    EXPECT_EQ(0, front[300 * 640 + 600]);
    EXPECT_EQ(testimage::kWhite, front[10 * 640 + 600]);  // the overlay is there again
    EXPECT_TRUE(TLastFrame::DrawRecords(*Form)[0].Drawn); // the first sprite's call recovered
    EXPECT_EQ(updates + 1, Form->UpdateStatsCalls);       // only the full restore redraws
    const std::vector<uint8_t> normal = Normal();
    const TRect cell = DefaultCell(0);
    for (int32_t y = 0; y < 64; ++y) {
        for (int32_t x = 0; x < 64; ++x) {
            if (testimage::Pixel(cell.Left + x, cell.Top + y) == testimage::kKey)
                continue;
            const size_t at = static_cast<size_t>((100 + y) * 640 + 100 + x);
            ASSERT_EQ(normal[at], front[at]) << "sprite pixel " << x << "," << y;
        }
    }
    Turn();
    EXPECT_TRUE(Front() == Normal());
}

std::string FailedRestoreName(const ::testing::TestParamInfo<uint32_t>& param) {
    return param.param == 1 ? "Overlay" : "Image";
}
INSTANTIATE_TEST_SUITE_P(OverlayOrImage, FailedRestoreTest, ::testing::Values(1u, 2u),
                         FailedRestoreName);

struct TResultCase {
    const char* Name;
    TDDOp Op;
    uint32_t After; // calls of Op in the frame before the failing ones
    HRESULT Result;
    uint32_t Times;
    uint32_t Blits; // BltFast calls in the frame
    uint32_t Flips;
    uint32_t Restores;
    bool SpriteDrawn;
    bool Presented;
    bool Normal; // the visible picture is the normal frame
};

class DrawingResultTest : public SurfaceLossTest,
                          public ::testing::WithParamInterface<TResultCase> {};

TEST_P(DrawingResultTest, BusyIsRepeatedLossRestoresAndAnythingElseIsGivenUp) {
    const TResultCase& c = GetParam();
    Form->SetFrameObserver(nullptr);
    const int presents = Display.Presents;
    const int updates = Form->UpdateStatsCalls;
    const int moves = A->Moves;
    ddfaults::Reset();
    ddfaults::FailNext(c.Op, c.Result, c.Times, c.After);
    Turn();
    EXPECT_EQ(c.Blits, Calls(TDDOp::BltFast));
    EXPECT_EQ(c.Flips, Calls(TDDOp::Flip));
    EXPECT_EQ(c.Restores, Calls(TDDOp::Restore));
    EXPECT_EQ(c.SpriteDrawn, TLastFrame::DrawRecords(*Form)[0].Drawn);
    EXPECT_EQ(presents + (c.Presented ? 1 : 0), Display.Presents);
    EXPECT_EQ(updates + (c.Restores != 0 ? 1 : 0), Form->UpdateStatsCalls);
    EXPECT_EQ(moves + 1, A->Moves);
    EXPECT_TRUE(Display.Dialogs.empty());
    if (c.Normal) {
        EXPECT_TRUE(Front() == Normal());
    }
}

void PrintTo(const TResultCase& c, std::ostream* os) {
    *os << c.Name;
}

// A frame of this fixture: BltFast background, sprite A, sprite B, overlay; one Flip.
const TResultCase kResults[] = {
    {"BackgroundBusy", TDDOp::BltFast, 0, DDERR_WASSTILLDRAWING, 3, 7, 1, 0, true, true, true},
    {"SpriteBusy", TDDOp::BltFast, 1, DDERR_WASSTILLDRAWING, 2, 6, 1, 0, true, true, true},
    {"OverlayBusy", TDDOp::BltFast, 3, DDERR_WASSTILLDRAWING, 1, 5, 1, 0, true, true, true},
    {"FlipBusy", TDDOp::Flip, 0, DDERR_WASSTILLDRAWING, 4, 4, 5, 0, true, true, true},
    {"SpriteLostRestored", TDDOp::BltFast, 1, DDERR_SURFACELOST, 1, 5, 1, 4, true, true, true},
    {"FlipLostRestored", TDDOp::Flip, 0, DDERR_SURFACELOST, 1, 4, 2, 4, true, true, true},
    {"BackgroundRefused", TDDOp::BltFast, 0, DDERR_GENERIC, 1, 4, 1, 0, true, true, false},
    {"SpriteRefused", TDDOp::BltFast, 1, DDERR_INVALIDRECT, 1, 4, 1, 0, false, true, false},
    {"OverlayRefused", TDDOp::BltFast, 3, DDERR_SURFACEBUSY, 1, 4, 1, 0, true, true, false},
    {"FlipRefused", TDDOp::Flip, 0, DDERR_GENERIC, 1, 4, 1, 0, true, false, false},
};

INSTANTIATE_TEST_SUITE_P(Results, DrawingResultTest, ::testing::ValuesIn(kResults),
                         [](const ::testing::TestParamInfo<TResultCase>& p) {
                             return std::string(p.param.Name);
                         });

TEST_F(SurfaceLossTest, EachRepetitionOfASpritesBlitReadsItsPositionAgain) {
    std::vector<int> reads;
    Form->AtStage = [&](int32_t) { reads.push_back(A->PositionReads); };
    ddfaults::FailNext(TDDOp::BltFast, DDERR_WASSTILLDRAWING, 2, 1);
    Turn();
    Form->AtStage = nullptr;
    ASSERT_EQ(3u, reads.size());
    EXPECT_EQ(2 * 3, reads[1] - reads[0]); // x and y for each of the three calls
}

TEST_F(SurfaceLossTest, ARefusedSpriteShowsWhatLiesBelowIt) {
    ddfaults::FailNext(TDDOp::BltFast, DDERR_GENERIC, 1, 1);
    Turn();
    EXPECT_TRUE(Front() == ExpectedPicture({{140, 120, DefaultCell(13)}}, TBand{0, 0, 640, 64}));
}

TEST_F(SurfaceLossTest, AnImageThatHasGoneWhenTheDisplayComesBackEndsThatFrameInTheDialog) {
    const uint32_t last = Form->LastTicks();
    std::remove(ImagePath().c_str());
    Display.Lose();
    Display.Regain();
    Turn();
    EXPECT_EQ(std::vector<std::string>{"Unable to load bitmap " + ImagePath()}, Display.Dialogs);
    EXPECT_EQ(last, Form->LastTicks());
    EXPECT_TRUE(Form->Active());
    // The surfaces are back but the image was not copied again: nothing is lost any more, so
    // only a paint reloads it once the file is there again.
    Turn();
    EXPECT_EQ(0, Front()[300 * 640 + 600]);
    testimage::Write(ImagePath());
    Post(WM_PAINT);
    Turn();
    Turn();
    EXPECT_TRUE(Front() == Normal());
    EXPECT_EQ(1u, Display.Dialogs.size());
}

TEST_F(SurfaceLossTest, IdleIsDoneOnlyWhileTheOverlayIsLost) {
    bool done = true;
    Form->AppIdle(nullptr, done);
    EXPECT_FALSE(done);
    Display.Lose();
    done = false;
    Form->AppIdle(nullptr, done);
    EXPECT_TRUE(done);
    Display.Regain();
    Form->AppIdle(nullptr, done); // this frame restores everything
    EXPECT_FALSE(done);
}

TEST_F(SurfaceLossTest, APaintReloadsTheImageAndRedrawsTheOverlayWithoutDrawingAFrame) {
    FillSurface(Form->Image(), 9);
    FillSurface(Form->Stats(), 0);
    const int presents = Display.Presents;
    Form->FormPaint(Form);
    EXPECT_EQ(presents, Display.Presents);
    Turn();
    EXPECT_TRUE(Front() == Normal());
}

TEST_F(SurfaceLossTest, APaintWhileTheDisplayIsAwayReportsTheFailedCopy) {
    Display.Lose();
    Post(WM_PAINT);
    Turn();
    EXPECT_EQ(std::vector<std::string>{"GetDC failed for DirectDraw surface"}, Display.Dialogs);
    EXPECT_TRUE(Form->Active());
}

TEST_F(HostTest, APaintWithoutAnImageSurfaceDoesNothing) {
    ddfaults::FailNext(TDDOp::SetPalette, DDERR_GENERIC);
    TTestHost* form = Make();
    form->Show();
    ASSERT_EQ(nullptr, form->Image());
    Display.Dialogs.clear();
    ddfaults::Reset();
    Post(WM_PAINT);
    Turn();
    EXPECT_TRUE(Display.Dialogs.empty());
    EXPECT_EQ(0u, ddfaults::Calls(TDDOp::GetDC));
    EXPECT_EQ(0, form->UpdateStatsCalls);
}

} // namespace

} // namespace lumo
