#pragma once
/// \file
/// TPen: how lines are drawn. The canvas keeps one for the form definitions and for what is
/// assigned to it; nothing in the system draws lines.
#include "platform/graphics/Colors.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Events.h"

namespace lumo {

enum TPenStyle { psSolid, psClear };
inline constexpr TIdent PenStyleIdentTable[] = {{"psSolid", psSolid}, {"psClear", psClear}};

class TPen : public TPersistent {
    LUMO_CLASS_INFO
public:
    void Assign(const TPen& Source);

    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    TPenStyle Style() const { return FStyle; }
    void SetStyle(TPenStyle Value);
    int Width() const { return FWidth; }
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
