#include "platform/graphics/Raster.h"

#include <algorithm>

namespace lumo {

namespace {
bool Drawable(const TPixelTarget& t) {
    return t.Pixels != nullptr && t.Width > 0 && t.Height > 0;
}

uint8_t* Row(const TPixelTarget& t, int64_t y) {
    return t.Pixels + y * int64_t{t.Pitch};
}
} // namespace

void FillPixels(const TPixelTarget& Target, int64_t Left, int64_t Top, int64_t Right,
                int64_t Bottom, uint8_t Index) {
    if (!Drawable(Target))
        return;
    const int64_t l = std::max<int64_t>(Left, 0);
    const int64_t t = std::max<int64_t>(Top, 0);
    const int64_t r = std::min<int64_t>(Right, Target.Width);
    const int64_t b = std::min<int64_t>(Bottom, Target.Height);
    if (r <= l || b <= t)
        return;
    for (int64_t y = t; y < b; ++y)
        std::fill(Row(Target, y) + l, Row(Target, y) + r, Index);
}

void DrawGlyphs(const TPixelTarget& Target, TGlyphStrike& Strike, int64_t X, int64_t Top,
                std::string_view Text, TFontStyles Style, uint8_t Index) {
    if (!Drawable(Target))
        return;
    const int64_t baseline = Top + Strike.Ascent();
    int64_t pen = X;
    for (char c : Text) {
        const TGlyph& g = Strike.Glyph(static_cast<unsigned char>(c));
        const int64_t gx = pen + g.Left;
        const int64_t gy = baseline - g.Top;
        pen += g.Advance;
        // Only the part of the glyph's box inside the target.
        const int64_t c0 = std::max<int64_t>(0, -gx);
        const int64_t c1 = std::min<int64_t>(g.Width, Target.Width - gx);
        const int64_t r0 = std::max<int64_t>(0, -gy);
        const int64_t r1 = std::min<int64_t>(g.Rows, Target.Height - gy);
        for (int64_t row = r0; row < r1; ++row) {
            const uint8_t* ink = g.Ink.data() + row * g.Width;
            uint8_t* dst = Row(Target, gy + row);
            for (int64_t col = c0; col < c1; ++col)
                if (ink[col] != 0)
                    dst[gx + col] = Index;
        }
    }
    if ((Style & FontStyles(fsUnderline)) != 0) {
        const int64_t top = baseline + Strike.UnderlineOffset();
        FillPixels(Target, X, top, pen, top + Strike.UnderlineThickness(), Index);
    }
    if ((Style & FontStyles(fsStrikeOut)) != 0) {
        const int64_t top = baseline - Strike.StrikeoutOffset();
        FillPixels(Target, X, top, pen, top + Strike.StrikeoutThickness(), Index);
    }
}

} // namespace lumo
