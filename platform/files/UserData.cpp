#include "platform/files/UserData.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/rtl/Program.h"

namespace lumo {

std::string UserDataFolder() {
    const std::string& name = ProgramFacts().DataFolderName;
    if (!IsPlainFolderName(name))
        return std::string();
    // A relative XDG_DATA_HOME is invalid and ignored, as the base-directory rules say.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && xdg[0] == '/')
        return std::string(xdg) + "/" + name;
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/') {
        const passwd* entry = ::getpwuid(::getuid());
        home = entry != nullptr ? entry->pw_dir : nullptr;
    }
    if (home == nullptr || home[0] != '/')
        return std::string();
    return std::string(home) + "/.local/share/" + name;
}

} // namespace lumo
