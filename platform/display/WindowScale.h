#pragma once
/// \file
/// The largest window scale: a window of 640x480 times the scale. The command line bounds --scale
/// with it and the window backend its default scale.
#include <cstdint>

namespace lumo {

/// The largest scale: 5120x3840 pixels of window.
constexpr int32_t kMaxWindowScale = 8;

} // namespace lumo
