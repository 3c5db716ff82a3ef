#include "platform/files/FileCalls.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace lumo {

namespace {

std::string Reason(int error) {
    return std::strerror(error);
}

bool WriteAll(int fd, const uint8_t* data, size_t size, size_t limit, int& error) {
    if (limit > size)
        limit = size;
    size_t done = 0;
    while (done < limit) {
        const ssize_t n = ::write(fd, data + done, limit - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error = errno;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    if (limit < size) {
        error = ENOSPC;
        return false;
    }
    return true;
}

int Flush(int fd, bool fail) {
    if (fail) {
        errno = EIO;
        return -1;
    }
    return ::fsync(fd);
}

} // namespace

bool WriteTemporaryFile(const std::string& Folder, const std::string& Name, const uint8_t* Data,
                        size_t Size, const TWriteFaults& Faults, std::string& TempPath,
                        std::string& Reason) {
    TempPath = (std::filesystem::path(Folder) / ("." + Name + ".tmp-XXXXXX")).string();
    const int fd = ::mkstemp(TempPath.data());
    if (fd < 0) {
        Reason = lumo::Reason(errno);
        return false;
    }
    // mkstemp makes the file private; the result is an ordinary file of the user.
    ::fchmod(fd, 0644);
    int error = 0;
    // On the disk before the rename: a crash after it must find the new bytes, not an empty file.
    if (WriteAll(fd, Data, Size, Faults.Limit, error) && Flush(fd, Faults.FailFlush) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error != 0) {
        ::unlink(TempPath.c_str());
        Reason = lumo::Reason(error);
        return false;
    }
    return true;
}

bool MoveReplacing(const std::string& From, const std::string& To, std::string& Reason) {
    if (::rename(From.c_str(), To.c_str()) != 0) {
        Reason = lumo::Reason(errno);
        return false;
    }
    // Makes the finished rename last: the folder's entry itself is flushed too.
    const std::filesystem::path target(To);
    const std::string folder =
        target.has_parent_path() ? target.parent_path().string() : std::string(".");
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
    return true;
}

TMoveResult MoveWithoutReplacing(const std::string& From, const std::string& To,
                                 std::string& Reason) {
    // A hard link fails on a name that exists, so nothing is ever replaced.
    if (::link(From.c_str(), To.c_str()) == 0) {
        ::unlink(From.c_str());
        return TMoveResult::Moved;
    }
    if (errno == EEXIST)
        return TMoveResult::NameTaken;
    // A file system without hard links: rename only onto a name that is free.
    struct stat st {};
    if (::lstat(To.c_str(), &st) != 0 && errno == ENOENT && ::rename(From.c_str(), To.c_str()) == 0)
        return TMoveResult::Moved;
    Reason = lumo::Reason(errno);
    return TMoveResult::Failed;
}

void RemoveFile(const std::string& Path) {
    ::unlink(Path.c_str());
}

bool PathExists(const std::string& Path) {
    struct stat st {};
    return ::lstat(Path.c_str(), &st) == 0;
}

TReadResult ReadSmallFile(const std::string& Path, size_t Max, std::string& Bytes,
                          std::string& Reason) {
    const int fd = ::open(Path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return TReadResult::Missing;
        Reason = lumo::Reason(errno);
        return TReadResult::Unreadable;
    }
    Bytes.assign(Max + 1, '\0');
    size_t size = 0;
    for (;;) {
        const ssize_t n = ::read(fd, Bytes.data() + size, Bytes.size() - size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            Reason = lumo::Reason(errno);
            ::close(fd);
            return TReadResult::Unreadable;
        }
        if (n == 0 || (size += static_cast<size_t>(n)) == Bytes.size())
            break;
    }
    ::close(fd);
    Bytes.resize(size);
    return TReadResult::Ok;
}

TFileLock::TFileLock(const std::string& Path)
    : FHandle(::open(Path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
    if (FHandle < 0) {
        FReason = lumo::Reason(errno);
        return;
    }
    while (::flock(static_cast<int>(FHandle), LOCK_EX) != 0 && errno == EINTR) {
    }
}

TFileLock::~TFileLock() {
    if (FHandle >= 0)
        ::close(static_cast<int>(FHandle));
}

} // namespace lumo
