#include "platform/display/window/SurfacePresenter.h"

#include <cstddef>
#include <cstring>

#include "platform/display/window/SdlReport.h"

namespace lumo {

namespace {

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

// An overlay pixel (0x00RRGGBB) in the surface's format.
uint32_t SurfacePixel(uint32_t rgb, const SDL_PixelFormat* f, bool eightBitChannels) {
    const auto r = static_cast<uint8_t>(rgb >> 16);
    const auto g = static_cast<uint8_t>(rgb >> 8);
    const auto b = static_cast<uint8_t>(rgb);
    if (eightBitChannels)
        return (uint32_t{r} << f->Rshift) | (uint32_t{g} << f->Gshift) |
               (uint32_t{b} << f->Bshift) | f->Amask;
    return SDL_MapRGB(f, r, g, b);
}

// Writes the overlay where it shows inside Shown (its place clipped to the 32-bit pixels).
void DrawOverlayPixels(const TScreenOverlay& overlay, const TOverlayPlace& place,
                       const TViewport& shown, uint8_t* pixels, int pitch,
                       const SDL_PixelFormat* f) {
    const bool eight = HasEightBitChannels(f);
    const int32_t k = place.Factor;
    const uint32_t* above = nullptr;
    int32_t aboveSource = -1;
    for (int32_t y = shown.Y; y < shown.Y + shown.H; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(pixels + static_cast<std::ptrdiff_t>(y) * pitch);
        const int32_t sy = (y - place.Target.Y) / k;
        if (sy == aboveSource) {
            // The same overlay row as the row above: a copy of it.
            std::memcpy(row + shown.X, above + shown.X, static_cast<size_t>(shown.W) * 4);
            continue;
        }
        const uint32_t* src = overlay.Pixels() + static_cast<std::ptrdiff_t>(sy) * overlay.Width();
        for (int32_t x = shown.X; x < shown.X + shown.W; ++x)
            row[x] = SurfacePixel(src[(x - place.Target.X) / k], f, eight);
        above = row;
        aboveSource = sy;
    }
}

bool Overlaps(const TViewport& a, const TViewport& b) {
    return a.X < b.X + b.W && b.X < a.X + a.W && a.Y < b.Y + b.H && b.Y < a.Y + a.H;
}

} // namespace

void TSurfacePresenter::Draw(SDL_Window* window, TChangeTracker& picture, bool integerScaling,
                             const TScreenOverlay& overlay) {
    SDL_Surface* s = SDL_GetWindowSurface(window);
    if (s == nullptr) {
        picture.RequireFull(); // no surface while minimised on some systems
        return;
    }
    const int32_t w = picture.Width();
    const int32_t h = picture.Height();
    const TViewport v = LetterboxRect(s->w, s->h, w, h, integerScaling);
    if (v.Empty()) {
        picture.RequireFull();
        return;
    }
    if (s->format->BytesPerPixel != 4) {
        DrawOtherDepth(window, s, v, picture, overlay);
        return;
    }
    const bool full = picture.NeedFull() || s->userdata != Marker() || !(v == FDrawn);
    if (!full && picture.Bands().empty())
        return; // the window already shows this picture
    if (SDL_MUSTLOCK(s) && !SdlCallOk(SDL_LockSurface(s), "SDL_LockSurface")) {
        picture.RequireFull();
        return;
    }
    if (full) {
        BuildSurfaceLut(picture.Palette(), s->format, FLut);
        FScaler.Configure(w, h, v.W, v.H);
    }
    // The bars change only with the surface or the letterbox: a frame of changes leaves them.
    if (full)
        FillBars(s, v);
    auto* target = static_cast<uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(v.Y) * s->pitch +
                   static_cast<std::ptrdiff_t>(v.X) * 4;
    int rectCount = 0;
    // The overlay goes over whatever of the picture was drawn now. Where nothing under it was,
    // the window still shows it: only the bands' rectangles need sending.
    bool overlayCovered = full;
    const TOverlayPlace place = overlay.Place(v, w, h);
    const TViewport shown = overlay.Active() ? ClipToOutput(place.Target, s->w, s->h) : TViewport{};
    if (full) {
        FScaler.Run(picture.Pixels(), w, FLut, target, s->pitch);
    } else {
        for (const TSourceRect& band : picture.Bands()) {
            const TViewport r = FScaler.RunRect(picture.Pixels(), w, FLut, target, s->pitch, band);
            if (r.Empty())
                continue;
            const TViewport drawn{v.X + r.X, v.Y + r.Y, r.W, r.H};
            FRects[static_cast<size_t>(rectCount++)] = SDL_Rect{drawn.X, drawn.Y, drawn.W, drawn.H};
            overlayCovered = overlayCovered || Overlaps(drawn, shown);
        }
    }
    if (!shown.Empty() && overlayCovered)
        DrawOverlayPixels(overlay, place, shown, static_cast<uint8_t*>(s->pixels), s->pitch,
                          s->format);
    if (SDL_MUSTLOCK(s))
        SDL_UnlockSurface(s);
    picture.Drawn();
    bool sent = true;
    if (full) {
        s->userdata = Marker();
        FDrawn = v;
        sent = SdlCallOk(SDL_UpdateWindowSurface(window), "SDL_UpdateWindowSurface");
    } else if (rectCount > 0) {
        sent = SdlCallOk(SDL_UpdateWindowSurfaceRects(window, FRects.data(), rectCount),
                         "SDL_UpdateWindowSurfaceRects");
    }
    if (!sent)
        picture.RequireFull();
}

// A display of another depth: convert at 1:1 into a 32-bit surface and let SDL scale and
// convert. Rare, so simplicity beats speed here.
void TSurfacePresenter::DrawOtherDepth(SDL_Window* window, SDL_Surface* s, const TViewport& v,
                                       TChangeTracker& picture, const TScreenOverlay& overlay) {
    const int32_t w = picture.Width();
    const int32_t h = picture.Height();
    if (!FStaging || FStaging->w != w || FStaging->h != h) {
        FStaging.reset(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_XRGB8888));
        if (!FStaging)
            return;
    }
    BuildPaletteLut(picture.Palette(), LayoutOf(FStaging->format), FLut);
    FScaler.Configure(w, h, w, h);
    FScaler.Run(picture.Pixels(), w, FLut, static_cast<uint8_t*>(FStaging->pixels),
                FStaging->pitch);
    // Laid into the picture at its own size, the overlay is scaled with it by the blit.
    if (overlay.Active()) {
        const TOverlayPlace place = overlay.Place(TViewport{0, 0, w, h}, w, h);
        DrawOverlayPixels(overlay, place, ClipToOutput(place.Target, w, h),
                          static_cast<uint8_t*>(FStaging->pixels), FStaging->pitch,
                          FStaging->format);
    }
    FillBars(s, v);
    SDL_Rect dst{v.X, v.Y, v.W, v.H};
    SDL_BlitScaled(FStaging.get(), nullptr, s, &dst);
    picture.Drawn();
    if (!SdlCallOk(SDL_UpdateWindowSurface(window), "SDL_UpdateWindowSurface"))
        picture.RequireFull();
}

bool TSurfacePresenter::Read(SDL_Window* window, std::vector<uint32_t>& pixels, int32_t& width,
                             int32_t& height) {
    SDL_Surface* s = SDL_GetWindowSurface(window);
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

} // namespace lumo
