#include "platform/image/IconFile.h"

#include <limits>

#include "platform/rtl/Exceptions.h"

namespace lumo {

std::vector<uint8_t> EncodeIconFile(const std::vector<TIconImage>& images) {
    if (images.empty() || images.size() > std::numeric_limits<uint16_t>::max())
        throw EInvalidOperation("an icon file holds 1 to 65535 pictures");
    std::vector<uint8_t> out;
    auto u16 = [&out](uint32_t v) {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    };
    auto u32 = [&u16](uint32_t v) {
        u16(v & 0xFFFFu);
        u16(v >> 16);
    };
    u16(0); // reserved
    u16(1); // an icon, not a cursor
    u16(static_cast<uint32_t>(images.size()));
    uint64_t offset = 6 + 16 * uint64_t{images.size()};
    for (const TIconImage& image : images) {
        if (image.Side < 1 || image.Side > 256 || image.Png.empty())
            throw EInvalidOperation("an icon's picture is 1 to 256 pixels a side, with bytes");
        if (offset + image.Png.size() > std::numeric_limits<uint32_t>::max())
            throw EInvalidOperation("an icon file is at most 4 GiB");
        const auto side = static_cast<uint8_t>(image.Side & 0xFF); // 256 is written as 0
        out.push_back(side);
        out.push_back(side);
        out.push_back(0); // colours: 0, the picture says
        out.push_back(0); // reserved
        u16(1);           // planes
        u16(32);          // bits a pixel as Windows shows it (the PNG may be indexed with alpha)
        u32(static_cast<uint32_t>(image.Png.size()));
        u32(static_cast<uint32_t>(offset));
        offset += image.Png.size();
    }
    for (const TIconImage& image : images)
        out.insert(out.end(), image.Png.begin(), image.Png.end());
    return out;
}

} // namespace lumo
