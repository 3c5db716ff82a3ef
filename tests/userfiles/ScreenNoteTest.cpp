// The notes to the player as pictures: the text in the font's characters, shortened to fit the
// picture, drawn light on dark inside its band, and handed to the display for its time.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/graphics/GlyphCache.h"
#include "runner/ScreenNote.h"
#include "tests/support/MemoryDisplay.h"

namespace lumo {

namespace {

TGlyphStrike& NoteStrike() {
    return StrikeFor("Arial", 0, -16);
}

TEST(ScreenNote, TextBecomesTheFontsCharacters) {
    struct {
        const char* Name;
        std::string Text;
        std::string Line;
    } cases[] = {
        {"ASCII", "Screenshot saved: lumojump-20240131-235959.png",
         "Screenshot saved: lumojump-20240131-235959.png"},
        {"Latin-1 from UTF-8", "/home/m\xC3\xBCller/\xC3\x85", "/home/m\xFCller/\xC5"},
        {"outside Latin-1", "\xE2\x82\xAC 5 \xF0\x9F\x98\x80!", "? 5 ?!"},
        {"a stray byte", "bad \xFF byte", "bad ? byte"},
        {"a cut sequence", "cut \xC3", "cut ?"},
        {"a sequence broken off", "x\xE2\x82y", "x?y"},
        {"an overlong form", "\xC0\xAF\xE0\x80\xAF.", "??."},
        {"control characters", "tab\there\n", "tab?here?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(FitNoteText(NoteStrike(), c.Text, 100000), c.Line);
    }
}

// Both ends of a long message carry meaning (what failed, and why): the middle goes.
TEST(ScreenNote, ALongTextLosesItsMiddleToAnEllipsis) {
    TGlyphStrike& strike = NoteStrike();
    const std::string head = "Best score not saved: cannot make the folder /home/";
    const std::string tail = "/lumojump: Not a directory";
    const std::string text = head + std::string(200, 'x') + tail;
    for (int64_t room : {300, 568}) {
        SCOPED_TRACE(room);
        const std::string line = FitNoteText(strike, text, room);
        const size_t cut = line.find('\x85');
        ASSERT_NE(cut, std::string::npos) << line;
        EXPECT_EQ(line.find('\x85', cut + 1), std::string::npos);
        const std::string kept = line.substr(0, cut);
        const std::string end = line.substr(cut + 1);
        EXPECT_EQ(text.compare(0, kept.size(), kept), 0) << line;
        EXPECT_EQ(text.compare(text.size() - end.size(), end.size(), end), 0) << line;
        EXPECT_TRUE(kept.size() == end.size() || kept.size() == end.size() + 1) << line;
        EXPECT_LE(strike.TextWidth(line), room);
        // As much as fits: one character more of either end would not.
        const unsigned char next = static_cast<unsigned char>(
            kept.size() > end.size() ? text[text.size() - 1 - end.size()] : text[kept.size()]);
        EXPECT_GT(strike.TextWidth(line) + strike.Glyph(next).Advance, room);
    }
    // A text that fits is left whole, however close to the edge.
    EXPECT_EQ(FitNoteText(strike, head, strike.TextWidth(head)), head);
}

struct TInk {
    int32_t Left = 1 << 30, Top = 1 << 30, Right = -1, Bottom = -1;
    size_t Count = 0;
};

TEST(ScreenNote, TheNoteIsLightTextInsideADarkBand) {
    struct {
        const char* Name;
        std::string Text;
    } cases[] = {
        {"screenshot", "Screenshot saved: lumojump-20240131-235959.png"},
        {"best score", "Best score not saved: cannot make the folder /home/" +
                           std::string(120, 'x') + "/lumojump: Not a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const TNoteImage note = RenderNote(c.Text);
        ASSERT_EQ(note.Pixels.size(), static_cast<size_t>(note.Width * note.Height));
        // No wider than the picture with a margin each side.
        EXPECT_LE(note.Width, kDisplayWidth - 32);
        EXPECT_GE(note.Height, NoteStrike().CellHeight());
        const uint32_t edge = note.Pixels[0];
        const uint32_t band = note.Pixels[static_cast<size_t>(note.Width + 1)];
        TInk ink;
        uint32_t inkColour = 0;
        for (int32_t y = 0; y < note.Height; ++y) {
            for (int32_t x = 0; x < note.Width; ++x) {
                const uint32_t p = note.Pixels[static_cast<size_t>(y * note.Width + x)];
                if (x == 0 || y == 0 || x == note.Width - 1 || y == note.Height - 1) {
                    ASSERT_EQ(p, edge) << x << "," << y;
                } else if (p != band) {
                    if (ink.Count++ == 0)
                        inkColour = p;
                    ASSERT_EQ(p, inkColour) << "one colour of text, no anti-aliasing";
                    ink.Left = std::min(ink.Left, x);
                    ink.Right = std::max(ink.Right, x);
                    ink.Top = std::min(ink.Top, y);
                    ink.Bottom = std::max(ink.Bottom, y);
                }
            }
        }
        ASSERT_GT(ink.Count, 200u);
        // Readable: the text far lighter than the band, every channel.
        for (int shift : {0, 8, 16})
            EXPECT_GE(int((inkColour >> shift) & 0xFF) - int((band >> shift) & 0xFF), 160);
        // The text inside the band, with room around it, and the band no wider than the text.
        EXPECT_GE(ink.Left, 4);
        EXPECT_GE(ink.Top, 2);
        EXPECT_LE(ink.Right, note.Width - 5);
        EXPECT_LE(ink.Bottom, note.Height - 2);
        EXPECT_LE(note.Width - (ink.Right - ink.Left + 1), 32);
    }
}

class TOverlayDisplay : public TMemoryDisplay {
public:
    void ShowOverlay(const TOverlayImage& image, uint32_t ms) override {
        Pixels.assign(image.Pixels, image.Pixels + static_cast<size_t>(image.Width) *
                                                       static_cast<size_t>(image.Height));
        Width = image.Width;
        Height = image.Height;
        Ms = ms;
        ++Calls;
    }
    std::vector<uint32_t> Pixels;
    int32_t Width = 0;
    int32_t Height = 0;
    uint32_t Ms = 0;
    int Calls = 0;
};

TEST(ScreenNote, TheDisplayGetsTheNoteForTwoSeconds) {
    TOverlayDisplay display;
    const std::string text = "Screenshot saved: lumojump-20240131-235959.png";
    ShowScreenNote(display, text);
    const TNoteImage note = RenderNote(text);
    EXPECT_EQ(display.Calls, 1);
    EXPECT_EQ(display.Ms, 2000u);
    EXPECT_EQ(display.Width, note.Width);
    EXPECT_EQ(display.Height, note.Height);
    EXPECT_TRUE(display.Pixels == note.Pixels);
}

} // namespace

} // namespace lumo
