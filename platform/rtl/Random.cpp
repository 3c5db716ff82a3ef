#include "platform/rtl/Random.h"

namespace lumo {

uint32_t RandSeed = 0;

} // namespace lumo
