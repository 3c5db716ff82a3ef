#include "platform/display/window/SdlReport.h"

#include <SDL.h>

#include <array>
#include <cstring>
#include <string>

#include "platform/rtl/Program.h"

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
            ReportWarning(std::string(call) + " failed: " + SDL_GetError());
            return false;
        }
    }
    return false;
}

} // namespace lumo
