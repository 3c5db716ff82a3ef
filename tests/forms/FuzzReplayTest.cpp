// Every seed and every input that once crashed the form-definition parser's fuzz target goes
// through it again.
#include "tests/support/FuzzReplay.h"

namespace lumo {

namespace {

TEST(FuzzReplay, SeedsAndRegressionsOfFuzzForm) {
    EXPECT_GT(ReplayFuzzInputs(LUMO_FUZZ_DIR, "fuzz_form"), 0u)
        << "no seeds found under " << LUMO_FUZZ_DIR;
}

} // namespace

} // namespace lumo
