#pragma once
/// \file
/// Where a face's glyphs come from. There are no Windows fonts here: every face name is drawn with
/// a Liberation family of the same metrics (Arial and any face we do not know: Liberation Sans;
/// Times New Roman: Liberation Serif; Courier New: Liberation Mono), bold and italic with the
/// family's styled file when it is installed.
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/Font.h"

namespace lumo {

/// The font file for a face name and style. Raises Exception naming the face when no file of its
/// family is found in the font folders. The answer is kept until the folders change.
const std::string& FontFileFor(std::string_view Name, TFontStyles Style);

/// The folders searched, in order. The defaults: $LUMO_FONT_DIR when set, then the usual system
/// and user font folders.
std::vector<std::string> DefaultFontDirectories();
/// Replaces the folders searched (an empty list restores the defaults) and forgets every answer.
void SetFontDirectories(std::vector<std::string> Dirs);

} // namespace lumo
