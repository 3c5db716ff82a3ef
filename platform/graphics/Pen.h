#pragma once
/// \file
/// TPen: how lines are drawn. The canvas keeps one for the form definitions and for what is
/// assigned to it; nothing in the system draws lines.
#include "platform/graphics/Colors.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Events.h"

namespace lumo {

/// A line drawn solid, or not at all.
enum TPenStyle { psSolid, psClear };
/// The names a stored Style property of a pen accepts.
inline constexpr TIdent PenStyleIdentTable[] = {{"psSolid", psSolid}, {"psClear", psClear}};

/// A line colour, style and width, kept and signalled but never drawn with.
class TPen : public TPersistent {
    LUMO_CLASS_INFO
public:
    /// Copies Source's settings (not OnChange) and signals one change.
    void Assign(const TPen& Source);

    /// The line colour; black for a new pen.
    TColor Color() const { return FColor; }
    /// Sets the colour; a change is signalled only when it differs.
    void SetColor(TColor Value);
    /// psSolid for a new pen.
    TPenStyle Style() const { return FStyle; }
    /// Sets the style; a change is signalled only when it differs.
    void SetStyle(TPenStyle Value);
    /// The line width in pixels, at least 1.
    int Width() const { return FWidth; }
    /// Sets the width; values below 1 become 1.
    void SetWidth(int Value);

    /// Called after any setting changed.
    TNotifyEvent OnChange;

private:
    void Changed();

    TColor FColor = clBlack;
    TPenStyle FStyle = psSolid;
    int FWidth = 1;
};

} // namespace lumo
