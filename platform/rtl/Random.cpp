#include "platform/rtl/Random.h"

uint32_t RandSeed = 0;
