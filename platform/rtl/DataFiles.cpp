#include "platform/rtl/DataFiles.h"

#include <filesystem>
#include <system_error>

#include "platform/rtl/Program.h"
#include "platform/rtl/SystemCalls.h"
#include "platform/rtl/Utf8Path.h"

// The install's data root (share/) from its bin/; the program's own folder in it is named by its
// facts, so that every program on the host finds its own files.
#ifndef LUMO_DATAROOT_FROM_BIN
#define LUMO_DATAROOT_FROM_BIN "../share"
#endif

namespace lumo {

namespace fs = std::filesystem;

std::string ExecutableFolder() {
    const std::string exe = ExecutablePath();
    return exe.empty() ? std::string() : Utf8FromPath(PathFromUtf8(exe).parent_path());
}

std::string FolderOfPath(const std::string& Path) {
    // Windows takes both separators; elsewhere a backslash is a letter of a name.
    constexpr bool kBackslashSeparates = fs::path::preferred_separator == '\\';
    const auto cut = Path.find_last_of(kBackslashSeparates ? "/\\" : "/");
    return cut == std::string::npos ? std::string() : Path.substr(0, cut + 1);
}

std::string FindDataFile(const std::string& ExeFolder, const std::string& FileName) {
    const std::string beside = ExeFolder + FileName;
    std::error_code ec;
    const std::string& folder = ProgramFacts().DataFolderName;
    // Without a folder there is no install to look in; a name with folders of its own is the
    // caller's path, not one of the program's files.
    if (ExeFolder.empty() || FileName.empty() || !IsPlainFolderName(folder) ||
        fs::exists(PathFromUtf8(beside), ec) || PathFromUtf8(FileName).has_parent_path())
        return beside;
    const fs::path installed = (PathFromUtf8(ExeFolder) / LUMO_DATAROOT_FROM_BIN /
                                PathFromUtf8(folder) / PathFromUtf8(FileName))
                                   .lexically_normal();
    return fs::is_regular_file(installed, ec) ? Utf8FromPath(installed) : beside;
}

} // namespace lumo
