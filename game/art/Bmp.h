#pragma once
// Writing 8-bit Windows bitmaps: 14-byte file header, 40-byte information header, a full
// 256-entry colour table and bottom-up rows, which is the layout the game's loaders read.
#include <cstdint>
#include <filesystem>
#include <vector>

#include "game/art/ArtTypes.h"

namespace lumo {

namespace art {

std::vector<uint8_t> EncodeBmp8(const IndexedImage& image, const ColorTable& colors);

// Writes through a temporary file beside the target and renames it into place, so a failed
// write never leaves a truncated bitmap where the game looks for one. Throws std::runtime_error.
void WriteFileReplacing(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);

} // namespace art

} // namespace lumo
