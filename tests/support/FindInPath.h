#pragma once
// A program by its name, looked for as a shell looks for it: in the folders of PATH.
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <string>

namespace lumo {

// The program's path; empty when no folder of PATH holds it.
inline std::string FindInPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path != nullptr ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        std::string candidate = dir;
        candidate.append("/").append(name);
        if (!dir.empty() && access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return {};
}

} // namespace lumo
