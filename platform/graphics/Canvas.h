#pragma once
/// \file
/// TCanvas: the framework's drawing surface on a device context. The canvas owns its font, brush
/// and pen; the device context (its handle) is lent to it and may change between drawing batches
/// while every setting and the pen position carry over.
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/gdi/GdiTypes.h"
#include "platform/graphics/Brush.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Pen.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Events.h"
#include "platform/rtl/Types.h"

namespace lumo {

/// Fills rectangles and draws text on the 8-bit pixels of a device context.
class TCanvas : public TPersistent {
    LUMO_CLASS_INFO
public:
    TCanvas();
    ~TCanvas() override;

    /// The device context drawn on; 0 when none is held. Reading it never creates one.
    HDC Handle() const { return FHandle; }
    /// Takes a device context, or with 0 lets the current one go. The canvas never frees it.
    void SetHandle(HDC Value);
    /// True while a device context is held.
    bool HandleAllocated() const { return FHandle != nullptr; }

    /// The canvas's own font, which text is drawn with.
    TFont* Font() const { return FFont.get(); }
    /// The canvas's own brush, which fills rectangles and text backgrounds.
    TBrush* Brush() const { return FBrush.get(); }
    /// The canvas's own pen.
    TPen* Pen() const { return FPen.get(); }
    ///@{
    /// Copy the settings of another font, brush or pen into the canvas's own; null does nothing.
    void SetFont(const TFont* Value);
    void SetBrush(const TBrush* Value);
    void SetPen(const TPen* Value);
    ///@}

    /// The pen position's column; TextOut leaves it at the end of the text.
    int PenX() const { return FPenX; }
    /// The pen position's row.
    int PenY() const { return FPenY; }
    /// Moves the pen position; draws nothing.
    void MoveTo(int X, int Y);

    // Every drawing operation below needs a handle: without one it calls CreateHandle, and if
    // there is still none it raises EInvalidOperation.

    /// Fills Rect (right and bottom edges excluded) with the brush colour; bsClear fills nothing.
    void FillRect(const TRect& Rect);
    /// Draws Text with the cell's top-left at (X, Y) in the font colour. With a bsSolid brush the
    /// cell (TextWidth x TextHeight) is filled with the brush colour first. The pen position moves
    /// to the end of the text.
    void TextOut(int X, int Y, std::string_view Text);
    /// The sum of the characters' advances in the current font.
    int TextWidth(std::string_view Text);
    /// The font's cell height.
    int TextHeight(std::string_view Text);

    /// Before every drawing operation.
    TNotifyEvent OnChanging;
    TNotifyEvent OnChange; ///< after every drawing operation

protected:
    /// Called when a drawing operation needs a handle that the canvas does not have; a canvas
    /// that can obtain one sets it here with SetHandle.
    virtual void CreateHandle();
    /// Makes sure a handle is there (CreateHandle), or raises EInvalidOperation.
    void RequireHandle();
    /// Before a drawing operation: fires OnChanging.
    virtual void Changing();
    /// After a drawing operation: fires OnChange.
    virtual void Changed();

private:
    /// The target of the handle, and a palette index for a colour on it.
    const TPixelTarget& Target() const;
    uint8_t IndexOf(TColor Color) const;

    HDC FHandle = nullptr;
    std::unique_ptr<TFont> FFont;
    std::unique_ptr<TBrush> FBrush;
    std::unique_ptr<TPen> FPen;
    int FPenX = 0;
    int FPenY = 0;
};

} // namespace lumo
