// Every seed and every input that once crashed the BMP fuzz target goes through it again.
#include "tests/support/FuzzReplay.h"

namespace lumo {

namespace {

TEST(FuzzReplay, SeedsAndRegressionsOfFuzzBmp) {
    EXPECT_GT(ReplayFuzzInputs(LUMO_FUZZ_DIR, "fuzz_bmp"), 0u)
        << "no seeds found under " << LUMO_FUZZ_DIR;
}

} // namespace

} // namespace lumo
