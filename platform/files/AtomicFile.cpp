#include "platform/files/AtomicFile.h"

#include <cstdint>
#include <filesystem>

#include "platform/files/AtomicFileFaults.h"
#include "platform/files/FileCalls.h"
#include "platform/rtl/Utf8Path.h"

namespace lumo {

namespace {

TWriteFaults gFaults; // the next write's, then none

} // namespace

bool WriteFileAtomically(const std::string& Path, const std::vector<uint8_t>& Bytes,
                         std::string& Error) {
    const std::filesystem::path target = PathFromUtf8(Path);
    const std::string folder =
        target.has_parent_path() ? Utf8FromPath(target.parent_path()) : std::string(".");
    std::string temp;
    std::string reason;
    const TWriteFaults faults = gFaults;
    gFaults = TWriteFaults{};
    if (!WriteTemporaryFile(folder, Utf8FromPath(target.filename()), Bytes.data(), Bytes.size(),
                            faults, temp, reason)) {
        Error = "cannot write " + Path + ": " + reason;
        return false;
    }
    if (!MoveReplacing(temp, Path, reason)) {
        RemoveFile(temp);
        Error = "cannot write " + Path + ": " + reason;
        return false;
    }
    return true;
}

bool MoveAside(const std::string& Path, const std::string& Suffix, std::string& NewPath,
               std::string& Error) {
    constexpr int kMaxTries = 1000;
    std::string reason = "every name is taken";
    for (int i = 1; i <= kMaxTries; ++i) {
        // Appended piece by piece: GCC 12 warns of an overlap inside "-" + std::to_string(i)
        // that cannot happen (its bug 105329).
        NewPath = Path + Suffix;
        if (i > 1) {
            NewPath += '-';
            NewPath += std::to_string(i);
        }
        const TMoveResult moved = MoveWithoutReplacing(Path, NewPath, reason);
        if (moved == TMoveResult::Moved)
            return true;
        if (moved == TMoveResult::Failed)
            break;
    }
    Error = "cannot move " + Path + " aside: " + reason;
    return false;
}

bool MakeFolders(const std::string& Folder, std::string& Error) {
    namespace fs = std::filesystem;
    const fs::path folder = PathFromUtf8(Folder);
    std::error_code ec;
    const fs::file_status found = fs::status(folder, ec);
    if (fs::is_directory(found))
        return true;
    // The first cause is the one the player can act on: a later check would only say that the
    // folder is not there.
    std::string why;
    if (fs::exists(found)) {
        why = "it is a file, not a folder";
    } else {
        fs::create_directories(folder, ec);
        if (!ec) {
            fs::permissions(folder, fs::perms::owner_all, ec);
            if (fs::is_directory(folder, ec))
                return true;
        }
        why = ec ? ec.message() : "it is not a folder after it was made";
    }
    Error = "cannot make the folder " + Folder + ": " + why;
    return false;
}

void FailAtomicWriteAfterForTest(size_t Bytes) {
    gFaults.Limit = Bytes;
}

void FailAtomicFlushForTest() {
    gFaults.FailFlush = true;
}

} // namespace lumo
