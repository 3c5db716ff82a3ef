#include "platform/files/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>

namespace {

size_t gFailAfter = SIZE_MAX;

std::string Reason(int error) {
    return std::strerror(error);
}

bool WriteAll(int fd, const uint8_t* data, size_t size, int& error) {
    size_t limit = size;
    if (gFailAfter != SIZE_MAX && gFailAfter < size)
        limit = gFailAfter;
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

// Makes a finished rename last: the folder's entry itself is flushed too.
void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

bool WriteFileAtomically(const std::string& Path, const std::vector<uint8_t>& Bytes,
                         std::string& Error) {
    const std::filesystem::path target(Path);
    const std::string folder =
        target.has_parent_path() ? target.parent_path().string() : std::string(".");
    std::string temp =
        (std::filesystem::path(folder) / ("." + target.filename().string() + ".tmp-XXXXXX"))
            .string();
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        Error = "cannot write " + Path + ": " + Reason(errno);
        return false;
    }
    // mkstemp makes the file private; the result is an ordinary file of the user.
    ::fchmod(fd, 0644);
    int error = 0;
    if (WriteAll(fd, Bytes.data(), Bytes.size(), error) && ::fsync(fd) != 0)
        error = errno;
    gFailAfter = SIZE_MAX;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(temp.c_str(), Path.c_str()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(temp.c_str());
        Error = "cannot write " + Path + ": " + Reason(error);
        return false;
    }
    SyncFolder(folder);
    return true;
}

bool MoveAside(const std::string& Path, const std::string& Suffix, std::string& NewPath,
               std::string& Error) {
    constexpr int kMaxTries = 1000;
    for (int i = 1; i <= kMaxTries; ++i) {
        NewPath = Path + Suffix + (i == 1 ? std::string() : "-" + std::to_string(i));
        // A hard link fails on a name that exists, so nothing is ever replaced.
        if (::link(Path.c_str(), NewPath.c_str()) == 0) {
            ::unlink(Path.c_str());
            return true;
        }
        if (errno == EEXIST)
            continue;
        // A file system without hard links: rename only onto a name that is free.
        struct stat st {};
        if (::lstat(NewPath.c_str(), &st) != 0 && errno == ENOENT &&
            ::rename(Path.c_str(), NewPath.c_str()) == 0)
            return true;
        break;
    }
    Error = "cannot move " + Path + " aside: " + Reason(errno);
    return false;
}

bool MakeFolders(const std::string& Folder, std::string& Error) {
    std::error_code ec;
    const std::filesystem::path folder(Folder);
    if (!std::filesystem::is_directory(folder, ec)) {
        std::filesystem::create_directories(folder, ec);
        if (!ec)
            std::filesystem::permissions(folder, std::filesystem::perms::owner_all, ec);
    }
    if (!std::filesystem::is_directory(folder, ec)) {
        Error = "cannot make the folder " + Folder + (ec ? ": " + ec.message() : std::string());
        return false;
    }
    return true;
}

void FailAtomicWriteAfterForTest(size_t Bytes) {
    gFailAfter = Bytes;
}
