// "Test" at 16 points, pixel for pixel, against a stored picture ('#' ink, '.' background).
// LUMO_REGENERATE_GOLDEN=1 rewrites the picture from the current drawing; look at the change.
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

#include "platform/graphics/Canvas.h"
#include "tests/graphics/TestSurface.h"

namespace lumo {

namespace {
std::string Picture(const TTestSurface& s) {
    std::string text;
    for (int y = 0; y < s.Height(); ++y) {
        for (int x = 0; x < s.Width(); ++x)
            text += s.At(x, y) == kWhite ? '#' : '.';
        text += '\n';
    }
    return text;
}
} // namespace

TEST(Golden, Test16Points) {
    // The cell of "Test" (41 x 23) with two pixels of margin all round.
    TTestSurface s(45, 27, kBlack);
    TCanvas c;
    c.SetHandle(s.Dc());
    c.Font()->SetName("Arial");
    c.Font()->SetSize(16);
    c.Font()->SetColor(clWhite);
    c.Brush()->SetStyle(bsClear);
    c.TextOut(2, 2, "Test");
    c.SetHandle(nullptr);
    const std::string drawn = Picture(s);

    const std::string path = std::string(LUMO_GRAPHICS_GOLDEN_DIR) + "/Test16.txt";
    if (const char* regen = std::getenv("LUMO_REGENERATE_GOLDEN"); regen && *regen == '1') {
        std::ofstream(path, std::ios::binary) << drawn;
        GTEST_SKIP() << "regenerated " << path;
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << "missing " << path << " (run with LUMO_REGENERATE_GOLDEN=1)";
    std::stringstream golden;
    golden << in.rdbuf();
    EXPECT_EQ(drawn, golden.str()) << "drawn:\n" << drawn;
}

} // namespace lumo
