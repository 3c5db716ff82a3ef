#include "platform/display/headless/HeadlessDisplay.h"

#include <cstddef>
#include <cstring>

#include "platform/display/headless/FrameConvert.h"
#include "platform/rtl/Program.h"

namespace lumo {

THeadlessDisplay::THeadlessDisplay(std::optional<TScript> script) : FScript(std::move(script)) {}

bool THeadlessDisplay::PeekMessage(TMsg& msg) {
    if (FEnded)
        return false;
    uint32_t step = kDefaultIdleMs;
    const TScriptTurn turn =
        FScript ? FScript->Next(FState, CreateWindowHandle(), msg, step) : TScriptTurn::Idle;
    switch (turn) {
    case TScriptTurn::Idle:
        if (!FScript)
            FState.Ticks += step; // unsigned: wraps to 0 after 4294967295 like the real counter
        ++FIdleTurns;
        return false;
    case TScriptTurn::Message:
        ++FMessages;
        return true;
    case TScriptTurn::End:
        break;
    }
    FEnded = true;
    return false;
}

void THeadlessDisplay::Lose() {
    FState.Lose();
}

void THeadlessDisplay::ShowPicture(const uint8_t* front, int32_t pitch, int32_t width,
                                   int32_t height, const PALETTEENTRY* palette, bool) {
    if (width != FWidth || height != FHeight) {
        FIndices.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
        FWidth = width;
        FHeight = height;
    }
    const size_t rowBytes = static_cast<size_t>(width);
    if (pitch == width) {
        std::memcpy(FIndices.data(), front, rowBytes * static_cast<size_t>(height));
    } else {
        for (int32_t y = 0; y < height; ++y)
            std::memcpy(FIndices.data() + rowBytes * static_cast<size_t>(y),
                        front + static_cast<std::ptrdiff_t>(y) * pitch, rowBytes);
    }
    std::memcpy(FPalette, palette, sizeof FPalette);
    FFrameStale = true;
    ++FPresents;
}

const TFrame& THeadlessDisplay::Frame() const {
    if (FFrameStale) {
        // Same size as before keeps the buffer (and its address) of the earlier frames.
        FFrame.Pixels.resize(static_cast<size_t>(FWidth) * static_cast<size_t>(FHeight));
        FFrame.Width = FWidth;
        FFrame.Height = FHeight;
        ConvertPicture(FIndices.data(), FWidth, FWidth, FHeight, FPalette, FFrame.Pixels.data());
        FFrameStale = false;
    }
    return FFrame;
}

bool THeadlessDisplay::PresentedPicture(TPresentedPicture& picture) {
    if (FPresents == 0)
        return false;
    picture.Pixels = FIndices.data();
    picture.Width = FWidth;
    picture.Height = FHeight;
    picture.Palette = FPalette;
    return true;
}

void THeadlessDisplay::ShowErrorDialog(const std::string& message) {
    ++FErrorDialogs;
    FLastError = message;
    // Nobody sees a dialog here: the line is an error report like any other, and the runner
    // fails the run for it (ErrorDialogs).
    const std::string line = ReportLine(TReportKind::Error, message);
    if (FErrorOut)
        FErrorOut(line);
    else
        WriteStandardError(line);
}

std::unique_ptr<THeadlessDisplay> MakeHeadless(const TScript* script) {
    if (script != nullptr)
        return std::make_unique<THeadlessDisplay>(*script);
    return std::make_unique<THeadlessDisplay>();
}

} // namespace lumo
