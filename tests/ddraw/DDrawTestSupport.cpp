#include "tests/ddraw/DDrawTestSupport.h"

#include <fstream>
#include <unistd.h>

#include "ddraw/Palette.h"
#include "platform/display/DisplayBackend.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Resources.h"

void DDrawTest::SetUp() {
    SetCurrentDisplay(&Display);
    ClearBitmapResources();
    static int serial = 0;
    Dir = std::filesystem::temp_directory_path() /
          ("lumo-ddraw-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
    std::filesystem::create_directories(Dir);
    ASSERT_EQ(DD_OK, DirectDrawCreate(nullptr, &DD, nullptr));
    ASSERT_EQ(DD_OK, DD->SetCooperativeLevel(1, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN));
    ASSERT_EQ(DD_OK, DD->SetDisplayMode(640, 480, 8));
}

void DDrawTest::TearDown() {
    if (DD != nullptr)
        DD->Release();
    EXPECT_EQ(0u, ddfaults::LiveDCs());
    EXPECT_EQ(0u, ddfaults::LiveSurfaces());
    EXPECT_EQ(0u, ddfaults::LivePalettes());
    EXPECT_EQ(0u, ddfaults::LiveDirectDraws());
    ClearBitmapResources();
    std::error_code ignored;
    std::filesystem::remove_all(Dir, ignored);
    SetCurrentDisplay(nullptr);
}

IDirectDrawSurface* DDrawTest::MakeSurface(DWORD width, DWORD height) {
    DDSURFACEDESC d;
    d.dwSize = DDSURFACEDESC_SIZE;
    d.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
    d.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
    d.dwWidth = width;
    d.dwHeight = height;
    IDirectDrawSurface* s = nullptr;
    EXPECT_EQ(DD_OK, DD->CreateSurface(&d, &s, nullptr));
    return s;
}

std::string DDrawTest::WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::filesystem::path path = Dir / name;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    EXPECT_TRUE(out.good()) << path;
    return path.string();
}

std::vector<uint8_t> DDrawTest::Read(IDirectDrawSurface* s) {
    HDC dc = nullptr;
    EXPECT_EQ(DD_OK, s->GetDC(&dc));
    if (dc == nullptr)
        return {};
    const TPixelTarget& t = dc->Target();
    std::vector<uint8_t> out;
    for (int32_t y = 0; y < t.Height; ++y)
        for (int32_t x = 0; x < t.Width; ++x)
            out.push_back(t.Pixels[y * t.Pitch + x]);
    EXPECT_EQ(DD_OK, s->ReleaseDC(dc));
    return out;
}

void DDrawTest::Fill(IDirectDrawSurface* s, uint8_t value) {
    HDC dc = nullptr;
    ASSERT_EQ(DD_OK, s->GetDC(&dc));
    const TPixelTarget& t = dc->Target();
    for (int32_t y = 0; y < t.Height; ++y)
        for (int32_t x = 0; x < t.Width; ++x)
            t.Pixels[y * t.Pitch + x] = value;
    EXPECT_EQ(DD_OK, s->ReleaseDC(dc));
}

std::pair<DWORD, DWORD> DDrawTest::SizeOf(IDirectDrawSurface* s) {
    DDSURFACEDESC d;
    d.dwSize = DDSURFACEDESC_SIZE;
    EXPECT_EQ(DD_OK, s->GetSurfaceDesc(&d));
    return {d.dwWidth, d.dwHeight};
}

std::vector<RGBQUAD> DefaultColorTable() {
    std::vector<RGBQUAD> table;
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
