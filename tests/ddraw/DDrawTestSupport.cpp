/*
 * Sets up and clears away what the DirectDraw tests share, and builds the bitmaps they load. SetUp
 * empties the resource table and makes the DirectDraw object once the temporary folder is known to
 * exist, and TearDown undoes this in reverse before the base fixture ends. IndexedBmp combines the
 * default colour table with packed rows.
 */
#include "tests/ddraw/DDrawTestSupport.h"

#include <fstream>

#include "ddraw/Palette.h"
#include "platform/gdi/Resources.h"

namespace lumo {

void DDrawTest::SetUp() {
    DDTest::SetUp();
    ClearBitmapResources();
    ASSERT_TRUE(Dir.Made());
    DD = MakeDirectDraw();
}

void DDrawTest::TearDown() {
    // DD is still null when SetUp stopped at the folder check.
    if (DD != nullptr)
        DD->Release();
    ClearBitmapResources();
    DDTest::TearDown();
}

std::string DDrawTest::WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::filesystem::path path = Dir.Path() / name;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    EXPECT_TRUE(out.good()) << path;
    return path.string();
}

std::pair<DWORD, DWORD> DDrawTest::SizeOf(IDirectDrawSurface* s) {
    DDSURFACEDESC d;
    // DirectDraw requires the caller to fill in the structure's size before asking for the
    // description.
    d.dwSize = DDSURFACEDESC_SIZE;
    EXPECT_DD(DD_OK, s->GetSurfaceDesc(&d));
    return {d.dwWidth, d.dwHeight};
}

std::vector<RGBQUAD> DefaultColorTable() {
    std::vector<RGBQUAD> table;
    // Palette entries run red, green, blue, while an RGBQUAD starts with blue, so the fields are
    // reordered here.
    for (const PALETTEENTRY& e : DefaultPalette())
        table.push_back(RGBQUAD{e.peBlue, e.peGreen, e.peRed, 0});
    return table;
}

std::vector<uint8_t> IndexedBmp(int32_t width, int32_t height,
                                const std::function<uint32_t(int32_t, int32_t)>& pixel) {
    TBmpLayout layout;
    layout.Width = width;
    layout.Height = height;
    layout.BitCount = 8;
    layout.Colors = DefaultColorTable();
    layout.Bits = PackRows(width, height, 8, false, pixel);
    return BmpFile(layout);
}

void PrintTo(const PALETTEENTRY& e, std::ostream* os) {
    *os << "(" << int{e.peRed} << ", " << int{e.peGreen} << ", " << int{e.peBlue} << ", "
        << int{e.peFlags} << ")";
}

} // namespace lumo
