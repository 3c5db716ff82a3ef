#pragma once
// The best score store laid over the game form from outside: the form's rules stay as they are.
#include <cstdint>

#include "app/BestScore.h"
#include "host/Lumoform.h"

class TForm1;

// The layer between the store and the game form, which knows nothing of files: after the form's
// show handler it puts the stored best into the form's high score and redraws the score line;
// after every frame it records the form's best (the high score, or the running score once that is
// higher) when it has risen, after passing the frame on to Next (the trace).
class TBestScoreKeeper : public IFrameObserver {
public:
    TBestScoreKeeper(TBestScoreStore& Store, IFrameObserver* Next);

    // Reads the store and seeds Form (after its show handler ran). Warnings go to standard error.
    void Seed(TForm1& Form);
    void FrameDone(TLumoform& Form) override;
    // The last chance to record: at exit.
    void Finish(TForm1& Form);

private:
    void Keep(const TForm1& Form);

    TBestScoreStore& FStore;
    IFrameObserver* FNext;
    int32_t FStored = 0;
    bool FBroken = false; // a write failed once: reported once, not every frame
};
