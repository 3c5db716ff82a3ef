// The example's main program: who it is and its form. The program runner does the rest: the
// command line and its help, the window or the headless display, scripts, --record, --timedemo,
// the trace, screenshots, the player's folder and the exit codes.
#include <string>

#include "BounceForm.h"
#include "runner/Game.h"

using namespace lumo;

int main(int argc, char** argv) {
    TProgram program;
    // Who it is, as its CMake call (lumo_add_game) says.
    program.Facts.Name = program.Facts.DataFolderName = LUMO_GAME_NAME;
    program.Facts.AppId = LUMO_GAME_APP_ID;
    program.Facts.Title = LUMO_GAME_TITLE;
    program.Facts.VersionText =
        std::string(LUMO_GAME_NAME " " LUMO_GAME_VERSION ", frame host ") + FrameHostVersion();
    program.Facts.PadKeys[static_cast<size_t>(TPadButton::South)] = VK_SPACE;
    program.Facts.PadKeys[static_cast<size_t>(TPadButton::Back)] = VK_ESCAPE;
    program.Facts.TapKey = VK_SPACE;
    program.Offers = TProgramOffers::All();
    program.Help.About =
        "Balls bounce around the screen, an example of a game on the frame host.\n";
    program.Help.Keys = "  Space                add a ball (16 at the most)\n";
    program.Help.Controllers = "  A (south button)          as Space\n"
                               "  Back / Select             as Esc\n";
    program.CreateMainForm = [] {
        Application->CreateForm(bounce::BounceForm);
        return bounce::BounceForm;
    };
    return RunProgram(program, argc, argv);
}
