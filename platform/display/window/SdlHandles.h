#pragma once
// One owner per SDL handle: unique_ptr with the matching destroy call.
#include <SDL.h>

#include <memory>

namespace lumo {

struct TSdlDeleter {
    void operator()(SDL_Window* p) const { SDL_DestroyWindow(p); }
    void operator()(SDL_Renderer* p) const { SDL_DestroyRenderer(p); }
    void operator()(SDL_Texture* p) const { SDL_DestroyTexture(p); }
    void operator()(SDL_Surface* p) const { SDL_FreeSurface(p); }
    void operator()(SDL_GLContext p) const { SDL_GL_DeleteContext(p); }
};

using TSdlWindow = std::unique_ptr<SDL_Window, TSdlDeleter>;
using TSdlRenderer = std::unique_ptr<SDL_Renderer, TSdlDeleter>;
using TSdlTexture = std::unique_ptr<SDL_Texture, TSdlDeleter>;
using TSdlSurface = std::unique_ptr<SDL_Surface, TSdlDeleter>;
using TSdlGLContext = std::unique_ptr<void, TSdlDeleter>;

// An opened audio device (ids, not pointers).
class TSdlAudioDevice {
public:
    TSdlAudioDevice() = default;
    explicit TSdlAudioDevice(SDL_AudioDeviceID id) : FId(id) {}
    TSdlAudioDevice(const TSdlAudioDevice&) = delete;
    TSdlAudioDevice& operator=(const TSdlAudioDevice&) = delete;
    TSdlAudioDevice(TSdlAudioDevice&& other) noexcept : FId(other.FId) { other.FId = 0; }
    TSdlAudioDevice& operator=(TSdlAudioDevice&& other) noexcept {
        if (this != &other) {
            Reset();
            FId = other.FId;
            other.FId = 0;
        }
        return *this;
    }
    ~TSdlAudioDevice() { Reset(); }
    void Reset() {
        if (FId != 0)
            SDL_CloseAudioDevice(FId);
        FId = 0;
    }
    SDL_AudioDeviceID Get() const { return FId; }
    explicit operator bool() const { return FId != 0; }

private:
    SDL_AudioDeviceID FId = 0;
};

} // namespace lumo
