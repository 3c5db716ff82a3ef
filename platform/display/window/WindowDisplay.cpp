#include "platform/display/window/WindowDisplay.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <numbers>
#include <optional>

#include <fcntl.h>
#include <unistd.h>

#include "platform/display/window/FramePacer.h"
#include "platform/display/window/Gamepads.h"
#include "platform/display/window/KeyMap.h"
#include "platform/display/window/Letterbox.h"
#include "platform/display/window/NearestScaler.h"
#include "platform/display/window/PaletteLut.h"
#include "platform/display/window/SdlHandles.h"
#include "platform/display/window/X11Desktop.h"
#include "platform/rtl/Exceptions.h"

namespace {

constexpr int32_t kPictureWidth = 640;
constexpr int32_t kPictureHeight = 480;
constexpr uint32_t kPictureBpp = 8;
// A picture larger than this is not a display picture but a fault of the caller.
constexpr int32_t kMaxPictureSide = 16384;
// Our own "display mode not offered" result (the DirectDraw family, 0x8876xxxx).
constexpr int32_t kInvalidModeResult = static_cast<int32_t>(0x88760F08u);
constexpr const char* kTitle = "lumojump";
constexpr const char* kIconFile = "lumojump-icon.bmp";
constexpr const char* kHeadlessHint = "; use --headless to run without a display";
// A focus loss in full screen counts only when the focus stays away this long: window managers
// move the focus around for a moment while they make a window full screen or show a dialog.
constexpr int64_t kFocusSettleNs = 250'000'000;

// Only one SDL video session per process.
bool gOpen = false;

std::string ExecutableFolder() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}

// The icon beside the executable, palette index 1 or magenta transparent. No icon is no error.
void SetIconFromFile(SDL_Window* window) {
    const std::string folder = ExecutableFolder();
    if (folder.empty())
        return;
    const std::string path = (std::filesystem::path(folder) / kIconFile).string();
    TSdlSurface icon(SDL_LoadBMP(path.c_str()));
    if (!icon)
        return;
    const Uint32 key =
        icon->format->palette != nullptr ? 1u : SDL_MapRGB(icon->format, 255, 0, 255);
    SDL_SetColorKey(icon.get(), SDL_TRUE, key);
    SDL_SetWindowIcon(window, icon.get());
}

// The X connection and window behind an SDL window; null on other window systems.
struct TX11Window {
    void* Display = nullptr;
    unsigned long Window = 0;
};

TX11Window X11WindowOf(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
        return {};
    return TX11Window{info.info.x11.display, info.info.x11.window};
}

bool HasEightBitChannels(const SDL_PixelFormat* f) {
    return f->BytesPerPixel == 4 && f->Rloss == 0 && f->Gloss == 0 && f->Bloss == 0;
}

TChannelLayout LayoutOf(const SDL_PixelFormat* f) {
    TChannelLayout layout;
    layout.RShift = f->Rshift;
    layout.GShift = f->Gshift;
    layout.BShift = f->Bshift;
    layout.AlphaMask = f->Amask;
    return layout;
}

// The lookup table for any 32-bit surface format: the shifts where channels are 8 bits wide,
// SDL's own mapping for the rest (10-bit channels on deep displays).
void BuildSurfaceLut(const PALETTEENTRY* palette, const SDL_PixelFormat* f,
                     uint32_t (&lut)[kPaletteSize]) {
    if (HasEightBitChannels(f)) {
        BuildPaletteLut(palette, LayoutOf(f), lut);
        return;
    }
    for (int i = 0; i < kPaletteSize; ++i)
        lut[i] = SDL_MapRGB(f, palette[i].peRed, palette[i].peGreen, palette[i].peBlue);
}

void FillBars(SDL_Surface* s, const TViewport& v) {
    const Uint32 black = SDL_MapRGB(s->format, 0, 0, 0);
    const SDL_Rect bars[] = {
        {0, 0, s->w, v.Y},
        {0, v.Y + v.H, s->w, s->h - (v.Y + v.H)},
        {0, v.Y, v.X, v.H},
        {v.X + v.W, v.Y, s->w - (v.X + v.W), v.H},
    };
    for (const SDL_Rect& r : bars)
        if (r.w > 0 && r.h > 0)
            SDL_FillRect(s, &r, black);
}

uint64_t Load8(const uint8_t* p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

// Standard error goes to /dev/null while the object lives.
class TQuietStderr {
public:
    TQuietStderr() {
        std::fflush(stderr);
        FSaved = dup(STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (FSaved >= 0 && null >= 0)
            dup2(null, STDERR_FILENO);
        if (null >= 0)
            close(null);
    }
    ~TQuietStderr() {
        if (FSaved < 0)
            return;
        dup2(FSaved, STDERR_FILENO);
        close(FSaved);
    }
    TQuietStderr(const TQuietStderr&) = delete;
    TQuietStderr& operator=(const TQuietStderr&) = delete;

private:
    int FSaved = -1;
};

SDL_Rect ToSdlRect(const TViewport& v) {
    return SDL_Rect{v.X, v.Y, v.W, v.H};
}

} // namespace

struct TWindowDisplay::TImpl {
    TWindowOptions Options;
    int32_t Scale = 1;
    bool Fullscreen = true;

    // Destroyed in reverse order: texture, renderer, staging surface, window.
    TSdlWindow Window;
    TX11Window X11;      // the window behind it on X11
    TSdlSurface Staging; // 32-bit copy for a window surface that is not 32-bit
    TSdlRenderer Renderer;
    TSdlTexture Texture;
    int32_t TextureW = 0;
    int32_t TextureH = 0;
    TSdlAudioDevice Audio;
    bool AudioTried = false;
    TGamepads Pads;
    std::vector<int16_t> BeepSamples;

    // No window manager on the X server: nothing would answer SDL's full-screen request (SDL
    // waits 100 ms for the answer, and the window keeps its windowed size and place). Full
    // screen is then simply a window that covers the display, placed by us.
    bool OwnFullscreen = false;

    TPresentPath Path = TPresentPath::Surface;
    std::string PathReason;
    HWND Handle = 0;
    bool Shown = false;

    uint32_t Epoch = 0;
    bool Available = true;
    // Focus: a loss needs a window that had the focus; it is confirmed once the focus has stayed
    // away for kFocusSettleNs (0: no loss waiting to be confirmed).
    bool HadFocus = false;
    int64_t FocusLossCheckAt = 0;
    // Our own error dialog is up: the focus changes it causes take nothing away, also those
    // still queued when it has gone (SDL's tick count when it went).
    bool DialogUp = false;
    Uint32 DialogEndTicks = 0;
    // The window's size and place in a window, given back when full screen ends.
    bool HasWindowedPlace = false;
    SDL_Rect WindowedPlace{};

    // The last picture presented, kept so that it can be shown again at any time (a toggle, an
    // expose) without the host drawing a frame.
    std::vector<uint8_t> Frame;
    int32_t FrameW = 0;
    int32_t FrameH = 0;
    PALETTEENTRY Palette[kPaletteSize]{};
    bool HasFrame = false;
    // The display was lost since the last Present: the window shows black, as the lost surfaces
    // do, until the host draws again.
    bool PictureLost = false;

    // What changed since the window surface was last drawn: bands of picture rows with the
    // columns that changed in them. A game frame usually changes a few sprites' worth of rows,
    // and only those are converted and sent to the window system. Past the last band, further
    // changes widen the last one.
    static constexpr int kMaxBands = 32;
    std::array<TSourceRect, kMaxBands> Bands{};
    int BandCount = 0;
    // The whole output must be drawn: nothing drawn yet, a new palette or picture size, an
    // expose, a toggle, or a draw that could not happen.
    bool NeedFull = true;
    // The letterbox of the last full draw; the surface it went into carries Marker() as its
    // user data (SDL makes a fresh surface, without it, whenever the window changes size).
    TViewport Drawn;
    std::array<SDL_Rect, kMaxBands> Rects{};

    uint32_t Lut[kPaletteSize]{};
    TNearestScaler Scaler;

    int32_t RefreshHz = 60;
    TFramePacer Pacer;
    bool VsyncClaimed = false;
    TVsyncCheck Vsync;
    int64_t LastPresentEnd = 0;

    // A message taken from SDL by WaitMessage, handed out by the next PeekMessage.
    bool Held = false;
    TMsg HeldMsg;
    // Exposes and size changes are coalesced into one paint, sent when the queue is empty.
    bool PaintPending = false;
    // The Enter release that belongs to an Alt+Enter is the toggle's, not the form's.
    bool SwallowEnterUp = false;
    // SDL follows a window's close with a quit event; one close message is enough.
    bool LastWasWindowClose = false;

    uint32_t Ticks() const {
        return static_cast<uint32_t>(static_cast<uint64_t>(MonotonicNs() / 1'000'000));
    }

    TMsg MakeMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
        TMsg msg;
        msg.hwnd = Handle;
        msg.message = message;
        msg.wParam = wParam;
        msg.lParam = lParam;
        msg.time = Ticks();
        return msg;
    }

    void Show() {
        if (Shown)
            return;
        SDL_ShowWindow(Window.get());
        SDL_RaiseWindow(Window.get());
        Shown = true;
        if (!HasFrame)
            DrawBlack(); // e.g. a set-up that failed before the first frame
    }

    void ReadRefreshRate() {
        SDL_DisplayMode mode{};
        const int index = SDL_GetWindowDisplayIndex(Window.get());
        RefreshHz =
            SDL_GetCurrentDisplayMode(index < 0 ? 0 : index, &mode) == 0 && mode.refresh_rate > 0
                ? mode.refresh_rate
                : 60;
        Pacer.SetPeriod(FramePeriodNs(RefreshHz));
        if (VsyncClaimed && !Vsync.Decided())
            Vsync.Start(Pacer.Period());
    }

    // ---- Drawing ----------------------------------------------------------------------------

    void* Marker() { return this; }

    // Takes in a new picture: compares it with the kept one row by row and records what
    // changed. Allocates only when the picture's size changes.
    void TakeFrame(const uint8_t* front, int32_t pitch, int32_t width, int32_t height,
                   const PALETTEENTRY* palette) {
        const size_t rowBytes = static_cast<size_t>(width);
        if (width != FrameW || height != FrameH || !HasFrame) {
            Frame.resize(rowBytes * static_cast<size_t>(height));
            FrameW = width;
            FrameH = height;
            NeedFull = true;
        }
        if (std::memcmp(Palette, palette, sizeof Palette) != 0) {
            std::memcpy(Palette, palette, sizeof Palette);
            NeedFull = true;
        }
        HasFrame = true;
        for (int32_t y = 0; y < height; ++y) {
            const uint8_t* s = front + static_cast<std::ptrdiff_t>(y) * pitch;
            uint8_t* k = Frame.data() + rowBytes * static_cast<size_t>(y);
            if (NeedFull) {
                std::memcpy(k, s, rowBytes);
                continue;
            }
            if (std::memcmp(k, s, rowBytes) == 0)
                continue;
            // The first and the last byte that differ, eight at a time.
            int32_t x0 = 0;
            while (x0 + 8 <= width && Load8(s + x0) == Load8(k + x0))
                x0 += 8;
            while (s[x0] == k[x0])
                ++x0;
            int32_t x1 = width;
            while (x1 - 8 >= x0 && Load8(s + x1 - 8) == Load8(k + x1 - 8))
                x1 -= 8;
            while (s[x1 - 1] == k[x1 - 1])
                --x1;
            std::memcpy(k + x0, s + x0, static_cast<size_t>(x1 - x0));
            AddChange(y, x0, x1);
        }
        if (NeedFull)
            BandCount = 0;
    }

    void AddChange(int32_t y, int32_t x0, int32_t x1) {
        if (BandCount > 0) {
            TSourceRect& last = Bands[static_cast<size_t>(BandCount - 1)];
            if (last.Y1 == y || BandCount == kMaxBands) {
                last.Y1 = y + 1;
                last.X0 = std::min(last.X0, x0);
                last.X1 = std::max(last.X1, x1);
                return;
            }
        }
        Bands[static_cast<size_t>(BandCount++)] = TSourceRect{x0, y, x1, y + 1};
    }

    void Draw() {
        if (!HasFrame || PictureLost) {
            DrawBlack();
            return;
        }
        if (Path == TPresentPath::Gpu) {
            DrawRenderer(true);
            BandCount = 0;
        } else {
            DrawSurface();
        }
    }

    // A window with no picture to show is black, never what the window system left in it.
    void DrawBlack() {
        NeedFull = true;
        if (Path == TPresentPath::Gpu) {
            SDL_SetRenderDrawColor(Renderer.get(), 0, 0, 0, 255);
            SDL_RenderClear(Renderer.get());
            SDL_RenderPresent(Renderer.get());
            return;
        }
        if (X11.Display != nullptr) {
            // The server paints the black background: nothing to convert or send.
            ClearX11Window(X11.Display, X11.Window);
            return;
        }
        SDL_Surface* s = SDL_GetWindowSurface(Window.get());
        if (s == nullptr)
            return;
        SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0, 0, 0));
        SDL_UpdateWindowSurface(Window.get());
    }

    // Draws what changed since the last draw, or everything when the surface, the letterbox or
    // the palette is new; sends only the pixels drawn to the window system.
    void DrawSurface() {
        SDL_Surface* s = SDL_GetWindowSurface(Window.get());
        if (s == nullptr) {
            NeedFull = true; // no surface while minimised on some systems
            return;
        }
        const TViewport v = LetterboxRect(s->w, s->h, FrameW, FrameH, Options.IntegerScaling);
        if (v.Empty()) {
            NeedFull = true;
            return;
        }
        if (s->format->BytesPerPixel == 4) {
            const bool full = NeedFull || s->userdata != Marker() || !(v == Drawn);
            if (!full && BandCount == 0)
                return; // the window already shows this picture
            if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) {
                NeedFull = true;
                return;
            }
            if (full) {
                BuildSurfaceLut(Palette, s->format, Lut);
                Scaler.Configure(FrameW, FrameH, v.W, v.H);
            }
            FillBars(s, v);
            auto* target = static_cast<uint8_t*>(s->pixels) +
                           static_cast<std::ptrdiff_t>(v.Y) * s->pitch +
                           static_cast<std::ptrdiff_t>(v.X) * 4;
            int rectCount = 0;
            if (full) {
                Scaler.Run(Frame.data(), FrameW, Lut, target, s->pitch);
            } else {
                for (int i = 0; i < BandCount; ++i) {
                    const TViewport r = Scaler.RunRect(Frame.data(), FrameW, Lut, target, s->pitch,
                                                       Bands[static_cast<size_t>(i)]);
                    if (!r.Empty())
                        Rects[static_cast<size_t>(rectCount++)] =
                            SDL_Rect{v.X + r.X, v.Y + r.Y, r.W, r.H};
                }
            }
            if (SDL_MUSTLOCK(s))
                SDL_UnlockSurface(s);
            BandCount = 0;
            if (full) {
                s->userdata = Marker();
                Drawn = v;
                NeedFull = false;
                SDL_UpdateWindowSurface(Window.get());
            } else if (rectCount > 0) {
                SDL_UpdateWindowSurfaceRects(Window.get(), Rects.data(), rectCount);
            }
        } else {
            // A display of another depth: convert at 1:1 into a 32-bit surface and let SDL scale
            // and convert. Rare, so simplicity beats speed here.
            if (!Staging || Staging->w != FrameW || Staging->h != FrameH) {
                Staging.reset(SDL_CreateRGBSurfaceWithFormat(0, FrameW, FrameH, 32,
                                                             SDL_PIXELFORMAT_XRGB8888));
                if (!Staging)
                    return;
            }
            BuildPaletteLut(Palette, LayoutOf(Staging->format), Lut);
            Scaler.Configure(FrameW, FrameH, FrameW, FrameH);
            Scaler.Run(Frame.data(), FrameW, Lut, static_cast<uint8_t*>(Staging->pixels),
                       Staging->pitch);
            FillBars(s, v);
            SDL_Rect dst = ToSdlRect(v);
            SDL_BlitScaled(Staging.get(), nullptr, s, &dst);
            BandCount = 0;
            SDL_UpdateWindowSurface(Window.get());
        }
    }

    bool EnsureTexture(int32_t w, int32_t h) {
        if (Texture && TextureW == w && TextureH == h)
            return true;
        Texture.reset(SDL_CreateTexture(Renderer.get(), SDL_PIXELFORMAT_ARGB8888,
                                        SDL_TEXTUREACCESS_STREAMING, w, h));
        TextureW = Texture ? w : 0;
        TextureH = Texture ? h : 0;
        return static_cast<bool>(Texture);
    }

    void DrawRenderer(bool present) {
        if (!EnsureTexture(FrameW, FrameH))
            return;
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(Texture.get(), nullptr, &pixels, &pitch) != 0)
            return;
        TChannelLayout argb;
        argb.AlphaMask = 0xFF000000u;
        BuildPaletteLut(Palette, argb, Lut);
        Scaler.Configure(FrameW, FrameH, FrameW, FrameH);
        Scaler.Run(Frame.data(), FrameW, Lut, static_cast<uint8_t*>(pixels), pitch);
        SDL_UnlockTexture(Texture.get());

        int outW = 0;
        int outH = 0;
        SDL_GetRendererOutputSize(Renderer.get(), &outW, &outH);
        // The renderer's own viewport can lag behind a size change that happened while the
        // window was hidden; ours covers the whole output, in pixels.
        SDL_RenderSetViewport(Renderer.get(), nullptr);
        const TViewport v = LetterboxRect(outW, outH, FrameW, FrameH, Options.IntegerScaling);
        SDL_SetRenderDrawColor(Renderer.get(), 0, 0, 0, 255);
        SDL_RenderClear(Renderer.get());
        if (!v.Empty()) {
            const SDL_Rect dst = ToSdlRect(v);
            SDL_RenderCopy(Renderer.get(), Texture.get(), nullptr, &dst);
        }
        if (present)
            SDL_RenderPresent(Renderer.get());
    }

    void Pace() {
        const int64_t now = MonotonicNs();
        if (VsyncClaimed) {
            if (!Vsync.Decided()) {
                // Unpaced while deciding: a handful of frames, then the answer.
                Vsync.Sample(now);
                LastPresentEnd = now;
                return;
            }
            if (Vsync.Real()) {
                // The driver waits; only guard against a present that returns at once (a
                // hidden window), which would otherwise spin.
                const int64_t floor = LastPresentEnd + Pacer.Period() / 2;
                if (now < floor)
                    SleepUntilNs(floor);
                LastPresentEnd = MonotonicNs();
                return;
            }
        }
        SleepUntilNs(Pacer.Deadline(now));
    }

    // ---- Full screen, loss ------------------------------------------------------------------

    // The bounds of the display that the window is on.
    SDL_Rect DisplayBounds() const {
        const int index = SDL_GetWindowDisplayIndex(Window.get());
        SDL_Rect bounds{};
        if (SDL_GetDisplayBounds(index < 0 ? 0 : index, &bounds) != 0)
            return SDL_Rect{0, 0, kPictureWidth * Scale, kPictureHeight * Scale};
        return bounds;
    }

    void Toggle() {
        if (!Fullscreen) {
            // Where the player left the window, to put it back there when full screen ends.
            SDL_GetWindowPosition(Window.get(), &WindowedPlace.x, &WindowedPlace.y);
            SDL_GetWindowSize(Window.get(), &WindowedPlace.w, &WindowedPlace.h);
            HasWindowedPlace = true;
        }
        Fullscreen = !Fullscreen;
        NeedFull = true;
        if (Fullscreen && OwnFullscreen) {
            const SDL_Rect b = DisplayBounds();
            SDL_SetWindowPosition(Window.get(), b.x, b.y);
            SDL_SetWindowSize(Window.get(), b.w, b.h);
            SDL_RaiseWindow(Window.get());
        } else if (Fullscreen) {
            SDL_SetWindowFullscreen(Window.get(), SDL_WINDOW_FULLSCREEN_DESKTOP);
        } else {
            if (!OwnFullscreen)
                SDL_SetWindowFullscreen(Window.get(), 0);
            if (HasWindowedPlace && !OwnFullscreen) {
                // The window manager puts the window back where it was before full screen; a
                // place given again here would be taken as the frame's and move it down by the
                // title bar under some of them.
            } else if (HasWindowedPlace) {
                SDL_SetWindowSize(Window.get(), WindowedPlace.w, WindowedPlace.h);
                SDL_SetWindowPosition(Window.get(), WindowedPlace.x, WindowedPlace.y);
            } else {
                SDL_SetWindowSize(Window.get(), kPictureWidth * Scale, kPictureHeight * Scale);
                SDL_SetWindowPosition(Window.get(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
            }
            // A window never holds the display the way full screen does.
            FocusLossCheckAt = 0;
            Regain();
        }
        ReadRefreshRate();
        Draw();
    }

    void Lose() {
        FocusLossCheckAt = 0;
        if (!Available)
            return;
        Available = false;
        ++Epoch;
        PictureLost = true;
        Draw();
    }

    // The paint that the host needs to draw everything again is sent only now: while the
    // display was lost, exposes and size changes merely left it owed.
    void Regain() {
        if (Available)
            return;
        Available = true;
        PaintPending = true;
    }

    bool Focused() const {
        return (SDL_GetWindowFlags(Window.get()) & SDL_WINDOW_INPUT_FOCUS) != 0;
    }
    bool Minimized() const {
        return (SDL_GetWindowFlags(Window.get()) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
    }

    // Something took the focus away, or hid the window. Only a full-screen window that had the
    // focus can lose the display, and only once the focus has stayed away (see kFocusSettleNs).
    void FocusTakenAway(bool minimized) {
        if (!Fullscreen || !HadFocus || DialogUp || !Available)
            return;
        if (minimized)
            Lose();
        else if (FocusLossCheckAt == 0)
            FocusLossCheckAt = MonotonicNs() + kFocusSettleNs;
    }

    // The window is back in front with the focus: the display can be restored.
    void FocusGiven() {
        if (!Focused() || Minimized())
            return;
        HadFocus = true;
        FocusLossCheckAt = 0;
        Regain();
    }

    // Confirms a focus loss whose settling time is over; true when the display was lost now.
    bool ConfirmFocusLoss() {
        if (FocusLossCheckAt == 0 || MonotonicNs() < FocusLossCheckAt)
            return false;
        FocusLossCheckAt = 0;
        if (!Fullscreen || DialogUp || (Focused() && !Minimized()))
            return false;
        Lose();
        return true;
    }

    // ---- Events -----------------------------------------------------------------------------

    // One SDL event: true with a message for the form, false when the backend dealt with it.
    bool Translate(const SDL_Event& e, TMsg& msg) {
        const bool afterWindowClose = LastWasWindowClose;
        LastWasWindowClose = false;
        switch (e.type) {
        case SDL_KEYDOWN: {
            const SDL_Keysym& k = e.key.keysym;
            if (IsEnterKey(k.sym) && (k.mod & KMOD_ALT) != 0) {
                if (e.key.repeat == 0)
                    Toggle();
                SwallowEnterUp = true;
                return false;
            }
            const uint32_t vk = VirtualKeyFromSdl(k.sym, k.scancode);
            if (vk == 0)
                return false;
            msg = MakeMessage(WM_KEYDOWN, vk, KeyModBits(k.mod));
            return true;
        }
        case SDL_KEYUP: {
            const SDL_Keysym& k = e.key.keysym;
            if (IsEnterKey(k.sym) && SwallowEnterUp) {
                SwallowEnterUp = false;
                return false;
            }
            const uint32_t vk = VirtualKeyFromSdl(k.sym, k.scancode);
            if (vk == 0)
                return false;
            msg = MakeMessage(WM_KEYUP, vk, KeyModBits(k.mod));
            return true;
        }
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            UINT message = 0;
            uint32_t vk = 0;
            if (!Pads.Translate(e, message, vk))
                return false;
            msg = MakeMessage(message, vk, 0);
            return true;
        }
        case SDL_RENDER_DEVICE_RESET:
            // The GPU lost its textures: make the texture again at the next draw.
            NeedFull = true;
            Texture.reset();
            TextureW = TextureH = 0;
            Draw();
            return false;
        case SDL_QUIT:
            if (afterWindowClose)
                return false;
            msg = MakeMessage(WM_CLOSE, 0, 0);
            return true;
        case SDL_WINDOWEVENT:
            if (e.window.windowID != Handle)
                return false;
            switch (e.window.event) {
            case SDL_WINDOWEVENT_CLOSE:
                LastWasWindowClose = true;
                msg = MakeMessage(WM_CLOSE, 0, 0);
                return true;
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                // The window system may have lost what the window showed. A window that is not
                // in front is never painted: while the display is lost the paint stays owed and
                // goes out when it comes back.
                NeedFull = true;
                Draw();
                if (Available)
                    PaintPending = true;
                return false;
            case SDL_WINDOWEVENT_DISPLAY_CHANGED:
                ReadRefreshRate();
                return false;
            case SDL_WINDOWEVENT_FOCUS_LOST:
            case SDL_WINDOWEVENT_HIDDEN:
                // Focus changes that our own dialog caused are over when it has gone.
                if (static_cast<Sint32>(e.window.timestamp - DialogEndTicks) > 0)
                    FocusTakenAway(false);
                return false;
            case SDL_WINDOWEVENT_MINIMIZED:
                FocusTakenAway(true);
                return false;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_SHOWN:
                NeedFull = true;
                FocusGiven();
                return false;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                FocusGiven();
                return false;
            default:
                return false;
            }
        default:
            return false;
        }
    }

    // ---- Sound ------------------------------------------------------------------------------

    void OpenAudio() {
        // The sound library reports a machine without a sound card on standard error, line
        // after line; a game without sound is no error of the player's.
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
        BeepSamples.resize(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            const double envelope = std::min(
                {1.0, static_cast<double>(i) / ramp, static_cast<double>(count - i) / ramp});
            const double wave = std::sin(2.0 * std::numbers::pi * 880.0 * i / rate);
            BeepSamples[static_cast<size_t>(i)] =
                static_cast<int16_t>(std::lround(wave * envelope * 9000.0));
        }
        Audio = std::move(device);
    }
};

// ---- Creation ---------------------------------------------------------------------------------

TWindowDisplay::TWindowDisplay(std::unique_ptr<TImpl> impl) : F(std::move(impl)) {
    gOpen = true;
}

TWindowDisplay::~TWindowDisplay() {
    F.reset(); // every SDL handle goes before SDL itself
    SDL_Quit();
    gOpen = false;
}

std::unique_ptr<TWindowDisplay> TWindowDisplay::Open(const TWindowOptions& options,
                                                     std::string& error) {
    error.clear();
    if (options.Scale < 0 || options.Scale > kMaxWindowScale) {
        error = "window scale " + std::to_string(options.Scale) +
                " is out of range (1 to 8, or 0 for the largest that fits)";
        return nullptr;
    }
    std::optional<TPresentPath> forced;
    if (!ParsePresentPathOverride(std::getenv("LUMO_RENDERER"), forced)) {
        error = "LUMO_RENDERER must be \"surface\" or \"gpu\"";
        return nullptr;
    }
    if (gOpen) {
        error = "the window display is already open";
        return nullptr;
    }
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((driver == nullptr || *driver == '\0') && (x11 == nullptr || *x11 == '\0') &&
        (wayland == nullptr || *wayland == '\0')) {
        error = std::string("cannot open a window: no display (neither DISPLAY nor "
                            "WAYLAND_DISPLAY is set)") +
                kHeadlessHint;
        return nullptr;
    }

    // The window surface must be plain memory (no hidden renderer behind it), and a full-screen
    // game that loses the focus gets out of the way like an exclusive one would.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // SDL's own minimising leaves full screen (the window comes back as a window with a title
    // bar) and fires on every focus juggle of a window manager: the backend decides itself.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    std::string where;
    if (driver == nullptr || *driver == '\0') {
        // Only the window systems named in the environment: SDL would otherwise fall back to
        // its invisible off-screen driver and the game would run unseen.
        std::string drivers;
        if (x11 != nullptr && *x11 != '\0') {
            drivers = "x11";
            where = std::string(" (DISPLAY=") + x11 + ")";
        }
        if (wayland != nullptr && *wayland != '\0') {
            drivers += drivers.empty() ? "wayland" : ",wayland";
            where += std::string(" (WAYLAND_DISPLAY=") + wayland + ")";
        }
        SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot open a window: ") + SDL_GetError() + where + kHeadlessHint;
        SDL_Quit();
        return nullptr;
    }
    // From here on the display object owns SDL: an early return quits it.
    std::unique_ptr<TWindowDisplay> display(new TWindowDisplay(std::make_unique<TImpl>()));
    TImpl& d = *display->F;
    d.Options = options;
    d.Fullscreen = options.Fullscreen;

    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0)
        usable = SDL_Rect{};
    const int32_t fits = DefaultWindowScale(usable.w, usable.h, kPictureWidth, kPictureHeight);
    d.Scale = options.Scale != 0 ? options.Scale : fits;
    if (d.Scale > fits && usable.w > 0 && usable.h > 0) {
        std::fprintf(stderr,
                     "lumojump: window scale %d does not fit the desktop (%dx%d); using %d\n",
                     static_cast<int>(d.Scale), usable.w, usable.h, static_cast<int>(fits));
        d.Scale = fits;
    }

    if (forced) {
        d.Path = *forced;
        d.PathReason = "LUMO_RENDERER";
    } else {
        d.Path = DetectPresentPath(d.PathReason);
    }

    const char* videoDriver = SDL_GetCurrentVideoDriver();
    d.OwnFullscreen = videoDriver != nullptr && std::strcmp(videoDriver, "x11") == 0 &&
                      X11WindowManager() == TWindowManager::Absent;
    Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    SDL_Rect place{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kPictureWidth * d.Scale,
                   kPictureHeight * d.Scale};
    if (d.Fullscreen && d.OwnFullscreen) {
        SDL_Rect bounds{};
        if (SDL_GetDisplayBounds(0, &bounds) == 0)
            place = bounds;
    } else if (d.Fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    if (d.Path == TPresentPath::Gpu)
        flags |= SDL_WINDOW_OPENGL; // else the renderer makes the window again
    d.Window.reset(SDL_CreateWindow(kTitle, place.x, place.y, place.w, place.h, flags));
    if (!d.Window) {
        error = std::string("cannot open a window: ") + SDL_GetError() + kHeadlessHint;
        return nullptr;
    }
    d.Handle = SDL_GetWindowID(d.Window.get());
    // The window system fills what the window has not drawn (a new window, a size change, where
    // a dialog was) with black at once, instead of leaving whatever was on the screen there.
    d.X11 = X11WindowOf(d.Window.get());
    if (d.X11.Display != nullptr)
        SetX11WindowBackgroundBlack(d.X11.Display, d.X11.Window);
    SDL_SetWindowMinimumSize(d.Window.get(), kPictureWidth / 4, kPictureHeight / 4);
    SetIconFromFile(d.Window.get());

    if (d.Path == TPresentPath::Gpu) {
        d.Renderer.reset(SDL_CreateRenderer(d.Window.get(), -1,
                                            SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
        if (d.Renderer) {
            if (!d.EnsureTexture(kPictureWidth, kPictureHeight))
                d.PathReason += std::string("; no streaming texture: ") + SDL_GetError();
        } else {
            d.PathReason += std::string("; no accelerated renderer: ") + SDL_GetError();
        }
        if (!d.Texture) {
            d.Renderer.reset();
            d.Path = TPresentPath::Surface;
        } else {
            SDL_RendererInfo info{};
            d.VsyncClaimed = SDL_GetRendererInfo(d.Renderer.get(), &info) == 0 &&
                             (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        }
    }
    d.ReadRefreshRate();
    if (d.VsyncClaimed)
        d.Vsync.Start(d.Pacer.Period());

    SDL_StopTextInput();
    SDL_ShowCursor(SDL_DISABLE); // the form asks for no cursor
    d.Pads.Start();              // without controller support the keyboard still plays
    return display;
}

// ---- Clock, messages ----------------------------------------------------------------------

uint32_t TWindowDisplay::TickCount() {
    return F->Ticks();
}

bool TWindowDisplay::PeekMessage(TMsg& msg) {
    if (F->Held) {
        F->Held = false;
        msg = F->HeldMsg;
        return true;
    }
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0)
        if (F->Translate(e, msg))
            return true;
    F->ConfirmFocusLoss();
    if (F->PaintPending) {
        F->PaintPending = false;
        msg = F->MakeMessage(WM_PAINT, 0, 0);
        return true;
    }
    return false;
}

void TWindowDisplay::WaitMessage() {
    TImpl& d = *F;
    while (!d.Held && !d.PaintPending) {
        SDL_Event e;
        int got = 0;
        if (d.FocusLossCheckAt != 0) {
            // Wake up when a focus loss is due to be confirmed: the loop must then hear of it.
            const int64_t left = d.FocusLossCheckAt - MonotonicNs();
            got = SDL_WaitEventTimeout(
                &e, static_cast<int>(std::clamp<int64_t>((left + 999'999) / 1'000'000, 1, 1000)));
            if (got == 0) {
                if (d.ConfirmFocusLoss())
                    return;
                continue;
            }
        } else {
            got = SDL_WaitEvent(&e);
            if (got == 0) {
                // SDL cannot wait: come back after a while rather than let the loop spin.
                SDL_Delay(10);
                return;
            }
        }
        d.Held = d.Translate(e, d.HeldMsg);
    }
}

HWND TWindowDisplay::CreateWindowHandle() {
    return F->Handle;
}

void TWindowDisplay::ShowWindow(HWND) {
    F->Show();
}

// ---- DirectDraw's requests --------------------------------------------------------------------

int32_t TWindowDisplay::SetCooperativeLevel(HWND, uint32_t) {
    F->Show();
    return 0;
}

int32_t TWindowDisplay::SetDisplayMode(uint32_t width, uint32_t height, uint32_t bpp) {
    const bool offered = width == static_cast<uint32_t>(kPictureWidth) &&
                         height == static_cast<uint32_t>(kPictureHeight) && bpp == kPictureBpp;
    return offered ? 0 : kInvalidModeResult;
}

void TWindowDisplay::Present(const uint8_t* front, int32_t pitch, int32_t width, int32_t height,
                             const PALETTEENTRY* palette, bool wait) {
    if (front == nullptr || palette == nullptr || width < 1 || height < 1 || pitch < width ||
        width > kMaxPictureSide || height > kMaxPictureSide)
        throw EInvalidOperation("Present: the picture cannot be read");
    TImpl& d = *F;
    d.TakeFrame(front, pitch, width, height, palette);
    if (d.PictureLost) {
        d.PictureLost = false;
        d.NeedFull = true;
    }
    d.Show();
    d.Draw();
    if (wait)
        d.Pace();
}

void TWindowDisplay::FlipToGDISurface() {
    F->Draw();
}

bool TWindowDisplay::PresentedPicture(TPresentedPicture& picture) {
    const TImpl& d = *F;
    if (!d.HasFrame)
        return false;
    picture.Pixels = d.Frame.data();
    picture.Width = d.FrameW;
    picture.Height = d.FrameH;
    picture.Palette = d.Palette;
    return true;
}

uint32_t TWindowDisplay::LossEpoch() {
    return F->Epoch;
}

bool TWindowDisplay::DisplayAvailable() {
    return F->Available;
}

// ---- Dialog, sound ------------------------------------------------------------------------------

void TWindowDisplay::ShowErrorDialog(const std::string& message) {
    TImpl& d = *F;
    // Also on the terminal, where a player who started the game from one reads it after the
    // box has gone.
    std::fprintf(stderr, "lumojump: error: %s\n", message.c_str());
    std::fflush(stderr);
    // The box takes the focus: the game stays where it is under it and loses nothing.
    d.DialogUp = true;
    d.FocusLossCheckAt = 0;
    SDL_Window* parent = d.Shown ? d.Window.get() : nullptr;
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, kTitle, message.c_str(), parent);
    SDL_PumpEvents();
    d.DialogEndTicks = SDL_GetTicks();
    d.DialogUp = false;
    if (d.Shown) {
        // The focus comes back to the game, which shows its picture (or black) where the box was.
        SDL_RaiseWindow(d.Window.get());
        d.HadFocus = d.Focused();
        d.NeedFull = true;
        d.Draw();
    }
    d.Pacer.Restart();
}

void TWindowDisplay::Beep() {
    TImpl& d = *F;
    if (!d.AudioTried) {
        d.AudioTried = true;
        d.OpenAudio();
    }
    if (!d.Audio)
        return;
    SDL_ClearQueuedAudio(d.Audio.Get());
    SDL_QueueAudio(d.Audio.Get(), d.BeepSamples.data(),
                   static_cast<Uint32>(d.BeepSamples.size() * sizeof(int16_t)));
    SDL_PauseAudioDevice(d.Audio.Get(), 0);
}

// ---- State ------------------------------------------------------------------------------------

bool TWindowDisplay::Fullscreen() const {
    return F->Fullscreen;
}

void TWindowDisplay::ToggleFullscreen() {
    F->Toggle();
}

TPresentPath TWindowDisplay::Path() const {
    return F->Path;
}

const std::string& TWindowDisplay::PathReason() const {
    return F->PathReason;
}

int32_t TWindowDisplay::RefreshRate() const {
    return F->RefreshHz;
}

bool TWindowDisplay::PacedByVsync() const {
    return F->VsyncClaimed && F->Vsync.Decided() && F->Vsync.Real();
}

int32_t TWindowDisplay::WindowScale() const {
    return F->Scale;
}

size_t TWindowDisplay::Gamepads() const {
    return F->Pads.Count();
}

bool TWindowDisplay::ReadOutput(std::vector<uint32_t>& pixels, int32_t& width, int32_t& height) {
    TImpl& d = *F;
    if (!d.HasFrame)
        return false;
    if (d.Path == TPresentPath::Gpu) {
        // The back buffer is undefined after a present: draw, read, then present.
        d.DrawRenderer(false);
        int w = 0;
        int h = 0;
        SDL_GetRendererOutputSize(d.Renderer.get(), &w, &h);
        pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
        const bool ok = SDL_RenderReadPixels(d.Renderer.get(), nullptr, SDL_PIXELFORMAT_XRGB8888,
                                             pixels.data(), w * 4) == 0;
        SDL_RenderPresent(d.Renderer.get());
        width = w;
        height = h;
        return ok;
    }
    d.DrawSurface();
    SDL_Surface* s = SDL_GetWindowSurface(d.Window.get());
    if (s == nullptr)
        return false;
    width = s->w;
    height = s->h;
    pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    TSdlSurface copy(SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_XRGB8888, 0));
    if (!copy)
        return false;
    for (int32_t y = 0; y < height; ++y)
        std::memcpy(pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width),
                    static_cast<const uint8_t*>(copy->pixels) +
                        static_cast<std::ptrdiff_t>(y) * copy->pitch,
                    static_cast<size_t>(width) * 4);
    for (uint32_t& p : pixels)
        p &= 0x00FFFFFFu;
    return true;
}
