#include "platform/display/window/RendererPresenter.h"

#include "platform/display/window/Letterbox.h"
#include "platform/display/window/SdlReport.h"

namespace lumo {

bool TRendererPresenter::Open(SDL_Window* window, int32_t width, int32_t height,
                              std::string& reason) {
    FRenderer.reset(
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
    if (!FRenderer) {
        reason += std::string("; no accelerated renderer: ") + SDL_GetError();
        return false;
    }
    if (!EnsureTexture(width, height)) {
        reason += std::string("; no streaming texture: ") + SDL_GetError();
        FRenderer.reset();
        return false;
    }
    SDL_RendererInfo info{};
    FVsyncClaimed = SDL_GetRendererInfo(FRenderer.get(), &info) == 0 &&
                    (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    return true;
}

bool TRendererPresenter::EnsureTexture(int32_t w, int32_t h) {
    if (FTexture && FTextureW == w && FTextureH == h)
        return true;
    FTexture.reset(SDL_CreateTexture(FRenderer.get(), SDL_PIXELFORMAT_ARGB8888,
                                     SDL_TEXTUREACCESS_STREAMING, w, h));
    FTextureW = FTexture ? w : 0;
    FTextureH = FTexture ? h : 0;
    return static_cast<bool>(FTexture);
}

bool TRendererPresenter::EnsureOverlayTexture(const TScreenOverlay& overlay) {
    // Tried once per overlay: a texture the driver refused is not asked for again every frame.
    if (FOverlayGeneration == overlay.Generation())
        return static_cast<bool>(FOverlay);
    FOverlayGeneration = overlay.Generation();
    // 0x00RRGGBB as it is; without alpha the copy is opaque.
    FOverlay.reset(SDL_CreateTexture(FRenderer.get(), SDL_PIXELFORMAT_RGB888,
                                     SDL_TEXTUREACCESS_STATIC, overlay.Width(), overlay.Height()));
    if (!FOverlay)
        return SdlCallOk(-1, "SDL_CreateTexture");
    if (!SdlCallOk(
            SDL_UpdateTexture(FOverlay.get(), nullptr, overlay.Pixels(), overlay.Width() * 4),
            "SDL_UpdateTexture")) {
        FOverlay.reset();
        return false;
    }
    return true;
}

void TRendererPresenter::Draw(TChangeTracker& picture, bool integerScaling, bool present,
                              const TScreenOverlay& overlay) {
    const int32_t w = picture.Width();
    const int32_t h = picture.Height();
    picture.Drawn();
    if (!EnsureTexture(w, h))
        return;
    void* pixels = nullptr;
    int pitch = 0;
    if (!SdlCallOk(SDL_LockTexture(FTexture.get(), nullptr, &pixels, &pitch), "SDL_LockTexture"))
        return;
    TChannelLayout argb;
    argb.AlphaMask = 0xFF000000u;
    BuildPaletteLut(picture.Palette(), argb, FLut);
    FScaler.Configure(w, h, w, h);
    FScaler.Run(picture.Pixels(), w, FLut, static_cast<uint8_t*>(pixels), pitch);
    SDL_UnlockTexture(FTexture.get());

    int outW = 0;
    int outH = 0;
    SDL_GetRendererOutputSize(FRenderer.get(), &outW, &outH);
    // The renderer's own viewport can lag behind a size change that happened while the window
    // was hidden; ours covers the whole output, in pixels.
    SDL_RenderSetViewport(FRenderer.get(), nullptr);
    const TViewport v = LetterboxRect(outW, outH, w, h, integerScaling);
    SDL_SetRenderDrawColor(FRenderer.get(), 0, 0, 0, 255);
    SDL_RenderClear(FRenderer.get());
    if (!v.Empty()) {
        const SDL_Rect dst{v.X, v.Y, v.W, v.H};
        SdlCallOk(SDL_RenderCopy(FRenderer.get(), FTexture.get(), nullptr, &dst), "SDL_RenderCopy");
        if (overlay.Active() && EnsureOverlayTexture(overlay)) {
            const TViewport t = overlay.Place(v, w, h).Target;
            const SDL_Rect at{t.X, t.Y, t.W, t.H};
            SdlCallOk(SDL_RenderCopy(FRenderer.get(), FOverlay.get(), nullptr, &at),
                      "SDL_RenderCopy");
        }
    }
    if (present)
        SDL_RenderPresent(FRenderer.get());
}

void TRendererPresenter::DrawBlack() {
    SDL_SetRenderDrawColor(FRenderer.get(), 0, 0, 0, 255);
    SDL_RenderClear(FRenderer.get());
    SDL_RenderPresent(FRenderer.get());
}

void TRendererPresenter::DeviceReset() {
    FOverlay.reset();
    FOverlayGeneration = 0; // made again at the next draw
    FTexture.reset();
    FTextureW = FTextureH = 0;
}

bool TRendererPresenter::Read(TChangeTracker& picture, bool integerScaling,
                              const TScreenOverlay& overlay, std::vector<uint32_t>& pixels,
                              int32_t& width, int32_t& height) {
    // The back buffer is undefined after a present: draw, read, then present.
    Draw(picture, integerScaling, false, overlay);
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(FRenderer.get(), &w, &h);
    pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    const bool ok = SDL_RenderReadPixels(FRenderer.get(), nullptr, SDL_PIXELFORMAT_XRGB8888,
                                         pixels.data(), w * 4) == 0;
    SDL_RenderPresent(FRenderer.get());
    width = w;
    height = h;
    return ok;
}

} // namespace lumo
