#include "platform/display/headless/HeadlessDisplay.h"

#include <cstddef>
#include <cstring>
#include <iostream>

#include "platform/display/headless/FrameConvert.h"

THeadlessDisplay::THeadlessDisplay(std::optional<TScript> script)
    : FScript(std::move(script)), FErrorOut(&std::cerr) {}

bool THeadlessDisplay::PeekMessage(TMsg& msg) {
    if (!FScript) {
        if (FEnded)
            return false;
        FTicks += kDefaultIdleMs; // unsigned: wraps to 0 after 4294967295 like the real counter
        ++FIdleTurns;
        return false;
    }
    const std::vector<TScriptCommand>& commands = FScript->Commands;
    while (FNext < commands.size()) {
        const TScriptCommand& c = commands[FNext];
        FScriptLine = c.Line;
        switch (c.Op) {
        case TScriptOp::Clock:
            FTicks = c.Value;
            break;
        case TScriptOp::Lose:
            Lose();
            break;
        case TScriptOp::Regain:
            Regain();
            break;
        case TScriptOp::Idle:
            if (FTurnsDone < c.Value) {
                ++FTurnsDone;
                FTicks += c.Ms;
                ++FIdleTurns;
                return false;
            }
            FTurnsDone = 0;
            break;
        case TScriptOp::Key:
        case TScriptOp::KeyUp:
        case TScriptOp::Paint:
            FTicks += c.Ms;
            msg = TMsg{};
            msg.hwnd = CreateWindowHandle();
            msg.message = c.Op == TScriptOp::Key     ? WM_KEYDOWN
                          : c.Op == TScriptOp::KeyUp ? WM_KEYUP
                                                     : WM_PAINT;
            msg.wParam = c.Value;
            msg.time = FTicks;
            ++FNext;
            ++FMessages;
            return true;
        }
        ++FNext;
    }
    FEnded = true;
    return false;
}

void THeadlessDisplay::Lose() {
    ++FEpoch;
    FAvailable = false;
}

void THeadlessDisplay::Present(const uint8_t* front, int32_t pitch, int32_t width, int32_t height,
                               const PALETTEENTRY* palette, bool) {
    if (front == nullptr || palette == nullptr || width <= 0 || height <= 0 || pitch < width)
        throw EInvalidOperation("Present: the picture cannot be read");
    if (width != FFrame.Width || height != FFrame.Height) {
        FFrame.Pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
        FFrame.Width = width;
        FFrame.Height = height;
        FIndices.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    }
    ConvertPicture(front, pitch, width, height, palette, FFrame.Pixels.data());
    const size_t rowBytes = static_cast<size_t>(width);
    for (int32_t y = 0; y < height; ++y)
        std::memcpy(FIndices.data() + rowBytes * static_cast<size_t>(y),
                    front + static_cast<std::ptrdiff_t>(y) * pitch, rowBytes);
    std::memcpy(FPalette, palette, sizeof FPalette);
    ++FPresents;
}

bool THeadlessDisplay::PresentedPicture(TPresentedPicture& picture) {
    if (FPresents == 0)
        return false;
    picture.Pixels = FIndices.data();
    picture.Width = FFrame.Width;
    picture.Height = FFrame.Height;
    picture.Palette = FPalette;
    return true;
}

void THeadlessDisplay::ShowErrorDialog(const std::string& message) {
    ++FErrorDialogs;
    FLastError = message;
    *FErrorOut << "error: " << message << '\n' << std::flush;
}

std::unique_ptr<THeadlessDisplay> MakeHeadless(const TScript* script) {
    if (script != nullptr)
        return std::make_unique<THeadlessDisplay>(*script);
    return std::make_unique<THeadlessDisplay>();
}
