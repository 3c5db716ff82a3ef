#include "tests/window/WindowTestSupport.h"

#include <sstream>
#include <string>
#include <thread>

#include "platform/display/window/NearestScaler.h"
#include "platform/display/window/ScreenOverlay.h"
#include "platform/display/window/X11Desktop.h"

namespace lumo {

namespace windowtest {

TTestPicture::TTestPicture(int32_t w, int32_t h)
    : W(w), H(h), Pitch(w + 16), Pixels(static_cast<size_t>(Pitch * h), 0) {
    for (int i = 0; i < 256; ++i)
        Palette[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i),
                      static_cast<uint8_t>(i * 7 + 1), 0};
    for (int32_t y = 0; y < H; ++y)
        for (int32_t x = 0; x < W; ++x)
            Pixels[static_cast<size_t>(y * Pitch + x)] = static_cast<uint8_t>(x / 3 + y * 5);
}

uint32_t TTestPicture::Rgb(int32_t x, int32_t y) const {
    const PALETTEENTRY& e = Palette[Pixels[static_cast<size_t>(y * Pitch + x)]];
    return (uint32_t{e.peRed} << 16) | (uint32_t{e.peGreen} << 8) | e.peBlue;
}

std::vector<TMsg> Pump(TWindowDisplay& d, std::chrono::milliseconds time) {
    std::vector<TMsg> got;
    const auto end = std::chrono::steady_clock::now() + time;
    while (std::chrono::steady_clock::now() < end) {
        TMsg m;
        if (d.PeekMessage(m))
            got.push_back(m);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return got;
}

bool PumpUntil(TWindowDisplay& d, const std::function<bool()>& done, std::vector<TMsg>* got,
               std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (done())
            return true;
        std::vector<TMsg> more = Pump(d, std::chrono::milliseconds(20));
        if (got != nullptr)
            got->insert(got->end(), more.begin(), more.end());
    }
    return done();
}

int CountMessages(const std::vector<TMsg>& msgs, UINT message) {
    int n = 0;
    for (const TMsg& m : msgs)
        n += m.message == message ? 1 : 0;
    return n;
}

std::string OutputDifference(const std::vector<uint32_t>& px, int32_t stride,
                             const TViewport& output, const TTestPicture* pic,
                             const TOverlayImage* note) {
    const TViewport v =
        pic != nullptr ? LetterboxRect(output.W, output.H, pic->W, pic->H, false) : TViewport{};
    TScreenOverlay overlay;
    if (note != nullptr && pic != nullptr)
        overlay.Show(*note, 1000, 0);
    const TOverlayPlace place =
        overlay.Place(v, pic != nullptr ? pic->W : 0, pic != nullptr ? pic->H : 0);
    const TViewport& t = place.Target;
    for (int32_t y = 0; y < output.H; ++y) {
        for (int32_t x = 0; x < output.W; ++x) {
            const uint32_t got =
                px[static_cast<size_t>(y + output.Y) * static_cast<size_t>(stride) +
                   static_cast<size_t>(x + output.X)];
            const bool inside = x >= v.X && y >= v.Y && x < v.X + v.W && y < v.Y + v.H;
            uint32_t want = 0;
            if (overlay.Active() && x >= t.X && y >= t.Y && x < t.X + t.W && y < t.Y + t.H)
                want = note->Pixels[static_cast<size_t>((y - t.Y) / place.Factor * note->Width +
                                                        (x - t.X) / place.Factor)];
            else if (inside)
                want = pic->Rgb(TNearestScaler::SourceIndex(x - v.X, pic->W, v.W),
                                TNearestScaler::SourceIndex(y - v.Y, pic->H, v.H));
            if (got != want) {
                std::ostringstream s;
                s << "at " << x << "," << y << " of the output: 0x" << std::hex << got
                  << " instead of 0x" << want;
                return s.str();
            }
        }
    }
    return {};
}

std::string ScreenDifference(const TTestPicture* pic, const TViewport& output,
                             const TOverlayImage* note) {
    std::vector<uint32_t> px;
    int32_t w = 0;
    int32_t h = 0;
    if (!ReadX11Screen(px, w, h))
        return "the X server's screen cannot be read";
    if (output.X < 0 || output.Y < 0 || output.X + output.W > w || output.Y + output.H > h)
        return "the output lies outside the screen";
    return OutputDifference(px, w, output, pic, note);
}

} // namespace windowtest

} // namespace lumo
