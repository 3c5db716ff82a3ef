// The Windows form of FileCalls.h: wide calls on UTF-16 paths. windows.h stays in this file (our
// own Win32 stand-in types would clash with it).
#include "platform/files/FileCalls.h"
#include "platform/rtl/Utf16.h"

#include <windows.h>

#include <atomic>

namespace lumo {

namespace {

std::string Reason(DWORD error) {
    wchar_t* text = nullptr;
    const DWORD n = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string reason = n > 0 ? Utf8FromWide(std::wstring_view(text, n)) : std::string();
    if (text != nullptr)
        LocalFree(text);
    // The system's text ends in a full stop and a line end; a reason is part of one line.
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' ||
                               reason.back() == '.' || reason.back() == ' '))
        reason.pop_back();
    return reason.empty() ? "error " + std::to_string(error) : reason;
}

std::string Separated(const std::string& folder) {
    return folder.empty() || folder.back() == '/' || folder.back() == '\\' ? folder : folder + "\\";
}

bool WriteAll(HANDLE file, const uint8_t* data, size_t size, size_t limit, DWORD& error) {
    if (limit > size)
        limit = size;
    size_t done = 0;
    while (done < limit) {
        const DWORD chunk = static_cast<DWORD>(limit - done < (1u << 30) ? limit - done : 1u << 30);
        DWORD written = 0;
        if (!WriteFile(file, data + done, chunk, &written, nullptr)) {
            error = GetLastError();
            return false;
        }
        done += written;
    }
    if (limit < size) {
        error = ERROR_DISK_FULL;
        return false;
    }
    return true;
}

BOOL Flush(HANDLE file, bool fail) {
    if (fail) {
        SetLastError(ERROR_WRITE_FAULT);
        return FALSE;
    }
    return FlushFileBuffers(file);
}

} // namespace

bool WriteTemporaryFile(const std::string& Folder, const std::string& Name, const uint8_t* Data,
                        size_t Size, const TWriteFaults& Faults, std::string& TempPath,
                        std::string& Reason) {
    // A name no other writer takes: this process, a count, and CREATE_NEW refusing one that exists.
    static std::atomic<unsigned> counter{0};
    HANDLE file = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < 100 && file == INVALID_HANDLE_VALUE; ++attempt) {
        TempPath = Separated(Folder) + "." + Name + ".tmp-" +
                   std::to_string(GetCurrentProcessId()) + "-" + std::to_string(counter++);
        file = CreateFileW(WideFromUtf8(TempPath).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) {
            Reason = lumo::Reason(GetLastError());
            return false;
        }
    }
    if (file == INVALID_HANDLE_VALUE) {
        Reason = lumo::Reason(ERROR_FILE_EXISTS);
        return false;
    }
    DWORD error = 0;
    // On the disk before the rename: a crash after it must find the new bytes, not an empty file.
    if (WriteAll(file, Data, Size, Faults.Limit, error) && !Flush(file, Faults.FailFlush))
        error = GetLastError();
    if (!CloseHandle(file) && error == 0)
        error = GetLastError();
    if (error != 0) {
        DeleteFileW(WideFromUtf8(TempPath).c_str());
        Reason = lumo::Reason(error);
        return false;
    }
    return true;
}

bool MoveReplacing(const std::string& From, const std::string& To, std::string& Reason) {
    if (!MoveFileExW(WideFromUtf8(From).c_str(), WideFromUtf8(To).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        Reason = lumo::Reason(GetLastError());
        return false;
    }
    return true;
}

TMoveResult MoveWithoutReplacing(const std::string& From, const std::string& To,
                                 std::string& Reason) {
    // Without MOVEFILE_REPLACE_EXISTING the move fails on a name that exists.
    if (MoveFileExW(WideFromUtf8(From).c_str(), WideFromUtf8(To).c_str(), MOVEFILE_WRITE_THROUGH))
        return TMoveResult::Moved;
    const DWORD error = GetLastError();
    if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS)
        return TMoveResult::NameTaken;
    Reason = lumo::Reason(error);
    return TMoveResult::Failed;
}

void RemoveFile(const std::string& Path) {
    DeleteFileW(WideFromUtf8(Path).c_str());
}

bool PathExists(const std::string& Path) {
    return GetFileAttributesW(WideFromUtf8(Path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

TReadResult ReadSmallFile(const std::string& Path, size_t Max, std::string& Bytes,
                          std::string& Reason) {
    const HANDLE file = CreateFileW(WideFromUtf8(Path).c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
            return TReadResult::Missing;
        Reason = lumo::Reason(error);
        return TReadResult::Unreadable;
    }
    Bytes.assign(Max + 1, '\0');
    size_t size = 0;
    while (size < Bytes.size()) {
        DWORD n = 0;
        if (!ReadFile(file, Bytes.data() + size, static_cast<DWORD>(Bytes.size() - size), &n,
                      nullptr)) {
            Reason = lumo::Reason(GetLastError());
            CloseHandle(file);
            return TReadResult::Unreadable;
        }
        if (n == 0)
            break;
        size += n;
    }
    CloseHandle(file);
    Bytes.resize(size);
    return TReadResult::Ok;
}

TFileLock::TFileLock(const std::string& Path) {
    const HANDLE file = CreateFileW(WideFromUtf8(Path).c_str(), GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        FReason = lumo::Reason(GetLastError());
        return;
    }
    FHandle = reinterpret_cast<intptr_t>(file);
    OVERLAPPED whole{};
    // Waits, as flock does; the whole file's range, though the lock file holds no bytes.
    LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &whole);
}

TFileLock::~TFileLock() {
    // Closing the handle releases the lock.
    if (FHandle != -1)
        CloseHandle(reinterpret_cast<HANDLE>(FHandle));
}

} // namespace lumo
