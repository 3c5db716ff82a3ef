#pragma once
// A sprite's position, velocity and acceleration as stored, 16.16 fixed point: what the trace
// writes and the project's own checks compare exactly. Not installed: a game works in pixels and
// pixels per millisecond (GetX, GetVelocityX, ...).
#include <cstdint>

#include "sprite/DDSprite.h"

namespace lumo {

struct TDDSpriteRaw {
    static int32_t X(const TDDSprite& s) { return s.FX; }
    static int32_t Y(const TDDSprite& s) { return s.FY; }
    static void SetX(TDDSprite& s, int32_t v) { s.FX = v; }
    static void SetY(TDDSprite& s, int32_t v) { s.FY = v; }
    static int32_t VelocityX(const TDDSprite& s) { return s.FVelocityX; }
    static int32_t VelocityY(const TDDSprite& s) { return s.FVelocityY; }
    static int32_t AccelerationX(const TDDSprite& s) { return s.FAccelerationX; }
    static int32_t AccelerationY(const TDDSprite& s) { return s.FAccelerationY; }
};

} // namespace lumo
