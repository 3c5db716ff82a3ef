#include "platform/image/PngWriter.h"

#include <png.h>

#include <array>

#include "platform/rtl/Exceptions.h"

namespace lumo {

std::vector<uint8_t> EncodeIndexedPng(const TIndexedPicture& picture) {
    if (picture.Pixels == nullptr || picture.Palette == nullptr || picture.Width < 1 ||
        picture.Height < 1 || picture.Width > kMaxPngSide || picture.Height > kMaxPngSide ||
        picture.Pitch < static_cast<size_t>(picture.Width))
        throw EInvalidOperation("cannot encode a PNG: the picture has no pixels, no palette or "
                                "an impossible size");
    // libpng's simplified interface reports errors in the image record instead of jumping out
    // of C++ frames with longjmp.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.Width);
    image.height = static_cast<png_uint_32>(picture.Height);
    image.format =
        picture.TransparentIndex >= 0 ? PNG_FORMAT_RGBA_COLORMAP : PNG_FORMAT_RGB_COLORMAP;
    image.colormap_entries = 256;
    std::array<uint8_t, 256 * 4> colormap{};
    const size_t channels = picture.TransparentIndex >= 0 ? 4 : 3;
    for (size_t i = 0; i < 256; ++i) {
        const PALETTEENTRY& e = picture.Palette[i];
        uint8_t* c = colormap.data() + i * channels;
        c[0] = e.peRed;
        c[1] = e.peGreen;
        c[2] = e.peBlue;
        if (channels == 4)
            c[3] = static_cast<int32_t>(i) == picture.TransparentIndex ? 0 : 255;
    }
    const auto stride = static_cast<png_int_32>(picture.Pitch);
    png_alloc_size_t size = 0;
    if (png_image_write_get_memory_size(image, size, 0, picture.Pixels, stride, colormap.data()) ==
        0)
        throw EInvalidOperation(std::string("cannot encode a PNG: ") + image.message);
    std::vector<uint8_t> bytes(size);
    if (png_image_write_to_memory(&image, bytes.data(), &size, 0, picture.Pixels, stride,
                                  colormap.data()) == 0)
        throw EInvalidOperation(std::string("cannot encode a PNG: ") + image.message);
    bytes.resize(size);
    return bytes;
}

} // namespace lumo
