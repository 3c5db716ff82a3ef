#pragma once
/// \file
/// The Windows icon file (.ico) of a few PNG pictures, the form a program's resource and Windows
/// (since Vista) read at every size.
#include <cstdint>
#include <vector>

namespace lumo {

/// One picture of an icon file: its side in pixels (1 to 256) and the PNG file's bytes.
struct TIconImage {
    int32_t Side = 0;
    std::vector<uint8_t> Png;
};

/// The .ico file's bytes: a directory of the images in their order, then each PNG as it is.
/// Raises EInvalidOperation for no image, a side outside 1..256 or an image without bytes.
std::vector<uint8_t> EncodeIconFile(const std::vector<TIconImage>& images);

} // namespace lumo
