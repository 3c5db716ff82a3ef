#pragma once
// A small vector-to-pixel-art renderer for the sprite cells: a sprite is a list of shaded shapes
// (circles, capsules, ellipses) that is rasterised with majority sampling, lit from the upper
// left, separated by darker lines where a part overlaps another, and ringed by a 1-pixel outline.
// Everything outside the shapes stays the transparent key.
#include <array>
#include <cstdint>
#include <vector>

#include "game/art/ArtTypes.h"

namespace lumo {

namespace art {

struct Vec {
    float x = 0, y = 0;
};

// Four inks from darkest to brightest; the lighting picks one.
using Tones = std::array<uint8_t, 4>;

struct Part {
    enum class Shape { Circle, Capsule, Ellipse };
    Shape shape = Shape::Circle;
    Vec a;        // centre, or the capsule's first end
    Vec b;        // the capsule's second end
    float r = 0;  // radius of circle and capsule
    float rx = 0; // ellipse radii and rotation (radians)
    float ry = 0;
    float angle = 0;
    Tones tones{};
    int group = 0; // parts of one group are drawn without lines between them
    int z = 0;     // higher is in front
    bool lined = true;

    static Part Circle(Vec c, float r, Tones t, int group, int z);
    static Part Capsule(Vec a, Vec b, float r, Tones t, int group, int z);
    static Part Ellipse(Vec c, float rx, float ry, float angle, Tones t, int group, int z);
};

// Moves every part: rotation by `angle` radians (clockwise on screen) about `pivot`, then a
// shift by `offset`.
void Transform(std::vector<Part>& parts, Vec pivot, float angle, Vec offset);

// Draws the parts into a fresh size x size cell; `outline` rings the silhouette.
IndexedImage RenderSprite(const std::vector<Part>& parts, int size, uint8_t outline);

} // namespace art

} // namespace lumo
