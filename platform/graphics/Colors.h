/*
 * Defines the colour constants, a table that pairs their names with their values, and a mask that
 * strips a colour to its 24 colour bits. The table takes its values from the constants, so
 * changing a constant changes what its name stands for in a stored property too. A new constant
 * needs its own table entry before that name is accepted. Several names share one value, so a name
 * leads to one colour but a colour does not lead back to one name.
 */
#pragma once
/// \file
/// Colours of the framework: 0x00BBGGRR values. The system colours (clBtnFace, clWindowText ...)
/// are fixed here to the classic desktop scheme, since there is no desktop to ask.
#include <cstdint>
#include <span>

#include "platform/rtl/TypeInfo.h"

namespace lumo {

/// A colour: 0x00BBGGRR.
using TColor = int32_t;

///@{
/// A standard colour, the same on every screen.
inline constexpr TColor clBlack = 0x000000;
// Red sits in the low byte, the reverse of the usual RRGGBB notation: 0x000080 is red 128 with no
// green or blue.
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clOlive = 0x008080;
// Blue sits in the high byte, so this is blue 128; read as RRGGBB it would be maroon.
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clTeal = 0x808000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clWhite = 0xFFFFFF;
// An alias with the same value as clSilver. A front-to-back search of ColorIdentTable by value
// meets clSilver first, so the alias cannot be told apart once stored as a number.
inline constexpr TColor clLtGray = clSilver;
inline constexpr TColor clDkGray = clGray;
///@}

///@{
/// A system colour, fixed to the classic scheme.
inline constexpr TColor clScrollBar = 0xC0C0C0;
// Blue 128, green 128 and red 0, the same value as clTeal.
inline constexpr TColor clBackground = 0x808000;
inline constexpr TColor clActiveCaption = 0x800000;
inline constexpr TColor clInactiveCaption = 0x808080;
inline constexpr TColor clMenu = 0xC0C0C0;
inline constexpr TColor clWindow = 0xFFFFFF;
inline constexpr TColor clWindowFrame = 0x000000;
inline constexpr TColor clMenuText = 0x000000;
inline constexpr TColor clWindowText = 0x000000;
inline constexpr TColor clCaptionText = 0xFFFFFF;
inline constexpr TColor clActiveBorder = 0xC0C0C0;
inline constexpr TColor clInactiveBorder = 0xC0C0C0;
inline constexpr TColor clAppWorkSpace = 0x808080;
inline constexpr TColor clHighlight = 0x800000;
inline constexpr TColor clHighlightText = 0xFFFFFF;
inline constexpr TColor clBtnFace = 0xC0C0C0;
inline constexpr TColor clBtnShadow = 0x808080;
inline constexpr TColor clGrayText = 0x808080;
inline constexpr TColor clBtnText = 0x000000;
inline constexpr TColor clInactiveCaptionText = 0xC0C0C0;
inline constexpr TColor clBtnHighlight = 0xFFFFFF;
inline constexpr TColor cl3DDkShadow = 0x000000;
inline constexpr TColor cl3DLight = 0xC0C0C0;
inline constexpr TColor clInfoText = 0x000000;
// Blue 0xE1 (225) with green and red at 255, which gives a pale yellow.
inline constexpr TColor clInfoBk = 0xE1FFFF;
///@}

/// The names a stored TColor property accepts.
inline constexpr TIdent ColorIdentTable[] = {
    {"clBlack", clBlack},
    {"clMaroon", clMaroon},
    {"clGreen", clGreen},
    {"clOlive", clOlive},
    {"clNavy", clNavy},
    {"clPurple", clPurple},
    {"clTeal", clTeal},
    {"clGray", clGray},
    {"clSilver", clSilver},
    {"clRed", clRed},
    {"clLime", clLime},
    {"clYellow", clYellow},
    {"clBlue", clBlue},
    {"clFuchsia", clFuchsia},
    {"clAqua", clAqua},
    {"clWhite", clWhite},
    {"clLtGray", clLtGray},
    {"clDkGray", clDkGray},
    {"clScrollBar", clScrollBar},
    {"clBackground", clBackground},
    {"clActiveCaption", clActiveCaption},
    {"clInactiveCaption", clInactiveCaption},
    {"clMenu", clMenu},
    {"clWindow", clWindow},
    {"clWindowFrame", clWindowFrame},
    {"clMenuText", clMenuText},
    {"clWindowText", clWindowText},
    {"clCaptionText", clCaptionText},
    {"clActiveBorder", clActiveBorder},
    {"clInactiveBorder", clInactiveBorder},
    {"clAppWorkSpace", clAppWorkSpace},
    {"clHighlight", clHighlight},
    {"clHighlightText", clHighlightText},
    {"clBtnFace", clBtnFace},
    {"clBtnShadow", clBtnShadow},
    {"clGrayText", clGrayText},
    {"clBtnText", clBtnText},
    {"clInactiveCaptionText", clInactiveCaptionText},
    {"clBtnHighlight", clBtnHighlight},
    {"cl3DDkShadow", cl3DDkShadow},
    {"cl3DLight", cl3DLight},
    {"clInfoText", clInfoText},
    {"clInfoBk", clInfoBk},
};
/// ColorIdentTable as a property's Idents.
inline constexpr std::span<const TIdent> ColorIdents{ColorIdentTable};

/// The 0x00BBGGRR value of a colour, without any high bits.
inline constexpr uint32_t ColorToRGB(TColor c) {
    // TColor is signed, so the cast comes before the mask: -1 becomes 0xFFFFFFFF and then
    // 0x00FFFFFF. The bytes are not reordered; clRed stays 0x0000FF.
    return static_cast<uint32_t>(c) & 0x00FFFFFFu;
}

} // namespace lumo
