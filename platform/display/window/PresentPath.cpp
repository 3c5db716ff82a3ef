#include "platform/display/window/PresentPath.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/display/window/SdlHandles.h"

namespace lumo {

namespace {

bool ContainsNoCase(std::string_view text, std::string_view word) {
    auto lower = [](char c) {
        return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    };
    return std::search(text.begin(), text.end(), word.begin(), word.end(),
                       [&](char a, char b) { return lower(a) == lower(b); }) != text.end();
}

#ifdef __linux__
// No DRM device node at all: OpenGL can only be a software rasteriser, and probing it would cost
// start-up time and memory for nothing.
bool HasGpuDevice() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0)
            return true;
    }
    return std::filesystem::exists("/dev/nvidia0", ec);
}
#else
bool HasGpuDevice() {
    return true;
}
#endif

using TGlGetString = const unsigned char* (*)(unsigned int);
constexpr unsigned int kGlRenderer = 0x1F01;

} // namespace

bool IsSoftwareGlRenderer(std::string_view renderer) {
    static constexpr std::string_view kSoftware[] = {
        "llvmpipe", "softpipe", "software rasterizer", "swrast",
        "swr ",     "lavapipe", "gdi generic",         "microsoft basic render"};
    if (renderer.empty())
        return true;
    return std::any_of(std::begin(kSoftware), std::end(kSoftware),
                       [&](std::string_view w) { return ContainsNoCase(renderer, w); });
}

bool ParsePresentPathOverride(const char* value, std::optional<TPresentPath>& path) {
    path.reset();
    if (value == nullptr || *value == '\0')
        return true;
    if (std::strcmp(value, "surface") == 0) {
        path = TPresentPath::Surface;
        return true;
    }
    if (std::strcmp(value, "gpu") == 0) {
        path = TPresentPath::Gpu;
        return true;
    }
    return false;
}

TPresentPath DetectPresentPath(std::string& reason) {
    const char* forcedSoftware = std::getenv("LIBGL_ALWAYS_SOFTWARE");
    if (forcedSoftware != nullptr && *forcedSoftware != '\0' &&
        std::strcmp(forcedSoftware, "0") != 0) {
        reason = "LIBGL_ALWAYS_SOFTWARE is set";
        return TPresentPath::Surface;
    }
    if (!HasGpuDevice()) {
        reason = "no GPU device";
        return TPresentPath::Surface;
    }
    // A hidden GL window of one pixel tells which rasteriser OpenGL would use.
    TSdlWindow probe(SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN));
    if (!probe) {
        reason = std::string("no OpenGL window: ") + SDL_GetError();
        return TPresentPath::Surface;
    }
    TSdlGLContext context(SDL_GL_CreateContext(probe.get()));
    if (!context) {
        reason = std::string("no OpenGL context: ") + SDL_GetError();
        return TPresentPath::Surface;
    }
    auto getString = reinterpret_cast<TGlGetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString != nullptr ? getString(kGlRenderer) : nullptr;
    const std::string renderer = name != nullptr ? reinterpret_cast<const char*>(name) : "";
    if (IsSoftwareGlRenderer(renderer)) {
        reason = "software OpenGL (" + renderer + ")";
        return TPresentPath::Surface;
    }
    reason = "OpenGL on " + renderer;
    return TPresentPath::Gpu;
}

} // namespace lumo
