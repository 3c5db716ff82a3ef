#pragma once
// The player's own data folder: $XDG_DATA_HOME/DATAFOLDER, by default ~/.local/share/DATAFOLDER,
// DATAFOLDER being the program's data folder name from its facts.
#include <string>

namespace lumo {

// Empty when neither an absolute XDG_DATA_HOME nor a home folder is known, or when the facts
// name no plain folder.
std::string UserDataFolder();

} // namespace lumo
