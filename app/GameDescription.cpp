#include "app/GameDescription.h"

#include <cstddef>
#include <string>

#include "platform/display/DisplayBackend.h"

namespace lumo {

void DescribeGame(TProgramDescription& game) {
    TProgramFacts& facts = game.Facts;
    facts.Name = "lumojump";
    facts.Title = "lumojump";
    facts.AppId = LUMO_APP_ID;
    facts.DataFolderName = "lumojump";
    facts.IconFile = "lumojump-icon.bmp";
    facts.VersionText = std::string("lumojump ") + LUMO_VERSION + "\n";
    // What a controller's buttons and a tap on the page stand for: the game plays with Space.
    auto pad = [&facts](TPadButton button, WPARAM key) {
        facts.PadKeys[static_cast<size_t>(button)] = static_cast<uint32_t>(key);
    };
    pad(TPadButton::South, VK_SPACE);
    pad(TPadButton::Start, VK_SPACE);
    pad(TPadButton::Back, VK_ESCAPE);
    pad(TPadButton::Up, VK_UP);
    pad(TPadButton::Down, VK_DOWN);
    pad(TPadButton::Left, VK_LEFT);
    pad(TPadButton::Right, VK_RIGHT);
    facts.TapKey = VK_SPACE;

    game.Offers = TProgramOffers::All();

    TProgramHelp& help = game.Help;
    help.About =
        R"(Jump up seven sliding platforms. The figure drops onto the platforms, which slide from side to
side, and rides the one it lands on; Space makes it jump, keeping half of the platform's speed
sideways, and in the air it bounces off the side walls. Climb above the upper part of the screen
and the field scrolls down; fall off the bottom and the game is over (Space starts a new one).

Scoring: the first landing of a game, on the bottom platform, scores 1. After that, landing one
platform level above the platform that scored last scores 1, two levels above scores 2; landing
on the same or a lower platform scores nothing. The line at the top shows the score and the best
score of the earlier games; after a game the final score is shown in the middle of the screen.
)";
    help.Keys = "  Space                jump; after a game, start a new one\n";
    help.Controllers = R"(  A (south button), Start   as Space
  Back / Select             as Esc
  D-pad                     as the arrow keys
)";
    help.Files =
        "  DATA/best-score      the best score, read at start and raised whenever it rises\n";
    help.DataFolderKeeps = "the best score and the screenshots";
}

} // namespace lumo
