// The font's settings as a form definition stores them, and where its glyphs come from.
#include <climits>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/graphics/Brush.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/FontFiles.h"
#include "platform/graphics/GlyphCache.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Utf8Path.h"
#include "tests/support/TempFolder.h"

namespace lumo {

namespace {
// Goes through the property table by name, as a form definition does, instead of calling the
// setter. An unknown name fails the test and returns false without a null dereference; otherwise
// the result is the property's own answer, false when it refuses the value.
bool SetProp(TObject& obj, const char* name, const TValue& v) {
    const TPropInfo* p = obj.ClassType().FindProp(name);
    EXPECT_NE(p, nullptr) << name;
    return p != nullptr && p->Set(&obj, *p, v, nullptr);
}

TValue SetOf(std::vector<std::string> items) {
    TValue v;
    v.kind = TValue::Kind::Set;
    v.Items = std::move(items);
    return v;
}
} // namespace

// A point is 1/72 inch, so the height is minus Size * 96 / 72, rounded: 16 gives 21.33 and so -21,
// 32 gives 42.67 and so -43. The way back rounds as well: 21 * 72 / 96 is 15.75, which must read
// as 16; cutting it off would give 15.
TEST(Font, SizeIsPointsAtNinetySixPixelsPerInch) {
    struct Case {
        int Size, Height;
    };
    for (const Case c : {Case{16, -21}, {32, -43}, {8, -11}, {10, -13}, {12, -16}, {0, 0}}) {
        TFont f;
        f.SetSize(c.Size);
        EXPECT_EQ(f.Height(), c.Height) << c.Size;
        EXPECT_EQ(f.Size(), c.Size) << c.Size;
    }
    TFont f;
    // 11 * 72 / 96 is 8.25, which rounds to 8.
    f.SetHeight(-11); // the form's own font
    EXPECT_EQ(f.Size(), 8);
}

TEST(Font, PublishedPropertiesTakeWhatAFormDefinitionStores) {
    TFont f;
    EXPECT_TRUE(SetProp(f, "Charset", TValue::Ident("SHIFTJIS_CHARSET")));
    EXPECT_EQ(f.Charset(), SHIFTJIS_CHARSET);
    EXPECT_TRUE(SetProp(f, "Color", TValue::Ident("clRed")));
    EXPECT_EQ(f.Color(), clRed);
    EXPECT_TRUE(SetProp(f, "Color", TValue::Integer(0x123456)));
    EXPECT_EQ(f.Color(), 0x123456);
    EXPECT_TRUE(SetProp(f, "Height", TValue::Integer(-12)));
    EXPECT_EQ(f.Height(), -12);
    EXPECT_TRUE(SetProp(f, "Name", TValue::String("MS Sans Serif")));
    EXPECT_EQ(f.Name(), "MS Sans Serif");
    // Size has no value apart from Height: setting 16 replaces the -12 stored above with -21.
    EXPECT_TRUE(SetProp(f, "Size", TValue::Integer(16)));
    EXPECT_EQ(f.Height(), -21);
    // The second name is in lower case on purpose: set elements are matched without regard to
    // case.
    EXPECT_TRUE(SetProp(f, "Style", SetOf({"fsBold", "fsitalic"})));
    EXPECT_EQ(f.Style(), FontStyles(fsBold) | FontStyles(fsItalic));
    EXPECT_TRUE(SetProp(f, "Style", SetOf({})));
    EXPECT_EQ(f.Style(), 0);

    const TPropInfo* style = TFont::StaticClass().FindProp("Style");
    // A style that is not empty, so that the refused values below have something they could
    // wrongly overwrite.
    f.SetStyle(FontStyles(fsUnderline));
    EXPECT_EQ(style->Get(&f).Items, std::vector<std::string>{"fsUnderline"});

    // What does not suit a property is refused and changes nothing.
    EXPECT_FALSE(SetProp(f, "Color", TValue::Ident("clNoSuchColour")));
    // 256 is one more than a byte can hold.
    EXPECT_FALSE(SetProp(f, "Charset", TValue::Integer(256)));
    // One unknown name refuses the whole set; fsBold must not be applied on its own, which the
    // last check of Style confirms.
    EXPECT_FALSE(SetProp(f, "Style", SetOf({"fsBold", "fsWide"})));
    EXPECT_FALSE(SetProp(f, "Style", TValue::Ident("fsBold")));
    EXPECT_FALSE(SetProp(f, "Name", TValue::Integer(1)));
    EXPECT_EQ(f.Color(), 0x123456);
    EXPECT_EQ(f.Charset(), SHIFTJIS_CHARSET);
    EXPECT_EQ(f.Style(), FontStyles(fsUnderline));
}

TEST(Font, CanvasPublishesItsFontBrushAndPen) {
    TCanvas c;
    const TPropInfo* font = TCanvas::StaticClass().FindProp("Font");
    ASSERT_NE(font, nullptr);
    // Compares pointers: the property hands out the canvas's own font, so a change made through it
    // reaches the drawing.
    EXPECT_EQ(font->GetObject(&c), c.Font());
    EXPECT_EQ(TCanvas::StaticClass().FindProp("Brush")->GetObject(&c), c.Brush());
    EXPECT_TRUE(SetProp(*c.Brush(), "Style", TValue::Ident("bsClear")));
    EXPECT_EQ(c.Brush()->Style(), bsClear);
    // Style is refused as a number, although a font's Color accepts one.
    EXPECT_FALSE(SetProp(*c.Brush(), "Style", TValue::Integer(2)));
}

TEST(Font, EveryFaceIsDrawnWithALiberationFamily) {
    struct Case {
        const char* Name;
        TFontStyles Style;
        const char* File;
    };
    for (const Case c : {
             Case{"Arial", 0, "/LiberationSans-Regular.ttf"},
             {"arial", 0, "/LiberationSans-Regular.ttf"},
             {"MS Sans Serif", 0, "/LiberationSans-Regular.ttf"},
             {"\x82\x6c\x82\x72 \x82\x6f\x83\x53\x83\x56\x83\x62\x83\x4e", 0,
              "/LiberationSans-Regular.ttf"},
             {"", 0, "/LiberationSans-Regular.ttf"},
             {"Arial", FontStyles(fsBold), "/LiberationSans-Bold.ttf"},
             {"Arial", FontStyles(fsBold) | FontStyles(fsItalic), "/LiberationSans-BoldItalic.ttf"},
             {"Arial", FontStyles(fsUnderline), "/LiberationSans-Regular.ttf"},
             {"Times New Roman", FontStyles(fsItalic), "/LiberationSerif-Italic.ttf"},
             {"Courier New", 0, "/LiberationMono-Regular.ttf"},
         }) {
        // The folder depends on the machine, so the check covers the end of the path. Bold and
        // italic choose a file; underline does not, as it is drawn as a line over the regular
        // glyphs.
        const std::string& path = FontFileFor(c.Name, c.Style);
        EXPECT_TRUE(path.ends_with(c.File)) << c.Name << " -> " << path;
    }
}

TEST(Font, MissingFontFileIsAClearError) {
    // The directories are shared by the whole process. Changing them must also let go of strikes
    // loaded earlier, or this request could be met from memory and raise nothing.
    SetFontDirectories({"/nonexistent/fonts"});
    try {
        (void)StrikeFor("Arial", 0, -21);
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        // The message has to carry the face asked for, the file it maps to and the folder
        // searched.
        EXPECT_NE(e.Message().find("\"Arial\""), std::string::npos) << e.Message();
        EXPECT_NE(e.Message().find("LiberationSans-Regular.ttf"), std::string::npos);
        EXPECT_NE(e.Message().find("/nonexistent/fonts"), std::string::npos);
    }
    // An empty list brings back the usual directories for the tests that follow. The request that
    // just failed then succeeds, so the failure was not kept.
    SetFontDirectories({});
    EXPECT_EQ(StrikeFor("Arial", 0, -21).Ppem(), 21);
}

// A game unpacked into a user's folder carries its font there: a path that is not ASCII (UTF-8
// inside the program, wide at the system's calls on Windows) is found and read; a file that is
// no font is refused by name.
TEST(Font, AFontInAFolderWithANonAsciiNameIsRead) {
    // Looked up before the directories change, as this is the file to copy; afterwards the same
    // call gives the path in the new folder.
    const std::string installed = FontFileFor("Arial", 0);
    TTempFolder temp;
    ASSERT_TRUE(temp.Made());
    const std::string folder = Utf8FromPath(temp.Path()) + "/Zo\xc3\xab \xe6\x97\xa5";
    std::filesystem::create_directory(PathFromUtf8(folder));
    std::filesystem::copy_file(PathFromUtf8(installed),
                               PathFromUtf8(folder + "/LiberationSans-Regular.ttf"));
    SetFontDirectories({folder});
    EXPECT_EQ(FontFileFor("Arial", 0), folder + "/LiberationSans-Regular.ttf");
    EXPECT_EQ(StrikeFor("Arial", 0, -17).Ppem(), 17);

    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the font is read. The serif file is used to leave the good sans copy alone.
    std::ofstream(PathFromUtf8(folder + "/LiberationSerif-Regular.ttf")) << "not a font";
    try {
        (void)StrikeFor("Times New Roman", 0, -17);
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_NE(e.Message().find("Cannot read the font file " + folder), std::string::npos)
            << e.Message();
    }
    // Reset while temp still exists, so no later lookup points into its folder.
    SetFontDirectories({});
}

TEST(Font, HeightBecomesPixelsPerEmAndCell) {
    struct Case {
        int Height, Ppem, Ascent, Descent;
    };
    // Negative: the em; positive: the whole cell; 0: twelve points.
    for (const Case c : {Case{-21, 21, 19, 4},
                         {-43, 43, 39, 9},
                         {23, 21, 19, 4},
                         {48, 43, 39, 9},
                         {0, 16, 14, 3},
                         {-1, 1, 1, 0}}) {
        // A positive height is split into ascent and descent: 23 is 19 + 4 and leads to 21 pixels
        // per em, the same strike values as -21. Height 0 stands for 12 points, 12 * 96 / 72 = 16.
        const TGlyphStrike& s = StrikeFor("Arial", 0, c.Height);
        EXPECT_EQ(s.Ppem(), c.Ppem) << c.Height;
        EXPECT_EQ(s.Ascent(), c.Ascent) << c.Height;
        EXPECT_EQ(s.Descent(), c.Descent) << c.Height;
    }
    // The first is one past the largest em allowed. INT_MIN has no positive counterpart in an int,
    // so the range must be checked without simply negating it.
    for (int height : {-(MaxPixelsPerEm + 1), INT_MIN, INT_MAX})
        EXPECT_THROW((void)StrikeFor("Arial", 0, height), Exception) << height;
}

} // namespace lumo
