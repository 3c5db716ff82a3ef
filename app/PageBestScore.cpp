#include "app/PageBestScore.h"

#include "platform/display/browser/PageStorage.h"
#include "platform/rtl/Program.h"

namespace lumo {

namespace {

const std::string kKey = "lumojump.best-score";
// As many names aside as the native file has; after that a bad value is left where it is.
constexpr int kMaxAside = 1000;

} // namespace

bool TPageBestScoreStore::ReadCurrent(int32_t& Value, std::string& Warning) {
    Value = 0;
    std::string text;
    std::string error;
    switch (PageStorageGet(kKey, text, error)) {
    case TPageStorageRead::Missing:
        return true;
    case TPageStorageRead::Refused:
        Warning = "cannot read the best score from the page's storage: " + error;
        return false;
    case TPageStorageRead::Found:
        break;
    }
    if (ParseBestScore(text, Value))
        return true;
    Value = 0;
    // Never over an earlier value kept aside: the first free name.
    error = "every name is taken";
    for (int i = 1; i <= kMaxAside; ++i) {
        const std::string aside = kKey + ".corrupt" + (i == 1 ? "" : "-" + std::to_string(i));
        std::string taken;
        const TPageStorageRead there = PageStorageGet(aside, taken, error);
        if (there == TPageStorageRead::Found)
            continue;
        if (there == TPageStorageRead::Missing && PageStorageSet(aside, text, error) &&
            PageStorageRemove(kKey, error)) {
            Warning = "the best score " + kKey + " in the page's storage is not a score; kept as " +
                      aside;
            FLoadNote = "Best score was unreadable; kept aside as " + aside;
            return false;
        }
        break;
    }
    Warning = "the best score " + kKey + " in the page's storage is not a score and cannot be " +
              "kept aside (" + error + ")";
    FLoadNote = "Best score was unreadable and could not be kept aside";
    return false;
}

int32_t TPageBestScoreStore::Load(std::string& Warning) {
    Warning.clear();
    FLoadNote.clear();
    int32_t value = 0;
    // What the reader found, and what the game does about it (Record reports the finding alone).
    if (!ReadCurrent(value, Warning))
        Warning += "; starting from 0";
    PagePublishBest(value);
    return value;
}

bool TPageBestScoreStore::Record(int32_t Score, std::string& Error) {
    Error.clear();
    if (Score <= 0)
        return true;
    int32_t current = 0;
    std::string warning;
    std::string text;
    // A storage that cannot be read is not written either: it holds what it holds.
    if (!ReadCurrent(current, warning) &&
        PageStorageGet(kKey, text, Error) != TPageStorageRead::Missing) {
        Error = warning;
        return false;
    }
    if (!warning.empty())
        ReportWarning(warning);
    if (Score <= current)
        return true;
    if (!PageStorageSet(kKey, std::to_string(Score), Error)) {
        Error = "cannot keep the best score in the page's storage: " + Error;
        return false;
    }
    PagePublishBest(Score);
    return true;
}

} // namespace lumo
