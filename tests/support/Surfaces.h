#pragma once
// A surface's pixels through its device context, rows packed without the pitch.
#include <cstdint>
#include <vector>

#include "platform/directdraw/DirectDraw.h"

namespace lumo {

// Empty when the surface is null or gives no device context (lost, or its DC already lent).
std::vector<uint8_t> ReadSurface(IDirectDrawSurface* Surface);
// Pixels must hold exactly width x height values; anything else fails the test.
void WriteSurface(IDirectDrawSurface* Surface, const std::vector<uint8_t>& Pixels);
void FillSurface(IDirectDrawSurface* Surface, uint8_t Value);

} // namespace lumo
