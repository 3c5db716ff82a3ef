#pragma once
// Whole files as strings, their bytes as they are.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace lumo {

// Empty when the file cannot be read.
inline std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces the file with Text.
inline void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

} // namespace lumo
