#include "platform/graphics/Brush.h"

#include "platform/rtl/Published.h"

namespace lumo {

const TClassInfo& TBrush::StaticClass() {
    using published::Property;
    using B = TBrush;
    static const TPropInfo props[] = {
        Property<&B::Color, &B::SetColor>::Make("Color", clWhite, ColorIdents),
        Property<&B::Style, &B::SetStyle>::Make("Style", bsSolid, BrushStyleIdentTable, bsSolid,
                                                bsClear),
    };
    static const TClassInfo info{"TBrush", &TPersistent::StaticClass(), nullptr, props, {}, {}};
    return info;
}

void TBrush::Assign(const TBrush& Source) {
    if (&Source == this)
        return;
    FColor = Source.FColor;
    FStyle = Source.FStyle;
    Changed();
}

void TBrush::Changed() {
    if (OnChange)
        OnChange(this);
}

void TBrush::SetColor(TColor Value) {
    // A colour is given to be painted with: a clear brush becomes solid again, so that
    // "colour, fill, clear style, text" can be repeated on the same canvas.
    if (Value != FColor || FStyle == bsClear) {
        FColor = Value;
        FStyle = bsSolid;
        Changed();
    }
}

void TBrush::SetStyle(TBrushStyle Value) {
    if (Value != FStyle) {
        FStyle = Value;
        Changed();
    }
}

} // namespace lumo
