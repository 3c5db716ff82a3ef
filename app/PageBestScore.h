#pragma once
// The best score of a web page: decimal text (without a line end) under the key
// "lumojump.best-score" of the browser's local storage; a value that is not a score is kept aside
// under "lumojump.best-score.corrupt", then ".corrupt-2", ... A storage that refuses costs the best
// score and nothing else. The rules are TBestScoreStore's, as for the native file.
#include <cstdint>
#include <string>

#include "app/BestScore.h"

namespace lumo {

// Short texts under keys, kept between visits: the page's local storage (PageKeyValues), or a
// map in the tests, which so run the page's store natively.
class IKeyValues {
public:
    virtual ~IKeyValues() = default;
    // The text under Key; Refused with Why (one line) when the storage cannot be read.
    virtual TStoredRead Get(const std::string& Key, std::string& Text, std::string& Why) = 0;
    // Puts Text under Key, replacing what was there; false with Why when the storage refuses.
    virtual bool Set(const std::string& Key, const std::string& Text, std::string& Why) = 0;
    // Takes Key away; false with Why when the storage refuses.
    virtual bool Remove(const std::string& Key, std::string& Why) = 0;
    // The best the page now keeps, for the page's script; nothing by default.
    virtual void Publish(int32_t Score) { (void)Score; }
};

class TPageBestScore final : public IBestScoreStorage {
public:
    explicit TPageBestScore(IKeyValues& Values) : FValues(Values) {}

    TStoredRead Read(std::string& Text, std::string& Why) override;
    bool Write(const std::string& Number, std::string& Why) override;
    bool SetAside(std::string& Aside, std::string& Why) override;
    void Kept(int32_t Score) override { FValues.Publish(Score); }
    std::string Describe() const override;
    std::string NoteSubject() const override { return "Best score"; }

    static const std::string& Key();

private:
    IKeyValues& FValues;
};

// The browser's local storage (built with emscripten only).
IKeyValues& PageKeyValues();

} // namespace lumo
