#include "app/BestScore.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>

#include "platform/files/AtomicFile.h"

namespace {

constexpr const char* kFileName = "best-score";
// A best score file is a number and a line end; anything much longer is not one.
constexpr size_t kMaxFileBytes = 64;

enum class TRead { Missing, Ok, Bad, Unreadable };

TRead ReadScoreFile(const std::string& path, int32_t& value, std::string& why) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return TRead::Missing;
        why = std::strerror(errno);
        return TRead::Unreadable;
    }
    char text[kMaxFileBytes + 1];
    size_t size = 0;
    for (;;) {
        const ssize_t n = ::read(fd, text + size, sizeof text - size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            why = std::strerror(errno);
            ::close(fd);
            return TRead::Unreadable;
        }
        if (n == 0 || (size += static_cast<size_t>(n)) == sizeof text)
            break;
    }
    ::close(fd);
    why = "not a score";
    return ParseBestScore(std::string_view(text, size), value) ? TRead::Ok : TRead::Bad;
}

// An exclusive lock on a file of its own, held while the object lives; the store's file is
// replaced by renames, so it cannot carry the lock itself.
class TFileLock {
public:
    explicit TFileLock(const std::string& path)
        : FFd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
        if (FFd >= 0) {
            while (::flock(FFd, LOCK_EX) != 0 && errno == EINTR) {
            }
        }
    }
    ~TFileLock() {
        if (FFd >= 0)
            ::close(FFd);
    }
    TFileLock(const TFileLock&) = delete;
    TFileLock& operator=(const TFileLock&) = delete;
    bool Ok() const { return FFd >= 0; }

private:
    int FFd;
};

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
    : FFolder(std::move(Folder)), FPath(FFolder + "/" + kFileName),
      FLockPath(FFolder + "/." + kFileName + ".lock") {}

bool TBestScoreStore::ReadCurrent(int32_t& Value, std::string& Warning) {
    Value = 0;
    std::string why;
    switch (ReadScoreFile(FPath, Value, why)) {
    case TRead::Missing:
        return true;
    case TRead::Ok:
        return true;
    case TRead::Unreadable:
        Warning = "cannot read the best score " + FPath + ": " + why + "; starting from 0";
        return false;
    case TRead::Bad:
        break;
    }
    std::string aside;
    std::string error;
    if (MoveAside(FPath, ".corrupt", aside, error))
        Warning = "the best score file " + FPath + " is " + why + "; kept as " + aside +
                  ", starting from 0";
    else
        Warning =
            "the best score file " + FPath + " is " + why + " and " + error + "; starting from 0";
    return false;
}

int32_t TBestScoreStore::Load(std::string& Warning) {
    Warning.clear();
    int32_t value = 0;
    ReadCurrent(value, Warning);
    return value;
}

bool TBestScoreStore::Record(int32_t Score, std::string& Error) {
    Error.clear();
    if (Score <= 0)
        return true;
    if (!MakeFolders(FFolder, Error))
        return false;
    TFileLock lock(FLockPath);
    if (!lock.Ok()) {
        Error = "cannot lock " + FLockPath + ": " + std::strerror(errno);
        return false;
    }
    int32_t current = 0;
    std::string warning;
    // A file that is unreadable (not merely bad, which is moved aside) is never written over.
    if (!ReadCurrent(current, warning) && ::access(FPath.c_str(), F_OK) == 0) {
        Error = warning;
        return false;
    }
    if (!warning.empty())
        std::fprintf(stderr, "lumojump: %s\n", warning.c_str());
    if (Score <= current)
        return true;
    const std::string text = std::to_string(Score) + "\n";
    return WriteFileAtomically(FPath, std::vector<uint8_t>(text.begin(), text.end()), Error);
}
