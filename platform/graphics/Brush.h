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
/// The names a stored Style property of a brush accepts.
inline constexpr TIdent BrushStyleIdentTable[] = {{"bsSolid", bsSolid}, {"bsClear", bsClear}};

/// A fill colour and style; OnChange tells the owner (a canvas) of every change.
class TBrush : public TPersistent {
    LUMO_CLASS_INFO
public:
    /// Copies Source's colour and style (not OnChange) and signals one change.
    void Assign(const TBrush& Source);

    /// The fill colour; white for a new brush.
    TColor Color() const { return FColor; }
    /// Sets the colour and makes the brush solid again, even when the colour is the same.
    void SetColor(TColor Value);
    /// bsSolid fills, bsClear leaves the background alone.
    TBrushStyle Style() const { return FStyle; }
    /// Sets the style; a change is signalled only when it differs.
    void SetStyle(TBrushStyle Value);

    /// Called after any setting changed.
    TNotifyEvent OnChange;

private:
    void Changed();

    TColor FColor = clWhite;
    TBrushStyle FStyle = bsSolid;
};

} // namespace lumo
