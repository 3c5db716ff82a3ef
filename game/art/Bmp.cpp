/*
 * Turns an indexed image and its colour table into the bytes of an 8-bit bitmap, and puts finished
 * bytes on disk. The encoder works wholly in memory and touches no file, while the writer takes
 * its bytes as they come and knows nothing of bitmaps. Failures of the writer reach the caller as
 * exceptions whose text names a path.
 */
#include "game/art/Bmp.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

#include "platform/rtl/LittleEndian.h"

namespace lumo {

namespace art {
namespace {

std::runtime_error WriteError(const std::filesystem::path& path, int error) {
    return std::runtime_error("cannot write " + path.string() + ": " + std::strerror(error));
}

} // namespace

std::vector<uint8_t> EncodeBmp8(const IndexedImage& image, const ColorTable& colors) {
    const auto width = static_cast<uint32_t>(image.width);
    const auto height = static_cast<uint32_t>(image.height);
    // Rows are padded to a multiple of four bytes: width 30 gives 33 & ~3 = 32, so two zero bytes
    // follow each row.
    const uint32_t stride = (width + 3u) & ~3u;
    constexpr uint32_t kHeaders = 14u + 40u;
    constexpr uint32_t kTable = 256u * 4u;
    const uint32_t pixelBytes = stride * height;

    std::vector<uint8_t> out;
    out.reserve(kHeaders + kTable + pixelBytes);
    out.push_back('B');
    out.push_back('M');
    le::Append32(out, kHeaders + kTable + pixelBytes); // bfSize
    le::Append32(out, 0);                              // bfReserved1, bfReserved2
    le::Append32(out, kHeaders + kTable);              // bfOffBits
    le::Append32(out, 40);                             // biSize
    le::Append32(out, width);
    le::Append32(out, height); // positive: bottom-up rows
    le::Append16(out, 1);      // biPlanes
    le::Append16(out, 8);      // biBitCount
    le::Append32(out, 0);      // BI_RGB
    le::Append32(out, pixelBytes);
    le::Append32(out, 2835); // 72 dpi
    le::Append32(out, 2835);
    le::Append32(out, 0); // biClrUsed: the full table
    le::Append32(out, 0); // biClrImportant
    // The table must hold exactly 256 colours, since bfOffBits is fixed at 54 + 1024 = 1078.
    for (const Color& c : colors) {
        out.push_back(c.b);
        out.push_back(c.g);
        out.push_back(c.r);
        out.push_back(0);
    }
    for (int y = image.height - 1; y >= 0; --y) {
        for (int x = 0; x < image.width; ++x)
            out.push_back(image.At(x, y));
        for (uint32_t pad = width; pad < stride; ++pad)
            out.push_back(0);
    }
    return out;
}

void WriteFileReplacing(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::filesystem::path temp = path;
    temp += ".tmp";
    // The build folder's path is plain ASCII; string() is the narrow form on every system.
    std::FILE* file = std::fopen(temp.string().c_str(), "wb");
    if (file == nullptr)
        throw WriteError(temp, errno);
    const size_t written = std::fwrite(bytes.data(), 1, bytes.size(), file);
    // fclose may change errno, so the value left by fwrite is saved first.
    const int writeErrno = errno;
    // Buffered bytes may reach the disk only here, so a failed close counts as a failed write.
    const bool closed = std::fclose(file) == 0;
    std::error_code ec;
    if (written != bytes.size() || !closed) {
        const int error = written != bytes.size() ? writeErrno : errno;
        std::filesystem::remove(temp, ec);
        throw WriteError(temp, error);
    }
    // Comes last, once the complete file is closed; until then the old target stays untouched.
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        throw std::runtime_error("cannot write " + path.string() + ": " + ec.message());
    }
}

} // namespace art

} // namespace lumo
