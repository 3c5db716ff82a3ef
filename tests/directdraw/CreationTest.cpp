// Creating the DirectDraw object, the display set-up, surfaces and palettes, and their refusals.
#include <cstdint>
#include <functional>
#include <string>

#include "tests/support/DirectDrawFixture.h"

namespace lumo {

namespace {

using CreationTest = DDTest;

TEST_F(CreationTest, DirectDrawCreateRefusesAnythingButTheDefaultDriver) {
    int dummy = 0;
    // The pointer starts out non-null but is never followed; finding it null afterwards shows that
    // a refused call clears its output.
    IDirectDraw* dd = reinterpret_cast<IDirectDraw*>(&dummy);
    EXPECT_DD(DDERR_INVALIDPARAMS, DirectDrawCreate(&dummy, &dd, nullptr));
    EXPECT_EQ(nullptr, dd);
    EXPECT_DD(DDERR_INVALIDPARAMS, DirectDrawCreate(nullptr, &dd, &dummy));
    EXPECT_EQ(nullptr, dd);
    EXPECT_DD(DDERR_INVALIDPARAMS, DirectDrawCreate(nullptr, nullptr, nullptr));
    // The refusals must leave no half-made object behind.
    EXPECT_EQ(0u, ddfaults::LiveDirectDraws());
}

// One object is walked through the order a program must follow: exclusive access, then a mode,
// then a primary surface. Each refused step must leave the state as it was, which the next call
// shows.
TEST_F(CreationTest, DisplaySetUpForwardsToTheBackendAndChecksTheOrder) {
    IDirectDraw* dd = nullptr;
    ASSERT_DD(DD_OK, DirectDrawCreate(nullptr, &dd, nullptr));
    // The mode needs exclusive access first.
    EXPECT_DD(DDERR_NOEXCLUSIVEMODE, dd->SetDisplayMode(640, 480, 8));
    EXPECT_DD(DDERR_INVALIDPARAMS, dd->SetCooperativeLevel(1, DDSCL_EXCLUSIVE));
    EXPECT_DD(DDERR_INVALIDPARAMS, dd->SetCooperativeLevel(0, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN));
    // When the display denies the screen, the driver must not consider itself exclusive, so the
    // SetDisplayMode that follows still fails for want of exclusive access.
    Display.ScreenRefused = true;
    EXPECT_DD(DDERR_GENERIC, dd->SetCooperativeLevel(1, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN));
    EXPECT_DD(DDERR_NOEXCLUSIVEMODE, dd->SetDisplayMode(640, 480, 8));
    Display.ScreenRefused = false;
    EXPECT_DD(DD_OK, dd->SetCooperativeLevel(1, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN));
    EXPECT_DD(DDERR_INVALIDMODE, dd->SetDisplayMode(640, 480, 16));
    EXPECT_DD(DDERR_INVALIDMODE, dd->SetDisplayMode(0, 480, 8));
    // 16385 is one more than the largest width accepted.
    EXPECT_DD(DDERR_INVALIDMODE, dd->SetDisplayMode(16385, 480, 8));
    // The arguments are now valid, and the refusal comes from the display; the caller sees the
    // same code as for a bad mode.
    Display.SizeRefused = true;
    EXPECT_DD(DDERR_INVALIDMODE, dd->SetDisplayMode(640, 480, 8));
    Display.SizeRefused = false;
    // The primary takes the size of the mode.
    EXPECT_DD(DD_OK, dd->SetDisplayMode(320, 200, 8));
    // No other mode in this test is 320 wide, so this width can only come from the mode just
    // granted. The back buffer must follow it too.
    IDirectDrawSurface* primary = MakePrimary(dd);
    ASSERT_NE(nullptr, primary);
    EXPECT_EQ(320, Width(primary));
    EXPECT_EQ(320, Width(BackBufferOf(primary)));
    primary->Release();

    EXPECT_EQ(0, Display.EndExclusives);
    EXPECT_DD(DD_OK, dd->FlipToGDISurface());
    EXPECT_EQ(1, Display.GdiFlips);
    // The last Release gives the screen back to the display, once. The count checked above shows
    // that nothing earlier did so, FlipToGDISurface included.
    EXPECT_EQ(0u, dd->Release());
    EXPECT_EQ(1, Display.EndExclusives);
}

// The display answers in its own terms (the screen had or not, the size shown or not); the driver
// checks the flags and the mode itself, asks the display only what is left, and turns its answer
// into the result code.
TEST_F(CreationTest, TheDisplaysAnswersBecomeResultCodes) {
    constexpr DWORD kExclusive = DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN;
    const struct {
        const char* Name;
        DWORD Flags;
        HWND Window;
        bool Refused;
        HRESULT Want;
        // False where the flags or the window already rule the request out; the display must then
        // not hear of it. Exclusive access needs a window, while the normal level takes 0.
        bool Asked;
        bool Exclusive; // what the display was asked for, when asked
    } levels[] = {
        {"exclusive", kExclusive, 1, false, DD_OK, true, true},
        {"exclusive, refused", kExclusive, 1, true, DDERR_GENERIC, true, true},
        {"normal", DDSCL_NORMAL, 0, false, DD_OK, true, false},
        {"normal, refused", DDSCL_NORMAL, 1, true, DDERR_GENERIC, true, false},
        {"exclusive without full screen", DDSCL_EXCLUSIVE, 1, false, DDERR_INVALIDPARAMS, false,
         false},
        {"full screen without exclusive", DDSCL_FULLSCREEN, 1, false, DDERR_INVALIDPARAMS, false,
         false},
        {"exclusive without a window", kExclusive, 0, false, DDERR_INVALIDPARAMS, false, false},
        {"normal and exclusive", kExclusive | DDSCL_NORMAL, 1, false, DDERR_INVALIDPARAMS, false,
         false},
        {"no flags", 0, 1, false, DDERR_INVALIDPARAMS, false, false},
    };
    for (const auto& c : levels) {
        SCOPED_TRACE(c.Name);
        IDirectDraw* dd = nullptr;
        // A fresh object for each row keeps exclusive access granted in one row from letting
        // SetDisplayMode succeed in the next.
        ASSERT_DD(DD_OK, DirectDrawCreate(nullptr, &dd, nullptr));
        Display.ScreenAsks = 0;
        Display.ScreenRefused = c.Refused;
        EXPECT_DD(c.Want, dd->SetCooperativeLevel(c.Window, c.Flags));
        EXPECT_EQ(c.Asked ? 1 : 0, Display.ScreenAsks);
        // The recorded window and mode are compared only after a request, since otherwise they may
        // still hold an earlier row's values.
        if (c.Asked) {
            EXPECT_EQ(c.Window, Display.AskedWindow);
            EXPECT_EQ(c.Exclusive, Display.AskedExclusive);
        }
        // The mode follows only what was granted.
        EXPECT_DD(c.Want == DD_OK && c.Exclusive ? DD_OK : DDERR_NOEXCLUSIVEMODE,
                  dd->SetDisplayMode(640, 480, 8));
        dd->Release();
    }
    Display.ScreenRefused = false;

    const struct {
        DWORD Width;
        DWORD Height;
        DWORD Bpp;
        bool Refused;
        HRESULT Want;
        // Wrong depths, zero sizes and sizes over the limit are settled without the display. The
        // two refused rows that do reach it must give DDERR_INVALIDMODE as well.
        bool Asked;
    } modes[] = {
        {640, 480, 8, false, DD_OK, true},
        {640, 480, 8, true, DDERR_INVALIDMODE, true},
        {320, 200, 8, false, DD_OK, true}, // the size is the display's to refuse
        {320, 200, 8, true, DDERR_INVALIDMODE, true},
        {640, 480, 16, false, DDERR_INVALIDMODE, false},
        {640, 480, 0, false, DDERR_INVALIDMODE, false},
        {0, 480, 8, false, DDERR_INVALIDMODE, false},
        {640, 0, 8, false, DDERR_INVALIDMODE, false},
        {16385, 480, 8, false, DDERR_INVALIDMODE, false},
        {640, 0xFFFFFFFFu, 8, false, DDERR_INVALIDMODE, false},
    };
    // One object serves all the rows here, because each SetDisplayMode call is judged on its own
    // and a refused mode does not take exclusive access away.
    IDirectDraw* dd = MakeDirectDraw();
    for (const auto& c : modes) {
        SCOPED_TRACE(testing::Message() << c.Width << "x" << c.Height << "x" << c.Bpp
                                        << (c.Refused ? " refused" : ""));
        // Making the object set a mode too, so the counter is cleared to count only this row's
        // request.
        Display.SizeAsks = 0;
        Display.SizeRefused = c.Refused;
        EXPECT_DD(c.Want, dd->SetDisplayMode(c.Width, c.Height, c.Bpp));
        EXPECT_EQ(c.Asked ? 1 : 0, Display.SizeAsks);
    }
    Display.SizeRefused = false;
    dd->Release();
}

// A program that set no display still gets defined answers: the driver works on a display that
// is nowhere, no input ever comes, and an error dialog's message is reported, not lost.
TEST_F(CreationTest, WithoutADisplayTheDriverDrawsNowhere) {
    // This comes before the object is made, so that the whole set-up already runs without the
    // fixture's display.
    SetCurrentDisplay(nullptr);
    IDirectDraw* dd = MakeDirectDraw();
    IDirectDrawSurface* primary = MakePrimary(dd);
    ASSERT_NE(nullptr, primary);
    EXPECT_DD(DD_OK, primary->Flip(nullptr, DDFLIP_WAIT));
    EXPECT_DD(DD_OK, primary->IsLost());
    EXPECT_DD(DD_OK, dd->FlipToGDISurface());
    EXPECT_EQ(0, Display.Presents) << "the test's display was not current";
    // A usable backend comes back even though none is set, so callers need no null check.
    IDisplayBackend& none = CurrentDisplay();
    TMsg msg;
    EXPECT_FALSE(none.PeekMessage(msg));
    // With no message and input reported as ended, a message loop can finish and need not wait for
    // ever.
    EXPECT_TRUE(none.InputEnded());
    // The handle must not be 0, because SetCooperativeLevel refuses exclusive access without a
    // window.
    EXPECT_NE(0u, none.CreateWindowHandle());
    // The capture must start before the dialog call and ends when the text is fetched below.
    testing::internal::CaptureStderr();
    none.ShowErrorDialog("nobody sees this");
    EXPECT_NE(std::string::npos,
              testing::internal::GetCapturedStderr().find("error: nobody sees this\n"));
    primary->Release();
    dd->Release();
}

TEST_F(CreationTest, ReleasingAnObjectThatNeverTookTheDisplayLeavesItAlone) {
    IDirectDraw* dd = nullptr;
    ASSERT_DD(DD_OK, DirectDrawCreate(nullptr, &dd, nullptr));
    // AddRef and Release return the new count: 1 after creation, then 2, 1 and 0. No cooperative
    // level was ever set, so the final Release must not tell the display to end exclusive access.
    EXPECT_EQ(2u, dd->AddRef());
    EXPECT_EQ(1u, dd->Release());
    EXPECT_EQ(0u, dd->Release());
    EXPECT_EQ(0, Display.EndExclusives);
}

TEST_F(CreationTest, PrimaryIsAFlippingChainOfTheModeSize) {
    IDirectDraw* dd = MakeDirectDraw();
    IDirectDrawSurface* primary = MakePrimary(dd);
    IDirectDrawSurface* back = BackBufferOf(primary);
    ASSERT_NE(nullptr, back);
    EXPECT_NE(primary, back);
    // A single creation call made both surfaces, the primary and its back buffer.
    EXPECT_EQ(2u, ddfaults::LiveSurfaces());

    struct Expect {
        IDirectDrawSurface* Surface;
        DWORD Caps;
    };
    for (const Expect& e :
         {Expect{primary, DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX},
          Expect{back, DDSCAPS_BACKBUFFER | DDSCAPS_FLIP | DDSCAPS_COMPLEX}}) {
        DDSURFACEDESC d;
        d.dwSize = 108;
        d.dwFlags = DDSD_HEIGHT | DDSD_WIDTH;
        ASSERT_DD(DD_OK, e.Surface->GetSurfaceDesc(&d));
        EXPECT_EQ(640u, d.dwWidth);
        EXPECT_EQ(480u, d.dwHeight);
        // 640 is already a multiple of 64, so the rows need no padding.
        EXPECT_EQ(640, d.lPitch);
        EXPECT_EQ(e.Caps, d.ddsCaps.dwCaps);
        EXPECT_EQ(8u, d.ddpfPixelFormat.dwRGBBitCount);
        EXPECT_EQ(std::vector<uint8_t>(640 * 480, 0), Read(e.Surface)) << "new surfaces are black";
    }
    // One primary per DirectDraw object at a time.
    const DDSURFACEDESC d = PrimaryDesc();
    IDirectDrawSurface* second = nullptr;
    EXPECT_DD(DDERR_PRIMARYSURFACEALREADYEXISTS, dd->CreateSurface(&d, &second, nullptr));
    EXPECT_EQ(nullptr, second);
    // The back buffer is not released separately: it goes with the primary, and back must not be
    // used after this. The object then accepts a new primary, as the next creation shows.
    EXPECT_EQ(0u, primary->Release());
    EXPECT_EQ(0u, ddfaults::LiveSurfaces()) << "the primary's release frees the whole chain";
    primary = MakePrimary(dd);
    EXPECT_NE(nullptr, primary);
    primary->Release();
    dd->Release();
}

TEST_F(CreationTest, PrimaryNeedsExclusiveMode) {
    IDirectDraw* dd = nullptr;
    ASSERT_DD(DD_OK, DirectDrawCreate(nullptr, &dd, nullptr));
    // The description is a valid one, so the missing cooperative level is the only reason for the
    // refusal.
    const DDSURFACEDESC d = PrimaryDesc();
    IDirectDrawSurface* s = nullptr;
    EXPECT_DD(DDERR_NOEXCLUSIVEMODE, dd->CreateSurface(&d, &s, nullptr));
    EXPECT_EQ(nullptr, s);
    dd->Release();
}

TEST_F(CreationTest, OffscreenPitchIsAlignedAndPixelsStartOnACacheLine) {
    IDirectDraw* dd = MakeDirectDraw();
    // The widths lie on both sides of a multiple of 64. The three pitch checks together allow only
    // the smallest multiple that holds a row: 1, 63 and 64 give 64, 65 and 100 give 128, and 640
    // stays 640.
    for (DWORD w : {1u, 63u, 64u, 65u, 100u, 640u}) {
        IDirectDrawSurface* s = MakeOffscreen(dd, w, 3);
        ASSERT_NE(nullptr, s);
        HDC dc = nullptr;
        ASSERT_DD(DD_OK, s->GetDC(&dc));
        // The target belongs to the device context, so t must not be used after ReleaseDC.
        const TPixelTarget& t = dc->Target();
        EXPECT_EQ(static_cast<int32_t>(w), t.Width);
        EXPECT_EQ(3, t.Height);
        EXPECT_EQ(0, t.Pitch % 64);
        EXPECT_GE(t.Pitch, t.Width);
        EXPECT_LT(t.Pitch - t.Width, 64);
        EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(t.Pixels) % 64);
        s->ReleaseDC(dc);
        s->Release();
    }
    dd->Release();
}

TEST_F(CreationTest, CreateSurfaceRefusesBadDescriptions) {
    struct Case {
        const char* Name;
        // Edits a valid 64x64 offscreen description, so that each row is refused for the change it
        // makes. The primary rows replace the description entirely.
        std::function<void(DDSURFACEDESC&)> Change;
        HRESULT Expected;
    };
    const Case cases[] = {
        {"size 0", [](DDSURFACEDESC& d) { d.dwSize = 0; }, DDERR_INVALIDPARAMS},
        {"size 107", [](DDSURFACEDESC& d) { d.dwSize = 107; }, DDERR_INVALIDPARAMS},
        {"size 124", [](DDSURFACEDESC& d) { d.dwSize = 124; }, DDERR_INVALIDPARAMS},
        {"no caps flag", [](DDSURFACEDESC& d) { d.dwFlags &= ~DDSD_CAPS; }, DDERR_INVALIDPARAMS},
        {"no width flag", [](DDSURFACEDESC& d) { d.dwFlags &= ~DDSD_WIDTH; }, DDERR_INVALIDPARAMS},
        {"no height flag", [](DDSURFACEDESC& d) { d.dwFlags &= ~DDSD_HEIGHT; },
         DDERR_INVALIDPARAMS},
        {"pitch flag", [](DDSURFACEDESC& d) { d.dwFlags |= DDSD_PITCH; }, DDERR_INVALIDPARAMS},
        {"width 0", [](DDSURFACEDESC& d) { d.dwWidth = 0; }, DDERR_INVALIDPARAMS},
        {"height 0", [](DDSURFACEDESC& d) { d.dwHeight = 0; }, DDERR_INVALIDPARAMS},
        {"width -1", [](DDSURFACEDESC& d) { d.dwWidth = 0xFFFFFFFFu; }, DDERR_INVALIDPARAMS},
        {"width 16385", [](DDSURFACEDESC& d) { d.dwWidth = 16385; }, DDERR_INVALIDPARAMS},
        {"over 64 MiB",
         [](DDSURFACEDESC& d) {
             // 16384 * 4097 bytes is 16384 more than 64 MiB, though the width alone is still
             // allowed. The area therefore has its own limit.
             d.dwWidth = 16384;
             d.dwHeight = 4097;
         },
         DDERR_INVALIDPARAMS},
        {"no caps", [](DDSURFACEDESC& d) { d.ddsCaps.dwCaps = 0; }, DDERR_INVALIDCAPS},
        {"offscreen flip", [](DDSURFACEDESC& d) { d.ddsCaps.dwCaps |= DDSCAPS_FLIP; },
         DDERR_INVALIDCAPS},
        {"16-bit pixels",
         [](DDSURFACEDESC& d) {
             d.dwFlags |= DDSD_PIXELFORMAT;
             d.ddpfPixelFormat.dwSize = 32;
             d.ddpfPixelFormat.dwRGBBitCount = 16;
         },
         DDERR_UNSUPPORTED},
        {"primary without flip",
         [](DDSURFACEDESC& d) {
             d = PrimaryDesc();
             d.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
         },
         DDERR_INVALIDCAPS},
        {"primary with size",
         [](DDSURFACEDESC& d) {
             // The size is saved first, because the next line overwrites d.
             const DDSURFACEDESC off = d;
             d = PrimaryDesc();
             d.dwFlags |= DDSD_WIDTH | DDSD_HEIGHT;
             d.dwWidth = off.dwWidth;
             d.dwHeight = off.dwHeight;
         },
         DDERR_INVALIDCAPS},
        {"primary without count",
         [](DDSURFACEDESC& d) {
             d = PrimaryDesc();
             // Dropping the other flags leaves the back buffer count undeclared, whatever its
             // field holds.
             d.dwFlags = DDSD_CAPS;
         },
         DDERR_INVALIDPARAMS},
        {"primary with two back buffers",
         [](DDSURFACEDESC& d) {
             d = PrimaryDesc();
             d.dwBackBufferCount = 2;
         },
         DDERR_UNSUPPORTED},
    };
    IDirectDraw* dd = MakeDirectDraw();
    for (const Case& c : cases) {
        DDSURFACEDESC d = OffscreenDesc(64, 64);
        c.Change(d);
        // A non-null value that is no surface and is never used as one; the call must replace it
        // with null even when it refuses.
        IDirectDrawSurface* s = reinterpret_cast<IDirectDrawSurface*>(dd);
        EXPECT_DD(c.Expected, dd->CreateSurface(&d, &s, nullptr)) << c.Name;
        EXPECT_EQ(nullptr, s) << c.Name;
    }
    const DDSURFACEDESC good = OffscreenDesc(64, 64);
    IDirectDrawSurface* s = nullptr;
    EXPECT_DD(DDERR_INVALIDPARAMS, dd->CreateSurface(nullptr, &s, nullptr));
    EXPECT_DD(DDERR_INVALIDPARAMS, dd->CreateSurface(&good, nullptr, nullptr));
    EXPECT_DD(DDERR_INVALIDPARAMS, dd->CreateSurface(&good, &s, dd));
    EXPECT_EQ(0u, ddfaults::LiveSurfaces());
    // The largest that is accepted.
    const DDSURFACEDESC big = OffscreenDesc(16384, 4096);
    EXPECT_DD(DD_OK, dd->CreateSurface(&big, &s, nullptr));
    s->Release();
    dd->Release();
}

TEST_F(CreationTest, PalettesHold256EntriesAndRefuseOtherRequests) {
    IDirectDraw* dd = MakeDirectDraw();
    std::vector<PALETTEENTRY> entries(256);
    // Red rises while green falls, so no two entries are equal and a shifted or reordered copy
    // would show. Entry 255 is (255, 0, 7, 0).
    for (size_t i = 0; i < entries.size(); ++i)
        entries[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), 7, 0};
    IDirectDrawPalette* p = nullptr;
    int dummy = 0;
    // The capability flags must be exactly DDPCAPS_8BIT: leaving it out or adding another bit
    // gives DDERR_UNSUPPORTED, while bad pointers give DDERR_INVALIDPARAMS.
    EXPECT_DD(DDERR_UNSUPPORTED, dd->CreatePalette(0, entries.data(), &p, nullptr));
    EXPECT_DD(DDERR_UNSUPPORTED,
              dd->CreatePalette(DDPCAPS_8BIT | 0x2, entries.data(), &p, nullptr));
    EXPECT_DD(DDERR_INVALIDPARAMS, dd->CreatePalette(DDPCAPS_8BIT, nullptr, &p, nullptr));
    EXPECT_DD(DDERR_INVALIDPARAMS, dd->CreatePalette(DDPCAPS_8BIT, entries.data(), &p, &dummy));
    EXPECT_EQ(nullptr, p);
    ASSERT_DD(DD_OK, dd->CreatePalette(DDPCAPS_8BIT, entries.data(), &p, nullptr));

    std::vector<PALETTEENTRY> back(256);
    EXPECT_DD(DD_OK, p->GetEntries(0, 0, 256, back.data()));
    EXPECT_EQ(entries, back);
    PALETTEENTRY one;
    EXPECT_DD(DD_OK, p->GetEntries(0, 255, 1, &one));
    EXPECT_EQ(entries[255], one);
    // Start and count must stay within 256 entries together: 255 + 2 = 257 is one too many.
    EXPECT_DD(DDERR_INVALIDPARAMS, p->GetEntries(0, 255, 2, back.data()));
    // In 32 bits 0xFFFFFFFF + 2 wraps to 1, so a check on the plain sum would let this range
    // through.
    EXPECT_DD(DDERR_INVALIDPARAMS, p->GetEntries(0, 0xFFFFFFFFu, 2, back.data()));
    EXPECT_DD(DDERR_INVALIDPARAMS, p->GetEntries(1, 0, 1, back.data()));
    EXPECT_EQ(0u, p->Release());
    dd->Release();
}

} // namespace

} // namespace lumo
