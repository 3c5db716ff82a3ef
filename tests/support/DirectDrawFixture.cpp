#include "tests/support/DirectDrawFixture.h"

#include <ostream>

#include "platform/display/DisplayBackend.h"
#include "platform/gdi/DeviceContext.h"

namespace lumo {

void PrintTo(const TDDResult& r, std::ostream* os) {
    *os << DDResultName(r.Value) << " (0x" << std::hex << static_cast<uint32_t>(r.Value) << std::dec
        << ")";
}

void DDTest::SetUp() {
    SetCurrentDisplay(&Display);
}

void DDTest::TearDown() {
    EXPECT_EQ(0u, ddfaults::LiveDCs());
    EXPECT_EQ(0u, ddfaults::LiveSurfaces());
    EXPECT_EQ(0u, ddfaults::LivePalettes());
    EXPECT_EQ(0u, ddfaults::LiveDirectDraws());
    SetCurrentDisplay(nullptr);
}

IDirectDraw* DDTest::MakeDirectDraw() {
    IDirectDraw* dd = nullptr;
    EXPECT_DD(DD_OK, DirectDrawCreate(nullptr, &dd, nullptr));
    EXPECT_DD(DD_OK, dd->SetCooperativeLevel(1, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN));
    EXPECT_DD(DD_OK, dd->SetDisplayMode(640, 480, 8));
    return dd;
}

DDSURFACEDESC DDTest::PrimaryDesc() {
    DDSURFACEDESC d;
    d.dwSize = 108;
    d.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
    d.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
    d.dwBackBufferCount = 1;
    return d;
}

DDSURFACEDESC DDTest::OffscreenDesc(DWORD width, DWORD height) {
    DDSURFACEDESC d;
    d.dwSize = 108;
    d.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
    d.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
    d.dwWidth = width;
    d.dwHeight = height;
    return d;
}

IDirectDrawSurface* DDTest::MakePrimary(IDirectDraw* dd) {
    const DDSURFACEDESC d = PrimaryDesc();
    IDirectDrawSurface* s = nullptr;
    EXPECT_DD(DD_OK, dd->CreateSurface(&d, &s, nullptr));
    return s;
}

IDirectDrawSurface* DDTest::BackBufferOf(IDirectDrawSurface* primary) {
    DDSCAPS caps{DDSCAPS_BACKBUFFER};
    IDirectDrawSurface* back = nullptr;
    EXPECT_DD(DD_OK, primary->GetAttachedSurface(&caps, &back));
    return back;
}

IDirectDrawSurface* DDTest::MakeOffscreen(IDirectDraw* dd, DWORD width, DWORD height) {
    const DDSURFACEDESC d = OffscreenDesc(width, height);
    IDirectDrawSurface* s = nullptr;
    EXPECT_DD(DD_OK, dd->CreateSurface(&d, &s, nullptr));
    return s;
}

IDirectDrawPalette* DDTest::MakePalette(IDirectDraw* dd, const std::vector<PALETTEENTRY>& entries) {
    std::vector<PALETTEENTRY> all(256);
    for (size_t i = 0; i < entries.size() && i < all.size(); ++i)
        all[i] = entries[i];
    IDirectDrawPalette* p = nullptr;
    EXPECT_DD(DD_OK, dd->CreatePalette(DDPCAPS_8BIT, all.data(), &p, nullptr));
    return p;
}

int32_t DDTest::Width(IDirectDrawSurface* s) {
    DDSURFACEDESC d;
    d.dwSize = 108;
    EXPECT_DD(DD_OK, s->GetSurfaceDesc(&d));
    return static_cast<int32_t>(d.dwWidth);
}

} // namespace lumo
