// lumo-icons ICON.bmp OUTDIR NAME [SIDE...]: a game's desktop icons from its window icon. Writes
// NAME-SIDE.png for each side (by default 16, 24, 32, 48, 64, 128 and 256) and NAME.ico (those up
// to 256) into OUTDIR. The icon is a square bitmap of at most 8 bits a pixel whose palette index
// 1 is transparent, the rule the window's icon follows; it is scaled nearest-neighbour, so its
// pixels stay sharp at every size. The same input always gives the same bytes.
#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "platform/gdi/BmpDecoder.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/image/IconFile.h"
#include "platform/image/PngWriter.h"

using namespace lumo;

namespace {

constexpr const char* kUsage =
    "usage: lumo-icons ICON.bmp OUTDIR NAME [SIDE...]\n"
    "Writes the desktop icons NAME-SIDE.png (by default SIDE = 16, 24, 32, 48, 64, 128, 256)\n"
    "and NAME.ico into OUTDIR, from a square bitmap of at most 8 bits a pixel whose palette\n"
    "index 1 is transparent.\n";

// Icons are small: a larger file is not one.
constexpr long kMaxIconFileBytes = 16L << 20;

struct TFailure {
    std::string Message;
};

std::vector<uint8_t> ReadFile(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        throw TFailure{"cannot open " + path};
    std::vector<uint8_t> bytes;
    uint8_t buffer[65536];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        bytes.insert(bytes.end(), buffer, buffer + got);
        if (bytes.size() > static_cast<size_t>(kMaxIconFileBytes)) {
            std::fclose(file);
            throw TFailure{path + " is too large for an icon"};
        }
    }
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed)
        throw TFailure{"cannot read " + path};
    return bytes;
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        throw TFailure{"cannot write " + path};
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (std::fclose(file) != 0 || !written)
        throw TFailure{"cannot write " + path};
}

int ParseSide(const std::string& text) {
    int side = 0;
    for (char c : text) {
        if (c < '0' || c > '9' || side > 1024)
            throw TFailure{"an icon's side is a number of pixels from 1 to 1024, not " + text};
        side = side * 10 + (c - '0');
    }
    if (side < 1 || side > 1024)
        throw TFailure{"an icon's side is a number of pixels from 1 to 1024, not " + text};
    return side;
}

void WriteIcons(const std::string& iconPath, const std::string& folder, const std::string& name,
                const std::vector<int>& sides) {
    const std::vector<uint8_t> file = ReadFile(iconPath);
    TDib icon;
    const TBmpStatus status = DecodeBmpFile(file.data(), file.size(), icon);
    if (status != TBmpStatus::Ok)
        throw TFailure{iconPath + ": " + BmpStatusText(status)};
    if (icon.BitCount > 8 || icon.Colors.empty())
        throw TFailure{iconPath + ": an icon has a palette (at most 8 bits a pixel)"};
    if (icon.Width != icon.Height)
        throw TFailure{iconPath + ": an icon is square, not " + std::to_string(icon.Width) + "x" +
                       std::to_string(icon.Height)};
    PALETTEENTRY palette[256]{};
    for (size_t i = 0; i < icon.Colors.size() && i < 256; ++i)
        palette[i] =
            PALETTEENTRY{icon.Colors[i].rgbRed, icon.Colors[i].rgbGreen, icon.Colors[i].rgbBlue, 0};
    std::vector<TIconImage> images;
    std::vector<uint8_t> pixels;
    for (int side : sides) {
        const auto count = static_cast<size_t>(side);
        pixels.assign(count * count, 0);
        for (size_t y = 0; y < count; ++y)
            for (size_t x = 0; x < count; ++x)
                pixels[y * count + x] =
                    icon.Indices[(y * static_cast<size_t>(icon.Height) / count) *
                                     static_cast<size_t>(icon.Width) +
                                 x * static_cast<size_t>(icon.Width) / count];
        TIndexedPicture picture;
        picture.Pixels = pixels.data();
        picture.Width = side;
        picture.Height = side;
        picture.Pitch = count;
        picture.Palette = palette;
        picture.TransparentIndex = icon.Colors.size() > 1 ? 1 : -1;
        std::vector<uint8_t> png = EncodeIndexedPng(picture);
        WriteFile(folder + "/" + name + "-" + std::to_string(side) + ".png", png);
        if (side <= 256)
            images.push_back(TIconImage{side, std::move(png)});
    }
    if (images.empty())
        throw TFailure{"no side up to 256 for " + name + ".ico"};
    WriteFile(folder + "/" + name + ".ico", EncodeIconFile(images));
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc < 4 || argv[1][0] == '\0' || argv[2][0] == '\0' || argv[3][0] == '\0') {
        std::fputs(kUsage, stderr);
        return 2;
    }
    try {
        const std::string name = argv[3];
        if (name.find_first_of("/\\") != std::string::npos)
            throw TFailure{"NAME is a file name, not a path: " + name};
        std::vector<int> sides;
        for (int i = 4; i < argc; ++i)
            sides.push_back(ParseSide(argv[i]));
        if (sides.empty())
            sides = {16, 24, 32, 48, 64, 128, 256};
        WriteIcons(argv[1], argv[2], name, sides);
    } catch (const TFailure& failure) {
        std::fprintf(stderr, "lumo-icons: error: %s\n", failure.Message.c_str());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "lumo-icons: error: %s\n", e.what());
        return 1;
    }
    return 0;
}
