#include "platform/graphics/GlyphCache.h"

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include "platform/graphics/FontFiles.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FileStream.h"

namespace lumo {

namespace {
// Windows-1252's characters 0x80 to 0x9F; 0 where the code page has none. The rest of the
// 8-bit range is Latin-1.
constexpr uint16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

FT_ULong CodePoint(unsigned char c) {
    if (c >= 0x80 && c < 0xA0)
        return kCp1252High[c - 0x80];
    return c;
}

// round(units * ppem / upem) for non-negative units.
int Scale(int64_t units, int ppem, int upem) {
    if (units < 0)
        return -Scale(-units, ppem, upem);
    return static_cast<int>((units * ppem * 2 + upem) / (int64_t{upem} * 2));
}

struct TWinMetrics {
    int Ascent;
    int Descent;
};

// The Windows ascent and descent in font units; from the horizontal header when the face has no
// OS/2 table.
TWinMetrics WinMetrics(FT_Face face) {
    if (const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        os2 != nullptr && os2->version != 0xFFFF)
        return {os2->usWinAscent, os2->usWinDescent};
    return {face->ascender, -face->descender};
}

// Font files above this are refused rather than read whole into memory (the largest of the
// usual families is about 20 MiB).
constexpr int64_t kMaxFontFileBytes = int64_t{128} << 20;

// Reads the whole of the font file at Path into Data; false when it cannot be opened or read,
// is empty or is larger than kMaxFontFileBytes.
bool ReadFontFile(const std::string& path, std::vector<FT_Byte>& data) {
    try {
        TFileStream file(path, fmOpenRead);
        const int64_t size = file.Size();
        if (size <= 0 || size > kMaxFontFileBytes)
            return false;
        data.resize(static_cast<size_t>(size));
        return file.Read(data.data(), data.size()) == data.size();
    } catch (const EFOpenError&) {
        return false;
    }
}

// One owner per FreeType handle, as for SDL's: the library outlives its faces (members are
// destroyed in reverse order), and a face is freed on every path, a throwing push_back included.
struct TLibraryDone {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct TFaceDone {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using TLibraryPtr = std::unique_ptr<FT_LibraryRec_, TLibraryDone>;
using TFacePtr = std::unique_ptr<FT_FaceRec_, TFaceDone>;

class TCache {
public:
    TCache() {
        FT_Library library = nullptr;
        if (FT_Init_FreeType(&library) != 0)
            throw Exception("Cannot start the font rasteriser");
        FLibrary.reset(library);
    }
    ~TCache() {
        FStrikes.clear(); // the strikes use the faces
        FFaces.clear();
    }
    TCache(const TCache&) = delete;
    TCache& operator=(const TCache&) = delete;

    FT_Face FaceFor(const std::string& path, std::string_view name) {
        for (const FaceEntry& f : FFaces)
            if (f.Path == path)
                return f.Face.get();
        const std::string cannotRead =
            "Cannot read the font file " + path + " for the font \"" + std::string(name) + "\"";
        // The file is read through the program's own file calls, not FreeType's: those take the
        // UTF-8 path on every system (FreeType's would not open a non-ASCII path on Windows).
        std::vector<FT_Byte> data;
        if (!ReadFontFile(path, data))
            throw Exception(cannotRead);
        FT_Face raw = nullptr;
        if (FT_New_Memory_Face(FLibrary.get(), data.data(), static_cast<FT_Long>(data.size()), 0,
                               &raw) != 0)
            throw Exception(cannotRead);
        TFacePtr face(raw);
        if (!FT_IS_SCALABLE(raw) || raw->units_per_EM == 0)
            throw Exception("The font file " + path + " for the font \"" + std::string(name) +
                            "\" has no outlines");
        FFaces.push_back({path, std::move(data), std::move(face)});
        return raw;
    }

    TGlyphStrike& StrikeFor(FT_Face face, int ppem) {
        for (const auto& s : FStrikes)
            if (s->Face() == face && s->Ppem() == ppem)
                return *s;
        FStrikes.push_back(std::make_unique<TGlyphStrike>(face, ppem));
        return *FStrikes.back();
    }

private:
    struct FaceEntry {
        std::string Path;
        std::vector<FT_Byte> Data; // the face reads from it for its whole life: freed after it
        TFacePtr Face;
    };
    TLibraryPtr FLibrary;
    std::vector<FaceEntry> FFaces;
    std::vector<std::unique_ptr<TGlyphStrike>> FStrikes;
};

TCache& Cache() {
    static TCache cache;
    return cache;
}

int PixelsPerEm(FT_Face face, int height) {
    int64_t ppem;
    if (height < 0)
        ppem = -int64_t{height};
    else if (height > 0) {
        // A cell height: the em that gives a cell of that many pixels.
        const TWinMetrics m = WinMetrics(face);
        const int64_t cell = int64_t{m.Ascent} + m.Descent;
        ppem = cell > 0 ? (int64_t{height} * face->units_per_EM * 2 + cell) / (cell * 2) : height;
        if (ppem < 1)
            ppem = 1;
    } else
        ppem = DefaultPixelsPerEm;
    if (ppem > MaxPixelsPerEm)
        throw Exception("Font height " + std::to_string(height) + " is out of range");
    return static_cast<int>(ppem);
}
} // namespace

TGlyphStrike::TGlyphStrike(FT_FaceRec_* Face, int Ppem) : FFace(Face), FPpem(Ppem) {
    const int upem = FFace->units_per_EM;
    const TWinMetrics m = WinMetrics(FFace);
    FAscent = Scale(m.Ascent, Ppem, upem);
    FDescent = Scale(m.Descent, Ppem, upem);
    // FreeType gives the underline's centre; the rows start half its thickness above.
    FUnderlineThickness = std::max(1, Scale(FFace->underline_thickness, Ppem, upem));
    FUnderlineOffset =
        std::max(1, Scale(-FFace->underline_position, Ppem, upem) - FUnderlineThickness / 2);
    if (const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(FFace, FT_SFNT_OS2));
        os2 != nullptr && os2->version != 0xFFFF) {
        FStrikeoutThickness = std::max(1, Scale(os2->yStrikeoutSize, Ppem, upem));
        FStrikeoutOffset = Scale(os2->yStrikeoutPosition, Ppem, upem);
    } else {
        FStrikeoutThickness = FUnderlineThickness;
        FStrikeoutOffset = FAscent / 3;
    }
}

const TGlyph& TGlyphStrike::Glyph(unsigned char C) {
    if (const auto& g = FGlyphs[C])
        return *g;
    return Load(C);
}

const TGlyph& TGlyphStrike::Load(unsigned char C) {
    // Faces are shared between strikes: the size is set again before every render.
    if (FT_Set_Pixel_Sizes(FFace, 0, static_cast<FT_UInt>(FPpem)) != 0)
        throw Exception("Cannot size the font " + std::string(FFace->family_name) + " to " +
                        std::to_string(FPpem) + " pixels");
    const FT_UInt index = FT_Get_Char_Index(FFace, CodePoint(C));
    if (FT_Load_Glyph(FFace, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) !=
            0 ||
        FFace->glyph->bitmap.pixel_mode != FT_PIXEL_MODE_MONO)
        throw Exception("Cannot draw the character " + std::to_string(C) + " of the font " +
                        std::string(FFace->family_name));
    const FT_GlyphSlot slot = FFace->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    auto g = std::make_unique<TGlyph>();
    g->Advance = static_cast<int32_t>((slot->advance.x + 32) >> 6);
    g->Left = slot->bitmap_left;
    g->Top = slot->bitmap_top;
    g->Width = static_cast<int32_t>(bm.width);
    g->Rows = static_cast<int32_t>(bm.rows);
    g->Ink.resize(size_t{bm.width} * bm.rows);
    for (unsigned row = 0; row < bm.rows; ++row) {
        const unsigned char* src = bm.buffer + static_cast<ptrdiff_t>(row) * bm.pitch;
        for (unsigned col = 0; col < bm.width; ++col)
            g->Ink[size_t{row} * bm.width + col] = (src[col >> 3] >> (7 - (col & 7))) & 1;
    }
    FGlyphs[C] = std::move(g);
    return *FGlyphs[C];
}

int64_t TGlyphStrike::TextWidth(std::string_view Text) {
    int64_t width = 0;
    for (char c : Text)
        width += Glyph(static_cast<unsigned char>(c)).Advance;
    return width;
}

TGlyphStrike& StrikeFor(std::string_view Name, TFontStyles Style, int Height) {
    TCache& cache = Cache();
    FT_Face face = cache.FaceFor(FontFileFor(Name, Style), Name);
    return cache.StrikeFor(face, PixelsPerEm(face, Height));
}

} // namespace lumo
