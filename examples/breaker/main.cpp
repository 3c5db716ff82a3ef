// The wall breaker's main program: who it is and its form. The program runner does the rest: the
// command line and its help, the window or the headless display, scripts, --record, --timedemo,
// the trace, screenshots, the player's folder and the exit codes.
#include <string>

#include "BreakerForm.h"
#include "platform/forms/Application.h"
#include "runner/Runner.h"

using namespace lumo;

int main(int argc, char** argv) {
    TProgram program;
    // Who it is, as its CMake call (lumo_add_game) says.
    program.Facts.Name = program.Facts.DataFolderName = LUMO_GAME_NAME;
    program.Facts.AppId = LUMO_GAME_APP_ID;
    program.Facts.Title = LUMO_GAME_TITLE;
    program.Facts.VersionText =
        std::string(LUMO_GAME_NAME " " LUMO_GAME_VERSION ", frame host ") + FrameHostVersion();
    program.Facts.IconFile = "breaker-icon.bmp";
    program.Facts.PadKeys[static_cast<size_t>(TPadButton::Left)] = VK_LEFT;
    program.Facts.PadKeys[static_cast<size_t>(TPadButton::Right)] = VK_RIGHT;
    program.Facts.PadKeys[static_cast<size_t>(TPadButton::South)] = VK_SPACE;
    program.Facts.PadKeys[static_cast<size_t>(TPadButton::Back)] = VK_ESCAPE;
    program.Facts.TapKey = VK_SPACE;
    program.Offers = TProgramOffers::All();
    program.Help.About = "Break a wall of bricks with a ball, an example of a game on the frame "
                         "host. Three balls a game.\n";
    program.Help.Keys = "  Left, Right          move the paddle\n"
                        "  Space                launch the ball; a new game after the last one\n";
    program.Help.Controllers = "  D-pad left, right         as Left, Right\n"
                               "  A (south button)          as Space\n"
                               "  Back / Select             as Esc\n";
    program.CreateMainForm = [] {
        Application->CreateForm(breaker::BreakerForm);
        return breaker::BreakerForm;
    };
    return RunProgram(program, argc, argv);
}
