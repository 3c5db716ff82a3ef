#pragma once
/// \file
/// The framework's file stream, as far as the system reads files: open an existing file for
/// reading and read bytes from it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace lumo {

constexpr uint16_t fmOpenRead = 0x0000;
constexpr uint16_t fmShareCompat = 0x0000;

class TFileStream {
public:
    /// Raises EFOpenError, naming the file, when it cannot be opened.
    TFileStream(const std::string& FileName, uint16_t Mode);
    ~TFileStream();
    TFileStream(const TFileStream&) = delete;
    TFileStream& operator=(const TFileStream&) = delete;

    /// Reads up to Count bytes into Buffer; returns how many were read (short at the end).
    size_t Read(void* Buffer, size_t Count);
    int64_t Size() const;

private:
    std::FILE* FFile = nullptr;
};

} // namespace lumo
