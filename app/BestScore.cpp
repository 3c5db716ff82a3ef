#include "app/BestScore.h"

#include <limits>

#include "platform/rtl/Program.h"
#include "platform/rtl/Utf8Path.h"

namespace lumo {

namespace {

// The storage's lock for the life of the object.
class THeld {
public:
    explicit THeld(IBestScoreStorage& Storage, std::string& Why)
        : FStorage(Storage), FHeld(Storage.Lock(Why)) {}
    ~THeld() {
        if (FHeld)
            FStorage.Unlock();
    }
    THeld(const THeld&) = delete;
    THeld& operator=(const THeld&) = delete;
    bool Held() const { return FHeld; }

private:
    IBestScoreStorage& FStorage;
    bool FHeld;
};

} // namespace

bool ParseBestScore(std::string_view Text, int32_t& Value) {
    if (Text.size() > kMaxBestScoreBytes)
        return false;
    if (!Text.empty() && Text.back() == '\n')
        Text.remove_suffix(1);
    if (Text.empty())
        return false;
    int64_t v = 0;
    for (const char c : Text) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
        if (v > std::numeric_limits<int32_t>::max())
            return false;
    }
    Value = static_cast<int32_t>(v);
    return true;
}

bool TBestScoreStore::ReadCurrent(int32_t& Value, std::string& Warning, std::string& Note) {
    Value = 0;
    std::string text;
    std::string why;
    switch (FStorage.Read(text, why)) {
    case TStoredRead::Missing:
        return true;
    case TStoredRead::Refused:
        Warning = "cannot read " + FStorage.Describe() + ": " + why;
        return false;
    case TStoredRead::Found:
        break;
    }
    if (ParseBestScore(text, Value))
        return true;
    Value = 0;
    std::string aside;
    if (FStorage.SetAside(aside, why)) {
        Warning = FStorage.Describe() + " is not a score; kept as " + aside;
        Note = FStorage.NoteSubject() + " was unreadable; kept aside as " +
               Utf8FromPath(PathFromUtf8(aside).filename());
    } else {
        Warning = FStorage.Describe() + " is not a score and cannot be kept aside: " + why;
        Note = FStorage.NoteSubject() + " was unreadable and could not be kept aside";
    }
    return false;
}

int32_t TBestScoreStore::Load(std::string& Warning) {
    Warning.clear();
    FLoadNote.clear();
    int32_t value = 0;
    // What the reader found, and what the game does about it (Record reports the finding alone).
    if (!ReadCurrent(value, Warning, FLoadNote))
        Warning += "; starting from 0";
    FStorage.Kept(value);
    return value;
}

bool TBestScoreStore::Record(int32_t Score, std::string& Error) {
    Error.clear();
    if (Score <= 0)
        return true;
    const THeld held(FStorage, Error);
    if (!held.Held())
        return false;
    int32_t current = 0;
    std::string warning;
    std::string note; // a value gone bad in the middle of a game: standard error says so
    if (!ReadCurrent(current, warning, note)) {
        // What cannot be read (rather than what was set aside) is never written over.
        std::string text;
        std::string why;
        if (FStorage.Read(text, why) != TStoredRead::Missing) {
            Error = warning;
            return false;
        }
    }
    if (!warning.empty())
        ReportWarning(warning);
    if (Score <= current)
        return true;
    if (!FStorage.Write(std::to_string(Score), Error))
        return false;
    FStorage.Kept(Score);
    return true;
}

} // namespace lumo
