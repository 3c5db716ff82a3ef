// PNG pictures in a web page: the web build has no libpng (emscripten's copy would be downloaded
// at build time), so the browser's own encoder writes them: the picture through its palette onto
// a canvas of its own, read back with toDataURL, which answers at once. The file is a true-colour
// PNG with the very pixels an indexed one would hold.
#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <cstdlib>
#include <vector>

#include "platform/image/PngWriter.h"
#include "platform/rtl/Exceptions.h"

namespace lumo {

// clang-format off
// Encodes Width x Height RGBA bytes; the file's bytes are malloc'ed into *Out, their count
// returned (0 when the browser cannot encode).
EM_JS(int, LumoEncodePng, (const uint8_t* rgba, int width, int height, uint8_t** out), {
    try {
        const canvas = document.createElement('canvas');
        canvas.width = width;
        canvas.height = height;
        const context = canvas.getContext('2d');
        const image = context.createImageData(width, height);
        image.data.set(HEAPU8.subarray(rgba, rgba + width * height * 4));
        context.putImageData(image, 0, 0);
        const url = canvas.toDataURL('image/png');
        const text = atob(url.substring(url.indexOf(',') + 1));
        const bytes = _malloc(text.length);
        for (let i = 0; i < text.length; ++i)
            HEAPU8[bytes + i] = text.charCodeAt(i);
        HEAPU32[out >> 2] = bytes;
        return text.length;
    } catch (e) {
        return 0;
    }
});
// clang-format on

std::vector<uint8_t> EncodeIndexedPng(const TIndexedPicture& picture) {
    if (picture.Pixels == nullptr || picture.Palette == nullptr || picture.Width < 1 ||
        picture.Height < 1 || picture.Width > kMaxPngSide || picture.Height > kMaxPngSide ||
        picture.Pitch < static_cast<size_t>(picture.Width))
        throw EInvalidOperation("EncodeIndexedPng: the picture cannot be read");
    const size_t w = static_cast<size_t>(picture.Width);
    const size_t h = static_cast<size_t>(picture.Height);
    std::vector<uint8_t> rgba(w * h * 4);
    for (size_t y = 0; y < h; ++y)
        for (size_t x = 0; x < w; ++x) {
            const uint8_t index = picture.Pixels[y * picture.Pitch + x];
            const PALETTEENTRY& c = picture.Palette[index];
            uint8_t* p = &rgba[(y * w + x) * 4];
            p[0] = c.peRed;
            p[1] = c.peGreen;
            p[2] = c.peBlue;
            p[3] = static_cast<int32_t>(index) == picture.TransparentIndex ? 0 : 255;
        }
    uint8_t* bytes = nullptr;
    const int size = LumoEncodePng(rgba.data(), picture.Width, picture.Height, &bytes);
    if (size <= 0 || bytes == nullptr)
        throw EInvalidOperation("the browser cannot encode PNG pictures");
    std::vector<uint8_t> file(bytes, bytes + size);
    std::free(bytes);
    return file;
}

} // namespace lumo
