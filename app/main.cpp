// The game's main program: the game as the program runner is told of it (app/GameDescription.h),
// its form as the main form, the best score kept between runs laid over the form, and the hint
// shown after a game. The runner does the rest: command line, display, scripts, recording, trace,
// screenshots, exit codes.
#include <memory>
#include <optional>
#include <string>

#include "app/BestScoreKeeper.h"
#include "app/BestScoreStorage.h"
#include "app/GameDescription.h"
#include "game/Form1.h"
#include "platform/forms/Application.h"
#include "runner/Runner.h"
#include "runner/ScreenNote.h"

using namespace lumo;

namespace {

// The best score of the player's earlier games: read into the form when it is shown, kept
// whenever it rises. A script watched in the window is not the player's game: it keeps no best
// score. A recorded game starts from the form's own best (0), as its headless replay will, so
// that the replay shows the same score lines; a score that beats the kept best is still kept,
// as soon as it does.
class TBestScoreRun final : public IProgramRun {
public:
    explicit TBestScoreRun(const TRunContext& Run)
        : FRecorded(Run.Recorded), FStorage(OpenBestScoreStorage(Run)) {
        if (!FStorage)
            return;
        IDisplayBackend& display = Run.Display;
        FStore.emplace(*FStorage);
        FKeeper.emplace(*FStore, &Run.Trace,
                        [&display](const std::string& text) { ShowScreenNote(display, text); });
    }

    IFrameObserver* FrameObserver() override { return FKeeper ? &*FKeeper : nullptr; }
    void Started(TLumoform& Form) override {
        if (FKeeper)
            FKeeper->Start(Form, !FRecorded);
    }
    void Finished(TLumoform& Form) override {
        if (FKeeper)
            FKeeper->Finish(Form);
    }

private:
    bool FRecorded;
    std::unique_ptr<IBestScoreStorage> FStorage;
    std::optional<TBestScoreStore> FStore;
    std::optional<TBestScoreKeeper> FKeeper;
};

} // namespace

int main(int argc, char** argv) {
    TProgram game;
    DescribeGame(game);
    game.CreateMainForm = [] {
        Application->CreateForm(Form1);
        return static_cast<TLumoform*>(Form1);
    };
    game.OnRun = [](const TRunContext& run) { return std::make_unique<TBestScoreRun>(run); };
    // After a game the player is told what starts the next one, until it starts.
    game.Hint.Text = "Space: new game";
    game.Hint.TapText = "Space or tap: new game";
    game.Hint.When = [](TLumoform& form) { return static_cast<TForm1&>(form).IsOver(); };
    return RunProgram(game, argc, argv);
}
