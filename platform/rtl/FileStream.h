#pragma once
/// \file
/// The framework's file stream, as far as the system reads files: open an existing file for
/// reading and read bytes from it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace lumo {

constexpr uint16_t fmOpenRead = 0x0000;    ///< open for reading, the one access the stream has
constexpr uint16_t fmShareCompat = 0x0000; ///< no sharing restriction; accepted and ignored

/// A file opened for reading, closed when the stream is destroyed.
class TFileStream {
public:
    /// Raises EFOpenError, naming the file, when it cannot be opened.
    TFileStream(const std::string& FileName, uint16_t Mode);
    ~TFileStream();
    TFileStream(const TFileStream&) = delete;
    TFileStream& operator=(const TFileStream&) = delete;

    /// Reads up to Count bytes into Buffer; returns how many were read (short at the end).
    size_t Read(void* Buffer, size_t Count);
    /// The file's length in bytes, whatever has been read so far.
    int64_t Size() const;

private:
    std::FILE* FFile = nullptr;
};

} // namespace lumo
