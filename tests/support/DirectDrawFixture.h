#pragma once
// The fixture for tests on DirectDraw (the driver's and the support functions'): an in-memory
// display that also records what the driver asked of it, fresh fault hooks, results printed by
// name, and short ways to make surfaces and to read and write their pixels.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/directdraw/DirectDraw.h"
#include "platform/directdraw/DirectDrawFaults.h"
#include "platform/gdi/DeviceContext.h"
#include "tests/support/MemoryDisplay.h"
#include "tests/support/Surfaces.h"

namespace lumo {

class TRecordingDisplay : public TMemoryDisplay {
public:
    int EndExclusives = 0;
    bool LastWait = false;
    int ScreenAsks = 0;          // TakeScreen calls
    HWND AskedWindow = 0;        // the last TakeScreen's window
    bool AskedExclusive = false; // whether the last TakeScreen asked for the whole screen
    int SizeAsks = 0;            // SetScreenSize calls
    void EndExclusive() override { ++EndExclusives; }
    bool TakeScreen(HWND window, bool exclusive) override {
        ++ScreenAsks;
        AskedWindow = window;
        AskedExclusive = exclusive;
        return TMemoryDisplay::TakeScreen(window, exclusive);
    }
    bool SetScreenSize(uint32_t width, uint32_t height) override {
        ++SizeAsks;
        return TMemoryDisplay::SetScreenSize(width, height);
    }

protected:
    void ShowPicture(const uint8_t* front, int32_t pitch, int32_t width, int32_t height,
                     const PALETTEENTRY* palette, bool wait) override {
        LastWait = wait;
        TMemoryDisplay::ShowPicture(front, pitch, width, height, palette, wait);
    }
};

// Prints results by name in assertion messages.
struct TDDResult {
    HRESULT Value;
    bool operator==(const TDDResult&) const = default;
};
void PrintTo(const TDDResult& r, std::ostream* os);
#define EXPECT_DD(expected, call) EXPECT_EQ(TDDResult{expected}, TDDResult{call})
#define ASSERT_DD(expected, call) ASSERT_EQ(TDDResult{expected}, TDDResult{call})

class DDTest : public ::testing::Test {
protected:
    void SetUp() override;
    // Every test gives back what it made: nothing of the driver may stay alive.
    void TearDown() override;

    // A DirectDraw object in exclusive mode at 640x480x8.
    IDirectDraw* MakeDirectDraw();
    IDirectDrawSurface* MakePrimary(IDirectDraw* dd);
    IDirectDrawSurface* BackBufferOf(IDirectDrawSurface* primary);
    IDirectDrawSurface* MakeOffscreen(IDirectDraw* dd, DWORD width, DWORD height);
    IDirectDrawPalette* MakePalette(IDirectDraw* dd, const std::vector<PALETTEENTRY>& entries);

    static DDSURFACEDESC PrimaryDesc();
    static DDSURFACEDESC OffscreenDesc(DWORD width, DWORD height);

    // Pixels through GetDC, rows packed without the pitch.
    static std::vector<uint8_t> Read(IDirectDrawSurface* s) { return ReadSurface(s); }
    static void Write(IDirectDrawSurface* s, const std::vector<uint8_t>& pixels) {
        WriteSurface(s, pixels);
    }
    static void Fill(IDirectDrawSurface* s, uint8_t value) { FillSurface(s, value); }
    static int32_t Width(IDirectDrawSurface* s);

    TRecordingDisplay Display;
    TDDFaultScope Faults;
};

// A DirectDraw object with its primary surface and back buffer, made for every test and given
// back after it (a test that released one of them itself sets it to null).
class DDChainTest : public DDTest {
protected:
    void SetUp() override {
        DDTest::SetUp();
        DD = MakeDirectDraw();
        Primary = MakePrimary(DD);
        Back = BackBufferOf(Primary);
    }
    void TearDown() override {
        if (Primary != nullptr)
            Primary->Release();
        if (DD != nullptr)
            DD->Release();
        DDTest::TearDown();
    }

    IDirectDraw* DD = nullptr;
    IDirectDrawSurface* Primary = nullptr;
    IDirectDrawSurface* Back = nullptr;
};

} // namespace lumo
