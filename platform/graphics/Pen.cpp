#include "platform/graphics/Pen.h"

#include "platform/rtl/Published.h"

namespace lumo {

const TClassInfo& TPen::StaticClass() {
    using published::Property;
    using P = TPen;
    static const TPropInfo props[] = {
        Property<&P::Color, &P::SetColor>::Make("Color", clBlack, ColorIdents),
        Property<&P::Style, &P::SetStyle>::Make("Style", psSolid, PenStyleIdentTable, psSolid,
                                                psClear),
        Property<&P::Width, &P::SetWidth>::Make("Width", 1, {}, 1),
    };
    static const TClassInfo info{"TPen", &TPersistent::StaticClass(), nullptr, props, {}, {}};
    return info;
}

void TPen::Assign(const TPen& Source) {
    if (&Source == this)
        return;
    FColor = Source.FColor;
    FStyle = Source.FStyle;
    FWidth = Source.FWidth;
    Changed();
}

void TPen::Changed() {
    if (OnChange)
        OnChange(this);
}

void TPen::SetColor(TColor Value) {
    if (Value != FColor) {
        FColor = Value;
        Changed();
    }
}

void TPen::SetStyle(TPenStyle Value) {
    if (Value != FStyle) {
        FStyle = Value;
        Changed();
    }
}

void TPen::SetWidth(int Value) {
    if (Value < 1)
        Value = 1;
    if (Value != FWidth) {
        FWidth = Value;
        Changed();
    }
}

} // namespace lumo
