// lumo_artgen OUTDIR [--icons ICONDIR]: paints the game's image, the frame host's default image
// and the window icon, and writes them as back2.bmp, default.bmp and lumojump-icon.bmp into
// OUTDIR; with --icons also the desktop icons lumojump-N.png (N x N pixels) and all of them in
// the Windows icon file lumojump.ico into ICONDIR. The
// output depends on nothing but this program, so every run writes the same bytes.
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "game/art/Bmp.h"
#include "game/art/Inks.h"
#include "game/art/Sheets.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/image/IconFile.h"
#include "platform/image/PngWriter.h"

using namespace lumo;

namespace {

constexpr const char* kUsage =
    "usage: lumo_artgen OUTDIR [--icons ICONDIR]\n"
    "Writes back2.bmp (the game's image), default.bmp (the frame host's image) and\n"
    "lumojump-icon.bmp (32x32, palette index 1 = (255, 0, 255) is transparent) into OUTDIR,\n"
    "and with --icons the desktop icons lumojump-N.png for N = 16, 24, 32, 48, 64, 128, 256\n"
    "(indexed, index 1 transparent) and lumojump.ico (all of them) into ICONDIR.\n";

// The sizes a desktop's icon theme usually asks for.
constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

// The 32x32 icon at Size, nearest-neighbour: the figure's pixels stay sharp at every size.
art::IndexedImage ScaledIcon(const art::IndexedImage& icon, int size) {
    art::IndexedImage out(size, size, art::kKey);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            out.At(x, y) = icon.At(x * icon.width / size, y * icon.height / size);
    return out;
}

void WriteIcons(const std::filesystem::path& folder, const art::IndexedImage& icon,
                const art::ColorTable& colors) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    PALETTEENTRY palette[256];
    for (size_t i = 0; i < 256; ++i)
        palette[i] = PALETTEENTRY{colors[i].r, colors[i].g, colors[i].b, 0};
    std::vector<TIconImage> images;
    for (int size : kIconSizes) {
        const art::IndexedImage scaled = ScaledIcon(icon, size);
        TIndexedPicture picture;
        picture.Pixels = scaled.pixels.data();
        picture.Width = size;
        picture.Height = size;
        picture.Pitch = static_cast<size_t>(size);
        picture.Palette = palette;
        picture.TransparentIndex = art::kKey;
        images.push_back(TIconImage{size, EncodeIndexedPng(picture)});
        art::WriteFileReplacing(folder / ("lumojump-" + std::to_string(size) + ".png"),
                                images.back().Png);
    }
    art::WriteFileReplacing(folder / "lumojump.ico", EncodeIconFile(images));
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    const bool icons = argc == 4 && std::string(argv[2]) == "--icons" && argv[3][0] != '\0';
    if ((argc != 2 && !icons) || argv[1][0] == '\0') {
        std::fputs(kUsage, stderr);
        return 2;
    }
    try {
        const std::filesystem::path out = argv[1];
        std::error_code ec;
        std::filesystem::create_directories(out, ec);
        if (ec || !std::filesystem::is_directory(out)) {
            std::fprintf(stderr, "lumo_artgen: %s is not a usable folder%s%s\n",
                         out.string().c_str(), ec ? ": " : "", ec ? ec.message().c_str() : "");
            return 1;
        }
        const art::Sheet game = art::MakeGameSheet();
        art::WriteFileReplacing(out / "back2.bmp", art::EncodeBmp8(game.image, game.colors));
        const art::Sheet host = art::MakeHostSheet();
        art::WriteFileReplacing(out / "default.bmp", art::EncodeBmp8(host.image, host.colors));
        const art::IndexedImage icon = art::MakeIcon(game);
        art::WriteFileReplacing(out / "lumojump-icon.bmp", art::EncodeBmp8(icon, game.colors));
        if (icons)
            WriteIcons(argv[3], icon, game.colors);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "lumo_artgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
