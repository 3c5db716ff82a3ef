/*
 * Turns a BMP file or a bitmap resource into a new bitmap object. LoadImageA checks the arguments,
 * Decode picks the source and has it decoded into a local TDib, and the result is resized if asked
 * and moved into the object. The helpers here return error codes; LoadImageA alone stores them as
 * the last error.
 */
#include "platform/gdi/LoadImage.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <new>
#include <vector>

#include "platform/gdi/BitmapObject.h"
#include "platform/gdi/BmpDecoder.h"
#include "platform/gdi/LastError.h"
#include "platform/gdi/Resources.h"
#include "platform/rtl/SystemCalls.h"
#include "platform/rtl/Utf8Path.h"

namespace lumo {

namespace {

// unique_ptr skips its deleter for a null pointer, so a failed open never reaches fclose.
struct TFileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// Reads a whole file of at most MaxBmpFileBytes: ERROR_SUCCESS, or why it cannot be read.
DWORD ReadFile(const char* path, std::vector<uint8_t>& bytes) {
    std::unique_ptr<std::FILE, TFileCloser> file(OpenCFile(path, "rb"));
    std::error_code ec;
    if (!file) // Windows opens no folder; elsewhere it is refused while reading, below
        return std::filesystem::is_directory(PathFromUtf8(path), ec) ? ERROR_READ_FAULT
                                                                     : ERROR_FILE_NOT_FOUND;
    constexpr size_t Chunk = size_t{1} << 20;
    for (;;) {
        const size_t used = bytes.size();
        // At exactly 256 MiB one more read is made: it gets 0 bytes if the file ends there, which
        // is accepted, while a longer file is refused here or after the short read below.
        if (used > MaxBmpFileBytes)
            return ERROR_BMP_REFUSED | static_cast<DWORD>(TBmpStatus::TooLarge);
        bytes.resize(used + Chunk);
        const size_t got = std::fread(bytes.data() + used, 1, Chunk, file.get());
        bytes.resize(used + got);
        if (got < Chunk) {
            // A short read means the end or an error; without this test a partly read file would
            // pass as complete.
            if (std::ferror(file.get()) != 0) // a folder, for one
                return ERROR_READ_FAULT;
            return bytes.size() <= MaxBmpFileBytes
                       ? ERROR_SUCCESS
                       : ERROR_BMP_REFUSED | static_cast<DWORD>(TBmpStatus::TooLarge);
        }
    }
}

DWORD Refused(TBmpStatus status) {
    // Ok must not get the bit, or success would compare unequal to ERROR_SUCCESS in LoadImageA.
    return status == TBmpStatus::Ok ? ERROR_SUCCESS
                                    : ERROR_BMP_REFUSED | static_cast<DWORD>(status);
}

// The bitmap decoded into dib: ERROR_SUCCESS, or why there is none.
DWORD Decode(HINSTANCE instance, const char* name, UINT flags, TDib& dib) {
    if ((flags & LR_LOADFROMFILE) != 0) {
        // Such a name is a number of at most 0xFFFF, not an address, so it must not be read as a
        // path.
        if (IS_INTRESOURCE(name))
            return ERROR_INVALID_PARAMETER;
        std::vector<uint8_t> bytes;
        const DWORD read = ReadFile(name, bytes);
        return read != ERROR_SUCCESS ? read
                                     : Refused(DecodeBmpFile(bytes.data(), bytes.size(), dib));
    }
    // No module: that would ask for the system's own predefined bitmaps, which do not exist here.
    if (instance == nullptr)
        return ERROR_RESOURCE_NAME_NOT_FOUND;
    HRSRC resource = FindResourceA(instance, name, RT_BITMAP);
    if (resource == nullptr)
        return ERROR_RESOURCE_NAME_NOT_FOUND;
    const auto* data = static_cast<const uint8_t*>(LockResource(LoadResource(instance, resource)));
    // An empty resource can end here too, since data() of an empty vector may be null.
    if (data == nullptr)
        return ERROR_INVALID_DATA;
    return Refused(DecodePackedDib(data, SizeofResource(instance, resource), dib));
}

} // namespace

HBITMAP LoadImageA(HINSTANCE instance, const char* name, UINT type, int cx, int cy, UINT flags) {
    if (type != IMAGE_BITMAP || name == nullptr || cx < 0 || cy < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    try {
        TDib dib;
        if (const DWORD error = Decode(instance, name, flags, dib); error != ERROR_SUCCESS) {
            SetLastError(error);
            return nullptr;
        }
        // A zero keeps the decoded size on that axis alone, not the proportions: 64 x 32 with cx
        // 128 and cy 0 becomes 128 x 32.
        const int32_t width = cx != 0 ? cx : dib.Width;
        const int32_t height = cy != 0 ? cy : dib.Height;
        // dib is source and result at once, so ScaleDib must finish reading src before it replaces
        // out.
        if ((width != dib.Width || height != dib.Height) && !ScaleDib(dib, width, height, dib)) {
            SetLastError(ERROR_BMP_REFUSED | static_cast<DWORD>(TBmpStatus::TooLarge));
            return nullptr;
        }
        return new TBitmapObject(std::move(dib));
    } catch (const std::bad_alloc&) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
}

} // namespace lumo
