#include "app/BestScoreFile.h"

#include <cstdint>
#include <vector>

#include "platform/files/AtomicFile.h"
#include "platform/rtl/Utf8Path.h"

namespace lumo {

namespace {

constexpr const char* kFileName = "best-score";

} // namespace

TBestScoreFile::TBestScoreFile(const std::string& Folder)
    : FFolder(Folder), FPath(JoinUtf8Path(Folder, kFileName)),
      FLockPath(JoinUtf8Path(Folder, std::string(".") + kFileName + ".lock")) {}

TStoredRead TBestScoreFile::Read(std::string& Text, std::string& Why) {
    switch (ReadSmallFile(FPath, kMaxBestScoreBytes, Text, Why)) {
    case TReadResult::Missing:
        return TStoredRead::Missing;
    case TReadResult::Unreadable:
        return TStoredRead::Refused;
    case TReadResult::Ok:
        break;
    }
    return TStoredRead::Found;
}

bool TBestScoreFile::Write(const std::string& Number, std::string& Why) {
    const std::string line = Number + "\n";
    return MakeFolders(FFolder, Why) &&
           WriteFileAtomically(FPath, std::vector<uint8_t>(line.begin(), line.end()), Why);
}

bool TBestScoreFile::SetAside(std::string& Aside, std::string& Why) {
    return MoveAside(FPath, ".corrupt", Aside, Why);
}

bool TBestScoreFile::Lock(std::string& Why) {
    // The file is replaced by renames, so the lock is on a file of its own, in the folder.
    if (!MakeFolders(FFolder, Why))
        return false;
    FLock.emplace(FLockPath);
    if (FLock->Ok())
        return true;
    Why = "cannot lock " + FLockPath + ": " + FLock->Reason();
    FLock.reset();
    return false;
}

} // namespace lumo
