// When the display is lost and given back, without any display: the rules as a table of event
// sequences.
#include <gtest/gtest.h>

#include <string>

#include "platform/display/window/DisplayLoss.h"

namespace lumo {

namespace {

constexpr int64_t kSettle = TDisplayLoss::kSettleNs;

// Steps: g = focus given; t = focus taken (now 0); m = minimised; c = confirm at kSettle with
// the window still without the focus; C = confirm at kSettle with the focus back; e = confirm
// too early; d/D = dialog shown/gone (with the focus); x = dialog gone with the focus elsewhere;
// w = switched to a window; f = full screen from now on. Full screen to begin with.
struct TRun {
    uint32_t Epoch = 0;
    bool Available = true;
    std::string Results; // per step: '+' came back, '-' lost, '.' nothing
};

TRun Play(const std::string& steps) {
    TDisplayLoss loss;
    bool fullscreen = true;
    TRun run;
    for (char s : steps) {
        bool changed = false;
        switch (s) {
        case 'g':
            changed = loss.FocusGiven();
            break;
        case 't':
            changed = loss.FocusTakenAway(fullscreen, false, 0);
            break;
        case 'm':
            changed = loss.FocusTakenAway(fullscreen, true, 0);
            break;
        case 'c':
            changed = loss.Confirm(kSettle, fullscreen, false);
            break;
        case 'C':
            changed = loss.Confirm(kSettle, fullscreen, true);
            break;
        case 'e':
            changed = loss.Confirm(kSettle - 1, fullscreen, false);
            break;
        case 'd':
            loss.DialogShown();
            break;
        case 'D':
            loss.DialogGone(true);
            break;
        case 'x':
            loss.DialogGone(false);
            break;
        case 'w':
            fullscreen = false;
            changed = loss.WindowMode();
            break;
        case 'f':
            fullscreen = true;
            break;
        }
        const bool lost = !loss.Available();
        run.Results += !changed ? '.' : lost ? '-' : '+';
    }
    run.Epoch = loss.Epoch();
    run.Available = loss.Available();
    return run;
}

TEST(DisplayLoss, OnlyLeavingAFullScreenGameThatHadTheFocusLosesTheDisplay) {
    struct {
        const char* Steps;
        const char* Results;
        uint32_t Epoch;
        bool Available;
        const char* Why;
    } cases[] = {
        {"tc", "..", 0, true, "a focus loss before the window ever had the focus"},
        {"gtc", "..-", 1, false, "the player went to another program"},
        {"gte", "...", 0, true, "too early to tell"},
        {"gtC", "...", 0, true, "the window manager's juggle: the focus came back"},
        {"gtgc", "....", 0, true, "focus back before the check"},
        {"gm", ".-", 1, false, "minimised: lost at once"},
        {"gtcg", "..-+", 1, true, "back in front: the display returns once"},
        {"gtcgtc", "..-+.-", 2, false, "every switch is a new loss"},
        {"gdtcD", ".....", 0, true, "our dialog took the focus"},
        {"gdmD", "....", 0, true, "not even minimising while the dialog is up"},
        {"gdxtc", ".....", 0, true, "the dialog went while another program had the focus"},
        {"gwtc", "....", 0, true, "a window never loses"},
        {"gtcw", "..-+", 1, true, "going to a window gives the display back"},
        {"gtwfc", ".....", 0, true, "going to a window drops a check that was waiting"},
        {"gwftc", "....-", 1, false, "full screen again loses again"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Steps) + ": " + c.Why);
        const TRun run = Play(c.Steps);
        EXPECT_EQ(run.Results, c.Results);
        EXPECT_EQ(run.Epoch, c.Epoch);
        EXPECT_EQ(run.Available, c.Available);
    }
}

TEST(DisplayLoss, TheCheckTimeIsSetOnceAndClearedByTheFocus) {
    TDisplayLoss loss;
    loss.FocusGiven();
    EXPECT_EQ(loss.CheckAt(), 0);
    loss.FocusTakenAway(true, false, 1000);
    EXPECT_EQ(loss.CheckAt(), 1000 + kSettle);
    loss.FocusTakenAway(true, false, 5000); // a second event does not push it back
    EXPECT_EQ(loss.CheckAt(), 1000 + kSettle);
    loss.FocusGiven();
    EXPECT_EQ(loss.CheckAt(), 0);
}

} // namespace

} // namespace lumo
