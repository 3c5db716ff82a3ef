#include "platform/display/headless/Screenshot.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/display/headless/FrameConvert.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/LittleEndian.h"

namespace lumo {

namespace {

constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr int32_t kPixelsPerMetre = 3780; // 96 dots per inch

} // namespace

TFrame PresentedFrame(IDisplayBackend& display) {
    TFrame frame;
    TPresentedPicture p;
    if (!display.PresentedPicture(p) || p.Pixels == nullptr || p.Palette == nullptr ||
        p.Width <= 0 || p.Height <= 0)
        return frame;
    frame.Width = p.Width;
    frame.Height = p.Height;
    frame.Pixels.resize(static_cast<size_t>(p.Width) * static_cast<size_t>(p.Height));
    ConvertPicture(p.Pixels, p.Width, p.Width, p.Height, p.Palette, frame.Pixels.data());
    return frame;
}

std::vector<uint8_t> EncodeScreenshot(const TFrame& frame) {
    const bool blank = frame.Empty();
    const int32_t width = blank ? kBlankScreenWidth : frame.Width;
    const int32_t height = blank ? kBlankScreenHeight : frame.Height;
    if (width > kMaxScreenshotSide || height > kMaxScreenshotSide)
        throw EInvalidOperation("Screenshot: the picture is too large");
    const auto w = static_cast<size_t>(width);
    const auto h = static_cast<size_t>(height);
    if (!blank && frame.Pixels.size() != w * h)
        throw EInvalidOperation("Screenshot: the picture's pixels do not match its size");

    const size_t rowBytes = (w * 3 + 3) & ~size_t{3};
    const size_t imageBytes = rowBytes * h;
    const size_t offset = kFileHeaderSize + kInfoHeaderSize;
    std::vector<uint8_t> out(offset + imageBytes, 0);

    out[0] = 'B';
    out[1] = 'M';
    le::Write32(out.data() + 2, static_cast<uint32_t>(out.size()));
    le::Write32(out.data() + 10, static_cast<uint32_t>(offset));
    le::Write32(out.data() + 14, kInfoHeaderSize);
    le::Write32(out.data() + 18, static_cast<uint32_t>(width));
    le::Write32(out.data() + 22, static_cast<uint32_t>(height)); // positive: bottom-up
    le::Write16(out.data() + 26, 1);                             // planes
    le::Write16(out.data() + 28, 24);                            // bits per pixel
    le::Write32(out.data() + 30, 0);                             // uncompressed
    le::Write32(out.data() + 34, static_cast<uint32_t>(imageBytes));
    le::Write32(out.data() + 38, static_cast<uint32_t>(kPixelsPerMetre));
    le::Write32(out.data() + 42, static_cast<uint32_t>(kPixelsPerMetre));
    // Colours used and important stay 0; padding bytes stay 0.

    if (!blank) {
        for (size_t y = 0; y < h; ++y) {
            const uint32_t* src = frame.Pixels.data() + (h - 1 - y) * w;
            uint8_t* dst = out.data() + offset + y * rowBytes;
            for (size_t x = 0; x < w; ++x) {
                const uint32_t p = src[x];
                *dst++ = static_cast<uint8_t>(p);       // blue
                *dst++ = static_cast<uint8_t>(p >> 8);  // green
                *dst++ = static_cast<uint8_t>(p >> 16); // red
            }
        }
    }
    return out;
}

void WriteScreenshot(const std::string& path, const TFrame& frame) {
    const std::vector<uint8_t> bytes = EncodeScreenshot(frame);
    errno = 0;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        throw EFOpenError("Cannot write screenshot " + path + ": " + std::strerror(errno));
    errno = 0;
    const size_t written = std::fwrite(bytes.data(), 1, bytes.size(), file);
    int error = errno;
    const bool flushed = std::fflush(file) == 0;
    if (!flushed && error == 0)
        error = errno;
    const bool closed = std::fclose(file) == 0;
    if (!closed && error == 0)
        error = errno;
    if (written != bytes.size() || !flushed || !closed) {
        // A half-written picture is worse than none; a device or pipe is not ours to remove.
        std::error_code ignored;
        if (std::filesystem::is_regular_file(std::filesystem::symlink_status(path, ignored)))
            std::remove(path.c_str());
        throw EStreamError("Cannot write screenshot " + path + ": " +
                           std::strerror(error != 0 ? error : EIO));
    }
}

} // namespace lumo
