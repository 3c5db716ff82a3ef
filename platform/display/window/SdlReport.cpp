#include "platform/display/window/SdlReport.h"

#include <SDL.h>

#include <array>
#include <cstdio>
#include <cstring>

namespace lumo {

bool SdlCallOk(int result, const char* call) {
    if (result == 0)
        return true;
    static std::array<const char*, 16> reported{};
    for (const char*& name : reported) {
        if (name != nullptr && std::strcmp(name, call) == 0)
            return false;
        if (name == nullptr) {
            name = call;
            std::fprintf(stderr, "lumojump: %s failed: %s\n", call, SDL_GetError());
            return false;
        }
    }
    return false;
}

} // namespace lumo
