// The sprite list that the form keeps from its component notifications, and the base form's
// default overlay.
#include <string>
#include <vector>

#include "host/LastFrame.h"
#include "platform/graphics/Colors.h"
#include "tests/host/HostTestSupport.h"

namespace lumo {

namespace {

using RegistryTest = HostTest;

std::vector<TDDSprite*> List(const TLumoform& form) {
    std::vector<TDDSprite*> out;
    for (int i = 0; i < form.Sprites()->Count(); ++i)
        out.push_back(form.Sprites()->Items(i));
    return out;
}

const TRect kScreen = Rect(0, 0, 640, 480);

TEST_F(RegistryTest, TheListHoldsTheDefinitionsSpritesInTheirOrderAndNothingElse) {
    TSpriteHost* form = Make<TSpriteHost>();
    ASSERT_NE(nullptr, form->Gadget1);
    EXPECT_EQ((std::vector<TDDSprite*>{form->SpriteA, form->SpriteB, form->SpriteC}), List(*form));
    for (TDDSprite* s : List(*form))
        EXPECT_EQ(kScreen, s->Limits) << s->Name();

    form->Show();
    Turn();
    // The hidden third sprite is left out; the others show their cells at their places.
    EXPECT_TRUE(ReadSurface(form->Primary()) ==
                ExpectedPicture({{10, 20, DefaultCell(0)}, {100, 20, DefaultCell(3)}}));
    ASSERT_EQ(3u, TLastFrame::DrawRecords(*form).size());
    EXPECT_EQ(3u, TLastFrame::DrawRecords(*form)[1].Cell);
    EXPECT_FALSE(TLastFrame::DrawRecords(*form)[2].Visible);
    EXPECT_EQ(1, form->SpriteB->FrameAsks);
}

TEST_F(RegistryTest, ASpriteInsertedAgainMovesToTheEndAndIsDrawnOverTheOthers) {
    TSpriteHost* form = Shown<TSpriteHost>();
    TDDSprite* a = form->SpriteA;
    a->SetX(100); // on top of SpriteB
    a->Limits = Rect(1, 2, 300, 400);
    form->RemoveComponent(a);
    EXPECT_EQ((std::vector<TDDSprite*>{form->SpriteB, form->SpriteC}), List(*form));
    form->InsertComponent(a);
    EXPECT_EQ((std::vector<TDDSprite*>{form->SpriteB, form->SpriteC, a}), List(*form));
    EXPECT_EQ(Rect(1, 2, 300, 400), a->Limits);
    Turn();
    EXPECT_TRUE(ReadSurface(form->Primary()) ==
                ExpectedPicture({{100, 20, DefaultCell(3)}, {100, 20, DefaultCell(0)}}));
}

TEST_F(RegistryTest, RemovalsOfAnythingNotListedChangeNothing) {
    TSpriteHost* form = Make<TSpriteHost>();
    const std::vector<TDDSprite*> before = List(*form);
    TDDSprite stranger(nullptr);
    form->Notification(&stranger, opRemove);
    form->Notification(form->Gadget1, opRemove);
    EXPECT_EQ(before, List(*form));
    // A sprite listed once is removed once; a second removal finds nothing.
    form->Notification(form->SpriteB, opRemove);
    form->Notification(form->SpriteB, opRemove);
    EXPECT_EQ((std::vector<TDDSprite*>{form->SpriteA, form->SpriteC}), List(*form));
    form->Notification(form->SpriteB, opInsert);
}

TEST_F(RegistryTest, ComponentsThatAreNotSpritesAreNeitherListedNorChanged) {
    TTestHost* form = Make();
    auto* gadget = new TTestGadget(form);
    form->InsertComponent(gadget);
    form->Notification(gadget, opInsert);
    EXPECT_TRUE(List(*form).empty());
    EXPECT_TRUE(TLastFrame::DrawRecords(*form).empty());
}

TEST_F(RegistryTest, OnlyEmptyLimitsBecomeTheWholeScreen) {
    struct {
        TRect Before;
        TRect After;
    } const cases[] = {
        {Rect(0, 0, 0, 0), kScreen},
        {Rect(10, 10, 10, 50), kScreen}, // no width
        {Rect(10, 50, 20, 50), kScreen}, // no height
        {Rect(30, 30, 20, 40), kScreen}, // right before left
        {Rect(5, 5, 100, 100), Rect(5, 5, 100, 100)},
        {Rect(-5, -5, -1, -1), Rect(-5, -5, -1, -1)},
    };
    TTestHost* form = Make();
    std::vector<TDDSprite*> want;
    for (const auto& c : cases) {
        auto* s = new TDDSprite(nullptr);
        s->Limits = c.Before;
        form->InsertComponent(s);
        want.push_back(s);
        EXPECT_EQ(c.After, s->Limits);
    }
    EXPECT_EQ(want, List(*form));
    EXPECT_EQ(want.size(), TLastFrame::DrawRecords(*form).size());
}

TEST_F(RegistryTest, ASpriteFreedWhileTheFormLivesLeavesTheListAndFramesGoOn) {
    TSpriteHost* form = Shown<TSpriteHost>();
    TObject::Free(form->SpriteA);
    form->SpriteA = nullptr;
    EXPECT_EQ((std::vector<TDDSprite*>{form->SpriteB, form->SpriteC}), List(*form));
    Turn();
    EXPECT_TRUE(ReadSurface(form->Primary()) == ExpectedPicture({{100, 20, DefaultCell(3)}}));
    EXPECT_EQ(1, form->SpriteB->Moves);
}

// The motion pass counts the list again: a sprite freed between the drawing and the motion pass
// is neither moved nor looked for past the end of the list.
TEST_F(RegistryTest, ASpriteFreedWhileAFrameIsDrawnIsNotMoved) {
    TSpriteHost* form = Shown<TSpriteHost>();
    form->AtStage = [form](int32_t stage) {
        if (stage == 2 && form->SpriteC != nullptr) {
            TObject::Free(form->SpriteC);
            form->SpriteC = nullptr;
        }
    };
    Turn();
    form->AtStage = nullptr;
    EXPECT_EQ((std::vector<TDDSprite*>{form->SpriteA, form->SpriteB}), List(*form));
    EXPECT_EQ(1, form->SpriteB->Moves);
    EXPECT_TRUE(Display.Dialogs.empty());
}

// ---- The default overlay ------------------------------------------------------------------------
TEST_F(RegistryTest, TheDefaultOverlayIsAWhiteBandWithTheTextCentredAtItsTop) {
    TTestHost* form = Shown();
    form->UpdateStats();
    EXPECT_EQ(0u, ddfaults::LiveDCs()); // given back
    const std::vector<uint8_t> stats = ReadSurface(form->Stats());
    ASSERT_EQ(size_t{640 * 64}, stats.size());
    EXPECT_EQ(std::vector<uint8_t>(640 * 64, testimage::kWhite), stats);
    TDDCanvas* canvas = form->StatsCanvas();
    EXPECT_EQ(clWhite, canvas->Font()->Color());
    EXPECT_EQ("Arial", canvas->Font()->Name());
    EXPECT_EQ(16, canvas->Font()->Size());
    EXPECT_EQ(bsClear, canvas->Brush()->Style());
    const int width = canvas->TextWidth("Test");
    canvas->Release();
    EXPECT_GT(width, 0);
    EXPECT_EQ((640 - width) / 2 + width, canvas->PenX()); // the text ended there
    EXPECT_EQ(0, canvas->PenY());

    Turn();
    EXPECT_TRUE(ReadSurface(form->Primary()) == ExpectedPicture({}, TBand{0, 0, 640, 64}));
    form->SetStatsPosition(0, 400);
    Turn();
    EXPECT_TRUE(ReadSurface(form->Primary()) == ExpectedPicture({}, TBand{0, 400, 640, 64}));
    form->SetStatsPosition(1, 400); // not wholly on screen: refused like a sprite
    Turn();
    EXPECT_TRUE(ReadSurface(form->Primary()) == ExpectedPicture({}));
}

TEST_F(RegistryTest, TheTextStartsAtHalfTheSpareWidthTruncatedTowardZero) {
    int width = 0;
    {
        TTestHost* probe = Shown();
        width = probe->StatsCanvas()->TextWidth("Test");
        probe->StatsCanvas()->Release();
        App->DestroyComponents();
    }
    struct {
        int Spare;
        int X;
    } const cases[] = {{3, 1}, {0, 0}, {-1, 0}, {-5, -2}, {-6, -3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Spare);
        TTestHost* form = Make();
        form->SetStatsSize(width + c.Spare, 24);
        form->Show();
        form->UpdateStats();
        EXPECT_EQ(c.X + width, form->StatsCanvas()->PenX());
        EXPECT_EQ(std::vector<uint8_t>(static_cast<size_t>((width + c.Spare) * 24), 255),
                  ReadSurface(form->Stats()));
        App->DestroyComponents();
    }
}

TEST_F(RegistryTest, TheOverlayIsLeftAloneBeforeShowingAndWhileLost) {
    TTestHost* form = Make();
    EXPECT_NO_THROW(form->UpdateStats());
    form->Show();
    Display.Lose();
    ddfaults::Reset();
    EXPECT_NO_THROW(form->UpdateStats());
    EXPECT_EQ(0u, ddfaults::Calls(TDDOp::GetDC));
    EXPECT_EQ(0u, ddfaults::LiveDCs());
}

TEST_F(RegistryTest, ACanvasFailureReachesTheCallerAfterTheContextIsGivenBack) {
    TTestHost* form = Shown();
    ddfaults::FailNext(TDDOp::GetDC, DDERR_CANTCREATEDC);
    EXPECT_THROW(form->UpdateStats(), EInvalidOperation);
    EXPECT_EQ(0u, ddfaults::LiveDCs());
    form->UpdateStats();
    EXPECT_EQ(std::vector<uint8_t>(640 * 64, testimage::kWhite), ReadSurface(form->Stats()));
}

} // namespace

} // namespace lumo
