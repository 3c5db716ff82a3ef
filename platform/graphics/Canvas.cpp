/*
 * Draws filled rectangles and text on a borrowed device context, turning brush and font colours
 * into palette indices just before pixels are written. A drawing call fires OnChanging, makes sure
 * of a handle, draws if the target has pixels, then fires OnChange. An exception on the way skips
 * that last signal, so the two events need not pair up. Text is measured and drawn through a glyph
 * strike picked from the current font.
 */
#include "platform/graphics/Canvas.h"

#include <algorithm>
#include <limits>

#include "platform/gdi/ColorMatch.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/graphics/GlyphCache.h"
#include "platform/graphics/Raster.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Published.h"

namespace lumo {

namespace {
// Text extents are summed in 64 bits and brought back to int here without wrapping: X = 2147483600
// plus a width of 100 gives 2147483647.
int Saturate(int64_t v) {
    return static_cast<int>(
        std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
} // namespace

const TClassInfo& TCanvas::StaticClass() {
    using published::Property;
    using C = TCanvas;
    static const TPropInfo props[] = {
        Property<&C::Brush>::Make("Brush"),
        Property<&C::Font>::Make("Font"),
        Property<&C::Pen>::Make("Pen"),
    };
    static const TClassInfo info{"TCanvas", &TPersistent::StaticClass(), nullptr, props, {}, {}};
    return info;
}

TCanvas::TCanvas()
    : FFont(std::make_unique<TFont>()), FBrush(std::make_unique<TBrush>()),
      FPen(std::make_unique<TPen>()) {}

TCanvas::~TCanvas() {
    SetHandle(nullptr);
}

void TCanvas::SetHandle(HDC Value) {
    // Nothing is selected into a device context here: the settings are read at each drawing
    // operation, so letting a handle go loses nothing.
    FHandle = Value;
}

void TCanvas::SetFont(const TFont* Value) {
    if (Value != nullptr)
        FFont->Assign(*Value);
}

void TCanvas::SetBrush(const TBrush* Value) {
    if (Value != nullptr)
        FBrush->Assign(*Value);
}

void TCanvas::SetPen(const TPen* Value) {
    if (Value != nullptr)
        FPen->Assign(*Value);
}

void TCanvas::CreateHandle() {}

void TCanvas::RequireHandle() {
    if (FHandle == nullptr)
        CreateHandle();
    // CreateHandle may have called SetHandle, so the handle is tested again; the base version does
    // nothing, which makes a plain TCanvas without a handle throw.
    if (FHandle == nullptr)
        throw EInvalidOperation("Canvas does not allow drawing");
}

void TCanvas::Changing() {
    if (OnChanging)
        OnChanging(this);
}

void TCanvas::Changed() {
    if (OnChange)
        OnChange(this);
}

const TPixelTarget& TCanvas::Target() const {
    // FHandle is dereferenced unchecked, so RequireHandle has to come first.
    return FHandle->Target();
}

uint8_t TCanvas::IndexOf(TColor Color) const {
    const TPixelTarget& t = Target();
    if (t.Palette == nullptr)
        throw EInvalidOperation("Device context has no palette to match colours with");
    return NearestPaletteIndex(t.Palette, ColorToRGB(Color));
}

void TCanvas::MoveTo(int X, int Y) {
    FPenX = X;
    FPenY = Y;
}

void TCanvas::FillRect(const TRect& Rect) {
    Changing();
    RequireHandle();
    // The palette is consulted inside this branch alone: a brush that is not bsSolid, or a target
    // without pixels, needs none.
    if (FBrush->Style() == bsSolid && Target().Pixels != nullptr)
        FillPixels(Target(), Rect.Left, Rect.Top, Rect.Right, Rect.Bottom,
                   IndexOf(FBrush->Color()));
    Changed();
}

void TCanvas::TextOut(int X, int Y, std::string_view Text) {
    Changing();
    RequireHandle();
    TGlyphStrike& strike = StrikeFor(*FFont);
    const int64_t width = strike.TextWidth(Text);
    if (Target().Pixels != nullptr) {
        if (FBrush->Style() == bsSolid)
            FillPixels(Target(), X, Y, X + width, int64_t{Y} + strike.CellHeight(),
                       IndexOf(FBrush->Color()));
        DrawGlyphs(Target(), strike, X, Y, Text, FFont->Style(), IndexOf(FFont->Color()));
    }
    // The pen moves even when the target has no pixels, so consecutive TextOut calls still
    // advance.
    MoveTo(Saturate(X + width), Y);
    Changed();
}

int TCanvas::TextWidth(std::string_view Text) {
    RequireHandle();
    return Saturate(StrikeFor(*FFont).TextWidth(Text));
}

int TCanvas::TextHeight(std::string_view Text) {
    (void)Text; // every character has the font's cell height
    RequireHandle();
    return StrikeFor(*FFont).CellHeight();
}

} // namespace lumo
