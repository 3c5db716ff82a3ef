#pragma once
// Game controllers through SDL's game controller API, as keys: each button stands for the key the
// program's facts give its place (TProgramFacts::PadKeys). A press gives the key's down message
// and the release its up message; a held button repeats nothing. Controllers plugged in or pulled
// out while the game runs are taken up or let go; SDL reads its mapping database and
// SDL_GAMECONTROLLERCONFIG itself.
#include <cstdint>
#include <vector>

#include "platform/display/DisplayBackend.h"
#include "platform/rtl/Program.h"

union SDL_Event;
struct _SDL_GameController;

namespace lumo {

class TGamepads {
public:
    TGamepads() = default;
    ~TGamepads();
    TGamepads(const TGamepads&) = delete;
    TGamepads& operator=(const TGamepads&) = delete;

    // Starts SDL's controller support (after the video). False when SDL refuses: the game then
    // simply has no controllers.
    bool Start();

    // A controller event: true with the key message (WM_KEYDOWN or WM_KEYUP) and virtual-key
    // code it stands for. Plugging and unplugging are dealt with here and give no message.
    bool Translate(const SDL_Event& e, UINT& message, uint32_t& key);

    // Controllers taken up and not let go.
    size_t Count() const { return FPads.size(); }

private:
    void Add(int32_t deviceIndex);
    void Remove(int32_t instanceId);

    struct TPad {
        int32_t InstanceId = -1;
        _SDL_GameController* Controller = nullptr;
    };
    std::vector<TPad> FPads;
    bool FStarted = false;
};

// The virtual-key code an SDL controller button stands for by the program's facts; 0 for the
// buttons the program leaves alone.
uint32_t VirtualKeyFromButton(int32_t button);

// SDL's controller button at Place.
int32_t SdlButtonAt(TPadButton place);

} // namespace lumo
