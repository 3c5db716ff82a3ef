#include "game/art/Sprite.h"

#include <algorithm>
#include <cmath>

#include "game/art/Inks.h"

namespace lumo {

namespace art {
namespace {

Vec Sub(Vec a, Vec b) {
    return {a.x - b.x, a.y - b.y};
}

Vec Rotate(Vec v, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Offset of `p` from the part's core in units of its radius: inside when the length is <= 1.
Vec Reach(const Part& part, Vec p) {
    switch (part.shape) {
    case Part::Shape::Circle:
        return {(p.x - part.a.x) / part.r, (p.y - part.a.y) / part.r};
    case Part::Shape::Capsule: {
        const Vec ab = Sub(part.b, part.a);
        const Vec ap = Sub(p, part.a);
        const float len2 = ab.x * ab.x + ab.y * ab.y;
        const float t = len2 > 0 ? std::clamp((ap.x * ab.x + ap.y * ab.y) / len2, 0.0f, 1.0f) : 0;
        const Vec q{part.a.x + ab.x * t, part.a.y + ab.y * t};
        return {(p.x - q.x) / part.r, (p.y - q.y) / part.r};
    }
    case Part::Shape::Ellipse: {
        const Vec local = Rotate(Sub(p, part.a), -part.angle);
        return Rotate({local.x / part.rx, local.y / part.ry}, part.angle);
    }
    }
    return {2, 2};
}

bool Inside(const Part& part, Vec p) {
    if (part.shape == Part::Shape::Ellipse) {
        const Vec local = Rotate(Sub(p, part.a), -part.angle);
        const float u = local.x / part.rx, v = local.y / part.ry;
        return u * u + v * v <= 1;
    }
    const Vec d = Reach(part, p);
    return d.x * d.x + d.y * d.y <= 1;
}

uint8_t Shade(const Part& part, Vec p) {
    Vec d = Reach(part, p);
    float len = std::sqrt(d.x * d.x + d.y * d.y);
    if (len > 1) {
        d = {d.x / len, d.y / len};
        len = 1;
    }
    const float nz = std::sqrt(std::max(0.0f, 1 - len * len));
    // Light from the upper left and in front.
    const float light = -0.55f * d.x - 0.62f * d.y + 0.56f * nz;
    if (light < 0.0f)
        return part.tones[0];
    if (light < 0.5f)
        return part.tones[1];
    if (light < 0.82f)
        return part.tones[2];
    return part.tones[3];
}

} // namespace

Part Part::Circle(Vec c, float r, Tones t, int group, int z) {
    Part p;
    p.shape = Shape::Circle;
    p.a = c;
    p.r = r;
    p.tones = t;
    p.group = group;
    p.z = z;
    return p;
}

Part Part::Capsule(Vec a, Vec b, float r, Tones t, int group, int z) {
    Part p = Circle(a, r, t, group, z);
    p.shape = Shape::Capsule;
    p.b = b;
    return p;
}

Part Part::Ellipse(Vec c, float rx, float ry, float angle, Tones t, int group, int z) {
    Part p = Circle(c, 0, t, group, z);
    p.shape = Shape::Ellipse;
    p.rx = rx;
    p.ry = ry;
    p.angle = angle;
    return p;
}

void Transform(std::vector<Part>& parts, Vec pivot, float angle, Vec offset) {
    auto move = [&](Vec v) {
        const Vec r = Rotate(Sub(v, pivot), angle);
        return Vec{r.x + pivot.x + offset.x, r.y + pivot.y + offset.y};
    };
    for (Part& part : parts) {
        part.a = move(part.a);
        part.b = move(part.b);
        part.angle += angle;
    }
}

IndexedImage RenderSprite(const std::vector<Part>& parts, int size, uint8_t outline) {
    constexpr int kNone = -1;
    const auto cells = static_cast<size_t>(size) * static_cast<size_t>(size);
    std::vector<int> owner(cells, kNone);
    auto at = [size](int x, int y) {
        return static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x);
    };
    auto topmost = [&parts](Vec p) {
        int best = kNone;
        for (size_t i = 0; i < parts.size(); ++i)
            if (Inside(parts[i], p) &&
                (best == kNone || parts[i].z >= parts[static_cast<size_t>(best)].z))
                best = static_cast<int>(i);
        return best;
    };

    // A pixel belongs to the part that owns most of its 3x3 samples, when the shapes cover at
    // least four of them or its centre.
    std::vector<int> votes(parts.size());
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            std::fill(votes.begin(), votes.end(), 0);
            int covered = 0;
            for (int s = 0; s < 9; ++s) {
                const Vec p{static_cast<float>(x) + (static_cast<float>(s % 3) + 0.5f) / 3,
                            static_cast<float>(y) + (static_cast<float>(s / 3) + 0.5f) / 3};
                const int top = topmost(p);
                if (top != kNone) {
                    ++votes[static_cast<size_t>(top)];
                    ++covered;
                }
            }
            const int centre =
                topmost({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
            if (covered < 4 && centre == kNone)
                continue;
            int best = centre;
            for (size_t i = 0; i < votes.size(); ++i)
                if (best == kNone || votes[i] > votes[static_cast<size_t>(best)])
                    best = static_cast<int>(i);
            owner[at(x, y)] = best;
        }
    }

    IndexedImage cell(size, size, kKey);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const int o = owner[at(x, y)];
            if (o == kNone)
                continue;
            const Part& part = parts[static_cast<size_t>(o)];
            bool line = false;
            const int nx[4] = {x - 1, x + 1, x, x};
            const int ny[4] = {y, y, y - 1, y + 1};
            for (int k = 0; k < 4 && part.lined; ++k) {
                if (nx[k] < 0 || ny[k] < 0 || nx[k] >= size || ny[k] >= size)
                    continue;
                const int n = owner[at(nx[k], ny[k])];
                if (n == kNone)
                    continue;
                const Part& other = parts[static_cast<size_t>(n)];
                if (other.group != part.group && other.lined && other.z > part.z)
                    line = true;
            }
            cell.At(x, y) =
                line ? part.tones[0]
                     : Shade(part, {static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
        }
    }
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            if (owner[at(x, y)] != kNone)
                continue;
            const bool edge = (x > 0 && owner[at(x - 1, y)] != kNone) ||
                              (x + 1 < size && owner[at(x + 1, y)] != kNone) ||
                              (y > 0 && owner[at(x, y - 1)] != kNone) ||
                              (y + 1 < size && owner[at(x, y + 1)] != kNone);
            if (edge)
                cell.At(x, y) = outline;
        }
    }
    return cell;
}

} // namespace art

} // namespace lumo
