#pragma once
// The player's own data folder: $XDG_DATA_HOME/lumojump, by default ~/.local/share/lumojump.
#include <string>

namespace lumo {

// Empty when neither an absolute XDG_DATA_HOME nor a home folder is known.
std::string UserDataFolder();

} // namespace lumo
