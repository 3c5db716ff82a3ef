#include "platform/rtl/SystemCalls.h"

#include <filesystem>
#include <system_error>

namespace lumo {

std::string ExecutablePath() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.string();
}

std::FILE* OpenCFile(const std::string& Path, const char* Mode) {
    // Closed on exec: a program the game starts does not inherit its files.
    return std::fopen(Path.c_str(), (std::string(Mode) + "e").c_str());
}

bool ToLocalTime(std::time_t Time, std::tm& Local) {
    return localtime_r(&Time, &Local) != nullptr;
}

} // namespace lumo
