#include "platform/rtl/FileStream.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SystemCalls.h"

namespace lumo {

TFileStream::TFileStream(const std::string& FileName, uint16_t) {
    struct stat st {};
    // Only regular files: a folder or a device would open and then read nonsense or block.
    if (::stat(FileName.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        throw EFOpenError("Cannot open file \"" + FileName + "\". Not a regular file");
    FFile = OpenCFile(FileName, "rb");
    if (FFile == nullptr)
        throw EFOpenError("Cannot open file \"" + FileName + "\". " + std::strerror(errno));
}

TFileStream::~TFileStream() {
    if (FFile != nullptr)
        std::fclose(FFile);
}

size_t TFileStream::Read(void* Buffer, size_t Count) {
    return std::fread(Buffer, 1, Count, FFile);
}

int64_t TFileStream::Size() const {
    struct stat st {};
    if (::fstat(fileno(FFile), &st) != 0)
        return -1;
    return static_cast<int64_t>(st.st_size);
}

} // namespace lumo
