#pragma once
// The best score store laid over the game's form from outside, through the form's own seam
// (TLumoform::BestSoFar, ShowKeptBest): the form's rules stay as they are.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "app/BestScore.h"
#include "host/Lumoform.h"

namespace lumo {

// The layer between the store and the game form, which knows nothing of files: after the form's
// show handler it puts the stored best into the form's high score and redraws the score line;
// after every frame (passed on to Next, the trace, first) it hands the form's best (the high
// score, or the running score once that is higher) to a writer thread whenever it has risen. A
// write waits for the disk (several milliseconds), which a frame must not. Where no thread can be
// started (a web page built without threads) the best is written on the game's thread: a page's
// storage answers at once. A best that cannot be written is said on standard error and, after
// the next frame, to OnNote (on the game's thread, once a run) as the note "Best score not saved:
// REASON".
class TBestScoreKeeper : public IFrameObserver {
public:
    using TNoteEvent = std::function<void(const std::string& Note)>;
    TBestScoreKeeper(TBestScoreStore& Store, IFrameObserver* Next, TNoteEvent OnNote = {});
    ~TBestScoreKeeper() override;
    TBestScoreKeeper(const TBestScoreKeeper&) = delete;
    TBestScoreKeeper& operator=(const TBestScoreKeeper&) = delete;

    // Reads the store and, when IntoForm, seeds Form with it (after its show handler ran), then
    // starts keeping. A recorded game is not seeded, so that it starts as its replay will; it
    // still keeps whatever beats the stored best. Warnings go to standard error; a best score
    // set aside as unreadable is also told to OnNote.
    void Start(TLumoform& Form, bool IntoForm);
    void FrameDone(TLumoform& Form) override;
    // At exit: hands over the last best and returns once everything handed over is written.
    void Finish(TLumoform& Form);

private:
    void Keep(int32_t Best);
    void Stop();
    void WriterLoop();
    void WriteHere(int32_t Score);
    void PassOnNote();

    TBestScoreStore& FStore;
    TLumoform* FForm = nullptr; // the form started with: only its frames count
    IFrameObserver* FNext;
    TNoteEvent FOnNote;
    int32_t FHanded = 0;      // the highest best handed to the writer (the game's thread only)
    bool FWritesHere = false; // no writer thread: Keep writes itself
    bool FHereBroken = false; // such a write failed once: said once, not at every rise

    std::mutex FLock;
    std::condition_variable FWake;
    int32_t FWanted = 0;    // guarded by FLock
    bool FStopping = false; // guarded by FLock
    std::string FNote;      // guarded by FLock
    // A note waits in FNote: read by every frame, so without the lock.
    std::atomic<bool> FNoteWaiting{false};
    std::thread FWriter;
};

} // namespace lumo
