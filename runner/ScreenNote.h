#pragma once
/// \file
/// Short notes to the player on the screen, for what a player who started the game from a menu
/// would otherwise never learn, standard output and error being nowhere in sight: a screenshot
/// saved, a best score that could not be kept. The display lays them over its picture; they are
/// no part of the game's picture.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/DisplayBackend.h"
#include "platform/graphics/GlyphCache.h"

namespace lumo {

/// How long a note stays on the screen.
constexpr uint32_t kScreenNoteMs = 2000;

/// A note as pixels: light text on a dark band with a grey edge.
struct TNoteImage {
    std::vector<uint32_t> Pixels; ///< Height rows of Width 0x00RRGGBB pixels
    int32_t Width = 0;            ///< in pixels
    int32_t Height = 0;           ///< in rows
};

/// Text (UTF-8) in the font's 8-bit characters (Windows-1252; a character outside Latin-1 or a
/// bad byte becomes '?'), shortened in the middle with an ellipsis to at most MaxWidth pixels
/// of Strike: both ends of a message carry meaning (what failed, and why).
std::string FitNoteText(TGlyphStrike& Strike, std::string_view Text, int64_t MaxWidth);

/// The note for Text, one line no wider than the display's picture less a margin each side.
/// Raises Exception when the font cannot be had.
TNoteImage RenderNote(std::string_view Text);

/// Lays the note for Text over Display's picture for kScreenNoteMs (a display without a screen
/// ignores it). Allocates: for events, never for every frame. Never throws.
void ShowScreenNote(IDisplayBackend& Display, std::string_view Text);

} // namespace lumo
