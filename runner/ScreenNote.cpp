#include "runner/ScreenNote.h"

#include "platform/graphics/Raster.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Program.h"

namespace lumo {

namespace {

// Liberation Sans (the face every Arial is drawn with) at 16 pixels per em, 12 points: the
// size of a dialog's text, small beside the game's score line and still plain to read.
constexpr const char* kFace = "Arial";
constexpr int kPixelsPerEm = 16;
constexpr int32_t kPadX = 10;
constexpr int32_t kPadY = 4;
// Picture pixels left free at each side of the widest note.
constexpr int32_t kSideMargin = 16;
constexpr uint32_t kBand = 0x202020;
constexpr uint32_t kEdge = 0x808080;
constexpr uint32_t kInk = 0xF0F0F0;
constexpr char kEllipsis = '\x85'; // Windows-1252's horizontal ellipsis

// The next character of UTF-8 Text at I (advanced past it); -1 for a bad sequence, which
// stands for no character: a stray byte, or a lead byte with the continuation bytes that
// follow it, up to where it breaks off or ends too soon.
int32_t NextCodePoint(std::string_view text, size_t& i) {
    const auto lead = static_cast<unsigned char>(text[i++]);
    if (lead < 0x80)
        return lead;
    int more = 0;
    int32_t cp = 0;
    int32_t least = 0; // below it the sequence is an overlong form of a shorter one
    if ((lead & 0xE0) == 0xC0) {
        more = 1;
        cp = lead & 0x1F;
        least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        more = 2;
        cp = lead & 0x0F;
        least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        more = 3;
        cp = lead & 0x07;
        least = 0x10000;
    } else {
        return -1;
    }
    for (int k = 0; k < more; ++k) {
        if (i == text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            return -1;
        cp = (cp << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
    }
    return cp >= least ? cp : -1;
}

// Printable ASCII and Latin-1 are the same characters in Windows-1252; the rest is '?'.
std::string ToCodePage(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const int32_t cp = NextCodePoint(text, i);
        const bool kept = (cp >= 0x20 && cp < 0x7F) || (cp >= 0xA0 && cp <= 0xFF);
        out += kept ? static_cast<char>(cp) : '?';
    }
    return out;
}

} // namespace

std::string FitNoteText(TGlyphStrike& Strike, std::string_view Text, int64_t MaxWidth) {
    const std::string line = ToCodePage(Text);
    if (Strike.TextWidth(line) <= MaxWidth)
        return line;
    // Without kerning a line's width is the sum of its characters' advances: the longest head
    // and tail of equal length (the head one longer at most) that fit around the ellipsis.
    const int64_t room = MaxWidth - Strike.Glyph(static_cast<unsigned char>(kEllipsis)).Advance;
    size_t head = 0;
    size_t tail = 0;
    int64_t used = 0;
    while (head + tail < line.size()) {
        const bool takeTail = tail < head;
        const size_t at = takeTail ? line.size() - 1 - tail : head;
        const int64_t advance = Strike.Glyph(static_cast<unsigned char>(line[at])).Advance;
        if (used + advance > room)
            break;
        used += advance;
        ++(takeTail ? tail : head);
    }
    return line.substr(0, head) + kEllipsis + line.substr(line.size() - tail);
}

TNoteImage RenderNote(std::string_view Text) {
    TGlyphStrike& strike = StrikeFor(kFace, 0, -kPixelsPerEm);
    const std::string line = FitNoteText(strike, Text, kDisplayWidth - 2 * kSideMargin - 2 * kPadX);
    TNoteImage note;
    note.Width = static_cast<int32_t>(strike.TextWidth(line)) + 2 * kPadX;
    note.Height = strike.CellHeight() + 2 * kPadY;
    const size_t count = static_cast<size_t>(note.Width) * static_cast<size_t>(note.Height);
    // The glyphs as the canvas draws them (monochrome), as 1 on 0, then the colours.
    std::vector<uint8_t> ink(count, 0);
    const TPixelTarget target{ink.data(), note.Width, note.Height, note.Width, nullptr};
    DrawGlyphs(target, strike, kPadX, kPadY, line, 0, 1);
    note.Pixels.resize(count);
    for (int32_t y = 0; y < note.Height; ++y) {
        for (int32_t x = 0; x < note.Width; ++x) {
            const size_t i =
                static_cast<size_t>(y) * static_cast<size_t>(note.Width) + static_cast<size_t>(x);
            const bool edge = x == 0 || y == 0 || x == note.Width - 1 || y == note.Height - 1;
            note.Pixels[i] = edge ? kEdge : ink[i] != 0 ? kInk : kBand;
        }
    }
    return note;
}

void ShowScreenNote(IDisplayBackend& Display, std::string_view Text) {
    try {
        const TNoteImage note = RenderNote(Text);
        Display.ShowOverlay(TOverlayImage{note.Pixels.data(), note.Width, note.Height},
                            kScreenNoteMs);
    } catch (const Exception& e) {
        ReportWarning("cannot show a note on the screen: " + e.Message());
    }
}

} // namespace lumo
