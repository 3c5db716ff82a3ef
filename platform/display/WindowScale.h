#pragma once
/// \file
/// The largest window scale: a window of 640x480 times the scale. The command line bounds --scale
/// with it and the window backend its default scale.
#include <cstdint>

namespace lumo {

constexpr int32_t kMaxWindowScale = 8;

} // namespace lumo
