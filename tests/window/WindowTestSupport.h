#pragma once
// What the window backend's Xvfb suites share: a test picture, pumping the backend's messages,
// and checks of what the X server really shows.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/display/window/Letterbox.h"
#include "platform/display/window/WindowDisplayTesting.h"

// LUMO_LEAK_CHECKED: built with the leak checker (AddressSanitizer, under GCC or clang), which a
// suite may have to tell about what the system's libraries keep.
#if defined(__SANITIZE_ADDRESS__)
#define LUMO_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LUMO_LEAK_CHECKED 1
#endif
#endif

namespace lumo {

namespace windowtest {

// A note whose every pixel differs from every colour of the test picture (whose red and green
// always add up to 255) and from the black bars: a pixel of it missing cannot go unseen.
struct TTestNote {
    int32_t W = 300;
    int32_t H = 26;
    std::vector<uint32_t> Pixels;
    TOverlayImage Image;
    TTestNote() : Pixels(static_cast<size_t>(W * H)), Image{Pixels.data(), W, H} {
        for (int32_t y = 0; y < H; ++y)
            for (int32_t x = 0; x < W; ++x)
                Pixels[static_cast<size_t>(y * W + x)] =
                    static_cast<uint32_t>((x & 0x7F) << 16 | (y * 3 & 0x3F) << 8 | 0x40);
    }
    TTestNote(const TTestNote&) = delete; // Image points into Pixels
    TTestNote& operator=(const TTestNote&) = delete;
};

// A picture whose rows are padded (pitch above the width) and whose palette has no black, so
// that the bars cannot be mistaken for the picture.
struct TTestPicture {
    int32_t W = 640;
    int32_t H = 480;
    int32_t Pitch = 656;
    std::vector<uint8_t> Pixels;
    PALETTEENTRY Palette[256];

    TTestPicture() : TTestPicture(640, 480) {}
    // Another size, for the scaling of a picture that is no whole factor of the output.
    TTestPicture(int32_t w, int32_t h);
    uint32_t Rgb(int32_t x, int32_t y) const;
    void Show(TWindowDisplay& d, bool wait = false) const {
        d.Present(Pixels.data(), Pitch, W, H, Palette, wait);
    }
};

// Every message that arrives within the time given (the backend also acts on the events it
// keeps to itself while this runs).
std::vector<TMsg> Pump(TWindowDisplay& d, std::chrono::milliseconds time);
// Pumps until the condition holds, at most Limit.
bool PumpUntil(TWindowDisplay& d, const std::function<bool()>& done,
               std::vector<TMsg>* got = nullptr,
               std::chrono::milliseconds limit = std::chrono::milliseconds(2000));
int CountMessages(const std::vector<TMsg>& msgs, UINT message);

// The first difference between Px (rows of Stride pixels) inside Output and the picture scaled
// into Output's letterbox with black around it and, with a Note, the note over it where the
// window backend lays one; empty when they are the same. Nothing (no picture) means black
// everywhere.
std::string OutputDifference(const std::vector<uint32_t>& px, int32_t stride,
                             const TViewport& output, const TTestPicture* pic,
                             const TOverlayImage* note = nullptr);
// The same for what the X server shows inside Output (a rectangle of the screen).
std::string ScreenDifference(const TTestPicture* pic, const TViewport& output,
                             const TOverlayImage* note = nullptr);

} // namespace windowtest

} // namespace lumo
