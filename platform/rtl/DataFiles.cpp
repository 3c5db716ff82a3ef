#include "platform/rtl/DataFiles.h"

#include <filesystem>
#include <system_error>

#ifndef LUMO_DATA_FROM_BIN
#define LUMO_DATA_FROM_BIN "../share/lumojump"
#endif

namespace fs = std::filesystem;

std::string ExecutableFolder() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}

std::string FindDataFile(const std::string& ExeFolder, const std::string& FileName) {
    const std::string beside = ExeFolder + FileName;
    std::error_code ec;
    // Without a folder there is no install to look in; a name with folders of its own is the
    // caller's path, not one of the program's files.
    if (ExeFolder.empty() || FileName.empty() || fs::exists(beside, ec) ||
        fs::path(FileName).has_parent_path())
        return beside;
    const fs::path installed =
        (fs::path(ExeFolder) / LUMO_DATA_FROM_BIN / FileName).lexically_normal();
    return fs::is_regular_file(installed, ec) ? installed.string() : beside;
}
