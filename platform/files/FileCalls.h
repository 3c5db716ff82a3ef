#pragma once
/// \file
/// The system's calls under the player's files, in a POSIX form (FileCallsPosix.cpp) and a
/// Windows form (FileCallsWindows.cpp, the only place here with windows.h). Paths are UTF-8;
/// Reason is the system's own word for a failure.
#include <cstddef>
#include <cstdint>
#include <string>

namespace lumo {

/// The faults a test lays on one write (AtomicFileFaults.h); none by default.
struct TWriteFaults {
    size_t Limit = SIZE_MAX; ///< bytes written before the disk is full
    bool FailFlush = false;  ///< the flush to the disk fails as a failing disk's would
};

/// Writes Size bytes to a new file of its own in Folder (named after Name), flushed to the disk
/// and closed; fails as a full disk would after Faults.Limit bytes, and as a failing disk when
/// Faults.FailFlush. TempPath names it; nothing is left behind on failure.
bool WriteTemporaryFile(const std::string& Folder, const std::string& Name, const uint8_t* Data,
                        size_t Size, const TWriteFaults& Faults, std::string& TempPath,
                        std::string& Reason);

/// Puts From in the place of To in one step, replacing To, and makes the change last (the
/// folder's entry is flushed too, or Windows writes it through).
bool MoveReplacing(const std::string& From, const std::string& To, std::string& Reason);

/// How MoveWithoutReplacing ended: moved, To already there, or another failure (see Reason).
enum class TMoveResult { Moved, NameTaken, Failed };
/// Renames From to To only when no file is called To; never replaces one.
TMoveResult MoveWithoutReplacing(const std::string& From, const std::string& To,
                                 std::string& Reason);

/// Removes the file Path if it is there; a failure is not reported.
void RemoveFile(const std::string& Path);

/// Whether anything (a file, a folder, a dangling link) has the name Path.
bool PathExists(const std::string& Path);

/// How ReadSmallFile ended: no such file, read, or there but not readable (see Reason).
enum class TReadResult { Missing, Ok, Unreadable };
/// Up to Max bytes of the file Path into Bytes (more than Max: Max + 1 are read, so a caller sees
/// that it is too long).
TReadResult ReadSmallFile(const std::string& Path, size_t Max, std::string& Bytes,
                          std::string& Reason);

/// An exclusive lock on the file Path (made when missing), waited for and held while the object
/// lives.
class TFileLock {
public:
    /// Takes the lock, waiting for another holder to let go; Ok tells whether it was taken.
    explicit TFileLock(const std::string& Path);
    ~TFileLock();
    TFileLock(const TFileLock&) = delete;
    TFileLock& operator=(const TFileLock&) = delete;
    /// True when the lock is held.
    bool Ok() const { return FReason.empty(); }
    /// Why the lock could not be taken.
    const std::string& Reason() const { return FReason; }

private:
    intptr_t FHandle = -1; // a file descriptor or a Windows handle
    std::string FReason;
};

} // namespace lumo
