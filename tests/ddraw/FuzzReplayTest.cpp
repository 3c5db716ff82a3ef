// Every seed and every input that once crashed the palette fuzz target goes through it again.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

// The fuzz target's entry point, called here as an ordinary function without the fuzzing engine.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

TEST(FuzzReplay, SeedsAndRegressionsOfFuzzPalette) {
    size_t replayed = 0;
    for (const char* folder : {"corpus", "regressions"}) {
        const std::filesystem::path dir =
            std::filesystem::path(LUMO_FUZZ_DIR) / folder / "fuzz_palette";
        // Either folder may be absent; the count at the end catches the case where both are.
        if (!std::filesystem::is_directory(dir))
            continue;
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            if (!entry.is_regular_file() || entry.path().filename().string().starts_with("."))
                continue;
            SCOPED_TRACE(entry.path().string());
            std::ifstream in(entry.path(), std::ios::binary);
            // The extra parentheses keep this from being parsed as a function declaration.
            const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                             std::istreambuf_iterator<char>());
            EXPECT_EQ(LLVMFuzzerTestOneInput(bytes.data(), bytes.size()), 0);
            ++replayed;
        }
    }
    // Without this check a wrong path or empty folders would pass with nothing replayed.
    EXPECT_GT(replayed, 0u) << "no seeds found under " << LUMO_FUZZ_DIR;
}

} // namespace
