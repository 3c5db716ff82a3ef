#include "app/BestScoreKeeper.h"

#include <string>
#include <system_error>

#include "platform/rtl/Program.h"

namespace lumo {

namespace {

// A page built without threads writes on the game's thread from the start, rather than learn it
// from a failed start: an exception there is slow, and this one would come before the first
// picture.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kThreads = false;
#else
constexpr bool kThreads = true;
#endif

} // namespace

TBestScoreKeeper::TBestScoreKeeper(TBestScoreStore& Store, IFrameObserver* Next, TNoteEvent OnNote)
    : FStore(Store), FNext(Next), FOnNote(std::move(OnNote)) {}

TBestScoreKeeper::~TBestScoreKeeper() {
    Stop();
}

void TBestScoreKeeper::Start(TLumoform& Form, bool IntoForm) {
    FForm = &Form;
    std::string warning;
    // What is kept already: only a higher best is handed to the writer, seeded or not.
    FHanded = FStore.Load(warning);
    if (!warning.empty())
        ReportWarning(warning);
    if (!FStore.LoadNote().empty() && FOnNote)
        FOnNote(FStore.LoadNote());
    if (IntoForm)
        Form.ShowKeptBest(FHanded);
    if (!kThreads)
        FWritesHere = true;
    if (!FWriter.joinable() && !FWritesHere) {
        try {
            FWriter = std::thread(&TBestScoreKeeper::WriterLoop, this);
        } catch (const std::system_error&) {
            FWritesHere = true;
        }
    }
}

void TBestScoreKeeper::FrameDone(TLumoform& Form) {
    if (FNext != nullptr)
        FNext->FrameDone(Form);
    int32_t best = 0;
    if (&Form == FForm && Form.BestSoFar(best))
        Keep(best);
    if (FNoteWaiting.load(std::memory_order_acquire))
        PassOnNote();
}

void TBestScoreKeeper::PassOnNote() {
    std::string note;
    {
        std::lock_guard<std::mutex> lock(FLock);
        note.swap(FNote);
        FNoteWaiting.store(false, std::memory_order_relaxed);
    }
    if (FOnNote)
        FOnNote(note);
}

void TBestScoreKeeper::Finish(TLumoform& Form) {
    int32_t best = 0;
    if (&Form == FForm && Form.BestSoFar(best))
        Keep(best);
    Stop();
}

void TBestScoreKeeper::Keep(int32_t Best) {
    if (Best <= FHanded || (!FWriter.joinable() && !FWritesHere))
        return;
    FHanded = Best;
    if (FWritesHere) {
        WriteHere(Best);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(FLock);
        FWanted = Best;
    }
    FWake.notify_one();
}

void TBestScoreKeeper::WriteHere(int32_t Score) {
    std::string error;
    if (FHereBroken || FStore.Record(Score, error))
        return;
    FHereBroken = true;
    ReportError(error);
    if (FOnNote)
        FOnNote("Best score not saved: " + error);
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
        const bool failed = !broken && !FStore.Record(score, error);
        if (failed) {
            broken = true;
            ReportError(error);
        }
        written = score;
        lock.lock();
        if (failed) {
            FNote = "Best score not saved: " + error;
            FNoteWaiting.store(true, std::memory_order_release);
        }
    }
}

} // namespace lumo
