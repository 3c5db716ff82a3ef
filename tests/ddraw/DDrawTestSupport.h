#pragma once
// Shared by the DirectDraw support tests: an in-memory display with the software driver in
// exclusive mode, fresh fault hooks per test, a temporary folder for bitmap files, an empty
// resource table, and short ways to read and write surface pixels.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "ddraw/DirectDraw.h"
#include "platform/directdraw/DirectDrawFaults.h"
#include "platform/display/MemoryDisplay.h"
#include "tests/gdi/BmpWriter.h"

// Expects fn to raise exactly type E with exactly the message given.
template <typename E, typename Fn> void ExpectRaises(Fn&& fn, const std::string& message) {
    try {
        fn();
        ADD_FAILURE() << "nothing raised; expected \"" << message << "\"";
    } catch (const E& e) {
        EXPECT_EQ(message, e.Message());
    }
}

class DDrawTest : public ::testing::Test {
protected:
    void SetUp() override;
    // Nothing of the driver may stay alive once a test has given back what it made.
    void TearDown() override;

    IDirectDrawSurface* MakeSurface(DWORD width, DWORD height);
    // Writes bytes to a file in the test's folder; returns its full path.
    std::string WriteFile(const std::string& name, const std::vector<uint8_t>& bytes);

    // Pixels through GetDC, rows packed without the pitch.
    static std::vector<uint8_t> Read(IDirectDrawSurface* s);
    static void Fill(IDirectDrawSurface* s, uint8_t value);
    static std::pair<DWORD, DWORD> SizeOf(IDirectDrawSurface* s);

    TMemoryDisplay Display;
    TDDFaultScope Faults;
    IDirectDraw* DD = nullptr;
    std::filesystem::path Dir;
};

// The 3-3-2 default as a colour table: a bitmap with it keeps its indices on a surface that has
// no palette of its own, so a copy can be checked index for index.
std::vector<RGBQUAD> DefaultColorTable();

// An 8-bit bitmap of width x height whose pixel (x, y) is pixel(x, y), with the default table.
std::vector<uint8_t> IndexedBmp(int32_t width, int32_t height,
                                const std::function<uint32_t(int32_t, int32_t)>& pixel);

// Entries print as (red, green, blue, flags) in assertion messages.
void PrintTo(const PALETTEENTRY& e, std::ostream* os);
