// The frame loop: when frames are drawn, what one frame draws (pixels of the back buffer and the
// front after the flip), the elapsed-time rules, the cell rule, and exceptions inside a frame.
#include <sstream>
#include <string>
#include <vector>

#include "host/LastFrame.h"
#include "tests/host/HostTestSupport.h"

namespace lumo {

namespace {

using FrameLoopTest = HostTest;

TEST_F(FrameLoopTest, EveryMessageAndEveryIdleTurnDrawsOneFrameAndKeysFollowTheirFrame) {
    TTestHost* form = Shown();
    TProbeSprite* probe = AddProbe(form, 10, 10);
    probe->SetName("P");
    probe->Logging = true;
    form->Logging = true;
    TFrameCounter frames;
    form->SetFrameObserver(&frames);
    Post(WM_KEYDOWN, 'A');
    Post(WM_KEYUP, 'A');
    Post(WM_PAINT);
    for (int i = 0; i < 5; ++i)
        Turn(); // three messages, then two idle turns

    std::vector<std::string> want;
    auto frame = [&](const char* move) {
        want.push_back("stage 0");
        want.push_back("P frame number");
        want.push_back("stage 1");
        want.push_back("stage 2");
        want.push_back(move);
    };
    frame("P move 0");
    want.push_back("key 65"); // after the frame that its message drew
    frame("P move 16");       // the key-up reaches no handler of the form
    frame("P move 16");
    want.push_back("update stats"); // the paint reloads after its frame
    frame("P move 16");
    frame("P move 16");
    EXPECT_EQ(want, HostLog());
    EXPECT_EQ(5, frames.Frames);
    EXPECT_EQ(5, Display.Presents);
    EXPECT_EQ(0, Display.Waits);
    form->SetFrameObserver(nullptr);
}

TEST_F(FrameLoopTest, TheMessageHookLeavesTheMessageToTheFramework) {
    TTestHost* form = Shown();
    TMsg msg{1, WM_KEYDOWN, 27, KEYMOD_SHIFT, 1234};
    bool handled = false;
    form->AppMessage(msg, handled);
    EXPECT_FALSE(handled);
    EXPECT_EQ(WM_KEYDOWN, msg.message);
    EXPECT_EQ(WPARAM{27}, msg.wParam);
    EXPECT_EQ(LPARAM{KEYMOD_SHIFT}, msg.lParam);
    EXPECT_EQ(1, Display.Presents);
}

TEST_F(FrameLoopTest, AtEachStageTheBackBufferHoldsTheFrameSoFar) {
    TTestHost* form = Shown();
    TProbeSprite* probe = AddProbe(form, 100, 200);
    probe->SetVelocityX(1.0);
    form->FormPaint(form); // the overlay: a white band at the top
    const TBand band{0, 0, 640, 64};
    const std::vector<TPlaced> sprite{{100, 200, DefaultCell(0)}};
    std::vector<std::vector<uint8_t>> seen;
    std::vector<int> presents;
    std::vector<int> moves;
    form->AtStage = [&](int32_t) {
        seen.push_back(ReadSurface(form->BackBuffer()));
        presents.push_back(Display.Presents);
        moves.push_back(probe->Moves);
    };
    Turn();
    ASSERT_EQ(3u, seen.size());
    EXPECT_TRUE(seen[0] == ExpectedPicture({})) << "background only";
    EXPECT_TRUE(seen[1] == ExpectedPicture(sprite)) << "with the sprite";
    EXPECT_TRUE(seen[2] == ExpectedPicture(sprite, band)) << "with the overlay";
    EXPECT_EQ((std::vector<int>{0, 0, 0}), presents);
    EXPECT_EQ((std::vector<int>{0, 0, 0}), moves);
    // After the flip the drawn picture is the visible one and the sprite has moved.
    EXPECT_TRUE(ReadSurface(form->Primary()) == ExpectedPicture(sprite, band));
    EXPECT_EQ(1, Display.Presents);
    EXPECT_EQ(1, probe->Moves);
    form->AtStage = nullptr;
}

TEST_F(FrameLoopTest, AnEmptySpriteListStillDrawsBackgroundAndOverlayAndFlips) {
    TTestHost* form = Shown();
    Turn();
    EXPECT_EQ(2u, ddfaults::Calls(TDDOp::BltFast));
    EXPECT_EQ(1u, ddfaults::Calls(TDDOp::Flip));
    EXPECT_TRUE(ReadSurface(form->Primary()) == ExpectedPicture({}));
}

// ---- Elapsed time -------------------------------------------------------------------------------
struct TClockStep {
    bool Absolute; // set the clock to Value, else move it on by Value
    uint32_t Value;
    int32_t Elapsed;
};

TEST_F(FrameLoopTest, ElapsedIsZeroFirstCappedAtFiftyAndWrapsWithTheTickCounter) {
    struct {
        const char* Name;
        std::vector<TClockStep> Steps;
    } const cases[] = {
        {"first frame, then gaps",
         {{true, 100000, 0},
          {false, 16, 16},
          {false, 50, 50},
          {false, 51, 50},
          {false, 100000, 50},
          {false, 1, 1},
          {false, 0, 0}}},
        {"first frame late in the counter", {{true, 0xFFFFFF00u, 0}, {false, 7, 7}}},
        {"the counter wraps", {{true, 0xFFFFFFF0u, 0}, {false, 0x20, 32}, {false, 0x30, 48}}},
        {"a long gap across the wrap", {{true, 0xFFFFFFF0u, 0}, {false, 0x1000, 50}}},
        // A frame at tick 0 leaves the same mark as no frame at all.
        {"a frame at tick 0", {{true, 0xFFFFFFF0u, 0}, {false, 0x10, 16}, {false, 16, 0}}},
        // Only a gap above 50 is capped; a clock set back gives a negative time.
        {"the clock set back", {{true, 100100, 0}, {true, 100000, -100}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TTestHost* form = Shown();
        TProbeSprite* probe = AddProbe(form, 10, 10);
        TProbeSprite* hidden = AddProbe(form, 10, 10);
        hidden->SetVisible(false);
        for (size_t i = 0; i < c.Steps.size(); ++i) {
            const TClockStep& s = c.Steps[i];
            SCOPED_TRACE(i);
            if (s.Absolute)
                Display.Ticks = s.Value;
            else
                Display.Ticks += s.Value;
            Turn(0);
            EXPECT_EQ(s.Elapsed, TLastFrame::Elapsed(*form));
            EXPECT_EQ(Display.Ticks, form->LastTicks());
            EXPECT_EQ(Display.Ticks, form->LastTicks());
            EXPECT_EQ(static_cast<int32_t>(Display.Ticks), probe->AskedTicks);
            EXPECT_EQ(s.Elapsed, probe->AskedSince);
            EXPECT_EQ(s.Elapsed, probe->MovedBy);
            EXPECT_EQ(s.Elapsed, hidden->MovedBy);
        }
        App->DestroyComponents();
    }
}

// ---- Which sprites are drawn
// ----------------------------------------------------------------------
TEST_F(FrameLoopTest, AnInvisibleSpriteMovesButIsNeitherDrawnNorAskedForAFrame) {
    TTestHost* form = Shown();
    TProbeSprite* hidden = AddProbe(form, 200, 100);
    hidden->SetVisible(false);
    hidden->SetVelocityX(1.0);
    TProbeSprite* shown = AddProbe(form, 300, 100);
    Turn();
    Turn();
    EXPECT_EQ(0, hidden->FrameAsks);
    EXPECT_EQ(2, hidden->Moves);
    EXPECT_EQ(2, hidden->LimitChecks);
    EXPECT_EQ(216, hidden->GetX()); // 0 ms, then 16 ms at a pixel per ms
    EXPECT_EQ(2, shown->FrameAsks);
    EXPECT_EQ(6u, ddfaults::Calls(TDDOp::BltFast)); // background, the shown sprite, overlay; twice
    ASSERT_EQ(2u, TLastFrame::DrawRecords(*form).size());
    EXPECT_FALSE(TLastFrame::DrawRecords(*form)[0].Visible);
    EXPECT_FALSE(TLastFrame::DrawRecords(*form)[0].Drawn);
    EXPECT_TRUE(TLastFrame::DrawRecords(*form)[1].Drawn);
    EXPECT_TRUE(ReadSurface(form->Primary()) == ExpectedPicture({{300, 100, DefaultCell(0)}}));
}

struct TPlacement {
    const char* Name;
    int16_t X, Y;
    uint32_t Frame;
    bool Drawn;
};

TEST_F(FrameLoopTest, ASpriteWhoseCellIsNotWhollyOnScreenOrInTheImageIsSkippedAndTheFrameGoesOn) {
    const TPlacement cases[] = {
        {"top-left corner", 0, 0, 0, true},
        {"bottom-right corner", 576, 416, 19, true},
        {"one past the right edge", 577, 0, 0, false},
        {"one past the bottom edge", 0, 417, 0, false},
        {"negative x", -1, 0, 0, false},
        {"negative y", 0, -1, 0, false},
        {"far off to the top-left", -64, -64, 0, false},
        {"the smallest position", -32768, -32768, 0, false},
        {"far off to the right", 700, 10, 0, false},
        {"far below", 10, 600, 0, false},
        {"a cell below the image", 10, 10, 20, false},
        {"the largest frame number", 10, 10, 0xFFFFFFFFu, false},
    };
    for (const TPlacement& c : cases) {
        SCOPED_TRACE(c.Name);
        TTestHost* form = Shown();
        TProbeSprite* probe = AddProbe(form, c.X, c.Y);
        probe->HasFrame = true;
        probe->Frame = c.Frame;
        AddProbe(form, 300, 300); // after it in the list
        Turn();
        ASSERT_EQ(2u, TLastFrame::DrawRecords(*form).size());
        EXPECT_TRUE(TLastFrame::DrawRecords(*form)[0].Visible);
        EXPECT_EQ(c.Drawn, TLastFrame::DrawRecords(*form)[0].Drawn);
        EXPECT_EQ(c.Frame, TLastFrame::DrawRecords(*form)[0].Cell);
        EXPECT_TRUE(TLastFrame::DrawRecords(*form)[1].Drawn);
        EXPECT_EQ(1, Display.Presents);
        EXPECT_TRUE(Display.Dialogs.empty());
        std::vector<TPlaced> placed;
        if (c.Drawn)
            placed.push_back({c.X, c.Y, DefaultCell(c.Frame)});
        placed.push_back({300, 300, DefaultCell(0)});
        EXPECT_TRUE(ReadSurface(form->Primary()) == ExpectedPicture(placed));
        EXPECT_EQ(1, probe->Moves);
        App->DestroyComponents();
        Display.Presents = 0;
    }
}

TEST_F(FrameLoopTest, TheFrameNumberPicksTheCellOfTheGrid) {
    struct TGrid {
        int32_t StartX = 0, StartY = 480, StepX = 64, StepY = 64, Line = 10;
        int16_t W = 64, H = 64;
    };
    struct {
        uint32_t Frame;
        TGrid Grid;
        TRect Source;
    } const cases[] = {
        {0, {}, Rect(0, 480, 64, 544)},
        {1, {}, Rect(64, 480, 128, 544)},
        {16, {}, Rect(384, 544, 448, 608)},
        {17, {}, Rect(448, 544, 512, 608)},
        {18, {}, Rect(512, 544, 576, 608)},
        {19, {}, Rect(576, 544, 640, 608)},
        // A copied size unlike the step, three cells to a row.
        {4, {32, 500, 100, 50, 3, 40, 30}, Rect(132, 550, 172, 580)},
        // A negative line is a huge unsigned one: every frame stays in the first row.
        {2, {0, 480, 64, 64, -1, 64, 64}, Rect(128, 480, 192, 544)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Frame);
        TTestHost* form = Shown();
        TProbeSprite* probe = AddProbe(form, 123, 45);
        probe->HasFrame = true;
        probe->Frame = c.Frame;
        probe->SetZAnimationStartX(c.Grid.StartX);
        probe->SetZAnimationStartY(c.Grid.StartY);
        probe->SetZAnimationStepX(c.Grid.StepX);
        probe->SetZAnimationStepY(c.Grid.StepY);
        probe->SetZAnimationLine(c.Grid.Line);
        probe->SetW(c.Grid.W);
        probe->SetH(c.Grid.H);
        Turn();
        EXPECT_TRUE(TLastFrame::DrawRecords(*form)[0].Drawn);
        EXPECT_EQ(c.Frame, TLastFrame::DrawRecords(*form)[0].Cell);
        EXPECT_TRUE(ReadSurface(form->Primary()) == ExpectedPicture({{123, 45, c.Source}}));
        App->DestroyComponents();
    }
}

TEST_F(FrameLoopTest, ASpriteWithoutCellsToARowIsAskedForItsFrameButNotDrawn) {
    TTestHost* form = Shown();
    TProbeSprite* lineless = AddProbe(form, 10, 10);
    lineless->SetZAnimationLine(0);
    lineless->HasFrame = true;
    lineless->Frame = 5;
    lineless->SetVelocityY(1.0);
    AddProbe(form, 300, 300);
    Turn();
    Turn();
    EXPECT_TRUE(Display.Dialogs.empty());
    EXPECT_EQ(2, lineless->FrameAsks);
    EXPECT_EQ(2, lineless->Moves);
    EXPECT_EQ(26, lineless->GetY());
    EXPECT_EQ(6u, ddfaults::Calls(TDDOp::BltFast)); // background, the other sprite, overlay; twice
    EXPECT_TRUE(TLastFrame::DrawRecords(*form)[0].Visible);
    EXPECT_FALSE(TLastFrame::DrawRecords(*form)[0].Drawn);
    EXPECT_EQ(5u, TLastFrame::DrawRecords(*form)[0].Cell);
    EXPECT_TRUE(TLastFrame::DrawRecords(*form)[1].Drawn);
    EXPECT_TRUE(ReadSurface(form->Primary()) == ExpectedPicture({{300, 300, DefaultCell(0)}}));
}

// ---- Exceptions inside a frame ------------------------------------------------------------------
TEST_F(FrameLoopTest, AnExceptionInAnIdleFrameGoesToTheDialogAndTheLoopGoesOn) {
    struct {
        const char* Name;
        int32_t Stage;
        bool FromSprite;
        const char* Message;
    } const cases[] = {
        {"after the background", 0, false, "stage failed"},
        {"after the sprites", 1, false, "stage failed"},
        {"before the flip", 2, false, "stage failed"},
        {"a sprite's frame number", -1, true, "no frame for P"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TTestHost* form = Shown();
        TProbeSprite* probe = AddProbe(form, 10, 10);
        probe->SetName("P");
        TFrameCounter frames;
        form->SetFrameObserver(&frames);
        Turn();
        const uint32_t lastTicks = form->LastTicks();
        const int presents = Display.Presents;
        const int waits = Display.Waits;
        form->ThrowAtStage = c.Stage;
        probe->ThrowInFrameNumber = c.FromSprite;

        Turn(30);

        EXPECT_EQ(std::vector<std::string>{c.Message}, Display.Dialogs);
        EXPECT_EQ(1, Display.Beeps);
        EXPECT_TRUE(form->Active());
        EXPECT_EQ(lastTicks, form->LastTicks());
        EXPECT_EQ(lastTicks, form->LastTicks());
        EXPECT_EQ(presents, Display.Presents); // the rest of the frame is skipped
        EXPECT_EQ(1, probe->Moves);
        EXPECT_EQ(1, frames.Frames);
        EXPECT_EQ(waits + 1, Display.Waits); // the idle turn sleeps

        form->ThrowAtStage = -1;
        probe->ThrowInFrameNumber = false;
        Turn(30);
        EXPECT_EQ(2, frames.Frames);
        EXPECT_EQ(50, TLastFrame::Elapsed(*form)); // measured from the last completed frame
        EXPECT_EQ(presents + 1, Display.Presents);
        form->SetFrameObserver(nullptr);
        App->DestroyComponents();
        Display.Dialogs.clear();
        Display.Beeps = 0;
    }
}

TEST_F(FrameLoopTest, AnExceptionInAFrameOfTheMessageHookEndsTheProgramAfterTeardown) {
    std::ostringstream err;
    const int code = RunMain(
        [&] {
            App->Initialize();
            TTestHost* form = Make();
            form->ThrowAtStage = 1;
            form->ThrowMessage = "blitter on fire";
            Post(WM_KEYDOWN, 'A');
            App->Run();
        },
        err);
    EXPECT_EQ(1, code);
    EXPECT_EQ("program: error: Exception: blitter on fire\n", err.str());
    EXPECT_TRUE(Display.Dialogs.empty());
    EXPECT_EQ(0, App->ComponentCount());
    EXPECT_EQ(1u, ddfaults::Calls(TDDOp::DirectDrawRelease)); // FormDestroy ran
    EXPECT_EQ(0u, ddfaults::LiveSurfaces());
    EXPECT_FALSE(App->OnException());
    EXPECT_FALSE(App->OnMessage());
}

// ---- Keys
// -----------------------------------------------------------------------------------------
struct TKeyCase {
    const char* Name;
    UINT Message;
    WPARAM Key;
    LPARAM Mods;
    bool Closes;
};

class KeyTest : public HostTest, public ::testing::WithParamInterface<TKeyCase> {};

TEST_P(KeyTest, EscapeAndF12CloseWhateverModifiersAreHeldOtherKeysDoNot) {
    const TKeyCase& c = GetParam();
    TTestHost* form = Shown();
    Post(c.Message, c.Key, c.Mods);
    Turn(); // the key's frame and handler
    Turn(); // the quit message if the form closed, else an idle turn
    EXPECT_EQ(c.Closes, App->Terminated());
    EXPECT_EQ(c.Closes ? 1 : 2, Display.Presents);
    EXPECT_TRUE(form->Visible());
}

void PrintTo(const TKeyCase& c, std::ostream* os) {
    *os << c.Name;
}

const TKeyCase kKeys[] = {
    {"Escape", WM_KEYDOWN, 27, 0, true},
    {"ShiftCtrlAltEscape", WM_KEYDOWN, 27, KEYMOD_SHIFT | KEYMOD_CTRL | KEYMOD_ALT, true},
    {"F12", WM_KEYDOWN, 123, 0, true},
    {"AltF12", WM_KEYDOWN, 123, KEYMOD_ALT, true},
    {"EscapeReleased", WM_KEYUP, 27, 0, false},
    {"Space", WM_KEYDOWN, 32, 0, false},
    {"Enter", WM_KEYDOWN, 13, 0, false},
    {"F11", WM_KEYDOWN, 122, 0, false},
    {"CtrlQ", WM_KEYDOWN, 'Q', KEYMOD_CTRL, false},
    {"AltF4", WM_KEYDOWN, 115, KEYMOD_ALT, false},
};

INSTANTIATE_TEST_SUITE_P(Keys, KeyTest, ::testing::ValuesIn(kKeys),
                         [](const ::testing::TestParamInfo<TKeyCase>& p) {
                             return std::string(p.param.Name);
                         });

} // namespace

} // namespace lumo
