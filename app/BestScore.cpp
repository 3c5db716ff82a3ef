#include "app/BestScore.h"

#include <limits>

#include "platform/files/AtomicFile.h"
#include "platform/files/FileCalls.h"
#include "platform/rtl/Program.h"
#include "platform/rtl/Utf8Path.h"

namespace lumo {

namespace {

constexpr const char* kFileName = "best-score";
// A best score file is a number and a line end; anything much longer is not one.
constexpr size_t kMaxFileBytes = 64;

enum class TRead { Missing, Ok, Bad, Unreadable };

TRead ReadScoreFile(const std::string& path, int32_t& value, std::string& why) {
    std::string text;
    switch (ReadSmallFile(path, kMaxFileBytes, text, why)) {
    case TReadResult::Missing:
        return TRead::Missing;
    case TReadResult::Unreadable:
        return TRead::Unreadable;
    case TReadResult::Ok:
        break;
    }
    why = "not a score";
    return ParseBestScore(text, value) ? TRead::Ok : TRead::Bad;
}

} // namespace

bool ParseBestScore(std::string_view Text, int32_t& Value) {
    if (Text.size() > kMaxFileBytes)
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

TBestScoreStore::TBestScoreStore(std::string Folder)
    : FFolder(std::move(Folder)), FPath(JoinUtf8Path(FFolder, kFileName)),
      FLockPath(JoinUtf8Path(FFolder, std::string(".") + kFileName + ".lock")) {}

bool TBestScoreStore::ReadCurrent(int32_t& Value, std::string& Warning, std::string& Note) {
    Value = 0;
    std::string why;
    switch (ReadScoreFile(FPath, Value, why)) {
    case TRead::Missing:
        return true;
    case TRead::Ok:
        return true;
    case TRead::Unreadable:
        Warning = "cannot read the best score " + FPath + ": " + why;
        return false;
    case TRead::Bad:
        break;
    }
    std::string aside;
    std::string error;
    if (MoveAside(FPath, ".corrupt", aside, error)) {
        Warning = "the best score file " + FPath + " is " + why + "; kept as " + aside;
        Note = "Best score file was unreadable; kept aside as " +
               Utf8FromPath(PathFromUtf8(aside).filename());
    } else {
        Warning = "the best score file " + FPath + " is " + why + " and " + error;
        Note = "Best score file was unreadable and could not be kept aside";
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
    return value;
}

bool TBestScoreStore::Record(int32_t Score, std::string& Error) {
    Error.clear();
    if (Score <= 0)
        return true;
    if (!MakeFolders(FFolder, Error))
        return false;
    // The store's file is replaced by renames, so the lock is on a file of its own.
    TFileLock lock(FLockPath);
    if (!lock.Ok()) {
        Error = "cannot lock " + FLockPath + ": " + lock.Reason();
        return false;
    }
    int32_t current = 0;
    std::string warning;
    std::string note; // the player learns of it from the error, or after the next start
    // A file that is unreadable (not merely bad, which is moved aside) is never written over.
    if (!ReadCurrent(current, warning, note) && PathExists(FPath)) {
        Error = warning;
        return false;
    }
    if (!warning.empty())
        ReportWarning(warning);
    if (Score <= current)
        return true;
    const std::string text = std::to_string(Score) + "\n";
    return WriteFileAtomically(FPath, std::vector<uint8_t>(text.begin(), text.end()), Error);
}

} // namespace lumo
