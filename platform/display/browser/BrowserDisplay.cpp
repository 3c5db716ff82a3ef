#include "platform/display/browser/BrowserDisplay.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cstddef>
#include <cstring>

#include "platform/display/KeyPolicy.h"
#include "platform/display/PaletteLut.h"
#include "platform/display/browser/BrowserKeys.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Program.h"

// ---- The page's side ---------------------------------------------------------------------------
// JavaScript, kept as written: clang-format would break its operators apart.
// clang-format off

namespace lumo {

// Finds the canvas and wires the full-screen button; 0 when the page has no canvas.
EM_JS(int, LumoPageOpen, (), {
    const canvas = document.getElementById('canvas');
    if (!canvas)
        return 0;
    Module.lumoToggleFullscreen = function() {
        const screen = canvas.parentElement || canvas;
        if (document.fullscreenElement)
            document.exitFullscreen().catch(function(){});
        else if (screen.requestFullscreen)
            screen.requestFullscreen().catch(function(){});
    };
    const button = document.getElementById('fullscreen');
    if (button)
        button.onclick = Module.lumoToggleFullscreen;
    // The note, over the canvas's latest picture while its time lasts (made once: every picture
    // calls it).
    Module.lumoDrawNote = function() {
        const note = Module.lumoNote;
        const page = Module.lumoCanvas;
        if (!note || !page)
            return;
        if (performance.now() >= note.until) {
            Module.lumoNote = null;
            return;
        }
        // 12 picture pixels above the bottom, as the window lays its notes.
        page.context.putImageData(note.image, Math.floor((page.width - note.image.width) / 2),
                                  page.height - 12 - note.image.height);
    };
    return 1;
});

EM_JS(void, LumoToggleFullscreen, (), { Module.lumoToggleFullscreen(); });

EM_JS(void, LumoLeaveFullscreen, (), {
    if (document.fullscreenElement && document.exitFullscreen)
        document.exitFullscreen().catch(function(){});
});

// The buttons held on each pad with the standard mapping, one bit per button, into Masks (up to
// Max pads, by the browser's index); returns how many entries it wrote. A slot without such a
// pad holds nothing pressed.
EM_JS(int, LumoReadPads, (uint32_t* masks, int max), {
    let pads = [];
    try {
        pads = navigator.getGamepads ? navigator.getGamepads() : [];
    } catch (e) {
        // a page the browser denies gamepads to (a permissions policy): no pads
    }
    const count = Math.min(pads.length, max);
    for (let i = 0; i < count; ++i) {
        const pad = pads[i];
        let mask = 0;
        if (pad && pad.connected !== false && pad.mapping === 'standard') {
            const buttons = pad.buttons;
            for (let b = 0; b < buttons.length && b < 32; ++b)
                if (buttons[b] && buttons[b].pressed)
                    mask |= 1 << b;
        }
        HEAPU32[(masks >> 2) + i] = mask >>> 0;
    }
    return count;
});

// Offers the file Path of the page's memory as a download under its own name (the runner's
// screenshots, named as the native program names them).
EM_JS(void, LumoOfferDownload, (const char* path), {
    const name = UTF8ToString(path);
    let bytes;
    try {
        bytes = FS.readFile(name);
    } catch (e) {
        return;
    }
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], {type : 'image/png'}));
    link.download = name.substring(name.lastIndexOf('/') + 1);
    link.click();
    setTimeout(function() { URL.revokeObjectURL(link.href); }, 60000);
});

// Keeps a note (Width x Height 0x00RRGGBB pixels) to lay over the picture for Ms milliseconds,
// centred near the canvas's bottom as the window lays it; Ms of 0 takes it away. Drawn at once
// and after every picture until its time is over.
EM_JS(void, LumoShowNote, (const uint32_t* pixels, int width, int height, int ms), {
    if (ms <= 0 || width <= 0 || height <= 0) {
        Module.lumoNote = null;
        return;
    }
    const image = new ImageData(width, height);
    const from = HEAPU32.subarray(pixels >> 2, (pixels >> 2) + width * height);
    for (let i = 0; i < from.length; ++i) {
        const p = from[i];
        image.data[i * 4] = (p >> 16) & 255;
        image.data[i * 4 + 1] = (p >> 8) & 255;
        image.data[i * 4 + 2] = p & 255;
        image.data[i * 4 + 3] = 255;
    }
    Module.lumoNote = {image : image, until : performance.now() + ms};
    Module.lumoDrawNote();
    // For the page's tests: how many notes came, and the last one's size.
    const state = Module.pageState;
    if (state) {
        state.notes = (state.notes || 0) + 1;
        state.noteSize = [width, height];
    }
});

// Puts Width x Height RGBA pixels into the canvas and counts the frame for the page, in the object
// the page's script handed over as Module.pageState (none, nothing is counted).
EM_JS(void, LumoShowPicture, (const void* pixels, int width, int height), {
    const canvas = document.getElementById('canvas');
    let page = Module.lumoCanvas;
    if (!page || page.width !== width || page.height !== height) {
        canvas.width = width;
        canvas.height = height;
        const context = canvas.getContext('2d', {alpha : false});
        page = Module.lumoCanvas = {
            width : width,
            height : height,
            context : context,
            image : context.createImageData(width, height)
        };
    }
    page.image.data.set(HEAPU8.subarray(pixels, pixels + width * height * 4));
    page.context.putImageData(page.image, 0, 0);
    Module.lumoDrawNote();
    const state = Module.pageState;
    if (state) {
        const first = state.firstFrameMs === undefined;
        if (first)
            state.firstFrameMs = performance.now();
        state.frames = (state.frames || 0) + 1;
        // What the page put off until the first picture (after this frame is on the screen).
        if (first && state.onFirstFrame)
            setTimeout(state.onFirstFrame, 0);
    }
});

// The page's dialog box (#dialog with #dialog-text and #dialog-ok), up until OK is pressed
// (LumoDialogUp); without the box, the browser's own alert, which is up until this returns.
EM_JS(void, LumoShowDialog, (const char* text), {
    const message = UTF8ToString(text);
    const box = document.getElementById('dialog');
    const ok = document.getElementById('dialog-ok');
    if (!box || !ok) {
        alert(message);
        return;
    }
    document.getElementById('dialog-text').textContent = message;
    box.hidden = false;
    Module.lumoDialogUp = true;
    ok.onclick = function() {
        box.hidden = true;
        Module.lumoDialogUp = false;
    };
    ok.focus();
});

EM_JS(int, LumoDialogUp, (), { return Module.lumoDialogUp ? 1 : 0; });

EM_JS(void, LumoBeep, (), {
    try {
        const Context = window.AudioContext || window.webkitAudioContext;
        if (!Context)
            return;
        const audio = Module.lumoAudio || (Module.lumoAudio = new Context());
        const tone = audio.createOscillator();
        const gain = audio.createGain();
        gain.gain.value = 0.1;
        tone.frequency.value = 800;
        tone.connect(gain);
        gain.connect(audio.destination);
        tone.start();
        tone.stop(audio.currentTime + 0.1);
    } catch (e) {
    }
});
// clang-format on

namespace {

// A page's memory is small: 4096x4096 is 80 MB of indices and canvas pixels already.
constexpr int32_t kMaxPageSide = 4096;

// Canvas pixels are the bytes R, G, B, A: on little-endian wasm that is red in the low byte.
constexpr TChannelLayout kCanvasLayout{0, 8, 16, 0xFF000000u};

bool GOpen = false;
TBrowserDisplay* GScreen = nullptr;
// Alt+Enter and the screenshot keys, as on every backend.
TKeyPolicy GKeys;

LPARAM ModBits(const EmscriptenKeyboardEvent& e) {
    LPARAM bits = 0;
    if (e.shiftKey)
        bits |= KEYMOD_SHIFT;
    if (e.altKey)
        bits |= KEYMOD_ALT;
    if (e.ctrlKey)
        bits |= KEYMOD_CTRL;
    return bits;
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* user) {
    auto* d = static_cast<TBrowserDisplay*>(user);
    if (d->DialogOpen())
        return EM_FALSE; // the dialog's button takes Enter and Space
    const bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
    const TKeyRole role = KeyRoleFromBrowser(e->code);
    switch (down ? GKeys.Down(role, e->altKey, e->repeat, d->TakesScreenshots()) : GKeys.Up(role)) {
    case TKeyAction::ToggleFullscreen:
        LumoToggleFullscreen(); // from the key's own event: browsers allow it only there
        return EM_TRUE;
    case TKeyAction::Screenshot:
        // Taken on the game's turn, in PeekMessage, as the window takes it: the picture is
        // whole there, never half presented.
        d->WantScreenshot();
        return EM_TRUE;
    case TKeyAction::Drop:
        return EM_TRUE;
    case TKeyAction::ToForm:
        break;
    }
    const uint32_t vk = VirtualKeyFromBrowser(e->key, e->code);
    if (vk == 0)
        return EM_FALSE;
    d->Key(down, vk, ModBits(*e));
    // The browser keeps its own shortcuts (Ctrl+R, Cmd+W); the game's keys do not scroll the page.
    return e->ctrlKey || e->metaKey ? EM_FALSE : EM_TRUE;
}

EM_BOOL OnMouseDown(int, const EmscriptenMouseEvent* e, void* user) {
    if (e->button != 0)
        return EM_FALSE;
    static_cast<TBrowserDisplay*>(user)->Tap();
    return EM_TRUE;
}

// Handled here, a touch makes no mouse events of its own: one tap is one key press.
EM_BOOL OnTouchStart(int, const EmscriptenTouchEvent*, void* user) {
    static_cast<TBrowserDisplay*>(user)->Tap();
    return EM_TRUE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
    static_cast<TBrowserDisplay*>(user)->Visibility(e->hidden != 0);
    return EM_FALSE;
}

} // namespace

std::unique_ptr<TBrowserDisplay> TBrowserDisplay::Open(std::string& error) {
    if (GOpen) {
        error = "the browser display is already open";
        return nullptr;
    }
    if (LumoPageOpen() == 0) {
        error = "the page has no canvas with the id \"canvas\"";
        return nullptr;
    }
    GKeys = TKeyPolicy{}; // a new run holds no key of an earlier one's
    std::unique_ptr<TBrowserDisplay> display(new TBrowserDisplay());
    TBrowserDisplay* d = display.get();
    const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    emscripten_set_keydown_callback(window, d, EM_TRUE, OnKey);
    emscripten_set_keyup_callback(window, d, EM_TRUE, OnKey);
    emscripten_set_mousedown_callback("#canvas", d, EM_TRUE, OnMouseDown);
    emscripten_set_touchstart_callback("#canvas", d, EM_TRUE, OnTouchStart);
    emscripten_set_visibilitychange_callback(d, EM_TRUE, OnVisibility);
    GOpen = true;
    GScreen = d;
    return display;
}

TBrowserDisplay* TBrowserDisplay::Opened() {
    return GScreen;
}

TBrowserDisplay::~TBrowserDisplay() {
    emscripten_html5_remove_all_event_listeners();
    GOpen = false;
    GScreen = nullptr;
}

uint32_t TBrowserDisplay::TickCount() {
    // Milliseconds since the page started, wrapping at 32 bits like the system's counter.
    return static_cast<uint32_t>(static_cast<uint64_t>(emscripten_get_now()));
}

bool TBrowserDisplay::Post(UINT message, WPARAM wParam, LPARAM lParam) {
    if (FCount == kQueueSize)
        return false;
    TMsg& m = FQueue[(FHead + FCount) % kQueueSize];
    m = TMsg{};
    m.hwnd = kHandle;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    m.time = TickCount();
    ++FCount;
    return true;
}

bool TBrowserDisplay::Key(bool down, uint32_t vk, LPARAM mods) {
    return Post(down ? WM_KEYDOWN : WM_KEYUP, vk, mods);
}

void TBrowserDisplay::Tap() {
    const uint32_t key = ProgramFacts().TapKey;
    if (FDialogOpen || key == 0)
        return;
    Post(WM_KEYDOWN, key, 0);
    Post(WM_KEYUP, key, 0);
}

void TBrowserDisplay::ShowOverlay(const TOverlayImage& image, uint32_t ms) {
    // A note is a line of text: nothing larger than the picture is laid over it.
    const bool fits = image.Pixels != nullptr && image.Width > 0 && image.Height > 0 &&
                      image.Width <= kDisplayWidth && image.Height <= kDisplayHeight;
    LumoShowNote(image.Pixels, fits ? image.Width : 0, fits ? image.Height : 0,
                 fits ? static_cast<int>(ms) : 0);
}

void OfferPageDownload(const std::string& Path) {
    LumoOfferDownload(Path.c_str());
}

void TBrowserDisplay::Visibility(bool hidden) {
    if (hidden && FAvailable) {
        FAvailable = false;
        ++FEpoch;
    } else if (!hidden && !FAvailable) {
        FAvailable = true;
        FPaintPending = true;
    }
}

bool TBrowserDisplay::PeekMessage(TMsg& msg) {
    while (FScreenshotsWanted > 0) {
        --FScreenshotsWanted;
        RequestScreenshot();
    }
    if (FCount > 0) {
        msg = FQueue[FHead];
        FHead = (FHead + 1) % kQueueSize;
        --FCount;
        return true;
    }
    if (FPaintPending) {
        FPaintPending = false;
        msg = TMsg{};
        msg.hwnd = kHandle;
        msg.message = WM_PAINT;
        msg.time = TickCount();
        return true;
    }
    return false;
}

bool TBrowserDisplay::BeginFrame() {
    PollPads(); // with the dialog up too: a button held through it is no press after it
    if (FDialogOpen) {
        if (LumoDialogUp() != 0)
            return false;
        FDialogOpen = false;
    }
    if (FWaiting && FCount == 0 && !FPaintPending)
        return false;
    FWaiting = false;
    FFrameOver = false;
    return true;
}

void TBrowserDisplay::PollPads() {
    uint32_t masks[kMaxPads];
    const size_t count = static_cast<size_t>(LumoReadPads(masks, static_cast<int>(kMaxPads)));
    for (size_t i = 0; i < kMaxPads; ++i) {
        const uint32_t now = i < count ? masks[i] : 0; // a pad gone lets go of its buttons
        const uint32_t changed = now ^ FPadButtons[i];
        FPadButtons[i] = now;
        for (uint32_t button = 0; button < 32; ++button) {
            if ((changed & (1u << button)) == 0)
                continue;
            const bool down = (now & (1u << button)) != 0;
            if (button == kPadLeaveFullscreenButton) {
                if (down)
                    LumoLeaveFullscreen();
                continue;
            }
            const uint32_t vk = VirtualKeyFromPadButton(button);
            if (vk != 0 && !FDialogOpen)
                Post(down ? WM_KEYDOWN : WM_KEYUP, vk, 0);
        }
    }
}

void TBrowserDisplay::WaitMessage() {
    if (FCount == 0 && !FPaintPending) {
        FWaiting = true;
        FFrameOver = true;
    }
}

void TBrowserDisplay::ShowPicture(const uint8_t* front, int32_t pitch, int32_t width,
                                  int32_t height, const PALETTEENTRY* palette, bool wait) {
    if (width > kMaxPageSide || height > kMaxPageSide)
        throw EInvalidOperation("Present: the picture is larger than the page holds");
    FPicture.Take(front, pitch, width, height, palette);
    FRgba.resize(static_cast<size_t>(width) *
                 static_cast<size_t>(height)); // allocates only when the size changes
    uint32_t lut[kPaletteSize];
    BuildPaletteLut(FPicture.Palette(), kCanvasLayout, lut);
    // Only what changed is converted again; a new palette or size converts everything.
    ConvertChanges(FPicture, lut, FRgba.data());
    LumoShowPicture(FRgba.data(), width, height);
    if (wait)
        FFrameOver = true;
}

bool TBrowserDisplay::PresentedPicture(TPresentedPicture& picture) {
    return FPicture.Presented(picture);
}

void TBrowserDisplay::ShowErrorDialog(const std::string& message) {
    LumoShowDialog(message.c_str());
    if (LumoDialogUp() != 0) {
        FDialogOpen = true;
        FFrameOver = true;
    }
}

void TBrowserDisplay::Beep() {
    LumoBeep();
}

} // namespace lumo
