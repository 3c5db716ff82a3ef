// Drawing a line that was drawn before allocates nothing: the score line is redrawn every frame
// while a game is over.
#include <cstdlib>
#include <gtest/gtest.h>
#include <new>

#include "platform/graphics/Canvas.h"
#include "tests/graphics/TestSurface.h"

namespace {
bool gCounting = false;
int gAllocations = 0;
} // namespace

void* operator new(std::size_t size) {
    if (gCounting)
        ++gAllocations;
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

TEST(Allocation, RedrawingTheSameLineAllocatesNothing) {
    TTestSurface s(640, 64);
    TCanvas c;
    c.SetHandle(s.Dc());
    c.Font()->SetName("Arial");
    const char* line = "Game Over   Score = 12 ";
    auto draw = [&] {
        c.Font()->SetSize(32);
        c.Font()->SetColor(clRed);
        c.Brush()->SetColor(clWhite);
        c.Brush()->SetStyle(bsSolid);
        c.FillRect(Rect(0, 0, 640, 64));
        c.Brush()->SetStyle(bsClear);
        c.TextOut((640 - c.TextWidth(line)) / 2, 0, line);
    };
    draw(); // loads the face and renders the glyphs once
    gAllocations = 0;
    gCounting = true;
    int* volatile probe = new int(1); // the counter itself works
    delete probe;
    ASSERT_EQ(gAllocations, 1);
    gAllocations = 0;
    draw();
    draw();
    gCounting = false;
    EXPECT_EQ(gAllocations, 0);
    EXPECT_GT(s.Count(kRed), 0);
}
