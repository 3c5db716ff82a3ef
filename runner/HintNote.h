#pragma once
/// \file
/// A hint that stands over the picture while the program wants it (after a game: what starts the
/// next one), beside the passing notes of ShowScreenNote. The display has one overlay: a note
/// covers the hint for its time, after which the hint comes back if it is still wanted.
#include <cstdint>
#include <string>

#include "platform/display/ForwardingDisplay.h"
#include "runner/ScreenNote.h"

namespace lumo {

/// The display a run's notes go through when it has a hint: a note shown on it covers the hint
/// until its time is over. Every other call goes to the screen unchanged.
class THintNotes final : public TForwardingDisplay {
public:
    /// How long the hint is handed to the screen at a time; shown again before it runs out.
    static constexpr uint32_t kHintMs = 120'000;
    static constexpr uint32_t kRenewMs = 60'000;

    /// Text is drawn as a note (RenderNote) when it is first wanted. Screen must outlive this.
    THintNotes(IDisplayBackend& Screen, std::string Text);

    /// A passing note (ShowScreenNote): on the screen at once; the hint waits until it has gone.
    void ShowOverlay(const TOverlayImage& Image, uint32_t Ms) override;

    /// After every frame: shows the hint when Wanted and no note covers it, takes it away when
    /// not. The note is drawn once; the screen gets the hint only when it comes back (or every
    /// kRenewMs), so a frame allocates nothing. A hint that cannot be drawn is said once on
    /// standard error and never asked for again.
    void Update(bool Wanted);

private:
    std::string FText;
    TNoteImage FImage;
    bool FDrawn = false;
    bool FBroken = false;
    bool FShowing = false;
    uint32_t FShownAt = 0;
    // The last passing note: shown at FNoteAt for FNoteMs (0: none, or gone).
    uint32_t FNoteAt = 0;
    uint32_t FNoteMs = 0;
};

} // namespace lumo
