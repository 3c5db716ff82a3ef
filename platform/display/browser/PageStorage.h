#pragma once
// The page's lasting storage (the browser's localStorage): short text under a key, kept between
// visits. A browser may refuse it (private windows, a full quota, storage turned off); every
// call then fails cleanly with the browser's reason and never throws. Built with emscripten only.
#include <cstdint>
#include <string>

namespace lumo {

enum class TPageStorageRead { Found, Missing, Refused };

// The text under Key; Refused with Error (one line) when the storage cannot be read.
TPageStorageRead PageStorageGet(const std::string& Key, std::string& Text, std::string& Error);

// Puts Text under Key, replacing what was there; false with Error when the storage refuses.
bool PageStorageSet(const std::string& Key, const std::string& Text, std::string& Error);

// Takes Key away; false with Error when the storage refuses.
bool PageStorageRemove(const std::string& Key, std::string& Error);

// Tells the page the best score it now holds (Module.pageState.best, when the page handed over
// such an object).
void PagePublishBest(int32_t Score);

} // namespace lumo
