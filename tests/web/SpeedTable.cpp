// Prints the platform speed of every draw of the generator (0 to 200) as the bits of the float,
// one line each. Built natively and for wasm: the two tables must be the same bytes, since the
// rounding goes through long double, which is 80 bits on x86-64 and 128 bits in wasm.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "game/Form1.h"

using namespace lumo;

int main() {
    for (uint32_t r = 0; r <= 200; ++r) {
        const float speed = SpeedFromDraw(r);
        uint32_t bits = 0;
        std::memcpy(&bits, &speed, sizeof bits);
        std::printf("%u %08x %.9g\n", r, bits, static_cast<double>(speed));
    }
    return 0;
}
