#include "app/BestScoreKeeper.h"

#include <cstdio>
#include <string>

#include "game/Form1.h"

TBestScoreKeeper::TBestScoreKeeper(TBestScoreStore& Store, IFrameObserver* Next)
    : FStore(Store), FNext(Next) {}

TBestScoreKeeper::~TBestScoreKeeper() {
    Stop();
}

void TBestScoreKeeper::Seed(TForm1& Form) {
    std::string warning;
    FHanded = FStore.Load(warning);
    if (!warning.empty())
        std::fprintf(stderr, "lumojump: %s\n", warning.c_str());
    if (FHanded > Form.HighScore()) {
        Form.SetGameState(Form.Score(), FHanded, Form.LastPlatform(), Form.StandingOn());
        Form.UpdateStats();
    }
    if (!FWriter.joinable())
        FWriter = std::thread(&TBestScoreKeeper::WriterLoop, this);
}

void TBestScoreKeeper::FrameDone(TLumoform& Form) {
    if (FNext != nullptr)
        FNext->FrameDone(Form);
    if (&Form == Form1 && Form1 != nullptr)
        Keep(*Form1);
}

void TBestScoreKeeper::Finish(TForm1& Form) {
    Keep(Form);
    Stop();
}

void TBestScoreKeeper::Keep(const TForm1& Form) {
    const int32_t best = Form.Score() > Form.HighScore() ? Form.Score() : Form.HighScore();
    if (best <= FHanded || !FWriter.joinable())
        return;
    FHanded = best;
    {
        std::lock_guard<std::mutex> lock(FLock);
        FWanted = best;
    }
    FWake.notify_one();
}

void TBestScoreKeeper::Stop() {
    if (!FWriter.joinable())
        return;
    {
        std::lock_guard<std::mutex> lock(FLock);
        FStopping = true;
    }
    FWake.notify_one();
    FWriter.join();
}

void TBestScoreKeeper::WriterLoop() {
    int32_t written = 0;
    bool broken = false; // a failed write is reported once, not at every rise
    std::unique_lock<std::mutex> lock(FLock);
    for (;;) {
        FWake.wait(lock, [&] { return FWanted > written || FStopping; });
        if (FWanted <= written)
            return; // stopping, and nothing is left to write
        const int32_t score = FWanted;
        lock.unlock();
        std::string error;
        if (!broken && !FStore.Record(score, error)) {
            broken = true;
            std::fprintf(stderr, "lumojump: %s\n", error.c_str());
        }
        written = score;
        lock.lock();
    }
}
