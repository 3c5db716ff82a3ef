#pragma once
// The painted backgrounds: a dusk sky over layered hills, a lit city and a lake for the game, and
// a quieter sky over hills for the bare frame host.
#include "game/art/ArtTypes.h"

namespace lumo {

namespace art {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;

RgbImage PaintDuskCity();
RgbImage PaintQuietHills();

} // namespace art

} // namespace lumo
