#include "app/PageBestScore.h"

namespace lumo {

namespace {

// As many names aside as the native file has; after that a bad value is left where it is.
constexpr int kMaxAside = 1000;

} // namespace

const std::string& TPageBestScore::Key() {
    static const std::string key = "lumojump.best-score";
    return key;
}

std::string TPageBestScore::Describe() const {
    return "the best score " + Key() + " in the page's storage";
}

TStoredRead TPageBestScore::Read(std::string& Text, std::string& Why) {
    return FValues.Get(Key(), Text, Why);
}

bool TPageBestScore::Write(const std::string& Number, std::string& Why) {
    if (FValues.Set(Key(), Number, Why))
        return true;
    Why = "cannot keep the best score in the page's storage: " + Why;
    return false;
}

bool TPageBestScore::SetAside(std::string& Aside, std::string& Why) {
    std::string text;
    if (FValues.Get(Key(), text, Why) != TStoredRead::Found)
        return false;
    // Never over an earlier value kept aside: the first free name.
    Why = "every name is taken";
    for (int i = 1; i <= kMaxAside; ++i) {
        Aside = Key() + ".corrupt";
        if (i > 1) {
            Aside += '-';
            Aside += std::to_string(i);
        }
        std::string taken;
        const TStoredRead there = FValues.Get(Aside, taken, Why);
        if (there == TStoredRead::Found)
            continue;
        return there == TStoredRead::Missing && FValues.Set(Aside, text, Why) &&
               FValues.Remove(Key(), Why);
    }
    return false;
}

} // namespace lumo
