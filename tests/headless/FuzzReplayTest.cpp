// Every seed and every input that once crashed the script parser's fuzz target goes through it
// again.
#include "tests/support/FuzzReplay.h"

namespace lumo {

namespace {

TEST(FuzzReplay, SeedsAndRegressionsOfFuzzScript) {
    EXPECT_GT(ReplayFuzzInputs(LUMO_FUZZ_DIR, "fuzz_script"), 0u)
        << "no seeds found under " << LUMO_FUZZ_DIR;
}

} // namespace

} // namespace lumo
