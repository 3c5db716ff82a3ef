#pragma once
/// \file
/// TBrush: how areas are filled (FillRect, the background box of text).
#include <span>

#include "platform/graphics/Colors.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Events.h"

namespace lumo {

/// Only the two styles the system uses; a hatch would have no meaning on the surfaces drawn here.
enum TBrushStyle { bsSolid, bsClear };
inline constexpr TIdent BrushStyleIdentTable[] = {{"bsSolid", bsSolid}, {"bsClear", bsClear}};

class TBrush : public TPersistent {
    LUMO_CLASS_INFO
public:
    void Assign(const TBrush& Source);

    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    TBrushStyle Style() const { return FStyle; }
    void SetStyle(TBrushStyle Value);

    /// Called after any setting changed.
    TNotifyEvent OnChange;

private:
    void Changed();

    TColor FColor = clWhite;
    TBrushStyle FStyle = bsSolid;
};

} // namespace lumo
