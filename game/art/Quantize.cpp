/*
 * Reduces a painted picture to a few colours and chooses a table index for a pixel. QuantizeColors
 * counts the byte-rounded colours, splits the set, worst box first, until enough boxes exist, and
 * averages each box. PatternDither works on a finished ColorTable: Pick rounds the colour, gets a
 * two-entry blend from MixFor, and lets the pixel's place in the Bayer pattern decide between the
 * two. Both halves weigh the channels alike, and fixed tie-breaks keep hash order out of the
 * result.
 */
#include "game/art/Quantize.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace lumo {

namespace art {
namespace {

// Channel weights of the colour distance: green matters most to the eye, and blue more than red
// in the dark blues that fill a night sky.
constexpr std::array<double, 3> kWeight = {2.0, 4.0, 3.0};
constexpr size_t kNearest = 10;
constexpr float kPairPenalty = 0.06f;

struct Entry {
    uint32_t key;
    uint32_t count;
    std::array<double, 3> c;
};

// A half-open range of the shared entries vector. Boxes never overlap, so sorting inside one
// leaves the others intact.
struct Box {
    size_t begin;
    size_t end;
    double error;
};

double BoxError(const std::vector<Entry>& entries, size_t begin, size_t end) {
    double n = 0;
    std::array<double, 3> sum{}, sq{};
    for (size_t i = begin; i < end; ++i) {
        const double w = entries[i].count;
        n += w;
        for (size_t k = 0; k < 3; ++k) {
            sum[k] += w * entries[i].c[k];
            sq[k] += w * entries[i].c[k] * entries[i].c[k];
        }
    }
    // The sum of squares minus the squared sum over the count is the squared error around the
    // mean: 10 and 20, once each, give 500 - 900 / 2 = 50. The range must not be empty, as n is a
    // divisor.
    double e = 0;
    for (size_t k = 0; k < 3; ++k)
        e += kWeight[k] * (sq[k] - sum[k] * sum[k] / n);
    return e;
}

size_t WidestAxis(const std::vector<Entry>& entries, size_t begin, size_t end) {
    size_t best = 0;
    double bestSpread = -1;
    for (size_t k = 0; k < 3; ++k) {
        double lo = 1e9, hi = -1e9;
        for (size_t i = begin; i < end; ++i) {
            lo = std::min(lo, entries[i].c[k]);
            hi = std::max(hi, entries[i].c[k]);
        }
        // The root matches the weights to unsquared lengths: 30 steps of red count as about 42, 25
        // steps of green as 50, so green wins.
        const double spread = (hi - lo) * std::sqrt(kWeight[k]);
        if (spread > bestSpread) {
            bestSpread = spread;
            best = k;
        }
    }
    return best;
}

// Splits where the two halves' summed squared error along the axis is least.
size_t SplitPoint(std::vector<Entry>& entries, size_t begin, size_t end, size_t axis) {
    std::sort(entries.begin() + static_cast<std::ptrdiff_t>(begin),
              entries.begin() + static_cast<std::ptrdiff_t>(end),
              [axis](const Entry& a, const Entry& b) {
                  if (a.c[axis] != b.c[axis])
                      return a.c[axis] < b.c[axis];
                  // Equal axis values fall back to the key, giving one definite order that
                  // std::sort alone would not promise.
                  return a.key < b.key;
              });
    double totalN = 0, totalS = 0, totalQ = 0;
    for (size_t i = begin; i < end; ++i) {
        totalN += entries[i].count;
        totalS += entries[i].count * entries[i].c[axis];
        totalQ += entries[i].count * entries[i].c[axis] * entries[i].c[axis];
    }
    double n = 0, s = 0, q = 0;
    size_t best = begin + 1;
    double bestError = 1e300;
    // Running sums describe the left part, and subtracting them from the totals gives the right.
    // For 10, 12 and 40, cutting after 12 leaves an error of 2, against 392 after 10. Stopping one
    // short of the end keeps both halves non-empty.
    for (size_t i = begin; i + 1 < end; ++i) {
        n += entries[i].count;
        s += entries[i].count * entries[i].c[axis];
        q += entries[i].count * entries[i].c[axis] * entries[i].c[axis];
        const double rn = totalN - n, rs = totalS - s, rq = totalQ - q;
        const double e = (q - s * s / n) + (rq - rs * rs / rn);
        if (e < bestError) {
            bestError = e;
            best = i + 1;
        }
    }
    return best;
}

float Distance(const Color& c, float r, float g, float b) {
    const float dr = static_cast<float>(c.r) - r;
    const float dg = static_cast<float>(c.g) - g;
    const float db = static_cast<float>(c.b) - b;
    return static_cast<float>(kWeight[0]) * dr * dr + static_cast<float>(kWeight[1]) * dg * dg +
           static_cast<float>(kWeight[2]) * db * db;
}

// The 8x8 Bayer threshold matrix, values 0 to 63.
int Bayer8(int x, int y) {
    int v = 0;
    // The lowest coordinate bits land in the highest bits of the value, which spreads neighbouring
    // thresholds apart: (0, 0) gives 0, (1, 0) gives 32, (1, 1) gives 16 and (0, 1) gives 48.
    for (int bit = 2; bit >= 0; --bit) {
        const int xb = (x >> (2 - bit)) & 1;
        const int yb = (y >> (2 - bit)) & 1;
        v |= ((xb ^ yb) << (2 * bit + 1)) | (yb << (2 * bit));
    }
    return v;
}

} // namespace

uint8_t ToByte(float v) {
    // Written as a negation so that NaN also becomes 0.
    if (!(v > 0))
        return 0;
    if (v >= 255)
        return 255;
    return static_cast<uint8_t>(v + 0.5f);
}

std::vector<Color> QuantizeColors(const RgbImage& image, const std::vector<uint8_t>& mask,
                                  int count) {
    std::unordered_map<uint32_t, uint32_t> histogram;
    for (size_t i = 0; i < image.pixels.size(); ++i) {
        // A non-empty mask must have an entry for every pixel, in the same order.
        if (!mask.empty() && mask[i] == 0)
            continue;
        const Rgb& p = image.pixels[i];
        const uint32_t key =
            (uint32_t{ToByte(p.r)} << 16) | (uint32_t{ToByte(p.g)} << 8) | uint32_t{ToByte(p.b)};
        ++histogram[key];
    }
    std::vector<Entry> entries;
    entries.reserve(histogram.size());
    for (const auto& [key, n] : histogram)
        entries.push_back({key,
                           n,
                           {static_cast<double>(key >> 16), static_cast<double>((key >> 8) & 0xFF),
                            static_cast<double>(key & 0xFF)}});
    // The map's order is not ours to rely on; the key order is.
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.key < b.key; });
    std::vector<Color> colors;
    if (entries.empty() || count <= 0)
        return colors;

    std::vector<Box> boxes{{0, entries.size(), BoxError(entries, 0, entries.size())}};
    while (static_cast<int>(boxes.size()) < count) {
        size_t pick = 0;
        for (size_t i = 1; i < boxes.size(); ++i)
            if (boxes[i].error > boxes[pick].error)
                pick = i;
        Box box = boxes[pick];
        // When even the worst box cannot be improved, splitting stops early, so the result may
        // hold fewer than count colours.
        if (box.end - box.begin < 2 || box.error <= 0)
            break;
        const size_t mid =
            SplitPoint(entries, box.begin, box.end, WidestAxis(entries, box.begin, box.end));
        boxes[pick] = {box.begin, mid, BoxError(entries, box.begin, mid)};
        boxes.push_back({mid, box.end, BoxError(entries, mid, box.end)});
    }
    for (const Box& box : boxes) {
        double n = 0;
        std::array<double, 3> sum{};
        for (size_t i = box.begin; i < box.end; ++i) {
            n += entries[i].count;
            for (size_t k = 0; k < 3; ++k)
                sum[k] += entries[i].count * entries[i].c[k];
        }
        colors.push_back({ToByte(static_cast<float>(sum[0] / n)),
                          ToByte(static_cast<float>(sum[1] / n)),
                          ToByte(static_cast<float>(sum[2] / n))});
    }
    return colors;
}

// Only a reference to the table is kept, so it must outlive this object, and changing its colours
// after the first Pick would leave cached mixes out of date.
PatternDither::PatternDither(const ColorTable& table, std::vector<uint8_t> allowed)
    : table_(table), allowed_(std::move(allowed)) {}

const PatternDither::Mix& PatternDither::MixFor(uint32_t key, Rgb color) {
    auto found = cache_.find(key);
    if (found != cache_.end())
        return found->second;
    // The nearest few entries, then the pair among them whose blend comes closest; a pair of
    // distant colours is penalised, since their pattern would show as speckles.
    std::vector<std::pair<float, uint8_t>> near;
    for (uint8_t index : allowed_)
        near.push_back({Distance(table_[index], color.r, color.g, color.b), index});
    const size_t keep = std::min<size_t>(kNearest, near.size());
    std::partial_sort(near.begin(), near.begin() + static_cast<std::ptrdiff_t>(keep), near.end());
    // The search starts from the nearest entry unmixed, so allowed_ must hold at least one index.
    // Level 0 makes Pick return first everywhere.
    Mix best{near[0].second, near[0].second, 0};
    float bestError = near[0].first;
    for (size_t i = 0; i < keep; ++i) {
        for (size_t j = i + 1; j < keep; ++j) {
            const Color& a = table_[near[i].second];
            const Color& b = table_[near[j].second];
            const Rgb fa{static_cast<float>(a.r), static_cast<float>(a.g), static_cast<float>(a.b)};
            const Rgb fb{static_cast<float>(b.r), static_cast<float>(b.g), static_cast<float>(b.b)};
            const Rgb ab = fb - fa;
            const Rgb ac = color - fa;
            const float wab = static_cast<float>(kWeight[0]) * ab.r * ab.r +
                              static_cast<float>(kWeight[1]) * ab.g * ab.g +
                              static_cast<float>(kWeight[2]) * ab.b * ab.b;
            const float dot = static_cast<float>(kWeight[0]) * ab.r * ac.r +
                              static_cast<float>(kWeight[1]) * ab.g * ac.g +
                              static_cast<float>(kWeight[2]) * ab.b * ac.b;
            // Projects the colour onto the line from a to b. The two entries must differ, since
            // wab is the divisor; the table's rule against repeats provides that.
            const float t = std::clamp(dot / wab, 0.0f, 1.0f);
            const int level = static_cast<int>(std::lround(t * 64));
            const Rgb mixed = fa + ab * (static_cast<float>(level) / 64);
            const float error = Distance(Color{ToByte(mixed.r), ToByte(mixed.g), ToByte(mixed.b)},
                                         color.r, color.g, color.b) +
                                kPairPenalty * wab;
            // With greys 10 and 20 and a target of 13, t is 0.3 and level 19; the blend rounds to
            // 13 and costs only the penalty, 0.06 * 900 = 54, against 81 for plain 10, so the pair
            // wins.
            if (error < bestError) {
                bestError = error;
                best = {near[i].second, near[j].second, level};
            }
        }
    }
    return cache_.emplace(key, best).first->second;
}

uint8_t PatternDither::Pick(Rgb color, int x, int y) {
    // Mixing starts from the rounded colour, the same one the key encodes, so a cached mix does
    // not depend on which pixel asked first.
    const Rgb clamped{static_cast<float>(ToByte(color.r)), static_cast<float>(ToByte(color.g)),
                      static_cast<float>(ToByte(color.b))};
    const uint32_t key = (uint32_t{ToByte(color.r)} << 16) | (uint32_t{ToByte(color.g)} << 8) |
                         uint32_t{ToByte(color.b)};
    const Mix& mix = MixFor(key, clamped);
    // Thresholds run from 0 to 63, so level 19 shows second on 19 pixels of an 8x8 tile, and level
    // 64 on all of them.
    return Bayer8(x & 7, y & 7) < mix.level ? mix.second : mix.first;
}

} // namespace art

} // namespace lumo
