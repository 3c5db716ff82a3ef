#pragma once
/// \file
/// The file a recording goes to: text gathered in a fixed buffer and handed to the system in one
/// write when asked, so that recording costs no allocation and few system calls per frame.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace lumo {

/// A recording's output file with its 64 KiB buffer.
class TRecordFile {
public:
    /// Creates (or empties) the file. False with Error holding one line when it cannot.
    bool Open(const std::string& path, std::string& error);
    /// Flushes and closes.
    ~TRecordFile();
    TRecordFile() = default;
    TRecordFile(const TRecordFile&) = delete;
    TRecordFile& operator=(const TRecordFile&) = delete;

    /// Adds text (a line is far shorter than the buffer); flushes first when it would not fit.
    void Append(std::string_view text);
    /// Adds value in decimal digits, as Append does.
    void AppendNumber(uint64_t value);
    /// Writes what the buffer holds. After a failed write (a full disk) the reason goes to
    /// standard error once and the rest of the recording is dropped; the game goes on.
    void Flush();

    uint64_t Writes() const { return FWrites; } ///< write calls made so far
    bool Failed() const { return FFailed; }     ///< a write failed; nothing more is written

private:
    static constexpr size_t kBufferBytes = 64 * 1024;
    std::array<char, kBufferBytes> FBuffer{};
    size_t FUsed = 0;
    std::FILE* FFile = nullptr;
    std::string FPath;
    uint64_t FWrites = 0;
    bool FFailed = false;
};

} // namespace lumo
