#include "platform/display/window/Beeper.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "platform/display/window/QuietStderr.h"

namespace lumo {

void TBeeper::Beep() {
    if (!FTried) {
        FTried = true;
        Open();
    }
    if (!FDevice)
        return;
    SDL_ClearQueuedAudio(FDevice.Get());
    SDL_QueueAudio(FDevice.Get(), FSamples.data(),
                   static_cast<Uint32>(FSamples.size() * sizeof(int16_t)));
    SDL_PauseAudioDevice(FDevice.Get(), 0);
}

void TBeeper::Open() {
    // The sound library reports a machine without a sound card on standard error, line after
    // line; a game without sound is no error of the player's.
    const TQuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return;
    SDL_AudioSpec want{};
    want.freq = 48000;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 1024;
    SDL_AudioSpec have{};
    TSdlAudioDevice device(
        SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE));
    if (!device) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    // 120 ms of 880 Hz with 5 ms ramps, so it starts and ends without a click.
    const int rate = have.freq > 0 ? have.freq : want.freq;
    const int count = rate * 120 / 1000;
    const int ramp = rate * 5 / 1000;
    FSamples.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const double envelope =
            std::min({1.0, static_cast<double>(i) / ramp, static_cast<double>(count - i) / ramp});
        const double wave = std::sin(2.0 * std::numbers::pi * 880.0 * i / rate);
        FSamples[static_cast<size_t>(i)] =
            static_cast<int16_t>(std::lround(wave * envelope * 9000.0));
    }
    FDevice = std::move(device);
}

} // namespace lumo
