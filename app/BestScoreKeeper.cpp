#include "app/BestScoreKeeper.h"

#include <cstdio>
#include <string>

#include "game/Form1.h"

TBestScoreKeeper::TBestScoreKeeper(TBestScoreStore& Store, IFrameObserver* Next)
    : FStore(Store), FNext(Next) {}

void TBestScoreKeeper::Seed(TForm1& Form) {
    std::string warning;
    FStored = FStore.Load(warning);
    if (!warning.empty())
        std::fprintf(stderr, "lumojump: %s\n", warning.c_str());
    if (FStored > Form.HighScore()) {
        Form.SetGameState(Form.Score(), FStored, Form.LastPlatform(), Form.StandingOn());
        Form.UpdateStats();
    }
}

void TBestScoreKeeper::FrameDone(TLumoform& Form) {
    if (FNext != nullptr)
        FNext->FrameDone(Form);
    if (&Form == Form1 && Form1 != nullptr)
        Keep(*Form1);
}

void TBestScoreKeeper::Finish(TForm1& Form) {
    Keep(Form);
}

void TBestScoreKeeper::Keep(const TForm1& Form) {
    const int32_t best = Form.Score() > Form.HighScore() ? Form.Score() : Form.HighScore();
    if (best <= FStored || FBroken)
        return;
    std::string error;
    if (FStore.Record(best, error))
        FStored = best;
    else {
        FBroken = true;
        std::fprintf(stderr, "lumojump: %s\n", error.c_str());
    }
}
