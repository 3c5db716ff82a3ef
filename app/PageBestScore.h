#pragma once
// The best score of a web page, kept in the browser's local storage under
// "lumojump.best-score" as decimal text, by the rules of the native file: a value that is not a
// score is kept aside (under "lumojump.best-score.corrupt", then ".corrupt-2", ...) and play
// starts from 0; the kept best only rises, also when another tab of the page raised it
// meanwhile. A storage that refuses costs the best score and nothing else. Built with emscripten
// only.
#include <cstdint>
#include <string>

#include "app/BestScore.h"

namespace lumo {

class TPageBestScoreStore final : public IBestScoreStore {
public:
    int32_t Load(std::string& Warning) override;
    std::string LoadNote() const override { return FLoadNote; }
    bool Record(int32_t Score, std::string& Error) override;

private:
    // What is kept now (0 when nothing is); false with Warning after a refusal or after moving
    // a value that is not a score aside.
    bool ReadCurrent(int32_t& Value, std::string& Warning);

    std::string FLoadNote;
};

} // namespace lumo
