#pragma once
// Replays a fuzz target's committed seeds and kept crashing inputs through the target's entry
// point, which the test program links in (one target per program).
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace lumo {

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

// The number of inputs replayed from FuzzDir/corpus/Target and FuzzDir/regressions/Target.
inline size_t ReplayFuzzInputs(const std::filesystem::path& FuzzDir, const char* Target) {
    size_t replayed = 0;
    for (const char* folder : {"corpus", "regressions"}) {
        const std::filesystem::path dir = FuzzDir / folder / Target;
        if (!std::filesystem::is_directory(dir))
            continue;
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            if (!entry.is_regular_file() || entry.path().filename().string().starts_with("."))
                continue;
            SCOPED_TRACE(entry.path().string());
            std::ifstream in(entry.path(), std::ios::binary);
            const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                             std::istreambuf_iterator<char>());
            EXPECT_EQ(LLVMFuzzerTestOneInput(bytes.data(), bytes.size()), 0);
            ++replayed;
        }
    }
    return replayed;
}

} // namespace lumo
