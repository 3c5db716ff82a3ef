#pragma once
/// \file
/// TFont: the face, size, colour, character set and style that text is drawn with.
#include <cstdint>
#include <span>
#include <string>

#include "platform/graphics/Colors.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Events.h"

namespace lumo {

/// A character set number; kept and stored, the glyphs are always Windows-1252.
using TFontCharset = int;
inline constexpr TFontCharset ANSI_CHARSET = 0;       ///< Western
inline constexpr TFontCharset DEFAULT_CHARSET = 1;    ///< whatever the system's is; a new font's
inline constexpr TFontCharset SHIFTJIS_CHARSET = 128; ///< Japanese
/// The names a stored Charset property accepts.
inline constexpr TIdent CharsetIdentTable[] = {
    {"ANSI_CHARSET", ANSI_CHARSET},
    {"DEFAULT_CHARSET", DEFAULT_CHARSET},
    {"SHIFTJIS_CHARSET", SHIFTJIS_CHARSET},
};
/// CharsetIdentTable as a property's Idents.
inline constexpr std::span<const TIdent> CharsetIdents{CharsetIdentTable};

/// One style a font can add to its face.
enum TFontStyle : uint8_t { fsBold, fsItalic, fsUnderline, fsStrikeOut };
/// A set of TFontStyle: bit (1 << style) per member.
using TFontStyles = uint8_t;
/// The set holding s alone.
constexpr TFontStyles FontStyles(TFontStyle s) {
    return static_cast<TFontStyles>(1u << s);
}
/// The names a stored Style set of a font accepts.
inline constexpr TIdent FontStyleIdentTable[] = {
    {"fsBold", fsBold},
    {"fsItalic", fsItalic},
    {"fsUnderline", fsUnderline},
    {"fsStrikeOut", fsStrikeOut},
};

/// Screen resolution that sizes in points are converted with.
inline constexpr int ScreenPixelsPerInch = 96;

/// A text face and its settings; a new font is MS Sans Serif, 8 points, clWindowText.
/// Every setter signals OnChange only when the value differs.
class TFont : public TPersistent {
    LUMO_CLASS_INFO
public:
    TFont();

    /// Copies every setting (not OnChange) and signals one change.
    void Assign(const TFont& Source);

    /// The character set, DEFAULT_CHARSET for a new font.
    TFontCharset Charset() const { return FCharset; }
    /// Sets the character set.
    void SetCharset(TFontCharset Value);
    /// The colour text is drawn in.
    TColor Color() const { return FColor; }
    /// Sets the text colour.
    void SetColor(TColor Value);
    /// Negative: the character height (em) in pixels; positive: the cell height in pixels.
    int Height() const { return FHeight; }
    /// Sets the height as Height reads it; 0 stands for the default size.
    void SetHeight(int Value);
    /// The face's name, matched to a font file when text is drawn.
    const std::string& Name() const { return FName; }
    /// Sets the face's name.
    void SetName(std::string Value);
    /// Points at ScreenPixelsPerInch; stored as Height = -round(Size * 96 / 72).
    int Size() const;
    /// Sets the size in points, stored as a negative Height.
    void SetSize(int Value);
    /// The styles added to the face, a set of TFontStyle.
    TFontStyles Style() const { return FStyle; }
    /// Sets the styles.
    void SetStyle(TFontStyles Value);

    /// Called after any setting changed.
    TNotifyEvent OnChange;

private:
    void Changed();

    TFontCharset FCharset = DEFAULT_CHARSET;
    TColor FColor = clWindowText;
    int FHeight = -11;
    std::string FName = "MS Sans Serif";
    TFontStyles FStyle = 0;
};

} // namespace lumo
