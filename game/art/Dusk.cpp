/*
 * Paints two 640 by 480 backgrounds in floating-point colour, working from the back of the scene
 * to the front. Painters work on top of what is already in the image, so the order of the calls
 * decides what hides what. SkyAt depends on position alone and serves twice, to fill the sky and
 * to tint distant hills. Sky, moon, clouds and crests take their light from the same sunset
 * column. The lake has to follow the buildings, because it mirrors finished pixels, and the near
 * bank and pines have to follow the lake.
 */
#include "game/art/Dusk.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "game/art/Inks.h"
#include "game/art/Noise.h"

namespace lumo {

namespace art {
namespace {

// Colours stay floats on the 0 to 255 scale while painting, so faint tints and partial coverage
// add up without being rounded at each step.
Rgb FromInk(Ink ink) {
    const Color c = FixedInks()[ink];
    return {static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b)};
}

// One colour of a ramp. Ramp needs a non-empty list with strictly rising positions, because it
// searches forward and divides by the gap between neighbours.
struct Stop {
    float at;
    Rgb color;
};

// Catmull-Rom through the stops: a piecewise-linear ramp shows its corners as faint bands.
Rgb Ramp(const std::vector<Stop>& stops, float v) {
    if (v <= stops.front().at)
        return stops.front().color;
    if (v >= stops.back().at)
        return stops.back().color;
    // Both ends are handled above, so v lies below the last stop and the search cannot run off the
    // list. For v = 0.5 in DuskStops it ends at i = 3, between 0.44 and 0.54, and t = 0.06 / 0.10
    // = 0.6.
    size_t i = 0;
    while (stops[i + 1].at < v)
        ++i;
    const Rgb& p1 = stops[i].color;
    const Rgb& p2 = stops[i + 1].color;
    // An end segment has no outer neighbour, so its own end point stands in.
    const Rgb& p0 = i > 0 ? stops[i - 1].color : p1;
    const Rgb& p3 = i + 2 < stops.size() ? stops[i + 2].color : p2;
    const float t = (v - stops[i].at) / (stops[i + 1].at - stops[i].at);
    auto spline = [t](float a, float b, float c, float d) {
        return 0.5f * (2 * b + (-a + c) * t + (2 * a - 5 * b + 4 * c - d) * t * t +
                       (-a + 3 * b - 3 * c + d) * t * t * t);
    };
    // The cubic can swing past its two middle points. Holding each channel between them keeps it
    // within 0 to 255 and stops a stray tint from appearing between stops.
    const float lo = std::min(p1.r, p2.r), hi = std::max(p1.r, p2.r);
    const float log = std::min(p1.g, p2.g), hig = std::max(p1.g, p2.g);
    const float lob = std::min(p1.b, p2.b), hib = std::max(p1.b, p2.b);
    return {std::clamp(spline(p0.r, p1.r, p2.r, p3.r), lo, hi),
            std::clamp(spline(p0.g, p1.g, p2.g, p3.g), log, hig),
            std::clamp(spline(p0.b, p1.b, p2.b, p3.b), lob, hib)};
}

const std::vector<Stop>& DuskStops() {
    static const std::vector<Stop> stops = {
        {0.00f, {5, 7, 26}},      {0.16f, {12, 15, 48}},    {0.30f, {28, 26, 82}},
        {0.44f, {64, 42, 116}},   {0.54f, {122, 60, 134}},  {0.62f, {196, 92, 132}},
        {0.69f, {244, 146, 114}}, {0.78f, {255, 196, 132}}, {1.00f, {255, 220, 164}},
    };
    return stops;
}

// Where the sun went down: the glow is warmest there and fades along the horizon.
constexpr float kSunsetX = 170;

// Reads nothing from the image, so Hazy can ask for the sky behind a hill that already covers it.
// The sideways falloff is 1 at column 170 and exp(-1) = 0.37 at column 470.
Rgb SkyAt(float x, float y) {
    const float v = y / kScreenHeight;
    Rgb sky = Ramp(DuskStops(), v);
    const float dx = (x - kSunsetX) / 300.0f;
    const float warm = std::exp(-dx * dx) * SmoothStep(0.42f, 0.9f, v);
    // Sampling 0.07 further along the ramp takes the colour from about 34 rows lower, so the warm
    // tones climb higher near the sunset.
    const Rgb lifted = Ramp(DuskStops(), std::min(1.0f, v + 0.07f));
    sky = Mix(sky, lifted, warm);
    // Far from the sunset the low sky moves by at most 18 percent towards a darker, bluer version
    // of itself.
    const float cool = (1 - std::exp(-dx * dx)) * SmoothStep(0.5f, 0.85f, v) * 0.18f;
    return Mix(sky, sky * 0.8f + Rgb{0, 0, 14}, cool);
}

void PaintSky(RgbImage& img) {
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            img.At(x, y) = SkyAt(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
}

// Adds light instead of mixing, and caps each channel at 255. Points outside the image are
// ignored, so star arms that cross an edge need no test in the caller.
void AddLight(RgbImage& img, int x, int y, Rgb c, float k) {
    if (x < 0 || y < 0 || x >= img.width || y >= img.height)
        return;
    Rgb& p = img.At(x, y);
    p = p + c * k;
    p = {std::min(p.r, 255.0f), std::min(p.g, 255.0f), std::min(p.b, 255.0f)};
}

struct Moon {
    float x, y, r;
};

void PaintStars(RgbImage& img, const Moon& moon, int count, float horizon, uint32_t seed) {
    // Each star makes its four draws before the moon test can skip it, so moving the moon leaves
    // the other stars in place. An added or reordered draw would shift the whole field.
    ArtRandom rnd(seed);
    const std::array<Rgb, 4> tints = {FromInk(kStarBlue), Rgb{255, 255, 255}, FromInk(kStarWarm),
                                      FromInk(kStarBlue)};
    for (int i = 0; i < count; ++i) {
        const float u = rnd.Unit();
        const int x = rnd.Int(0, img.width - 1);
        // The exponent crowds stars towards the top: u = 0.5 gives 0.366, which with a horizon of
        // 420 is row 153 instead of 210.
        const int y = static_cast<int>(horizon * std::pow(u, 1.45f));
        const float size = rnd.Unit();
        const Rgb tint = tints[static_cast<size_t>(rnd.Int(0, 3))];
        const float dxm = static_cast<float>(x) - moon.x, dym = static_cast<float>(y) - moon.y;
        // Keeps stars 14 pixels clear of the disc, so with radius 21 none is centred within 35
        // pixels of the moon's centre.
        if (dxm * dxm + dym * dym < (moon.r + 14) * (moon.r + 14))
            continue;
        const float fade = 1 - SmoothStep(0.35f, 1.0f, static_cast<float>(y) / horizon);
        // Cubing the size leaves only a few stars bright: size 0.5 gives 0.32 and size 1 gives 1,
        // before the fade towards the horizon.
        const float b = (0.22f + 0.78f * size * size * size) * fade;
        AddLight(img, x, y, tint, b);
        if (size > 0.8f) {
            // Arms start from nothing at size 0.8, so they appear without a jump. At 0.9 arm is
            // half of b and each neighbour gets 0.225 of b.
            const float arm = (size - 0.8f) * 5 * b;
            AddLight(img, x - 1, y, tint, 0.45f * arm);
            AddLight(img, x + 1, y, tint, 0.45f * arm);
            AddLight(img, x, y - 1, tint, 0.45f * arm);
            AddLight(img, x, y + 1, tint, 0.45f * arm);
        }
        if (size > 0.95f && y > 90) {
            // A few bright ones get a four-pointed sparkle.
            for (int d = 2; d <= 4; ++d) {
                const float k = b * 0.5f / static_cast<float>(d - 1);
                AddLight(img, x - d, y, tint, k);
                AddLight(img, x + d, y, tint, k);
                AddLight(img, x, y - d, tint, k);
                AddLight(img, x, y + d, tint, k);
            }
        }
    }
}

// A waxing crescent lit from the sunset side, with a faint earthshine disc and a halo.
void PaintMoon(RgbImage& img, const Moon& moon) {
    const Rgb halo{150, 146, 200};
    const float sx = moon.x - kSunsetX, sy = moon.y - kScreenHeight;
    const float len = std::sqrt(sx * sx + sy * sy);
    // The crescent is what a second disc, shifted away from the sunset by 0.55 of the radius,
    // leaves uncovered. For the moon at 492, 128 with radius 21 the shift is about 7.8 right and
    // 8.5 up, so the lower left stays lit.
    const float ox = sx / len * moon.r * 0.55f, oy = sy / len * moon.r * 0.55f;
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            Rgb& p = img.At(x, y);
            float cover = 0;
            float lit = 0;
            float shade = 0;
            // Sixteen samples on a 4 by 4 grid smooth the edges; s % 4 is the column and s / 4 the
            // row, at offsets 0.125, 0.375, 0.625 and 0.875.
            for (int s = 0; s < 16; ++s) {
                const float px = static_cast<float>(x) + (static_cast<float>(s % 4) + 0.5f) / 4;
                const float py = static_cast<float>(y) + (static_cast<float>(s / 4) + 0.5f) / 4;
                const float dx = px - moon.x, dy = py - moon.y;
                const float d = std::sqrt(dx * dx + dy * dy);
                if (d > moon.r)
                    continue;
                cover += 1;
                const float ex = px - (moon.x + ox), ey = py - (moon.y + oy);
                if (std::sqrt(ex * ex + ey * ey) > moon.r * 0.98f) {
                    lit += 1;
                    // Summed over lit samples only, so dividing by lit below gives their mean.
                    shade += Fbm(px / 7.0f, py / 7.0f, 3, 77);
                }
            }
            const float dx = static_cast<float>(x) + 0.5f - moon.x;
            const float dy = static_cast<float>(y) + 0.5f - moon.y;
            const float d = std::sqrt(dx * dx + dy * dy);
            if (d > moon.r - 1) {
                // Two falloffs make a tight glow with a wide skirt: 0.58 at the rim and about 0.28
                // sixteen pixels further out. It is added before the body, so partly covered rim
                // pixels blend with the halo.
                const float glow = 0.42f * std::exp(-(d - moon.r) / 16.0f) +
                                   0.16f * std::exp(-(d - moon.r) / 60.0f);
                p = p + (halo - p) * std::min(glow, 0.6f);
            }
            if (cover == 0)
                continue;
            // A fifth of the sky behind is kept, which lets the dark side sink into the dusk.
            const Rgb earthshine = Mix(p, Rgb{54, 58, 104}, 0.8f);
            Rgb body = earthshine;
            if (lit > 0) {
                const float maria = shade / lit;
                const Rgb surface =
                    Mix(FromInk(kMoonLight), FromInk(kMoonShadow), SmoothStep(0.45f, 0.7f, maria));
                // Two separate fractions apply: lit / cover splits the disc's own part of the
                // pixel, cover / 16 then sets the disc against the sky. With cover 12 and lit 6,
                // the body is half lit and fills three quarters of the pixel.
                body = Mix(earthshine, surface, lit / cover);
            }
            p = Mix(p, body, cover / 16);
        }
    }
}

// Thin bands of cloud lit pink from below, low in the sky.
void PaintClouds(RgbImage& img, float centre, float thickness, float alpha, uint32_t seed) {
    for (int y = 0; y < img.height; ++y) {
        const float fy = static_cast<float>(y);
        const float band = std::exp(-((fy - centre) / thickness) * ((fy - centre) / thickness));
        // Skips rows where the band has all but vanished; for a thickness of 13 that is beyond
        // about 28 rows from the centre.
        if (band < 0.01f)
            continue;
        for (int x = 0; x < img.width; ++x) {
            const float fx = static_cast<float>(x);
            // Dividing x by 150 but y by 9 stretches the noise into long, flat streaks.
            const float n = Fbm(fx / 150.0f, fy / 9.0f, 5, seed);
            const float density = SmoothStep(0.46f, 0.66f, n) * band * alpha;
            if (density <= 0)
                continue;
            // Goes from the dark top colour to the lit colour down through the band. The noise
            // term moves that change by a few rows, so it does not form a straight line.
            const float under = SmoothStep(-thickness, thickness, fy - centre + (n - 0.5f) * 10);
            const float dx = (fx - kSunsetX) / 320.0f;
            const float warmth = 0.35f + 0.65f * std::exp(-dx * dx);
            const Rgb top{104, 62, 124};
            const Rgb lit = Mix(Rgb{200, 110, 150}, Rgb{255, 176, 140}, warmth);
            Rgb& p = img.At(x, y);
            p = Mix(p, Mix(top, lit, under), density);
        }
    }
}

// Shape of one hill line. Rows grow downwards, so base is the lowest level of the line and height
// lifts it by subtraction; scale is the horizontal size of the features and must not be zero.
struct Ridge {
    float base;
    float height;
    float scale;
    uint32_t seed;
    float sharp; // 0: rounded hills, 1: jagged peaks
};

float RidgeAt(const Ridge& r, float x) {
    const float n = Fbm(x / r.scale, 3.7f, 5, r.seed);
    // Folding the noise around 0.5 turns smooth slopes into creases: a value of 0.5 gives jag = 1,
    // while 0 or 1 gives 0.
    const float jag = 1 - std::fabs(2 * Fbm(x / (r.scale * 0.55f), 9.1f, 4, r.seed + 5) - 1);
    // For the far city ridge (330, 84, sharp 0.9), n = 0.5 and jag = 1 give 0.05 + 0.765 = 0.815,
    // so the line is at row 261.5. The jagged weights sum to 1.15, so a peak can exceed height.
    return r.base - r.height * ((1 - r.sharp) * n + r.sharp * (0.6f * n + 0.55f * jag * jag));
}

// A silhouette layer: `color(x, y, top)` gives its colour below the ridge line at `top`.
template <typename ColorFn> void PaintRidge(RgbImage& img, const Ridge& ridge, ColorFn color) {
    for (int x = 0; x < img.width; ++x) {
        std::array<float, 4> tops{};
        for (size_t s = 0; s < 4; ++s)
            tops[s] = RidgeAt(ridge, static_cast<float>(x) + (static_cast<float>(s) + 0.5f) / 4);
        // The smallest row is the highest point of the line within this column, so starting just
        // above it misses no partly covered pixel.
        const float lowest = *std::min_element(tops.begin(), tops.end());
        for (int y = std::max(0, static_cast<int>(lowest) - 1); y < img.height; ++y) {
            float cover = 0;
            // Each of the four samples adds the part of this pixel below the line: a line at
            // 100.25 covers 0.75 of row 100 and all of row 101.
            for (float t : tops)
                cover += std::clamp(static_cast<float>(y) + 1 - t, 0.0f, 1.0f);
            cover /= 4;
            if (cover <= 0)
                continue;
            Rgb& p = img.At(x, y);
            p = Mix(p, color(x, y, tops[1]), cover);
        }
    }
}

// The crest of a range catches the afterglow: a thin lighter seam just below the ridge line,
// brightest towards the sunset.
void LightCrest(RgbImage& img, const Ridge& ridge, Rgb glow, float strength) {
    // Call it with the same Ridge straight after PaintRidge: it finds the line again through
    // RidgeAt, and nearer layers must still be able to cover the seam.
    for (int x = 0; x < img.width; ++x) {
        const float fx = static_cast<float>(x) + 0.5f;
        const float top = RidgeAt(ridge, fx);
        const float slope = RidgeAt(ridge, fx + 1.5f) - RidgeAt(ridge, fx - 1.5f);
        const float dx = (fx - kSunsetX) / 260.0f;
        // Slopes that face the sunset (rising away from it) are lit more.
        const float facing =
            std::clamp(0.5f + (fx > kSunsetX ? slope : -slope) * 0.35f, 0.2f, 1.0f);
        const float k = strength * facing * (0.35f + 0.65f * std::exp(-dx * dx));
        for (int y = std::max(0, static_cast<int>(top));
             y < std::min(img.height, static_cast<int>(top) + 5); ++y) {
            // Measured to the pixel centre. With the line at 100.8, row 100 is skipped at -0.3 and
            // row 101 gets exp(-0.7 / 1.6), about 0.65 of k.
            const float below = static_cast<float>(y) + 0.5f - top;
            if (below < 0)
                continue;
            Rgb& p = img.At(x, y);
            p = Mix(p, glow, k * std::exp(-below / 1.6f));
        }
    }
}

// Haze: distant layers take on the sky colour behind them, more so near their feet.
Rgb Hazy(Rgb body, float x, float y, float top, float depth, float amount) {
    // Uses the plain sky and not the image, so stars, moon and clouds do not shine through a hill.
    // An amount of 0.22 starts as 0.12 at the ridge line and reaches 0.22 at depth rows below it.
    const Rgb sky = SkyAt(x, y);
    const float foot = SmoothStep(top, top + depth, y);
    return Mix(body, sky, amount * (0.55f + 0.45f * foot));
}

// Covers columns from left up to but not including right, and rows from top down to the shore; a
// spire rises above top.
struct Building {
    int left, right, top;
    int roof; // 0 flat, 1 stepped, 2 spire
    Rgb body;
};

std::vector<Building> LayOutBuildings(int shore, int minHeight, int maxHeight, float towerChance,
                                      Rgb body, uint32_t seed) {
    ArtRandom rnd(seed);
    std::vector<Building> list;
    // Starting up to 20 pixels off screen lets the first building be cut by the edge instead of
    // lining up with it.
    int x = -rnd.Int(0, 20);
    while (x < kScreenWidth) {
        const int width = rnd.Int(11, 30);
        const bool tower = rnd.Unit() < towerChance;
        const int height =
            tower ? rnd.Int(maxHeight, maxHeight + 34) : rnd.Int(minHeight, maxHeight);
        const float tone = rnd.Range(-5, 5);
        const int roof = tower ? 2 : (rnd.Unit() < 0.3f ? 1 : 0);
        list.push_back({x, x + width, shore - height, roof, body + Rgb{tone, tone * 0.6f, tone}});
        // Neighbours overlap or stand apart by up to 3 pixels. The width is at least 11, so x
        // moves on by 8 or more and the loop ends.
        x += width + rnd.Int(-3, 3);
    }
    return list;
}

void PaintBuildings(RgbImage& img, const std::vector<Building>& list, int shore, float litChance,
                    float windowStrength, float rim, uint32_t seed) {
    ArtRandom rnd(seed);
    const std::array<Rgb, 3> lights = {FromInk(kWindowDim), FromInk(kWindowMid),
                                       FromInk(kWindowBright)};
    // Each building is finished, windows included, before the next, so a later one hides the
    // windows it overlaps.
    for (const Building& b : list) {
        const int centre = (b.left + b.right) / 2;
        for (int y = std::max(0, b.top - 16); y < shore; ++y) {
            for (int x = std::max(0, b.left); x < std::min(img.width, b.right); ++x) {
                bool inside = y >= b.top;
                if (b.roof == 1 && y < b.top + 5 && (x < b.left + 3 || x >= b.right - 3))
                    inside = false;
                if (b.roof == 2 && y < b.top) {
                    // A slim spire with an antenna above the tower.
                    const int rise = b.top - y;
                    // The integer steps give a spire five pixels wide for rises 1 to 5, three wide
                    // up to 11, then a single column up to 16.
                    inside = std::abs(x - centre) * 3 < 9 - rise / 2 || (x == centre && rise < 16);
                }
                if (!inside)
                    continue;
                Rgb c = b.body;
                if (x == b.left && y >= b.top) // the sunset side catches a little light
                    c = c + Rgb{rim, rim * 0.55f, rim * 0.8f};
                img.At(x, y) = c;
            }
        }
        // Windows: 1x2 slots on a 3x4 grid, some lit; a tower's beacon in the game's red.
        for (int y = b.top + 4; y + 2 < shore - 2; y += 4) {
            for (int x = b.left + 2; x + 1 < b.right - 1; x += 3) {
                if (x < 0 || x >= img.width)
                    continue;
                // Both numbers are drawn before the test, so a different litChance lights or
                // darkens windows without reshuffling the rest. A slot with u = 0.25 is dark at
                // 0.22 and lit at 0.3.
                const float u = rnd.Unit();
                const size_t shade = static_cast<size_t>(rnd.Int(0, 2));
                if (u >= litChance)
                    continue;
                for (int dy = 0; dy < 2; ++dy)
                    img.At(x, y + dy) = Mix(img.At(x, y + dy), lights[shade], windowStrength);
            }
        }
        if (b.roof == 2 && centre >= 0 && centre < img.width && b.top - 16 >= 0)
            img.At(centre, b.top - 16) = Rgb{255, 0, 0};
    }
}

// Judges by colour alone, so warm sky such as 244, 146, 114 passes too. In the city scene the
// mirrored rows lie below the hill line, where no sky shows.
bool IsLamp(const Rgb& c) {
    return c.r > 140 && c.r > c.b + 60;
}

// The lake mirrors what stands on its shore, darkened and tinted by the water. Each row of
// ripples shifts the mirror image a little sideways and the silhouettes are blurred downwards;
// lit windows come back as short bright dashes on alternate rows, as on gently moving water.
void PaintLake(RgbImage& img, int shore, uint32_t seed) {
    const Rgb water{16, 14, 42};
    RgbImage above = img;
    // Lamps are replaced by the pixel to their left, so they do not smear into the blurred
    // silhouettes. Going left to right clears wide lamps too, since the neighbour has already been
    // replaced. The copy in above keeps them for the dashes.
    RgbImage unlit = img;
    for (int y = 0; y < shore; ++y)
        for (int x = 1; x < img.width; ++x)
            if (IsLamp(unlit.At(x, y)))
                unlit.At(x, y) = unlit.At(x - 1, y);
    for (int y = shore; y < img.height; ++y) {
        const float depth = static_cast<float>(y - shore) / static_cast<float>(img.height - shore);
        const float fy = static_cast<float>(y);
        // Depends on the row alone, so a whole row slides together; wobble then varies the shift
        // along it.
        const float swell = std::sin(fy * 1.7f) + 0.6f * std::sin(fy * 0.63f + 1.3f);
        // Mirrors about the shore line: with shore 438, row 438 shows row 437 and row 479 shows
        // row 396.
        const int sy = 2 * shore - 1 - y;
        // The blur widens with distance from the shore, from 3 rows averaged at the top of the
        // lake to 9 at the bottom.
        const int reach = 1 + static_cast<int>(depth * 4);
        for (int x = 0; x < img.width; ++x) {
            const float fx = static_cast<float>(x);
            const float wobble = Fbm(fx / 90.0f, fy / 3.0f, 2, seed) - 0.5f;
            const int sx = std::clamp(
                x + static_cast<int>(std::lround(swell * (0.6f + 1.6f * depth) + wobble * 4)), 0,
                img.width - 1);
            Rgb mirrored{};
            bool lamp = false;
            for (int k = -reach; k <= reach; ++k) {
                const int ry = std::clamp(sy + k, 0, shore - 1);
                mirrored = mirrored + unlit.At(sx, ry) * (1.0f / static_cast<float>(2 * reach + 1));
                lamp = lamp || IsLamp(above.At(sx, ry));
            }
            const float keep = (0.72f - 0.3f * depth) * ((y - shore) % 2 == 0 ? 1.0f : 0.85f);
            Rgb c = Mix(water, mirrored, keep);
            if (lamp && (y - shore) % 2 == 0)
                c = Mix(c, FromInk(kWindowMid), 0.75f - 0.45f * depth);
            img.At(x, y) = c;
        }
    }
}

// Dark pines on the near shore frame the picture on both sides.
void PaintPines(RgbImage& img, const std::vector<std::array<float, 3>>& trees, Rgb color) {
    // Each tree is its centre column, the row of its foot and its height, which must be above zero
    // because it is a divisor.
    for (const auto& t : trees) {
        const float cx = t[0], base = t[1], height = t[2];
        const float width = height * 0.36f;
        const int x0 = std::max(0, static_cast<int>(cx - width) - 1);
        const int x1 = std::min(img.width - 1, static_cast<int>(cx + width) + 1);
        const int y0 = std::max(0, static_cast<int>(base - height) - 1);
        for (int y = y0; y < img.height; ++y) {
            for (int x = x0; x <= x1; ++x) {
                float cover = 0;
                for (int s = 0; s < 16; ++s) {
                    const float px = static_cast<float>(x) + (static_cast<float>(s % 4) + 0.5f) / 4;
                    const float py = static_cast<float>(y) + (static_cast<float>(s / 4) + 0.5f) / 4;
                    const float up = (base - py) / height; // 0 at the foot, 1 at the tip
                    // Below the foot only a trunk 2.4 pixels wide is drawn, down to the bottom of
                    // the image.
                    if (py > base) {
                        cover += std::fabs(px - cx) < 1.2f ? 1.0f : 0.0f;
                        continue;
                    }
                    if (up > 1)
                        continue;
                    // Tiers: the outline swings out and back in four times up the trunk.
                    const float tier = up * 4.3f - std::floor(up * 4.3f);
                    // Each tier ends wide and the next starts narrow. For height 60 the half width
                    // is 16.2 pixels at up = 0.2 and 9.5 at up = 0.25, where the second tier has
                    // just begun.
                    const float half = width * (1 - up) * (0.55f + 0.45f * tier);
                    cover += std::fabs(px - cx) < half ? 1.0f : 0.0f;
                }
                if (cover > 0)
                    img.At(x, y) = Mix(img.At(x, y), color, cover / 16);
            }
        }
    }
}

// Needs one entry in line for each image column. Rows above from are never touched, so the line
// must not rise past it.
void FillBelow(RgbImage& img, int from, const std::vector<float>& line, Rgb color) {
    for (int x = 0; x < img.width; ++x)
        for (int y = std::max(from, 0); y < img.height; ++y) {
            const float cover =
                std::clamp(static_cast<float>(y) + 1 - line[static_cast<size_t>(x)], 0.0f, 1.0f);
            if (cover > 0)
                img.At(x, y) = Mix(img.At(x, y), color, cover);
        }
}

} // namespace

RgbImage PaintDuskCity() {
    RgbImage img(kScreenWidth, kScreenHeight);
    const Moon moon{492, 128, 21};
    PaintSky(img);
    PaintStars(img, moon, 330, 420, 0x5EED0001u);
    PaintMoon(img, moon);
    PaintClouds(img, 258, 13, 0.85f, 0x5EED0002u);

    const Ridge far{330, 84, 170, 0x5EED0003u, 0.9f};
    PaintRidge(img, far, [&](int x, int y, float top) {
        return Hazy(Rgb{72, 44, 110}, static_cast<float>(x), static_cast<float>(y), top, 70, 0.22f);
    });
    LightCrest(img, far, Rgb{236, 150, 168}, 0.55f);
    const Ridge middle{352, 40, 110, 0x5EED000Bu, 0.5f};
    PaintRidge(img, middle, [&](int x, int y, float top) {
        return Hazy(Rgb{54, 34, 88}, static_cast<float>(x), static_cast<float>(y), top, 50, 0.2f);
    });
    LightCrest(img, middle, Rgb{200, 120, 160}, 0.3f);
    const Ridge hills{382, 30, 90, 0x5EED0004u, 0.1f};
    PaintRidge(img, hills, [&](int x, int y, float top) {
        return Hazy(Rgb{36, 24, 60}, static_cast<float>(x), static_cast<float>(y), top, 40, 0.1f);
    });

    // The paler, taller row goes first and the darker, lower one in front of it. Both stand on the
    // row where the lake begins.
    constexpr int kShore = 438;
    PaintBuildings(img, LayOutBuildings(kShore, 34, 64, 0.1f, Rgb{40, 27, 66}, 0x5EED0005u), kShore,
                   0.22f, 0.55f, 14, 0x5EED0006u);
    PaintBuildings(img, LayOutBuildings(kShore, 14, 40, 0.12f, Rgb{26, 17, 42}, 0x5EED0007u),
                   kShore, 0.3f, 1.0f, 24, 0x5EED0008u);
    PaintLake(img, kShore, 0x5EED0009u);

    std::vector<std::array<float, 3>> trees;
    ArtRandom rnd(0x5EED000Au);
    // Trees shrink towards the middle of the picture. Braced values are evaluated left to right,
    // so the foot is drawn before the height and the sequence is fixed.
    for (float x = -8; x < 70; x += rnd.Range(9, 15))
        trees.push_back({x, 482 - rnd.Range(0, 8), rnd.Range(52, 84) * (1 - x / 160)});
    for (float x = 648; x > 580; x -= rnd.Range(9, 15))
        trees.push_back({x, 482 - rnd.Range(0, 8), rnd.Range(52, 84) * (1 - (640 - x) / 160)});
    std::vector<float> bank(static_cast<size_t>(kScreenWidth));
    for (int x = 0; x < kScreenWidth; ++x) {
        const float fx = static_cast<float>(x);
        const float edge = std::max(SmoothStep(110, 0, fx), SmoothStep(540, 640, fx));
        // Between columns 110 and 540 edge is 0 and the line stays at row 480 or below, outside
        // the picture, so the bank shows only at the sides. It rises to about row 446 there, below
        // the 430 given to FillBelow.
        bank[static_cast<size_t>(x)] = 480 - 34 * edge + 4 * Fbm(fx / 30.0f, 1.5f, 3, 0x5EEDu);
    }
    const Rgb nearDark{11, 8, 22};
    FillBelow(img, 430, bank, nearDark);
    PaintPines(img, trees, nearDark);
    return img;
}

RgbImage PaintQuietHills() {
    RgbImage img(kScreenWidth, kScreenHeight);
    const Moon moon{470, 150, 26};
    PaintSky(img);
    PaintStars(img, moon, 260, 420, 0x0DEF0001u);
    PaintMoon(img, moon);
    const Ridge far{350, 60, 220, 0x0DEF0003u, 0.5f};
    PaintRidge(img, far, [&](int x, int y, float top) {
        return Hazy(Rgb{74, 46, 114}, static_cast<float>(x), static_cast<float>(y), top, 60, 0.25f);
    });
    const Ridge mid{410, 40, 140, 0x0DEF0004u, 0.1f};
    PaintRidge(img, mid, [&](int x, int y, float top) {
        return Hazy(Rgb{40, 26, 68}, static_cast<float>(x), static_cast<float>(y), top, 70, 0.12f);
    });
    const Ridge nearHill{462, 26, 90, 0x0DEF0005u, 0.0f};
    // The nearest hill has one flat colour and no haze, which sets it in front of the two hazy
    // layers.
    PaintRidge(img, nearHill, [](int, int, float) { return Rgb{14, 10, 26}; });
    return img;
}

} // namespace art

} // namespace lumo
