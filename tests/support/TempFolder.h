#pragma once
// The tests' temporary folders: a new, empty folder under the system's temporary folder, named
// Prefix plus a number no other folder there has (create_directory refuses a name that exists,
// so two programs never share one; mkdtemp does the same on POSIX systems only).
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace lumo {

// The folder's path; empty when none could be made.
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

// A temporary folder that goes, with everything in it, when the object goes: a test that stops
// at a failed assertion leaves nothing behind. Check Made() before using it.
class TTempFolder {
public:
    explicit TTempFolder(const std::string& Prefix = "lumotest-") : FPath(MakeTempFolder(Prefix)) {}
    ~TTempFolder() {
        std::error_code ec;
        if (!FPath.empty())
            std::filesystem::remove_all(FPath, ec);
    }
    TTempFolder(const TTempFolder&) = delete;
    TTempFolder& operator=(const TTempFolder&) = delete;

    bool Made() const { return !FPath.empty(); }
    const std::filesystem::path& Path() const { return FPath; }
    // The path of Name inside the folder, as a string for the APIs that take one.
    std::string File(const std::string& Name) const { return (FPath / Name).string(); }

private:
    std::filesystem::path FPath;
};

} // namespace lumo
