#pragma once
// The three files the generator writes: the game's image (background and cells), the frame
// host's default image, and the window icon.
#include "game/art/ArtTypes.h"

namespace lumo {

namespace art {

struct Sheet {
    IndexedImage image;
    ColorTable colors;
};

// 640x608: the dusk city and the cells 0 (standing), 1-16 (jump), 17-19 (platforms).
Sheet MakeGameSheet();
// 640x544: the quiet hills and an orb in cell 0.
Sheet MakeHostSheet();
// 32x32 with the game sheet's colour table: the standing figure; index 1 is transparent.
IndexedImage MakeIcon(const Sheet& game);

} // namespace art

} // namespace lumo
