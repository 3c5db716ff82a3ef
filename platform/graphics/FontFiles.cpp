/*
 * Turns a face name and style into the path of an installed font file. The name picks one of three
 * families, bold and italic pick the file within it, and the folders are searched in order until
 * one holds that file. Paths found are kept in one shared state, so a repeated request does not
 * touch the disk. Replacing the folders empties that store, which also ends the life of the path
 * references handed out before.
 */
#include "platform/graphics/FontFiles.h"

#include <array>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/rtl/DataFiles.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/TypeInfo.h"
#include "platform/rtl/Utf8Path.h"

namespace lumo {

namespace {
enum TFamily { famSans, famSerif, famMono, famCount };

// Indexed by TFamily, so the order must match the enum.
constexpr const char* kFamilyFiles[famCount] = {"LiberationSans", "LiberationSerif",
                                                "LiberationMono"};
// Indexed by bold + 2 * italic.
constexpr const char* kStyleSuffix[4] = {"-Regular.ttf", "-Bold.ttf", "-Italic.ttf",
                                         "-BoldItalic.ttf"};

TFamily FamilyOf(std::string_view name) {
    for (const char* serif : {"Times New Roman", "Times", "Liberation Serif", "MS Serif"})
        if (SameText(name, serif))
            return famSerif;
    for (const char* mono : {"Courier New", "Courier", "Liberation Mono"})
        if (SameText(name, mono))
            return famMono;
    // Names not listed above, "MS Sans Serif" among them, end up here, so an unknown face is no
    // error.
    return famSans;
}

struct TState {
    std::vector<std::string> Dirs = DefaultFontDirectories();
    // Found paths by family and style; filled on first use.
    std::array<std::array<std::optional<std::string>, 4>, famCount> Found;
};

TState& State() {
    // Built on first use, which is when the default folders are worked out from the environment.
    static TState state;
    return state;
}

bool IsFile(const std::string& path) {
    // Through the path's UTF-8 form: a font beside a game unpacked into C:\Users\Zoë is found.
    std::error_code ec;
    // With the error_code overload, a folder that cannot be examined counts as not having the file
    // instead of throwing.
    return std::filesystem::is_regular_file(PathFromUtf8(path), ec);
}

std::optional<std::string> Search(const std::vector<std::string>& dirs, const std::string& file) {
    for (const std::string& dir : dirs) {
        // Folders are tried as given, without their subfolders, and the first match wins.
        // "/usr/share/fonts/TTF" gains a slash before the file name; an empty entry leaves the
        // bare file name.
        std::string path = dir;
        if (!path.empty() && path.back() != '/')
            path += '/';
        path += file;
        if (IsFile(path))
            return path;
    }
    return std::nullopt;
}
} // namespace

std::vector<std::string> DefaultFontDirectories() {
    std::vector<std::string> dirs;
    // An empty variable counts as unset, and its value is taken as one folder, not split into a
    // list.
    if (const char* env = std::getenv("LUMO_FONT_DIR"); env != nullptr && *env != '\0')
        dirs.emplace_back(env);
    // A game unpacked from its zip carries the font beside itself (Windows has no Liberation).
    if (std::string exe = ExecutableFolder(); !exe.empty())
        dirs.push_back(std::move(exe));
    for (const char* dir :
         {"/usr/share/fonts/truetype/liberation2", "/usr/share/fonts/truetype/liberation",
          "/usr/share/fonts/liberation2", "/usr/share/fonts/liberation",
          "/usr/share/fonts/liberation-sans", "/usr/share/fonts/TTF", "/usr/local/share/fonts"})
        dirs.emplace_back(dir);
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        dirs.push_back(std::string(home) + "/.local/share/fonts");
        dirs.push_back(std::string(home) + "/.fonts");
    }
    return dirs;
}

void SetFontDirectories(std::vector<std::string> Dirs) {
    TState& s = State();
    s.Dirs = Dirs.empty() ? DefaultFontDirectories() : std::move(Dirs);
    s.Found = {};
}

const std::string& FontFileFor(std::string_view Name, TFontStyles Style) {
    TState& s = State();
    const TFamily family = FamilyOf(Name);
    // Underline and strikeout do not affect the file: fsBold with fsUnderline is 1 | 4 = 5, yet
    // gives index 1, the bold file.
    const size_t style = ((Style & FontStyles(fsBold)) != 0 ? 1u : 0u) +
                         ((Style & FontStyles(fsItalic)) != 0 ? 2u : 0u);
    std::optional<std::string>& slot = s.Found[family][style];
    if (slot)
        return *slot;
    const std::string base = kFamilyFiles[family];
    // A missing styled file falls back to the family's regular one: the text stays readable.
    slot = Search(s.Dirs, base + kStyleSuffix[style]);
    // The regular file is tried after the styled one has been missed in every folder. Its path is
    // kept in the styled slot, so a styled file installed later goes unnoticed until
    // SetFontDirectories runs.
    if (!slot && style != 0)
        slot = Search(s.Dirs, base + kStyleSuffix[0]);
    // A failure leaves the slot empty, so the next request searches again.
    if (!slot) {
        std::string where;
        for (const std::string& dir : s.Dirs)
            where += (where.empty() ? "" : ", ") + dir;
        throw Exception("No font file for the font \"" + std::string(Name) + "\": " + base +
                        kStyleSuffix[0] + " was not found in " + where);
    }
    return *slot;
}

} // namespace lumo
