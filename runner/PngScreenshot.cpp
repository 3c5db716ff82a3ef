#include "runner/PngScreenshot.h"

#include <ctime>
#include <vector>

#include "platform/files/AtomicFile.h"
#include "platform/files/FileCalls.h"
#include "platform/image/PngWriter.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Program.h"
#include "platform/rtl/SystemCalls.h"
#include "platform/rtl/Utf8Path.h"

namespace lumo {

bool WritePngScreenshot(const std::string& Path, IDisplayBackend& Display, std::string& Error) {
    TPresentedPicture shown;
    std::vector<uint8_t> blank;
    static const PALETTEENTRY kBlack[256] = {};
    TIndexedPicture picture;
    if (Display.PresentedPicture(shown)) {
        picture.Pixels = shown.Pixels;
        picture.Width = shown.Width;
        picture.Height = shown.Height;
        picture.Palette = shown.Palette;
    } else {
        blank.assign(static_cast<size_t>(kDisplayWidth) * kDisplayHeight, 0);
        picture.Pixels = blank.data();
        picture.Width = kDisplayWidth;
        picture.Height = kDisplayHeight;
        picture.Palette = kBlack;
    }
    picture.Pitch = static_cast<size_t>(picture.Width > 0 ? picture.Width : 0);
    std::vector<uint8_t> bytes;
    try {
        bytes = EncodeIndexedPng(picture);
    } catch (const Exception& e) {
        Error = Path + ": " + e.Message();
        return false;
    }
    return WriteFileAtomically(Path, bytes, Error);
}

bool SaveDatedScreenshot(const std::string& Folder, IDisplayBackend& Display, std::string& Path,
                         std::string& Error) {
    const std::string shots = JoinUtf8Path(Folder, "screenshots");
    if (!MakeFolders(shots, Error))
        return false;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    char stamp[32] = "unknown-time";
    if (ToLocalTime(now, local))
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = JoinUtf8Path(shots, ProgramFacts().Name + "-" + stamp);
    Path = base + ".png";
    for (int i = 2; PathExists(Path); ++i) {
        if (i > 1000) {
            Error = "no free screenshot name in " + shots;
            return false;
        }
        Path = base + "-" + std::to_string(i) + ".png";
    }
    return WritePngScreenshot(Path, Display, Error);
}

} // namespace lumo
