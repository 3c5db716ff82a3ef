#pragma once
/// \file
/// Paths are UTF-8 strings inside the program. std::filesystem reads a plain string in the
/// system's narrow code page, which on Windows is not UTF-8 (`C:\Users\Zoë` would turn into other
/// letters): these go through char8_t, the same bytes on POSIX systems and UTF-16 on Windows.
#include <filesystem>
#include <string>
#include <string_view>

namespace lumo {

/// The path a UTF-8 string names, whatever the system's code page.
inline std::filesystem::path PathFromUtf8(std::string_view Utf8) {
    return std::filesystem::path(
        std::u8string_view(reinterpret_cast<const char8_t*>(Utf8.data()), Utf8.size()));
}

/// The path as a UTF-8 string, for messages and for the program's own string handling.
inline std::string Utf8FromPath(const std::filesystem::path& Path) {
    const std::u8string text = Path.u8string();
    return std::string(reinterpret_cast<const char*>(text.data()), text.size());
}

/// Folder and Name joined with the system's separator ('\\' on Windows), and every separator of
/// Folder made the system's own: a path printed for the player reads as the system writes paths.
inline std::string JoinUtf8Path(std::string_view Folder, std::string_view Name) {
    std::filesystem::path joined = PathFromUtf8(Folder) / PathFromUtf8(Name);
    return Utf8FromPath(joined.make_preferred());
}

} // namespace lumo
