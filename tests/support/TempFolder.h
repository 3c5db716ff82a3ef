#pragma once
// A new, empty folder under the system's temporary folder, named Prefix plus a number no other
// folder there has (create_directory refuses a name that exists, so two programs never share
// one); mkdtemp does the same on POSIX systems only. Empty when none could be made.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace lumo {

inline std::filesystem::path MakeTempFolder(const std::string& Prefix) {
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec)
        return {};
    std::mt19937_64 numbers(
        static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path folder =
            base / (Prefix + std::to_string(numbers() % 1000000000));
        if (std::filesystem::create_directory(folder, ec))
            return folder;
    }
    return {};
}

} // namespace lumo
