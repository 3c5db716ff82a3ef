#pragma once
// Shared by the DirectDraw support tests: the DirectDraw fixture with the driver in exclusive
// mode, a temporary folder for bitmap files and an empty resource table.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/directdraw/DirectDraw.h"
#include "tests/gdi/BmpWriter.h"
#include "tests/support/DirectDrawFixture.h"
#include "tests/support/TempFolder.h"

namespace lumo {

// Expects fn to raise exactly type E with exactly the message given.
template <typename E, typename Fn> void ExpectRaises(Fn&& fn, const std::string& message) {
    try {
        fn();
        ADD_FAILURE() << "nothing raised; expected \"" << message << "\"";
    } catch (const E& e) {
        EXPECT_EQ(message, e.Message());
    }
}

// The DirectDraw fixture with a DirectDraw object in exclusive mode, a temporary folder for
// bitmap files and an empty resource table.
class DDrawTest : public DDTest {
protected:
    void SetUp() override;
    void TearDown() override;

    IDirectDrawSurface* MakeSurface(DWORD width, DWORD height) {
        return MakeOffscreen(DD, width, height);
    }
    // Writes bytes to a file in the test's folder; returns its full path.
    std::string WriteFile(const std::string& name, const std::vector<uint8_t>& bytes);
    static std::pair<DWORD, DWORD> SizeOf(IDirectDrawSurface* s);

    IDirectDraw* DD = nullptr;
    TTempFolder Dir{"lumo-ddraw-"};
};

// The 3-3-2 default as a colour table: a bitmap with it keeps its indices on a surface that has
// no palette of its own, so a copy can be checked index for index.
std::vector<RGBQUAD> DefaultColorTable();

// An 8-bit bitmap of width x height whose pixel (x, y) is pixel(x, y), with the default table.
std::vector<uint8_t> IndexedBmp(int32_t width, int32_t height,
                                const std::function<uint32_t(int32_t, int32_t)>& pixel);

// Entries print as (red, green, blue, flags) in assertion messages.
void PrintTo(const PALETTEENTRY& e, std::ostream* os);

} // namespace lumo
