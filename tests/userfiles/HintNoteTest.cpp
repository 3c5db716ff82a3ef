// The hint that stands over the picture after a game: shown while wanted, taken away when not,
// covered by a note for the note's time and back after it, with nothing drawn or allocated by a
// frame that changes nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "runner/HintNote.h"
#include "runner/ScreenNote.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/MemoryDisplay.h"

namespace lumo {

namespace {

// What reaches the screen: each overlay handed over, its width and time.
class TOverlayLog : public TMemoryDisplay {
public:
    struct TShown {
        uint32_t Ms = 0;
        int32_t Width = 0;
    };
    void ShowOverlay(const TOverlayImage& image, uint32_t ms) override {
        Shown.push_back({ms, image.Pixels != nullptr ? image.Width : 0});
    }
    std::vector<TShown> Shown;
};

const std::string kHint = "Space: new game";

// One frame of a run: the clock at it, whether the program wants its hint, a note shown before
// the frame (its time in ms, 0: none), and what the screen is handed at it: nothing, the hint,
// the hint taken away.
enum class TGets { Nothing, Hint, Removal };
struct TStep {
    uint32_t Ticks;
    bool Wanted;
    uint32_t NoteMs;
    TGets Gets;
};

void Play(uint32_t start, const std::vector<TStep>& steps) {
    const TNoteImage hint = RenderNote(kHint);
    TOverlayLog screen;
    THintNotes notes(screen, kHint);
    for (size_t i = 0; i < steps.size(); ++i) {
        const TStep& s = steps[i];
        SCOPED_TRACE("frame " + std::to_string(i));
        screen.Ticks = start + s.Ticks;
        if (s.NoteMs != 0)
            ShowScreenNote(notes, "Screenshot saved: x.png");
        const size_t before = screen.Shown.size();
        notes.Update(s.Wanted);
        const size_t after = screen.Shown.size();
        switch (s.Gets) {
        case TGets::Nothing:
            EXPECT_EQ(after, before);
            break;
        case TGets::Hint:
            ASSERT_EQ(after, before + 1);
            EXPECT_EQ(screen.Shown.back().Width, hint.Width);
            EXPECT_EQ(screen.Shown.back().Ms, THintNotes::kHintMs);
            break;
        case TGets::Removal:
            ASSERT_EQ(after, before + 1);
            EXPECT_EQ(screen.Shown.back().Ms, 0u);
            break;
        }
    }
}

TEST(HintNote, ShownWhileWantedCoveredByANoteAndBackAfterIt) {
    const std::vector<TStep> run = {
        {0, false, 0, TGets::Nothing},             // playing: no hint
        {16, true, 0, TGets::Hint},                // the game is over
        {32, true, 0, TGets::Nothing},             // still over: the screen keeps it
        {48, true, kScreenNoteMs, TGets::Nothing}, // F8's note takes the overlay
        {1000, true, 0, TGets::Nothing},           // the note's time goes on
        {48 + kScreenNoteMs - 1, true, 0, TGets::Nothing},
        {48 + kScreenNoteMs, true, 0, TGets::Hint}, // the note has gone: the hint is back
        {2100, true, 0, TGets::Nothing},
        {2116, false, 0, TGets::Removal}, // a new game: the hint goes
        {2132, false, 0, TGets::Nothing}, // and nothing more is handed over while playing
        {2148, false, kScreenNoteMs, TGets::Nothing}, // a note while playing stays
        {2164, true, 0, TGets::Nothing},              // over again, under the note: it waits
        {2148 + kScreenNoteMs, true, 0, TGets::Hint},
        {2148 + kScreenNoteMs + THintNotes::kRenewMs - 1, true, 0, TGets::Nothing},
        // Handed over again long before the screen's time for it runs out.
        {2148 + kScreenNoteMs + THintNotes::kRenewMs, true, 0, TGets::Hint},
    };
    static_assert(THintNotes::kRenewMs < THintNotes::kHintMs);
    // From the counter's start, and across its wrap: tick differences, not comparisons.
    for (uint32_t start : {0u, 0xFFFFFFFFu - 1500u}) {
        SCOPED_TRACE(start);
        Play(start, run);
    }
}

TEST(HintNote, AFrameDrawsAndAllocatesNothingOnceTheHintIsUp) {
    TOverlayLog screen;
    screen.Shown.reserve(16);
    THintNotes notes(screen, kHint);
    notes.Update(true); // the first time draws the note
    TAllocationCount count;
    for (uint32_t frame = 1; frame <= 600; ++frame) {
        screen.Ticks += 16;
        notes.Update(frame < 300);
    }
    EXPECT_EQ(count.Stop(), 0u);
    ASSERT_EQ(screen.Shown.size(), 2u) << "the hint, then its removal";
    EXPECT_EQ(screen.Shown[1].Ms, 0u);
}

} // namespace

} // namespace lumo
