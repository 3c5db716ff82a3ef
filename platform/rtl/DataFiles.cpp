#include "platform/rtl/DataFiles.h"

#include <filesystem>
#include <system_error>

#ifndef LUMO_DATA_FROM_BIN
#define LUMO_DATA_FROM_BIN "../share/lumojump"
#endif

namespace {

namespace fs = std::filesystem;

std::string gExeFolderOverride;
std::string gDataFolderOverride;

std::string DataFolder(const std::string& exeFolder) {
    if (!gDataFolderOverride.empty())
        return gDataFolderOverride;
    return (fs::path(exeFolder) / LUMO_DATA_FROM_BIN).lexically_normal().string();
}

bool IsFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

} // namespace

std::string ExecutableFolder() {
    if (!gExeFolderOverride.empty())
        return gExeFolderOverride;
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}

std::string ResolveDataFile(const std::string& Path) {
    std::error_code ec;
    const fs::path given(Path);
    if (fs::exists(given, ec) || !given.has_filename())
        return Path;
    const std::string exeFolder = ExecutableFolder();
    // Both with a trailing separator: "bin/." and "bin" name the same folder.
    if (exeFolder.empty() || (given.parent_path() / "").lexically_normal() !=
                                 (fs::path(exeFolder) / "").lexically_normal())
        return Path;
    const fs::path installed = fs::path(DataFolder(exeFolder)) / given.filename();
    return IsFile(installed) ? installed.string() : Path;
}

void SetDataFoldersForTest(const std::string& ExeFolder, const std::string& DataFolder) {
    gExeFolderOverride = ExeFolder;
    gDataFolderOverride = DataFolder;
}
