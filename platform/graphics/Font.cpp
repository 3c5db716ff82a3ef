/*
 * Keeps a font's settings, signals their changes and describes them as named properties. Size has
 * no field of its own: it is worked out from FHeight when read and turned into a height when
 * written, with MulDiv rounding both ways. Style has its own pair of property functions, which
 * translate between a list of style names and a bit set. Setters write the field before
 * signalling, so an OnChange handler reads the new value.
 */
#include "platform/graphics/Font.h"

#include <limits>

#include "platform/rtl/Published.h"

namespace lumo {

namespace {
bool SetStyleProp(TObject* obj, const TPropInfo& self, const TValue& v, TObject* root) {
    (void)root;
    if (v.kind != TValue::Kind::Set)
        return false;
    // Bits are gathered here first, so an unknown name returns false with the font untouched.
    // fsBold and fsUnderline give 1 | 4 = 5; a repeated name changes nothing, and an empty list
    // clears the styles.
    unsigned bits = 0;
    for (const std::string& item : v.Items) {
        bool found = false;
        for (const TIdent& id : self.Idents)
            if (SameText(id.Name, item)) {
                bits |= 1u << id.Value;
                found = true;
            }
        if (!found)
            return false;
    }
    static_cast<TFont*>(obj)->SetStyle(static_cast<TFontStyles>(bits));
    return true;
}

TValue GetStyleProp(TObject* obj) {
    TValue v;
    v.kind = TValue::Kind::Set;
    const TFontStyles s = static_cast<TFont*>(obj)->Style();
    for (const TIdent& id : FontStyleIdentTable)
        if ((s & (1u << id.Value)) != 0)
            v.Items.emplace_back(id.Name);
    return v;
}

// round(a * b / c), halves away from zero, saturating to int.
int MulDiv(int a, int b, int c) {
    if (c == 0)
        return -1; // as the system call answers a division by zero
    const int64_t num = static_cast<int64_t>(a) * b;
    const int64_t den = c;
    int64_t q = num / den;
    const int64_t r = num % den;
    // Halves away from zero.
    const int64_t twice = (r < 0 ? -r : r) * 2;
    // The sign comes from the operands because q may be 0: for -1 * 1 / 2, q is 0 and r is -1, and
    // the result must be -1.
    if (twice >= (den < 0 ? -den : den))
        q += ((num < 0) != (den < 0)) ? -1 : 1;
    if (q > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (q < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(q);
}

TPropInfo StyleProp() {
    TPropInfo p{};
    p.Name = "Style";
    p.Kind = TPropKind::Set;
    p.HasDefault = true;
    p.Default = 0;
    p.Min = 0;
    // All four style bits set: 1 + 2 + 4 + 8.
    p.Max = 15;
    p.Idents = FontStyleIdentTable;
    p.Set = &SetStyleProp;
    p.Get = &GetStyleProp;
    p.GetObject = nullptr;
    return p;
}
} // namespace

const TClassInfo& TFont::StaticClass() {
    using published::Property;
    using F = TFont;
    // Height and Size both write FHeight, so whichever is set last wins.
    static const TPropInfo props[] = {
        Property<&F::Charset, &F::SetCharset>::Make("Charset", DEFAULT_CHARSET, CharsetIdents, 0,
                                                    255),
        Property<&F::Color, &F::SetColor>::Make("Color", clWindowText, ColorIdents),
        Property<&F::Height, &F::SetHeight>::Make("Height"),
        Property<&F::Name, &F::SetName>::Make("Name"),
        Property<&F::Size, &F::SetSize>::Make("Size"),
        StyleProp(),
    };
    static const TClassInfo info{"TFont", &TPersistent::StaticClass(), nullptr, props, {}, {}};
    return info;
}

TFont::TFont() = default;

void TFont::Assign(const TFont& Source) {
    if (&Source == this)
        return;
    FCharset = Source.FCharset;
    FColor = Source.FColor;
    FHeight = Source.FHeight;
    FName = Source.FName;
    FStyle = Source.FStyle;
    // Signals even when Source held equal values, unlike the single setters.
    Changed();
}

void TFont::Changed() {
    if (OnChange)
        OnChange(this);
}

void TFont::SetCharset(TFontCharset Value) {
    if (Value != FCharset) {
        FCharset = Value;
        Changed();
    }
}

void TFont::SetColor(TColor Value) {
    if (Value != FColor) {
        FColor = Value;
        Changed();
    }
}

void TFont::SetHeight(int Value) {
    if (Value != FHeight) {
        FHeight = Value;
        Changed();
    }
}

void TFont::SetName(std::string Value) {
    if (Value != FName) {
        FName = std::move(Value);
        Changed();
    }
}

int TFont::Size() const {
    // Rounding lets several heights share a size: -11 gives 8.25 and -10 gives 7.5, and both read
    // as 8 points.
    return -MulDiv(FHeight, 72, ScreenPixelsPerInch);
}

void TFont::SetSize(int Value) {
    // 8 points is 8 * 96 / 72 = 10.67, stored as -11.
    SetHeight(-MulDiv(Value, ScreenPixelsPerInch, 72));
}

void TFont::SetStyle(TFontStyles Value) {
    if (Value != FStyle) {
        FStyle = Value;
        Changed();
    }
}

} // namespace lumo
