#include "platform/display/session/RecordFile.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "platform/rtl/Program.h"
#include "platform/rtl/SystemCalls.h"

namespace lumo {

bool TRecordFile::Open(const std::string& path, std::string& error) {
    FFile = OpenCFile(path, "wb");
    if (FFile == nullptr) {
        error = "cannot write the recording file " + path + ": " + std::strerror(errno);
        return false;
    }
    // No buffer of the C library's own: every Flush is one write to the system.
    std::setvbuf(FFile, nullptr, _IONBF, 0);
    FPath = path;
    return true;
}

TRecordFile::~TRecordFile() {
    Flush();
    if (FFile != nullptr)
        std::fclose(FFile);
}

void TRecordFile::Append(std::string_view text) {
    if (text.size() > FBuffer.size() - FUsed)
        Flush();
    const size_t n = std::min(text.size(), FBuffer.size() - FUsed);
    std::memcpy(FBuffer.data() + FUsed, text.data(), n);
    FUsed += n;
}

void TRecordFile::AppendNumber(uint64_t value) {
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    Append(std::string_view(digits, static_cast<size_t>(result.ptr - digits)));
}

void TRecordFile::Flush() {
    if (FUsed == 0 || FFile == nullptr || FFailed) {
        FUsed = 0;
        return;
    }
    size_t done = 0;
    while (done < FUsed) {
        ++FWrites;
        errno = 0;
        const size_t n = std::fwrite(FBuffer.data() + done, 1, FUsed - done, FFile);
        if (n == 0 && errno == EINTR)
            continue;
        if (n == 0) {
            ReportError("cannot write the recording file " + FPath + ": " +
                        (errno != 0 ? std::strerror(errno) : "nothing written"));
            FFailed = true;
            break;
        }
        done += n;
    }
    FUsed = 0;
}

} // namespace lumo
