#include "platform/display/session/RecordFile.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

bool TRecordFile::Open(const std::string& path, std::string& error) {
    FFd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (FFd < 0) {
        error = "cannot write the recording file " + path + ": " + std::strerror(errno);
        return false;
    }
    FPath = path;
    return true;
}

TRecordFile::~TRecordFile() {
    Flush();
    if (FFd >= 0)
        ::close(FFd);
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
    if (FUsed == 0 || FFd < 0 || FFailed) {
        FUsed = 0;
        return;
    }
    size_t done = 0;
    while (done < FUsed) {
        ++FWrites;
        const ssize_t n = ::write(FFd, FBuffer.data() + done, FUsed - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            std::fprintf(stderr, "lumojump: cannot write the recording file %s: %s\n",
                         FPath.c_str(), n < 0 ? std::strerror(errno) : "nothing written");
            FFailed = true;
            break;
        }
        done += static_cast<size_t>(n);
    }
    FUsed = 0;
}
