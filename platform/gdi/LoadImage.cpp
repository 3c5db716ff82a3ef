#include "platform/gdi/LoadImage.h"

#include <cstdio>
#include <memory>
#include <new>
#include <vector>

#include "platform/gdi/BitmapObject.h"
#include "platform/gdi/BmpDecoder.h"
#include "platform/gdi/Resources.h"
#include "platform/rtl/DataFiles.h"

namespace {

struct TFileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// Reads a whole file of at most MaxBmpFileBytes; false when it cannot be read or is larger.
bool ReadFile(const char* path, std::vector<uint8_t>& bytes) {
    std::unique_ptr<std::FILE, TFileCloser> file(std::fopen(path, "rb"));
    if (!file)
        return false;
    constexpr size_t Chunk = size_t{1} << 20;
    for (;;) {
        const size_t used = bytes.size();
        if (used > MaxBmpFileBytes)
            return false;
        bytes.resize(used + Chunk);
        const size_t got = std::fread(bytes.data() + used, 1, Chunk, file.get());
        bytes.resize(used + got);
        if (got < Chunk)
            return std::ferror(file.get()) == 0 && bytes.size() <= MaxBmpFileBytes;
    }
}

bool Decode(HINSTANCE instance, const char* name, UINT flags, TDib& dib) {
    if ((flags & LR_LOADFROMFILE) != 0) {
        if (IS_INTRESOURCE(name))
            return false;
        std::vector<uint8_t> bytes;
        return ReadFile(ResolveDataFile(name).c_str(), bytes) &&
               DecodeBmpFile(bytes.data(), bytes.size(), dib) == TBmpStatus::Ok;
    }
    // No module: that would ask for the system's own predefined bitmaps, which do not exist here.
    if (instance == nullptr)
        return false;
    HRSRC resource = FindResourceA(instance, name, RT_BITMAP);
    if (resource == nullptr)
        return false;
    const auto* data = static_cast<const uint8_t*>(LockResource(LoadResource(instance, resource)));
    return data != nullptr &&
           DecodePackedDib(data, SizeofResource(instance, resource), dib) == TBmpStatus::Ok;
}

} // namespace

HBITMAP LoadImageA(HINSTANCE instance, const char* name, UINT type, int cx, int cy, UINT flags) {
    if (type != IMAGE_BITMAP || name == nullptr || cx < 0 || cy < 0)
        return nullptr;
    try {
        TDib dib;
        if (!Decode(instance, name, flags, dib))
            return nullptr;
        const int32_t width = cx != 0 ? cx : dib.Width;
        const int32_t height = cy != 0 ? cy : dib.Height;
        if ((width != dib.Width || height != dib.Height) && !ScaleDib(dib, width, height, dib))
            return nullptr;
        return new TBitmapObject(std::move(dib));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
