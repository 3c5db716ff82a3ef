#pragma once
/// \file
/// Glyphs of a face at one size in pixels per em (a strike), rendered once and kept for the life of
/// the process, so that drawing a line again allocates nothing. Glyphs are hinted and monochrome,
/// as GDI draws text on a 256-colour surface; each advances by its own hinted width, without
/// kerning.
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/graphics/Font.h"

struct FT_FaceRec_;

namespace lumo {

/// One character's rendered ink and metrics.
struct TGlyph {
    int32_t Advance = 0;      ///< pixels from this glyph's pen position to the next one's
    int32_t Left = 0;         ///< first ink column, from the pen position
    int32_t Top = 0;          ///< ink rows above the baseline
    int32_t Width = 0;        ///< ink columns
    int32_t Rows = 0;         ///< ink rows
    std::vector<uint8_t> Ink; ///< Rows x Width, 1 where the glyph is inked
};

/// A face at one size: its cell metrics and its glyphs, rendered on first use.
class TGlyphStrike {
public:
    /// The strike of Face (a FreeType face, not owned) at Ppem pixels per em.
    TGlyphStrike(FT_FaceRec_* Face, int Ppem);
    TGlyphStrike(const TGlyphStrike&) = delete;
    TGlyphStrike& operator=(const TGlyphStrike&) = delete;

    /// The FreeType face the glyphs come from.
    FT_FaceRec_* Face() const { return FFace; }
    /// The size in pixels per em.
    int Ppem() const { return FPpem; }
    /// The cell: Ascent rows above the baseline and Descent below, from the face's Windows
    /// metrics scaled to the size and rounded, as GDI's tmAscent and tmDescent.
    int Ascent() const { return FAscent; }
    int Descent() const { return FDescent; } ///< rows of the cell below the baseline
    /// Ascent + Descent, the height of a line of text.
    int CellHeight() const { return FAscent + FDescent; }
    /// Underline: its first row below the baseline and its rows; strikeout: its first row above
    /// the baseline (counted upwards) and its rows.
    int UnderlineOffset() const { return FUnderlineOffset; }
    int UnderlineThickness() const { return FUnderlineThickness; } ///< the underline's rows
    /// The strikeout's first row above the baseline.
    int StrikeoutOffset() const { return FStrikeoutOffset; }
    int StrikeoutThickness() const { return FStrikeoutThickness; } ///< the strikeout's rows

    /// The glyph of an 8-bit character (Windows-1252), rendered on first use.
    const TGlyph& Glyph(unsigned char C);
    /// The sum of the characters' advances.
    int64_t TextWidth(std::string_view Text);

private:
    const TGlyph& Load(unsigned char C);

    FT_FaceRec_* FFace;
    int FPpem;
    int FAscent = 0;
    int FDescent = 0;
    int FUnderlineOffset = 0;
    int FUnderlineThickness = 1;
    int FStrikeoutOffset = 0;
    int FStrikeoutThickness = 1;
    std::array<std::unique_ptr<TGlyph>, 256> FGlyphs;
};

/// Largest character height accepted, in pixels per em: beyond it a glyph bitmap would take
/// megabytes, and no screen of this system is that tall.
inline constexpr int MaxPixelsPerEm = 1024;
/// The size that a font height of 0 stands for (12 points).
inline constexpr int DefaultPixelsPerEm = 16;

/// The strike for a font's face, style and height (negative: pixels per em; positive: cell height
/// in pixels; 0: the default size). Raises Exception when no font file is found, when the file
/// cannot be read or when the height is beyond MaxPixelsPerEm.
TGlyphStrike& StrikeFor(std::string_view Name, TFontStyles Style, int Height);
/// The strike for Font's name, style and height.
inline TGlyphStrike& StrikeFor(const TFont& Font) {
    return StrikeFor(Font.Name(), Font.Style(), Font.Height());
}

} // namespace lumo
