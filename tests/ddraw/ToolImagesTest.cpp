// Pictures saved by an image tool in each header form it writes show their own colours through
// the display palette and the image surface, as the host shows its image.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ddraw/BitmapSurface.h"
#include "ddraw/Palette.h"
#include "tests/ddraw/DDrawTestSupport.h"

namespace lumo {

namespace {

// The picture's colour at (x, y); see images/README.md.
PALETTEENTRY Expected(int32_t x, int32_t y) {
    const int c = (3 * x + 5 * y) % 48;
    return PALETTEENTRY{static_cast<uint8_t>(37 * c % 256), static_cast<uint8_t>(91 * c % 256),
                        static_cast<uint8_t>(255 - 23 * c % 256), 0};
}

class ToolImagesTest : public DDrawTest {};

TEST_F(ToolImagesTest, EveryHeaderFormShowsThePicturesColours) {
    for (const char* name : {"os2-core-12.bmp", "info-40.bmp", "v5-124.bmp"}) {
        SCOPED_TRACE(name);
        const std::string path = std::string(LUMO_TEST_IMAGES) + "/" + name;
        IDirectDrawSurface* primary = MakePrimary(DD);
        IDirectDrawPalette* palette = LoadPalette(DD, path);
        ASSERT_DD(DD_OK, primary->SetPalette(palette));
        IDirectDrawSurface* image = LoadBitmapSurface(DD, path, 0, 0);
        ASSERT_EQ(SizeOf(image), (std::pair<DWORD, DWORD>{24, 16}));
        std::vector<PALETTEENTRY> entries(256);
        ASSERT_DD(DD_OK, palette->GetEntries(0, 0, 256, entries.data()));
        const std::vector<uint8_t> indices = Read(image);
        int wrong = 0;
        for (int32_t y = 0; y < 16; ++y)
            for (int32_t x = 0; x < 24; ++x) {
                PALETTEENTRY shown = entries[indices[static_cast<size_t>(y * 24 + x)]];
                shown.peFlags = 0;
                if (shown != Expected(x, y) && ++wrong <= 3)
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ")";
            }
        EXPECT_EQ(wrong, 0);
        image->Release();
        primary->Release();
        palette->Release();
    }
}

} // namespace

} // namespace lumo
