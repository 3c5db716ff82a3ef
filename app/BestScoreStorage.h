#pragma once
// Where a run keeps the best score, decided once per build: BestScoreStorageNative.cpp (the
// player's data folder) or BestScoreStoragePage.cpp (a web page's storage, unless --data-dir names
// a folder); app/CMakeLists.txt builds the one that fits.
#include <memory>

#include "app/BestScore.h"
#include "runner/Runner.h"

namespace lumo {

// Null when the run keeps no best score: a headless run without --data-dir, or a script watched
// in the window (it is not the player's own game).
std::unique_ptr<IBestScoreStorage> OpenBestScoreStorage(const TRunContext& Run);

} // namespace lumo
