#include "runner/HintNote.h"

#include <utility>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Program.h"

namespace lumo {

THintNotes::THintNotes(IDisplayBackend& Screen, std::string Text)
    : TForwardingDisplay(Screen), FText(std::move(Text)) {}

void THintNotes::ShowOverlay(const TOverlayImage& Image, uint32_t Ms) {
    FInner.ShowOverlay(Image, Ms);
    FShowing = false;
    FNoteAt = FInner.TickCount();
    FNoteMs = Ms;
}

void THintNotes::Update(bool Wanted) {
    if (!Wanted) {
        if (FShowing)
            FInner.ShowOverlay(TOverlayImage{}, 0);
        FShowing = false;
        return;
    }
    if (FBroken)
        return;
    // Tick differences: right across the 32-bit counter's wrap.
    const uint32_t now = FInner.TickCount();
    if (FNoteMs != 0 && now - FNoteAt < FNoteMs)
        return;
    FNoteMs = 0;
    if (FShowing && now - FShownAt < kRenewMs)
        return;
    if (!FDrawn) {
        try {
            FImage = RenderNote(FText);
            FDrawn = true;
        } catch (const Exception& e) {
            FBroken = true;
            ReportWarning("cannot show a note on the screen: " + e.Message());
            return;
        }
    }
    FInner.ShowOverlay(TOverlayImage{FImage.Pixels.data(), FImage.Width, FImage.Height}, kHintMs);
    FShowing = true;
    FShownAt = now;
}

} // namespace lumo
