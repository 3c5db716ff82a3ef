#include "game/art/Bmp.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

namespace art {
namespace {

void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xFFu));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xFFu));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFFu);
    Put16(out, v >> 16);
}

std::runtime_error WriteError(const std::filesystem::path& path, int error) {
    return std::runtime_error("cannot write " + path.string() + ": " + std::strerror(error));
}

} // namespace

std::vector<uint8_t> EncodeBmp8(const IndexedImage& image, const ColorTable& colors) {
    const auto width = static_cast<uint32_t>(image.width);
    const auto height = static_cast<uint32_t>(image.height);
    const uint32_t stride = (width + 3u) & ~3u;
    constexpr uint32_t kHeaders = 14u + 40u;
    constexpr uint32_t kTable = 256u * 4u;
    const uint32_t pixelBytes = stride * height;

    std::vector<uint8_t> out;
    out.reserve(kHeaders + kTable + pixelBytes);
    out.push_back('B');
    out.push_back('M');
    Put32(out, kHeaders + kTable + pixelBytes); // bfSize
    Put32(out, 0);                              // bfReserved1, bfReserved2
    Put32(out, kHeaders + kTable);              // bfOffBits
    Put32(out, 40);                             // biSize
    Put32(out, width);
    Put32(out, height); // positive: bottom-up rows
    Put16(out, 1);      // biPlanes
    Put16(out, 8);      // biBitCount
    Put32(out, 0);      // BI_RGB
    Put32(out, pixelBytes);
    Put32(out, 2835); // 72 dpi
    Put32(out, 2835);
    Put32(out, 0); // biClrUsed: the full table
    Put32(out, 0); // biClrImportant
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
    std::FILE* file = std::fopen(temp.c_str(), "wb");
    if (file == nullptr)
        throw WriteError(temp, errno);
    const size_t written = std::fwrite(bytes.data(), 1, bytes.size(), file);
    const int writeErrno = errno;
    const bool closed = std::fclose(file) == 0;
    if (written != bytes.size() || !closed) {
        const int error = written != bytes.size() ? writeErrno : errno;
        std::remove(temp.c_str());
        throw WriteError(temp, error);
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::remove(temp.c_str());
        throw std::runtime_error("cannot write " + path.string() + ": " + ec.message());
    }
}

} // namespace art
