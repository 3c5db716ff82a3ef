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

using TFontCharset = int;
inline constexpr TFontCharset ANSI_CHARSET = 0;
inline constexpr TFontCharset DEFAULT_CHARSET = 1;
inline constexpr TFontCharset SHIFTJIS_CHARSET = 128;
inline constexpr TIdent CharsetIdentTable[] = {
    {"ANSI_CHARSET", ANSI_CHARSET},
    {"DEFAULT_CHARSET", DEFAULT_CHARSET},
    {"SHIFTJIS_CHARSET", SHIFTJIS_CHARSET},
};
inline constexpr std::span<const TIdent> CharsetIdents{CharsetIdentTable};

enum TFontStyle : uint8_t { fsBold, fsItalic, fsUnderline, fsStrikeOut };
/// A set of TFontStyle: bit (1 << style) per member.
using TFontStyles = uint8_t;
constexpr TFontStyles FontStyles(TFontStyle s) {
    return static_cast<TFontStyles>(1u << s);
}
inline constexpr TIdent FontStyleIdentTable[] = {
    {"fsBold", fsBold},
    {"fsItalic", fsItalic},
    {"fsUnderline", fsUnderline},
    {"fsStrikeOut", fsStrikeOut},
};

/// Screen resolution that sizes in points are converted with.
inline constexpr int ScreenPixelsPerInch = 96;

class TFont : public TPersistent {
    LUMO_CLASS_INFO
public:
    TFont();

    /// Copies every setting (not OnChange) and signals one change.
    void Assign(const TFont& Source);

    TFontCharset Charset() const { return FCharset; }
    void SetCharset(TFontCharset Value);
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    /// Negative: the character height (em) in pixels; positive: the cell height in pixels.
    int Height() const { return FHeight; }
    void SetHeight(int Value);
    const std::string& Name() const { return FName; }
    void SetName(std::string Value);
    /// Points at ScreenPixelsPerInch; stored as Height = -round(Size * 96 / 72).
    int Size() const;
    void SetSize(int Value);
    TFontStyles Style() const { return FStyle; }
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
