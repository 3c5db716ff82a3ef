#pragma once
// What the program runner is told of the game: its facts (name, window, folders, controller
// buttons, version), the runner's parts it offers and its own parts of the --help text. Apart
// from the game's form, so that the help can be read without the game.
#include "runner/CommandLine.h"

namespace lumo {

// Fills Game in: the game's facts, offers and help.
void DescribeGame(TProgramDescription& Game);

} // namespace lumo
