// lumo_artgen OUTDIR: paints the game's image, the frame host's default image and the window
// icon, and writes them as back2.bmp, default.bmp and lumojump-icon.bmp into OUTDIR. The output
// depends on nothing but this program, so every run writes the same bytes.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <system_error>

#include "game/art/Bmp.h"
#include "game/art/Sheets.h"

namespace {

constexpr const char* kUsage =
    "usage: lumo_artgen OUTDIR\n"
    "Writes back2.bmp (the game's image), default.bmp (the frame host's image) and\n"
    "lumojump-icon.bmp (32x32, palette index 1 = (255, 0, 255) is transparent) into OUTDIR.\n";

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc != 2 || argv[1][0] == '\0') {
        std::fputs(kUsage, stderr);
        return 2;
    }
    try {
        const std::filesystem::path out = argv[1];
        std::error_code ec;
        std::filesystem::create_directories(out, ec);
        if (ec || !std::filesystem::is_directory(out)) {
            std::fprintf(stderr, "lumo_artgen: %s is not a usable folder%s%s\n", out.c_str(),
                         ec ? ": " : "", ec ? ec.message().c_str() : "");
            return 1;
        }
        const art::Sheet game = art::MakeGameSheet();
        art::WriteFileReplacing(out / "back2.bmp", art::EncodeBmp8(game.image, game.colors));
        const art::Sheet host = art::MakeHostSheet();
        art::WriteFileReplacing(out / "default.bmp", art::EncodeBmp8(host.image, host.colors));
        art::WriteFileReplacing(out / "lumojump-icon.bmp",
                                art::EncodeBmp8(art::MakeIcon(game), game.colors));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "lumo_artgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
