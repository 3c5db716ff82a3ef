#include "platform/files/UserData.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace lumo {

std::string UserDataFolder() {
    // A relative XDG_DATA_HOME is invalid and ignored, as the base-directory rules say.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && xdg[0] == '/')
        return std::string(xdg) + "/lumojump";
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/') {
        const passwd* entry = ::getpwuid(::getuid());
        home = entry != nullptr ? entry->pw_dir : nullptr;
    }
    if (home == nullptr || home[0] != '/')
        return std::string();
    return std::string(home) + "/.local/share/lumojump";
}

} // namespace lumo
