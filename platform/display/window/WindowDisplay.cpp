#include "platform/display/window/WindowDisplay.h"
#include "platform/display/window/WindowDisplayTesting.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "platform/display/ChangeTracker.h"
#include "platform/display/window/Beeper.h"
#include "platform/display/window/DisplayLoss.h"
#include "platform/display/window/EventTranslator.h"
#include "platform/display/window/FramePacer.h"
#include "platform/display/window/Fullscreen.h"
#include "platform/display/window/Gamepads.h"
#include "platform/display/window/Letterbox.h"
#include "platform/display/window/RendererPresenter.h"
#include "platform/display/window/ScreenOverlay.h"
#include "platform/display/window/SdlHandles.h"
#include "platform/display/window/SurfacePresenter.h"
#include "platform/display/window/WindowSystem.h"
#include "platform/display/window/X11Desktop.h"
#include "platform/rtl/DataFiles.h"
#include "platform/rtl/Program.h"

namespace lumo {

namespace {

constexpr const char* kHeadlessHint = "; use --headless to run without a display";

// Only one SDL video session per process.
bool gOpen = false;

// The program's icon beside the executable or in the install's data folder, palette index 1 or
// magenta transparent. No icon is no error.
void SetIconFromFile(SDL_Window* window) {
    const std::string& file = ProgramFacts().IconFile;
    const std::string folder = ExecutableFolder();
    if (file.empty() || folder.empty())
        return;
    const std::string path = FindDataFile(folder + "/", file);
    TSdlSurface icon(SDL_LoadBMP(path.c_str()));
    if (!icon)
        return;
    const Uint32 key =
        icon->format->palette != nullptr ? 1u : SDL_MapRGB(icon->format, 255, 0, 255);
    SDL_SetColorKey(icon.get(), SDL_TRUE, key);
    SDL_SetWindowIcon(window, icon.get());
}

} // namespace

struct TWindowDisplay::TImpl final : IWindowEvents {
    TWindowDisplay* Owner = nullptr; // for the program's screenshot handler
    TWindowOptions Options;
    int32_t Scale = 1;

    // Destroyed in reverse order: the presenters' SDL objects before the window.
    TSdlWindow Window;
    TX11Window X11; // the window behind it on X11
    TPresentPath Path = TPresentPath::Surface;
    std::string PathReason;
    TSurfacePresenter Surface;
    TRendererPresenter Renderer;
    TBeeper Beeper;
    TGamepads Pads;

    HWND Handle = 0;
    bool Shown = false;
    TFullscreen Fullscreen;
    TDisplayLoss Loss;
    // SDL's tick count when our dialog went: focus changes queued before then were its own.
    Uint32 DialogEndTicks = 0;
    TPresentPacing Pacing;

    // The last picture presented, shown again at any time (a toggle, an expose) without the host
    // drawing a frame.
    TChangeTracker Picture;
    // The display was lost since the last Present: the window shows black, as the lost surfaces
    // do, until the host draws again.
    bool PictureLost = false;
    // A note over the picture, on the monotonic clock (the game's clock may be a script's).
    TScreenOverlay Overlay;

    TEventTranslator Events{*this};
    // A message taken from SDL by WaitMessage, handed out by the next PeekMessage.
    bool Held = false;
    TMsg HeldMsg;

    // ---- Steps of Open ----------------------------------------------------------------------

    // The window's size factor: the one asked for, but never one that does not fit the desktop.
    void ChooseScale() {
        SDL_Rect usable{};
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0)
            usable = SDL_Rect{};
        const int32_t fits = DefaultWindowScale(usable.w, usable.h, kDisplayWidth, kDisplayHeight);
        Scale = Options.Scale != 0 ? Options.Scale : fits;
        if (Scale > fits && usable.w > 0 && usable.h > 0) {
            ReportWarning("window scale " + std::to_string(Scale) + " does not fit the desktop (" +
                          std::to_string(usable.w) + "x" + std::to_string(usable.h) + "); using " +
                          std::to_string(fits));
            Scale = fits;
        }
    }

    bool CreateWindow(std::string& error) {
        const char* videoDriver = SDL_GetCurrentVideoDriver();
        // No window manager on the X server: nothing would answer SDL's full-screen request.
        const bool own = videoDriver != nullptr && std::strcmp(videoDriver, "x11") == 0 &&
                         X11WindowManager() == TWindowManager::Absent;
        Fullscreen.Start(Options.Fullscreen, own);
        Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        SDL_Rect place{};
        Fullscreen.CreationPlace(Scale, flags, place);
        if (Path == TPresentPath::Gpu)
            flags |= SDL_WINDOW_OPENGL; // else the renderer makes the window again
        Window.reset(
            SDL_CreateWindow(Options.Title.c_str(), place.x, place.y, place.w, place.h, flags));
        if (!Window && (flags & SDL_WINDOW_OPENGL) != 0) {
            // No OpenGL here: the renderer fails with it, and the window surface takes over.
            Window.reset(SDL_CreateWindow(Options.Title.c_str(), place.x, place.y, place.w, place.h,
                                          flags & ~Uint32{SDL_WINDOW_OPENGL}));
        }
        if (!Window) {
            error = std::string("cannot open a window: ") + SDL_GetError() + kHeadlessHint;
            return false;
        }
        Handle = SDL_GetWindowID(Window.get());
        Events.SetWindow(Handle);
        // The window system fills what the window has not drawn (a new window, a size change,
        // where a dialog was) with black at once, instead of leaving whatever was there.
        X11 = X11WindowOf(Window.get());
        if (X11.Display != nullptr)
            SetX11WindowBackgroundBlack(X11.Display, X11.Window);
        SDL_SetWindowMinimumSize(Window.get(), kDisplayWidth / 4, kDisplayHeight / 4);
        SetIconFromFile(Window.get());
        return true;
    }

    // Whether the video driver gives the window a surface of plain memory. Wayland's does not
    // (SDL would only fake one through a renderer, which the surface path has turned off): a
    // window that never gets a buffer is never shown there at all.
    bool HasWindowSurface() {
        SDL_ClearError();
        if (SDL_GetWindowSurface(Window.get()) != nullptr)
            return true;
        const char* driver = SDL_GetCurrentVideoDriver();
        const char* why = SDL_GetError();
        PathReason += std::string("; the ") + (driver != nullptr ? driver : "") +
                      " video driver gives no window surface" + (*why != '\0' ? ": " : "") + why;
        return false;
    }

    // The path chosen where the driver can show a picture with it, else the other one; a path
    // the player asked for and does not get is named on standard error. False with Error when
    // neither can show anything: a blank window would look like a hung game.
    bool OpenPresenter(bool forced, std::string& error) {
        const TPresentPath wanted = Path;
        const size_t known = PathReason.size(); // what failed is added after it
        bool ok = true;
        if (Path == TPresentPath::Gpu) {
            if (!Renderer.Open(Window.get(), kDisplayWidth, kDisplayHeight, PathReason)) {
                ok = HasWindowSurface();
                Path = TPresentPath::Surface;
            }
        } else if (!HasWindowSurface()) {
            ok = Renderer.Open(Window.get(), kDisplayWidth, kDisplayHeight, PathReason);
            Path = TPresentPath::Gpu;
            // The renderer made the window again for OpenGL: on X11 that is another window.
            X11 = X11WindowOf(Window.get());
            if (X11.Display != nullptr)
                SetX11WindowBackgroundBlack(X11.Display, X11.Window);
        }
        const std::string failed = PathReason.substr(std::min(known + 2, PathReason.size()));
        if (!ok) {
            error = "cannot show a picture in the window: " + failed + kHeadlessHint;
            return false;
        }
        if (forced && Path != wanted)
            ReportWarning(std::string("LUMO_RENDERER=") +
                          (wanted == TPresentPath::Gpu ? "gpu" : "surface") +
                          " cannot show a picture here (" + failed + "); using the " +
                          (Path == TPresentPath::Gpu ? "GPU renderer" : "window surface"));
        return true;
    }

    void StartPacing() {
        Pacing.Start(RefreshRate(), Path == TPresentPath::Gpu && Renderer.VsyncClaimed());
    }

    int32_t RefreshRate() const {
        SDL_DisplayMode mode{};
        const int index = SDL_GetWindowDisplayIndex(Window.get());
        return SDL_GetCurrentDisplayMode(index < 0 ? 0 : index, &mode) == 0 && mode.refresh_rate > 0
                   ? mode.refresh_rate
                   : 60;
    }

    // ---- Drawing ----------------------------------------------------------------------------

    void Show() {
        if (Shown)
            return;
        SDL_ShowWindow(Window.get());
        SDL_RaiseWindow(Window.get());
        Shown = true;
        if (!Picture.HasPicture())
            DrawBlack(); // e.g. a set-up that failed before the first frame
    }

    void Draw() {
        if (!Picture.HasPicture() || PictureLost)
            DrawBlack();
        else if (Path == TPresentPath::Gpu)
            Renderer.Draw(Picture, Options.IntegerScaling, true, Overlay);
        else
            Surface.Draw(Window.get(), Picture, Options.IntegerScaling, Overlay);
    }

    // The overlay came or went: everything is drawn again, the picture where it was included.
    void OverlayChanged() {
        Picture.RequireFull();
        if (Shown && Picture.HasPicture() && !PictureLost)
            Draw();
    }

    // Takes the overlay away once its time is over.
    void ExpireOverlay() {
        if (Overlay.Active() && Overlay.Expire(MonotonicNs()))
            OverlayChanged();
    }

    // When WaitMessage must wake up without an event: a focus loss to confirm or the overlay to
    // take away; 0 for never.
    int64_t WakeAtNs() const {
        const int64_t loss = Loss.CheckAt();
        if (!Overlay.Active())
            return loss;
        return loss != 0 ? std::min(loss, Overlay.EndsAtNs()) : Overlay.EndsAtNs();
    }

    // A window with no picture to show is black, never what the window system left in it.
    void DrawBlack() {
        Picture.RequireFull();
        if (Path == TPresentPath::Gpu) {
            Renderer.DrawBlack();
        } else if (X11.Display != nullptr) {
            // The server paints the black background: nothing to convert or send.
            ClearX11Window(X11.Display, X11.Window);
        } else if (SDL_Surface* s = SDL_GetWindowSurface(Window.get()); s != nullptr) {
            SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0, 0, 0));
            SDL_UpdateWindowSurface(Window.get());
        }
    }

    // ---- Focus and loss ---------------------------------------------------------------------

    bool FocusedAndShown() const {
        const Uint32 flags = SDL_GetWindowFlags(Window.get());
        return (flags & SDL_WINDOW_INPUT_FOCUS) != 0 &&
               (flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) == 0;
    }

    void Lost() {
        PictureLost = true;
        Draw();
    }

    // Confirms a focus loss whose settling time is over; true when the display was lost now.
    bool ConfirmFocusLoss() {
        if (Loss.CheckAt() == 0)
            return false; // no focus loss waits for confirming: spare the clock and SDL
        if (!Loss.Confirm(MonotonicNs(), Fullscreen.On(), FocusedAndShown()))
            return false;
        Lost();
        return true;
    }

    // ---- IWindowEvents ----------------------------------------------------------------------

    void ToggleFullscreen() override {
        Picture.RequireFull();
        Fullscreen.Toggle(Window.get(), Scale);
        // A window never holds the display the way full screen does.
        if (!Fullscreen.On() && Loss.WindowMode())
            Events.OwePaint();
        Pacing.SetRefresh(RefreshRate());
        Draw();
    }

    bool Exposed(bool shownAgain) override {
        Picture.RequireFull();
        if (shownAgain)
            return false;
        Draw();
        return Loss.Available();
    }

    void FocusTakenAway(bool minimized, uint32_t eventTicks) override {
        // Focus changes that our own dialog caused are over when it has gone.
        if (!minimized && static_cast<Sint32>(eventTicks - DialogEndTicks) <= 0)
            return;
        if (Loss.FocusTakenAway(Fullscreen.On(), minimized, MonotonicNs()))
            Lost();
    }

    void FocusGiven() override {
        if (FocusedAndShown() && Loss.FocusGiven())
            Events.OwePaint(); // the host may draw everything again now
    }

    void DisplayChanged() override { Pacing.SetRefresh(RefreshRate()); }

    void DeviceReset() override {
        Renderer.DeviceReset();
        Picture.RequireFull();
        Draw();
    }

    bool Gamepad(const SDL_Event& e, UINT& message, uint32_t& vk) override {
        return Pads.Translate(e, message, vk);
    }

    bool TakesScreenshots() override { return Owner->TakesScreenshots(); }
    void Screenshot() override { Owner->RequestScreenshot(); }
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

namespace {

// Refuses what cannot work before anything starts: the options, a second display, no display.
bool CheckOpen(const TWindowOptions& options, std::optional<TPresentPath>& forced,
               std::string& error) {
    if (options.Scale < 0 || options.Scale > kMaxWindowScale) {
        error = "window scale " + std::to_string(options.Scale) +
                " is out of range (1 to 8, or 0 for the largest that fits)";
        return false;
    }
    if (!ParsePresentPathOverride(std::getenv("LUMO_RENDERER"), forced)) {
        error = "LUMO_RENDERER must be \"surface\" or \"gpu\"";
        return false;
    }
    if (gOpen) {
        error = "the window display is already open";
        return false;
    }
    std::string drivers;
    std::string where;
    if (!ChooseVideoDrivers(drivers, where, error)) {
        error += kHeadlessHint;
        return false;
    }
    return true;
}

// SDL's video on the window systems ChooseVideoDrivers names.
bool StartVideo(const TWindowOptions& options, std::string& error) {
    // The window surface must be plain memory (no hidden renderer behind it).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // SDL's own minimising leaves full screen (the window comes back as a window with a title
    // bar) and fires on every focus juggle of a window manager: the backend decides itself.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    // Desktops match the window to its desktop entry and icon by its class (the app id on
    // Wayland). Read when the video system starts; a value the user set wins.
    const std::string& windowClass =
        options.WindowClass.empty() ? ProgramFacts().AppId : options.WindowClass;
    if (!windowClass.empty()) {
        SDL_setenv("SDL_VIDEO_X11_WMCLASS", windowClass.c_str(), 0);
        SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", windowClass.c_str(), 0);
    }
    std::string drivers;
    std::string where;
    if (!ChooseVideoDrivers(drivers, where, error))
        return false;
    if (!drivers.empty())
        SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot open a window: ") + SDL_GetError() + where + kHeadlessHint;
        SDL_Quit();
        return false;
    }
    return true;
}

} // namespace

std::unique_ptr<TWindowDisplay> TWindowDisplay::Open(const TWindowOptions& options,
                                                     std::string& error) {
    error.clear();
    std::optional<TPresentPath> forced;
    if (!CheckOpen(options, forced, error) || !StartVideo(options, error))
        return nullptr;
    // From here on the display object owns SDL: an early return quits it.
    std::unique_ptr<TWindowDisplay> display(new TWindowDisplay(std::make_unique<TImpl>()));
    TImpl& d = *display->F;
    d.Owner = display.get();
    d.Options = options;
    if (d.Options.Title.empty())
        d.Options.Title = ProgramFacts().Title;
    d.ChooseScale();
    if (forced) {
        d.Path = *forced;
        d.PathReason = "LUMO_RENDERER";
    } else {
        d.Path = DetectPresentPath(d.PathReason);
    }
    if (!d.CreateWindow(error) || !d.OpenPresenter(forced.has_value(), error))
        return nullptr;
    d.StartPacing();
    SDL_StopTextInput();
    SDL_ShowCursor(SDL_DISABLE); // the form asks for no cursor
    d.Pads.Start();              // without controller support the keyboard still plays
    return display;
}

// ---- Clock, messages ----------------------------------------------------------------------

uint32_t TWindowDisplay::TickCount() {
    return TEventTranslator::Ticks();
}

bool TWindowDisplay::PeekMessage(TMsg& msg) {
    TImpl& d = *F;
    if (d.Held) {
        d.Held = false;
        msg = d.HeldMsg;
        return true;
    }
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0)
        if (d.Events.Translate(e, msg))
            return true;
    d.ConfirmFocusLoss();
    d.ExpireOverlay();
    return d.Events.TakePaint(msg);
}

void TWindowDisplay::WaitMessage() {
    TImpl& d = *F;
    while (!d.Held && !d.Events.PaintPending()) {
        SDL_Event e;
        if (const int64_t wakeAt = d.WakeAtNs(); wakeAt != 0) {
            // Wake up when a focus loss is due to be confirmed (the loop must then hear of it)
            // or the overlay's time is over.
            const int64_t left = wakeAt - MonotonicNs();
            const int ms =
                static_cast<int>(std::clamp<int64_t>((left + 999'999) / 1'000'000, 1, 1000));
            if (SDL_WaitEventTimeout(&e, ms) == 0) {
                d.ExpireOverlay();
                if (d.ConfirmFocusLoss())
                    return;
                continue;
            }
        } else if (SDL_WaitEvent(&e) == 0) {
            // SDL cannot wait: come back after a while rather than let the loop spin.
            SDL_Delay(10);
            return;
        }
        d.Held = d.Events.Translate(e, d.HeldMsg);
    }
}

HWND TWindowDisplay::CreateWindowHandle() {
    return F->Handle;
}

void TWindowDisplay::ShowWindow(HWND) {
    F->Show();
}

// ---- DirectDraw's requests --------------------------------------------------------------------

bool TWindowDisplay::TakeScreen(HWND, bool) {
    F->Show();
    return true;
}

void TWindowDisplay::ShowPicture(const uint8_t* front, int32_t pitch, int32_t width, int32_t height,
                                 const PALETTEENTRY* palette, bool wait) {
    TImpl& d = *F;
    d.Picture.Take(front, pitch, width, height, palette);
    if (d.PictureLost) {
        d.PictureLost = false;
        d.Picture.RequireFull();
    }
    if (d.Overlay.Active() && d.Overlay.Expire(MonotonicNs()))
        d.Picture.RequireFull(); // drawn below, without the overlay
    d.Show();
    d.Draw();
    if (wait)
        d.Pacing.Pace();
}

void TWindowDisplay::FlipToGDISurface() {
    F->Draw();
}

bool TWindowDisplay::PresentedPicture(TPresentedPicture& picture) {
    return F->Picture.Presented(picture);
}

void TWindowDisplay::ShowOverlay(const TOverlayImage& image, uint32_t ms) {
    TImpl& d = *F;
    const bool was = d.Overlay.Active();
    d.Overlay.Show(image, ms, MonotonicNs());
    if (was || d.Overlay.Active())
        d.OverlayChanged();
}

uint32_t TWindowDisplay::LossEpoch() {
    return F->Loss.Epoch();
}

bool TWindowDisplay::DisplayAvailable() {
    return F->Loss.Available();
}

// ---- Dialog, sound ------------------------------------------------------------------------------

void TWindowDisplay::ShowErrorDialog(const std::string& message) {
    TImpl& d = *F;
    // Also on the terminal, where a player who started the game from one reads it after the
    // box has gone.
    ReportError(message);
    // The box takes the focus: the game stays where it is under it and loses nothing.
    d.Loss.DialogShown();
    SDL_Window* parent = d.Shown ? d.Window.get() : nullptr;
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, d.Options.Title.c_str(), message.c_str(),
                             parent);
    SDL_PumpEvents();
    d.DialogEndTicks = SDL_GetTicks();
    if (d.Shown) {
        // The focus comes back to the game, which shows its picture (or black) where the box was.
        SDL_RaiseWindow(d.Window.get());
        d.Picture.RequireFull();
        d.Draw();
    }
    d.Loss.DialogGone(d.Shown && d.FocusedAndShown());
    d.Pacing.Restart();
}

void TWindowDisplay::Beep() {
    F->Beeper.Beep();
}

// ---- State ------------------------------------------------------------------------------------

bool TWindowDisplayProbe::Fullscreen(const TWindowDisplay& d) {
    return d.F->Fullscreen.On();
}

void TWindowDisplayProbe::ToggleFullscreen(TWindowDisplay& d) {
    d.F->ToggleFullscreen();
}

TPresentPath TWindowDisplayProbe::Path(const TWindowDisplay& d) {
    return d.F->Path;
}

const std::string& TWindowDisplayProbe::PathReason(const TWindowDisplay& d) {
    return d.F->PathReason;
}

int32_t TWindowDisplayProbe::RefreshRate(const TWindowDisplay& d) {
    return d.F->Pacing.RefreshHz();
}

bool TWindowDisplayProbe::PacedByVsync(const TWindowDisplay& d) {
    return d.F->Pacing.PacedByVsync();
}

int32_t TWindowDisplayProbe::WindowScale(const TWindowDisplay& d) {
    return d.F->Scale;
}

size_t TWindowDisplayProbe::Gamepads(const TWindowDisplay& d) {
    return d.F->Pads.Count();
}

bool TWindowDisplayProbe::OverlayShown(const TWindowDisplay& d) {
    return d.F->Overlay.Active();
}

bool TWindowDisplayProbe::ReadOutput(TWindowDisplay& display, std::vector<uint32_t>& pixels,
                                     int32_t& width, int32_t& height) {
    TWindowDisplay::TImpl& d = *display.F;
    if (!d.Picture.HasPicture())
        return false;
    if (d.Path == TPresentPath::Gpu)
        return d.Renderer.Read(d.Picture, d.Options.IntegerScaling, d.Overlay, pixels, width,
                               height);
    d.Surface.Draw(d.Window.get(), d.Picture, d.Options.IntegerScaling, d.Overlay);
    return TSurfacePresenter::Read(d.Window.get(), pixels, width, height);
}

} // namespace lumo
