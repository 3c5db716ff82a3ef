#include "platform/display/browser/PageLoop.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <utility>

#include "platform/display/browser/BrowserDisplay.h"
#include "platform/rtl/Exceptions.h"

extern "C" {
EMSCRIPTEN_KEEPALIVE void lumo_page_slice();
EMSCRIPTEN_KEEPALIVE void lumo_page_again();
}

namespace lumo {

// clang-format off
// A slice of turns soon, after whatever the page has to do (a message through a channel, which
// the browser does not hold back as it holds back a chain of zero timeouts).
EM_JS(void, LumoSliceSoon, (), {
    if (!Module.lumoSliceSoon) {
        const channel = new MessageChannel();
        channel.port1.onmessage = function() { _lumo_page_slice(); };
        Module.lumoSliceSoon = function() { channel.port2.postMessage(0); };
    }
    Module.lumoSliceSoon();
});

EM_JS(void, LumoProgramEnded, (int code, int again), {
    if (Module.lumoEnded)
        Module.lumoEnded(code, again !== 0);
});
// clang-format on

namespace {

// The turns that run before the page gets its turn: a frame's worth at most.
constexpr double kSliceMs = 12.0;

struct TPageLoop {
    TBrowserDisplay* Screen = nullptr;
    std::function<bool()> Turn;
    std::function<void(std::exception_ptr)> Ended;
};

TPageLoop GLoop;
bool GRunning = false;
std::function<void()> GAgain;

// One turn; false once the loop has ended, Ended then having run (the loop's state is cleared
// first: Ended may free the screen, and start the next run's loop).
bool TakeTurn() {
    std::exception_ptr escaped;
    try {
        if (GLoop.Turn())
            return true;
    } catch (...) {
        escaped = std::current_exception();
    }
    std::function<void(std::exception_ptr)> ended = std::move(GLoop.Ended);
    GLoop = TPageLoop{};
    GRunning = false;
    ended(escaped);
    return false;
}

EM_BOOL OnAnimationFrame(double, void*) {
    if (!GLoop.Screen->BeginFrame())
        return EM_TRUE;
    const double until = emscripten_get_now() + kSliceMs;
    do {
        if (!TakeTurn())
            return EM_FALSE;
    } while (!GLoop.Screen->FrameOver() && emscripten_get_now() < until);
    return EM_TRUE;
}

} // namespace

void RunPageLoop(TBrowserDisplay* Screen, std::function<bool()> Turn,
                 std::function<void(std::exception_ptr)> Ended) {
    if (GRunning)
        throw EInvalidOperation("the page already runs a loop");
    GRunning = true;
    GLoop = TPageLoop{Screen, std::move(Turn), std::move(Ended)};
    if (Screen != nullptr)
        emscripten_request_animation_frame_loop(OnAnimationFrame, nullptr);
    else
        LumoSliceSoon();
}

void EndPageProgram(int Code, std::function<void()> Again) {
    GAgain = std::move(Again);
    LumoProgramEnded(Code, GAgain ? 1 : 0);
}

} // namespace lumo

void lumo_page_slice() {
    using namespace lumo;
    if (!GRunning)
        return;
    const double until = emscripten_get_now() + kSliceMs;
    // The clock is read every few turns only: a headless turn takes microseconds.
    for (;;) {
        for (int i = 0; i < 64; ++i)
            if (!TakeTurn())
                return;
        if (emscripten_get_now() >= until)
            break;
    }
    LumoSliceSoon();
}

void lumo_page_again() {
    using namespace lumo;
    if (GRunning || !GAgain)
        return;
    std::function<void()> again = std::move(GAgain);
    GAgain = nullptr;
    again();
}
