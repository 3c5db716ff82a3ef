/*
 * Paints platform cells pixel by pixel from built-in numbers. A cell starts filled with kKey, and
 * whatever is not painted stays that way. The island and the crystal slab first collect their
 * silhouette in a Mask, then colour the pixels it covers and ask Mask::Edge where the outline
 * goes; the hover plate derives its edges from each row's inset instead. Small details come last
 * and write straight over the finished body, so the order of the passes decides what shows.
 */
#include "game/art/Platforms.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/art/Figure.h"
#include "game/art/Inks.h"
#include "game/art/Noise.h"
#include "game/art/Sprite.h"

namespace lumo {

namespace art {
namespace {

// Which pixels of a cell the platform's body covers.
struct Mask {
    std::vector<uint8_t> on = std::vector<uint8_t>(kCellSize * kCellSize, 0);
    bool At(int x, int y) const {
        // Coordinates outside the cell count as uncovered, so Edge can ask about neighbours
        // freely, and a body pixel in column 0 or 63 is an edge.
        return x >= 0 && y >= 0 && x < kCellSize && y < kCellSize &&
               on[static_cast<size_t>(y * kCellSize + x)] != 0;
    }
    void Set(int x, int y) {
        if (x >= 0 && y >= 0 && x < kCellSize && y < kCellSize)
            on[static_cast<size_t>(y * kCellSize + x)] = 1;
    }
    // A body pixel at the silhouette's edge; the top row is the walking surface, not an edge.
    bool Edge(int x, int y) const {
        if (!At(x, y))
            return false;
        return !At(x - 1, y) || !At(x + 1, y) || (y > 0 && !At(x, y - 1)) || !At(x, y + 1);
    }
};

// Cobbles for rock faces: the distance to the nearest and second-nearest of a few scattered
// seeds tells a stone's inside from the cracks between stones.
struct Cobbles {
    std::vector<Vec> seeds;
    Cobbles(int count, int top, int bottom, uint32_t seed) {
        ArtRandom rnd(seed);
        for (int i = 0; i < count; ++i)
            seeds.push_back({rnd.Range(0, kCellSize),
                             rnd.Range(static_cast<float>(top), static_cast<float>(bottom))});
    }
    // 0 on a crack, growing towards a stone's middle; `light` > 0 on the stone's upper left.
    float Inset(float x, float y, float& light) const {
        float d1 = 1e9f, d2 = 1e9f;
        Vec nearest{};
        for (const Vec& s : seeds) {
            // Shrinking the horizontal distance makes a seed reach further sideways, so stones
            // come out wider than tall.
            const float dx = (x - s.x) * 0.8f, dy = y - s.y;
            const float d = dx * dx + dy * dy;
            if (d < d1) {
                d2 = d1;
                d1 = d;
                nearest = s;
            } else if (d < d2) {
                d2 = d;
            }
        }
        light = (nearest.x - x) * 0.5f + (nearest.y - y);
        // Midway between two seeds the distances are equal, which gives 0; at a seed itself d1 is
        // 0 and the result is the full distance to the next one.
        return std::sqrt(d2) - std::sqrt(d1);
    }
};

} // namespace

IndexedImage DrawIsland() {
    IndexedImage cell(kCellSize, kCellSize, kKey);
    Mask mask;
    ArtRandom rnd(0x15A1Du);
    // The underside narrows to a rocky point about 26 rows down, a little off centre.
    std::vector<int> depth(kCellSize);
    for (int x = 0; x < kCellSize; ++x) {
        const float u = (static_cast<float>(x) + 0.5f - 30.0f) / 32.0f;
        const float profile = 26.0f * (1 - std::pow(std::fabs(u), 1.6f));
        const float jag = 3.0f * Fbm(static_cast<float>(x) / 5.0f, 0.5f, 2, 0x15A1Eu);
        // The floor of 7 takes effect at both ends, where profile and jag together stay below it,
        // and it keeps the deepest grass, also 7 rows, inside the body.
        depth[static_cast<size_t>(x)] = std::max(7, static_cast<int>(profile + jag));
    }
    for (int x = 0; x < kCellSize; ++x) {
        const int inset = x == 0 || x == kCellSize - 1 ? 1 : 0;
        for (int y = inset; y < depth[static_cast<size_t>(x)]; ++y)
            mask.Set(x, y);
    }
    std::vector<int> grass(kCellSize);
    // Grass is 3 to 5 rows deep, and about one column in seven gets 2 more. The flowers draw from
    // the same generator later, so extra draws here would move them.
    for (int x = 0; x < kCellSize; ++x)
        grass[static_cast<size_t>(x)] = 3 + rnd.Int(0, 2) + (rnd.Unit() < 0.15f ? 2 : 0);
    const Cobbles stones(22, 6, 30, 0x15A1Fu);
    for (int y = 0; y < kCellSize; ++y) {
        for (int x = 0; x < kCellSize; ++x) {
            if (!mask.At(x, y))
                continue;
            uint8_t ink;
            const int g = grass[static_cast<size_t>(x)];
            if (y < g) {
                static const uint8_t kBlade[] = {kGrassShine, kGrassLight, kGrassMid, kGrassMid,
                                                 kGrassDark,  kGrassDark,  kGrassDark};
                ink = kBlade[std::min(y, 6)];
                if (y == g - 1)
                    ink = kGrassDark;
                if (y == 0 && (x * 7 + 3) % 11 == 0)
                    ink = kGrassLight;
            } else if (y < 9 + (x * 5 % 3)) {
                ink = (x * 13 + y * 7) % 9 == 0 ? kDirtLight : kDirtMid;
                if (y >= 8)
                    ink = kDirtDark;
            } else {
                // With a depth of 20, the shadow step at the end of this branch turns highlights
                // on rows 17 and 18 into kRockMid, while row 19 is overpainted as outline.
                float light = 0;
                const float inset =
                    stones.Inset(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, light);
                if (inset < 1.1f)
                    ink = kRockDark;
                else if (light > 1.5f)
                    ink = kRockLight;
                else
                    ink = kRockMid;
                // The underside is in its own shadow.
                if (y + 3 >= depth[static_cast<size_t>(x)] && ink != kRockDark)
                    ink = y + 1 >= depth[static_cast<size_t>(x)] ? kRockDark : kRockMid;
            }
            // This follows the fills so that the outline replaces them. The y > 0 test is needed
            // because Edge also reports top-row pixels beside the missing corners.
            if (mask.Edge(x, y) && y > 0)
                ink = kIslandOutline;
            if (y == 0 && (x == 0 || x == kCellSize - 1))
                ink = kIslandOutline;
            cell.At(x, y) = ink;
        }
    }
    // A few flowers in the grass.
    for (int i = 0; i < 7; ++i) {
        const int x = rnd.Int(3, kCellSize - 4);
        const uint8_t petal = i % 2 == 0 ? kSuitShine : kFlameInner;
        cell.At(x, 1) = petal;
        cell.At(x, 0) = kWhite;
    }
    // Roots dangling from the rock.
    for (int x : {14, 23, 41, 50}) {
        // depth is the first row below the body, so a root starts directly under the rock. At
        // column 14 it is 3 + 14 % 4 = 5 pixels long and steps one column right after the third.
        int y = depth[static_cast<size_t>(x)];
        const int length = 3 + x % 4;
        for (int k = 0; k < length && y + k < 40; ++k)
            cell.At(x + (k > 2 ? 1 : 0), y + k) = kDirtDark;
    }
    return cell;
}

IndexedImage DrawHoverPlate() {
    IndexedImage cell(kCellSize, kCellSize, kKey);
    constexpr int kBody = 9; // rows 0 to 8: the plate
    for (int y = 0; y < kBody; ++y) {
        // Bevelled ends: the plate narrows towards its underside.
        const int inset = y < 2 ? 2 - y : (y > 5 ? y - 5 : 0);
        for (int x = inset; x < kCellSize - inset; ++x) {
            uint8_t ink = kSteelMid;
            if (y == 0)
                ink = kSteelShine;
            else if (y == 1)
                ink = kSteelLight;
            else if (y >= 6)
                ink = kSteelDark;
            else if (x % 16 == 0 || x % 16 == 15)
                ink = kSteelDark; // panel seams
            else if (y == 2 && x % 16 == 3)
                ink = kSteelShine; // rivets
            const bool edge = x == inset || x == kCellSize - 1 - inset || y == kBody - 1;
            // Edge colours replace the panel inks chosen above; the top row's ends stay light so
            // that no dark pixel sits on the walking surface.
            if (edge)
                ink = y == 0 ? kSteelLight : kSteelOutline;
            cell.At(x, y) = ink;
        }
    }
    // Running lights along the side.
    for (int x = 6; x < kCellSize - 6; x += 8) {
        // The lamps overwrite the finished plate; those starting at columns 14, 30 and 46 cover
        // part of a panel seam.
        cell.At(x, 4) = kLampMid;
        cell.At(x + 1, 4) = kLampBright;
        cell.At(x + 2, 4) = kLampMid;
        cell.At(x + 1, 3) = kLampDim;
        cell.At(x + 1, 5) = kLampDim;
    }
    // Two thrusters with plasma jets below them.
    for (int centre : {15, 48}) {
        for (int x = centre - 4; x <= centre + 4; ++x) {
            cell.At(x, 9) = (x == centre - 4 || x == centre + 4) ? kSteelOutline : kSteelDark;
            cell.At(x, 10) = kSteelOutline;
        }
        for (int y = 11; y < 19; ++y) {
            // The jet loses one pixel on each side every two rows: half is 4 on rows 11 and 12,
            // and 1 on rows 17 and 18.
            const int half = std::max(0, 4 - (y - 11) / 2);
            for (int x = centre - half; x <= centre + half; ++x) {
                const int off = std::abs(x - centre);
                uint8_t ink = off < half - 1 || half <= 1 ? kFlameInner : kFlameOuter;
                if (y >= 16)
                    ink = kFlameOuter;
                if (y == 11 && off <= 1)
                    ink = kWhite;
                cell.At(x, y) = ink;
            }
        }
    }
    return cell;
}

IndexedImage DrawCrystalSlab() {
    IndexedImage cell(kCellSize, kCellSize, kKey);
    Mask mask;
    constexpr int kSlab = 7;
    for (int y = 0; y < kSlab; ++y) {
        const int inset = y == 0 ? 1 : (y == kSlab - 1 ? 1 : 0);
        for (int x = inset; x < kCellSize - inset; ++x)
            mask.Set(x, y);
    }
    // Shards hanging below the slab, long and short.
    struct Shard {
        int x, half, length;
    };
    const Shard shards[] = {{6, 3, 8},  {14, 4, 13}, {22, 2, 6}, {29, 4, 17},
                            {36, 3, 9}, {44, 4, 14}, {51, 2, 6}, {57, 3, 10}};
    for (const Shard& s : shards) {
        for (int k = 0; k < s.length; ++k) {
            // The shard at column 6 starts 3 pixels to each side, has 1.5 rounded up to 2 halfway
            // down, and ends as a single column.
            const float w = static_cast<float>(s.half) *
                            (1 - static_cast<float>(k) / static_cast<float>(s.length));
            const int half = static_cast<int>(std::lround(w));
            for (int x = s.x - half; x <= s.x + half; ++x)
                mask.Set(x, kSlab + k);
        }
    }
    for (int y = 0; y < kCellSize; ++y) {
        for (int x = 0; x < kCellSize; ++x) {
            if (!mask.At(x, y))
                continue;
            uint8_t ink;
            if (y < kSlab) {
                // Facets: diagonal bands, lit on their left.
                const int band = (x + y * 2) % 12;
                // Because y counts twice, the bands shift two columns left per row: the light
                // stripe that begins at column 8 on row 2 begins at column 6 on row 3.
                ink = band < 2 ? kCrystalLight : (band < 9 ? kCrystalMid : kCrystalDark);
                if (y == 0)
                    ink = kCrystalShine;
                else if (y == 1)
                    ink = band < 6 ? kCrystalShine : kCrystalLight;
            } else {
                // A shard's left face catches the light, its right face is in shadow.
                const Shard* own = &shards[0];
                // Neighbouring shards can overlap at their tops: column 33 lies in both the shard
                // at 29 and the one at 36, and the nearer 36 shades it.
                for (const Shard& s : shards)
                    if (std::abs(x - s.x) < std::abs(x - own->x))
                        own = &s;
                ink = x < own->x ? kCrystalLight : (x == own->x ? kCrystalMid : kCrystalDark);
                if (y == kSlab)
                    ink = kCrystalDark;
            }
            if (mask.Edge(x, y) && y > 0)
                ink = kCrystalOutline;
            cell.At(x, y) = ink;
        }
    }
    // The mask leaves the top corners out, so without these two writes they would stay kKey and
    // leave gaps at the ends of the walking surface.
    cell.At(0, 0) = kCrystalOutline;
    cell.At(kCellSize - 1, 0) = kCrystalOutline;
    // Glints.
    for (const auto& [x, y] :
         {std::pair{9, 2}, std::pair{33, 3}, std::pair{52, 2}, std::pair{29, 10}}) {
        // A glint is three pixels wide and does not consult the mask, so its position has to lie
        // inside the body; column 29, row 10 is in the longest shard.
        cell.At(x, y) = kWhite;
        cell.At(x + 1, y) = kCrystalGlow;
        cell.At(x - 1, y) = kCrystalGlow;
    }
    return cell;
}

} // namespace art

} // namespace lumo
