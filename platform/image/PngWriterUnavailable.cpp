// The web build has no libpng (emscripten's copy would be downloaded at build time): the page
// never asks for a PNG, and a request says why it cannot be met.
#include "platform/image/PngWriter.h"

#include "platform/rtl/Exceptions.h"

namespace lumo {

std::vector<uint8_t> EncodeIndexedPng(const TIndexedPicture&) {
    throw EInvalidOperation("PNG pictures are not available in the web build");
}

} // namespace lumo
