// The frame loop allocates nothing: the game on the headless display, with the trace written,
// counted by a global operator new over a hundred frames in play and a hundred after the game is
// over (when the game redraws its score line in every frame).
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <optional>

#include "game/Form1.h"
#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/forms/Application.h"
#include "runner/Trace.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/ScopedApplication.h"

namespace lumo {

namespace {

// The game with its overlay redraws counted.
class TCountingGame : public TForm1 {
public:
    using TForm1::TForm1;
    int Redraws = 0;
    void UpdateStats() override {
        ++Redraws;
        TForm1::UpdateStats();
    }
};

class AllocationTest : public ::testing::Test {
protected:
    void SetUp() override {
        Scope.emplace(Display);
        App = Scope->Get();
        // The image lies beside the executable; the build paints it into its own folder.
        App->SetExeName(std::string(LUMO_ART_DIR) + "/lumojump");
    }
    void TearDown() override {
        Scope.reset(); // the form first: it reports to the trace
        Trace.reset();
        if (Out != nullptr)
            std::fclose(Out);
        Form1 = nullptr;
    }

    // The game shown on the headless display, its trace written to a scratch file.
    TCountingGame* Start() {
        Out = std::tmpfile();
        EXPECT_NE(nullptr, Out);
        Trace = std::make_unique<TFrameTrace>(Out, 0);
        TCountingGame* game = nullptr;
        App->CreateForm(game);
        Form1 = game;
        game->SetFrameObserver(Trace.get());
        game->Show();
        EXPECT_TRUE(game->Active());
        return game;
    }
    void Run(int Turns) {
        for (int i = 0; i < Turns; ++i)
            App->HandleMessage();
    }
    // Allocations during Turns turns of the loop.
    uint64_t Count(int Turns) {
        TAllocationCount count;
        Run(Turns);
        return count.Stop();
    }

    THeadlessDisplay Display; // no script: idle turns, the clock 16 ms on before each
    std::optional<TScopedApplication> Scope;
    TApplication* App = nullptr;
    std::FILE* Out = nullptr;
    std::unique_ptr<TFrameTrace> Trace;
};

TEST_F(AllocationTest, AHundredFramesInPlayAllocateNothing) {
    TCountingGame* game = Start();
    Run(20); // warm-up: the first picture, glyphs of the running score line
    EXPECT_EQ(0u, Count(100));
    EXPECT_EQ(120u, Trace->Frames());
    EXPECT_LT(game->DDSprite1->GetY(), 480);
}

// Every frame after the game redraws the game-over line through a device context of the overlay
// surface: lending it must not allocate.
TEST_F(AllocationTest, AHundredFramesAfterTheGameAllocateNothing) {
    TCountingGame* game = Start();
    Run(5);
    game->SetGameState(3, 5, 7, 0);
    game->DDSprite1->SetY(479);
    game->DDSprite1->SetVelocityY(1.0);
    Run(5); // warm-up: over the edge, glyphs of the larger line
    const int redraws = game->Redraws;
    EXPECT_EQ(0u, Count(100));
    EXPECT_GT(game->DDSprite1->GetY(), 480);
    EXPECT_EQ(redraws + 100, game->Redraws);
    EXPECT_EQ(110u, Trace->Frames());
}

} // namespace

} // namespace lumo
