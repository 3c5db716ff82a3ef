// Creation, showing and destruction of the frame host: what each set-up failure leaves behind and
// shows, what teardown gives back and in which order, the hook switch and the error dialog.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "tests/host/HostTestSupport.h"

namespace lumo {

namespace {

using SetupTest = HostTest;

// ---- What exists ------------------------------------------------------------------------------
enum : unsigned {
    kPrimary = 1u << 0,
    kBack = 1u << 1,
    kCanvases = 1u << 2, // the primary's and the back buffer's
    kPalette = 1u << 3,
    kImage = 1u << 4,
    kStats = 1u << 5,
    kStatsCanvas = 1u << 6,
    kEverything = (1u << 7) - 1,
};

unsigned Existing(const TLumoform& f) {
    unsigned m = 0;
    m |= f.Primary() != nullptr ? kPrimary : 0u;
    m |= f.BackBuffer() != nullptr ? kBack : 0u;
    EXPECT_EQ(f.PrimaryCanvas() != nullptr, f.BackCanvas() != nullptr);
    m |= f.PrimaryCanvas() != nullptr ? kCanvases : 0u;
    m |= f.Palette() != nullptr ? kPalette : 0u;
    m |= f.Image() != nullptr ? kImage : 0u;
    m |= f.Stats() != nullptr ? kStats : 0u;
    m |= f.StatsCanvas() != nullptr ? kStatsCanvas : 0u;
    return m;
}

// Whether a keyed blit from s is accepted: DDERR_NOCOLORKEY means s has no source key.
HRESULT KeyedBlitFrom(IDirectDraw* dd, IDirectDrawSurface* s) {
    DDSURFACEDESC d{};
    d.dwSize = DDSURFACEDESC_SIZE;
    d.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    d.dwWidth = 8;
    d.dwHeight = 8;
    d.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
    IDirectDrawSurface* scratch = nullptr;
    if (dd->CreateSurface(&d, &scratch, nullptr) != DD_OK)
        return DDERR_GENERIC;
    const RECT r{0, 0, 8, 8};
    const HRESULT hr = scratch->BltFast(0, 0, s, &r, DDBLTFAST_SRCCOLORKEY);
    scratch->Release();
    return hr;
}

// ---- Every step of FormShow that can fail -----------------------------------------------------
struct TShowFailure {
    const char* Step;
    std::function<void(const std::string& image)> Arrange;
    std::function<std::string(const std::string& image)> Message;
    unsigned Exists;
    bool ImageKeyed;
};

std::function<std::string(const std::string&)> Fixed(const char* text) {
    return [text](const std::string&) { return std::string(text); };
}
std::function<void(const std::string&)> Fail(TDDOp op, HRESULT hr, uint32_t after = 0) {
    return [=](const std::string&) { ddfaults::FailNext(op, hr, 1, after); };
}

const TShowFailure kShowFailures[] = {
    {"SetCooperativeLevel", Fail(TDDOp::SetCooperativeLevel, DDERR_GENERIC),
     Fixed("Unable to acquire exclusive full-screen access"), 0, false},
    {"SetDisplayMode", Fail(TDDOp::SetDisplayMode, DDERR_INVALIDMODE),
     Fixed("Unable to set new display mode"), 0, false},
    {"PrimaryCreateSurface", Fail(TDDOp::CreateSurface, DDERR_OUTOFMEMORY),
     Fixed("CreateSurface failed"), 0, false},
    {"GetAttachedSurface", Fail(TDDOp::GetAttachedSurface, DDERR_NOTFOUND),
     Fixed("Failed to get background surface"), kPrimary, false},
    {"PaletteFileMissing", [](const std::string& image) { std::remove(image.c_str()); },
     [](const std::string& image) {
         return "Cannot open file \"" + image + "\". No such file or directory";
     },
     kPrimary | kBack | kCanvases, false},
    {"CreatePalette", Fail(TDDOp::CreatePalette, DDERR_OUTOFMEMORY),
     Fixed("DirectDraw.CreatePalette failed"), kPrimary | kBack | kCanvases, false},
    {"SetPalette", Fail(TDDOp::SetPalette, DDERR_GENERIC), Fixed("SetPalette failed"),
     kPrimary | kBack | kCanvases | kPalette, false},
    {"BitmapUnreadable", [](const std::string& image) { testimage::WriteWithoutPixels(image); },
     [](const std::string& image) { return "Unable to load bitmap " + image; },
     kPrimary | kBack | kCanvases | kPalette, false},
    {"ImageCreateSurface", Fail(TDDOp::CreateSurface, DDERR_OUTOFMEMORY, 1),
     Fixed("CreateSurface failed"), kPrimary | kBack | kCanvases | kPalette, false},
    {"ImageSetColorKey", Fail(TDDOp::SetColorKey, DDERR_GENERIC), Fixed("Image.SetColorKey failed"),
     kPrimary | kBack | kCanvases | kPalette | kImage, false},
    {"StatsCreateSurface", Fail(TDDOp::CreateSurface, DDERR_OUTOFMEMORY, 2),
     Fixed("Unable to create Stats surface"), kPrimary | kBack | kCanvases | kPalette | kImage,
     true},
    {"StatsSetColorKey", Fail(TDDOp::SetColorKey, DDERR_GENERIC, 1),
     Fixed("Stats.SetColorKey failed"), kPrimary | kBack | kCanvases | kPalette | kImage | kStats,
     true},
};

void PrintTo(const TShowFailure& c, std::ostream* os) {
    *os << c.Step;
}

class ShowFailureTest : public HostTest, public ::testing::WithParamInterface<TShowFailure> {};

TEST_P(ShowFailureTest, IsReportedLeavesWhatWasMadeAndTeardownReleasesExactlyThat) {
    const TShowFailure& c = GetParam();
    TTestHost* form = Make();
    ASSERT_NE(nullptr, form->DirectDraw());
    c.Arrange(ImagePath());

    form->Show();

    // The error dialog of AppException: a beep, the window system's surface, the message.
    EXPECT_EQ(std::vector<std::string>{c.Message(ImagePath())}, Display.Dialogs);
    EXPECT_EQ(1, Display.Beeps);
    EXPECT_EQ(1u, ddfaults::Calls(TDDOp::FlipToGDISurface));
    EXPECT_TRUE(form->Visible());
    EXPECT_FALSE(form->Active());
    EXPECT_FALSE(App->OnIdle());
    EXPECT_FALSE(App->OnMessage());
    EXPECT_EQ(c.Exists, Existing(*form));
    if (form->Image() != nullptr) {
        EXPECT_EQ(c.ImageKeyed ? DD_OK : DDERR_NOCOLORKEY,
                  KeyedBlitFrom(form->DirectDraw(), form->Image()));
    }
    if (form->Stats() != nullptr) {
        EXPECT_EQ(DDERR_NOCOLORKEY, KeyedBlitFrom(form->DirectDraw(), form->Stats()));
    }

    // No frame is ever drawn, and teardown releases exactly what was made.
    ddfaults::Reset();
    Turn();
    Turn();
    EXPECT_EQ(0u, ddfaults::Calls(TDDOp::Flip));
    EXPECT_EQ(0u, ddfaults::Calls(TDDOp::BltFast));
    App->DestroyComponents();
    const unsigned surfaces = ((c.Exists & kPrimary) != 0 ? 1u : 0u) +
                              ((c.Exists & kImage) != 0 ? 1u : 0u) +
                              ((c.Exists & kStats) != 0 ? 1u : 0u);
    EXPECT_EQ(surfaces, ddfaults::Calls(TDDOp::SurfaceRelease));
    EXPECT_EQ((c.Exists & kPalette) != 0 ? 1u : 0u, ddfaults::Calls(TDDOp::PaletteRelease));
    EXPECT_EQ(1u, ddfaults::Calls(TDDOp::DirectDrawRelease));
    EXPECT_EQ(0u, ddfaults::LiveSurfaces());
    EXPECT_EQ(0u, ddfaults::LivePalettes());
    EXPECT_EQ(0u, ddfaults::LiveDCs());
}

INSTANTIATE_TEST_SUITE_P(EveryStep, ShowFailureTest, ::testing::ValuesIn(kShowFailures),
                         [](const ::testing::TestParamInfo<TShowFailure>& p) {
                             return std::string(p.param.Step);
                         });

TEST_F(SetupTest, AFormWhoseSetUpFailedStillClosesOnEscape) {
    ddfaults::FailNext(TDDOp::SetPalette, DDERR_GENERIC);
    TTestHost* form = Make();
    form->Show();
    ASSERT_FALSE(form->Active());
    Post(WM_KEYDOWN, 27);
    Turn();
    Turn();
    EXPECT_TRUE(App->Terminated());
    EXPECT_EQ(0, Display.Presents);
}

class TExceptionRecorder : public TObject {
public:
    std::vector<std::string> Seen;
    void AppException(TObject*, Exception* E) { Seen.push_back(E->Message()); }
};

TEST_F(SetupTest, WithoutDirectDrawTheDefaultReportShowsTheFailureAndNothingIsBuilt) {
    ddfaults::FailNext(TDDOp::DirectDrawCreate, DDERR_GENERIC);
    TTestHost* form = Make();
    ASSERT_NE(nullptr, form);
    EXPECT_EQ(std::vector<std::string>{"Failed to create IDirectDraw object"}, Display.Dialogs);
    EXPECT_EQ(0, Display.Beeps); // the framework's report, not AppException
    EXPECT_FALSE(App->OnException());
    EXPECT_EQ(nullptr, form->DirectDraw());
    // The definitions' look stays: the rest of FormCreate did not run.
    EXPECT_EQ(bsSizeable, form->BorderStyle());
    EXPECT_EQ(clBtnFace, form->Color());
    EXPECT_EQ(crDefault, form->Cursor());

    form->Show();
    EXPECT_EQ(0u, ddfaults::Calls(TDDOp::SetCooperativeLevel));
    EXPECT_EQ(0u, Existing(*form));
    EXPECT_FALSE(form->Active());
    EXPECT_EQ(1u, Display.Dialogs.size());

    // AppException reached directly copes without DirectDraw.
    Exception e("late");
    form->AppException(nullptr, &e);
    EXPECT_EQ("late", Display.Dialogs.back());
    EXPECT_EQ(0u, ddfaults::Calls(TDDOp::FlipToGDISurface));

    TExceptionRecorder other;
    App->SetOnException(TExceptionEvent::Bind<&TExceptionRecorder::AppException>(&other));
    App->DestroyComponents();
    EXPECT_FALSE(App->OnException());
    EXPECT_EQ(0u, ddfaults::Calls(TDDOp::SurfaceRelease));
    EXPECT_EQ(0u, ddfaults::Calls(TDDOp::PaletteRelease));
    EXPECT_EQ(0u, ddfaults::Calls(TDDOp::DirectDrawRelease));
}

TEST_F(SetupTest, CreationHooksExceptionsAndMakesTheWindowBareShowingBuildsTheDisplay) {
    TTestHost* form = Make();
    EXPECT_EQ(form, App->OnException().Data());
    EXPECT_EQ(bsNone, form->BorderStyle());
    EXPECT_EQ(clBlack, form->Color());
    EXPECT_EQ(crNone, form->Cursor());
    EXPECT_EQ(0u, Existing(*form));
    EXPECT_FALSE(form->Active());

    form->Show();
    EXPECT_EQ(kEverything, Existing(*form));
    EXPECT_TRUE(Display.Dialogs.empty());
    EXPECT_TRUE(form->Active());
    EXPECT_EQ(form, App->OnIdle().Data());
    EXPECT_EQ(form, App->OnMessage().Data());
    EXPECT_EQ(DD_OK, KeyedBlitFrom(form->DirectDraw(), form->Image()));
    EXPECT_EQ(DD_OK, KeyedBlitFrom(form->DirectDraw(), form->Stats()));
    // The display palette is the image's colour table.
    PALETTEENTRY entries[256];
    ASSERT_EQ(DD_OK, form->Palette()->GetEntries(0, 0, 256, entries));
    for (int i = 0; i < 256; ++i) {
        const PALETTEENTRY want = testimage::Colour(static_cast<uint8_t>(i));
        EXPECT_EQ(want.peRed, entries[i].peRed) << i;
        EXPECT_EQ(want.peGreen, entries[i].peGreen) << i;
        EXPECT_EQ(want.peBlue, entries[i].peBlue) << i;
    }
    // The image surface holds the bitmap unchanged.
    const std::vector<uint8_t> image = ReadSurface(form->Image());
    ASSERT_EQ(size_t{640 * 608}, image.size());
    size_t wrong = 0;
    for (int32_t y = 0; y < 608; ++y)
        for (int32_t x = 0; x < 640; ++x)
            wrong += image[static_cast<size_t>(y * 640 + x)] != testimage::Pixel(x, y) ? 1u : 0u;
    EXPECT_EQ(0u, wrong);
}

DWORD SurfaceWidth(IDirectDrawSurface* s, DWORD* height) {
    DDSURFACEDESC d{};
    d.dwSize = DDSURFACEDESC_SIZE;
    EXPECT_EQ(DD_OK, s->GetSurfaceDesc(&d));
    *height = d.dwHeight;
    return d.dwWidth;
}

TEST_F(SetupTest, TheOverlaySizeIsFixedWhenTheFormIsShown) {
    TTestHost* form = Make();
    form->SetStatsSize(100, 20);
    form->Show();
    DWORD h = 0;
    EXPECT_EQ(100u, SurfaceWidth(form->Stats(), &h));
    EXPECT_EQ(20u, h);
    EXPECT_EQ(Rect(0, 0, 100, 20), form->StatsRect());

    form->SetStatsSize(300, 30);
    Turn();
    EXPECT_EQ(100u, SurfaceWidth(form->Stats(), &h));
    EXPECT_EQ(Rect(0, 0, 100, 20), form->StatsRect());
}

TEST_F(SetupTest, TheImagePathIsTheExecutablesFolderAndTheCurrentFileName) {
    struct {
        const char* Exe;
        const char* File;
        const char* Path;
    } const cases[] = {
        {"/opt/lumo/bin/lumojump", "default.bmp", "/opt/lumo/bin/default.bmp"},
        {"/lumojump", "default.bmp", "/default.bmp"}, // the root keeps its separator
        {"/opt/lumo/", "back2.bmp", "/opt/lumo/back2.bmp"},
        {"/a.b/c.d/run", "x", "/a.b/c.d/x"},
        {"lumojump", "default.bmp", "default.bmp"}, // no folder at all
        {"/opt/lumo/bin/lumojump", "", "/opt/lumo/bin/"},
    };
    TTestHost* form = Make();
    EXPECT_EQ("default.bmp", form->ImageFile());
    for (const auto& c : cases) {
        App->SetExeName(c.Exe);
        form->SetImageFile(c.File);
        EXPECT_EQ(c.Path, form->ImagePath()) << c.Exe << " + " << c.File;
    }
}

TEST_F(SetupTest, AnotherImageFileAfterShowingIsUsedByTheNextReloadOnly) {
    TTestHost* form = Shown();
    testimage::Write(Folder + "/other.bmp", 7);
    form->SetImageFile("other.bmp");
    EXPECT_EQ(testimage::Pixel(5, 5), ReadSurface(form->Image())[5 * 640 + 5]);
    form->FormPaint(form);
    const std::vector<uint8_t> image = ReadSurface(form->Image());
    EXPECT_EQ(testimage::Pixel(5, 5, 7), image[5 * 640 + 5]);
    EXPECT_NE(testimage::Pixel(5, 5), testimage::Pixel(5, 5, 7));
    EXPECT_EQ(1u, ddfaults::Calls(TDDOp::CreatePalette)); // the palette stays
}

// ---- Teardown ---------------------------------------------------------------------------------
// Stand-ins that pass every call on and note the releases, so that their order can be seen.
class TLoggedSurface : public IDirectDrawSurface {
public:
    TLoggedSurface(IDirectDrawSurface* real, std::string name) : R(real), N(std::move(name)) {}
    ~TLoggedSurface() override = default;
    DWORD AddRef() override { return R->AddRef(); }
    DWORD Release() override {
        HostNote("release " + N);
        return R->Release();
    }
    HRESULT GetAttachedSurface(const DDSCAPS* c, IDirectDrawSurface** s) override {
        return R->GetAttachedSurface(c, s);
    }
    HRESULT SetPalette(IDirectDrawPalette* p) override { return R->SetPalette(p); }
    HRESULT SetColorKey(DWORD f, const DDCOLORKEY* k) override { return R->SetColorKey(f, k); }
    HRESULT BltFast(DWORD x, DWORD y, IDirectDrawSurface* s, const RECT* r, DWORD t) override {
        return R->BltFast(x, y, s, r, t);
    }
    HRESULT Flip(IDirectDrawSurface* s, DWORD f) override { return R->Flip(s, f); }
    HRESULT Restore() override { return R->Restore(); }
    HRESULT IsLost() override { return R->IsLost(); }
    HRESULT GetSurfaceDesc(DDSURFACEDESC* d) override { return R->GetSurfaceDesc(d); }
    HRESULT GetDC(HDC* dc) override { return R->GetDC(dc); }
    HRESULT ReleaseDC(HDC dc) override {
        HostNote("releaseDC " + N);
        return R->ReleaseDC(dc);
    }

private:
    IDirectDrawSurface* R;
    std::string N;
};

class TLoggedPalette : public IDirectDrawPalette {
public:
    explicit TLoggedPalette(IDirectDrawPalette* real) : R(real) {}
    ~TLoggedPalette() override = default;
    DWORD AddRef() override { return R->AddRef(); }
    DWORD Release() override {
        HostNote("release palette");
        return R->Release();
    }
    HRESULT GetEntries(DWORD f, DWORD s, DWORD c, PALETTEENTRY* e) override {
        return R->GetEntries(f, s, c, e);
    }

private:
    IDirectDrawPalette* R;
};

class TLoggedDirectDraw : public IDirectDraw {
public:
    explicit TLoggedDirectDraw(IDirectDraw* real) : R(real) {}
    ~TLoggedDirectDraw() override = default;
    DWORD AddRef() override { return R->AddRef(); }
    DWORD Release() override {
        HostNote("release directdraw");
        return R->Release();
    }
    HRESULT SetCooperativeLevel(HWND h, DWORD f) override { return R->SetCooperativeLevel(h, f); }
    HRESULT SetDisplayMode(DWORD w, DWORD h, DWORD b) override {
        return R->SetDisplayMode(w, h, b);
    }
    HRESULT CreateSurface(const DDSURFACEDESC* d, IDirectDrawSurface** s, void* o) override {
        return R->CreateSurface(d, s, o);
    }
    HRESULT CreatePalette(DWORD f, const PALETTEENTRY* e, IDirectDrawPalette** p,
                          void* o) override {
        return R->CreatePalette(f, e, p, o);
    }
    HRESULT FlipToGDISurface() override { return R->FlipToGDISurface(); }

private:
    IDirectDraw* R;
};

TEST_F(SetupTest, TeardownFreesTheCanvasesThenReleasesEachObjectOnceInOrder) {
    TTestHost* form = Shown();
    TLoggedSurface primary(form->Primary(), "primary");
    TLoggedSurface back(form->BackBuffer(), "back");
    TLoggedSurface image(form->Image(), "image");
    TLoggedSurface stats(form->Stats(), "stats");
    TLoggedPalette palette(form->Palette());
    TLoggedDirectDraw dd(form->DirectDraw());
    form->PrimaryRef() = &primary;
    form->ImageRef() = &image;
    form->StatsRef() = &stats;
    form->PaletteRef() = &palette;
    form->DirectDrawRef() = &dd;
    // Canvases that hold a device context, so that freeing them shows.
    TDDCanvas** canvases[] = {&form->PrimaryCanvasRef(), &form->BackCanvasRef(),
                              &form->StatsCanvasRef()};
    IDirectDrawSurface* targets[] = {&primary, &back, &stats};
    for (size_t i = 0; i < 3; ++i) {
        delete *canvases[i];
        *canvases[i] = new TDDCanvas(targets[i]);
        (*canvases[i])->FillRect(Rect(0, 0, 1, 1));
        ASSERT_TRUE((*canvases[i])->HandleAllocated());
    }
    HostLog().clear();

    form->FormDestroy(form);

    EXPECT_EQ((std::vector<std::string>{"releaseDC primary", "releaseDC back", "releaseDC stats",
                                        "release primary", "release image", "release stats",
                                        "release palette", "release directdraw"}),
              HostLog());
    EXPECT_FALSE(form->Active());
    EXPECT_FALSE(App->OnIdle());
    EXPECT_FALSE(App->OnException());
    EXPECT_EQ(0u, Existing(*form));
    EXPECT_EQ(nullptr, form->DirectDraw());
    EXPECT_EQ(nullptr, form->Sprites());
    EXPECT_EQ(0u, ddfaults::LiveSurfaces());
    EXPECT_EQ(0u, ddfaults::LiveDirectDraws());

    // The framework's own destruction runs the handler again: nothing is released twice.
    HostLog().clear();
    ddfaults::Reset();
    App->DestroyComponents();
    EXPECT_TRUE(HostLog().empty());
    EXPECT_EQ(0u, ddfaults::Calls(TDDOp::SurfaceRelease));
    EXPECT_EQ(0u, ddfaults::Calls(TDDOp::DirectDrawRelease));
}

TEST_F(SetupTest, DestroyingAShownFormReleasesEverythingItMade) {
    TTestHost* form = Shown();
    AddProbe(form, 10, 10);
    Turn();
    ddfaults::Reset();
    App->DestroyComponents();
    EXPECT_EQ(3u, ddfaults::Calls(TDDOp::SurfaceRelease)); // primary, image, overlay
    EXPECT_EQ(1u, ddfaults::Calls(TDDOp::PaletteRelease));
    EXPECT_EQ(1u, ddfaults::Calls(TDDOp::DirectDrawRelease));
    EXPECT_FALSE(App->OnMessage());
    EXPECT_FALSE(App->OnIdle());
    EXPECT_FALSE(App->OnException());
}

TEST_F(SetupTest, AFormWhoseDefinitionLeftOnDestroyUnboundStillReleasesEverything) {
    TTestHost* form = Shown();
    AddProbe(form, 10, 10);
    Turn();
    form->SetOnDestroy(nullptr);
    ddfaults::Reset();
    App->DestroyComponents();
    EXPECT_EQ(3u, ddfaults::Calls(TDDOp::SurfaceRelease)); // primary, image, overlay
    EXPECT_EQ(1u, ddfaults::Calls(TDDOp::PaletteRelease));
    EXPECT_EQ(1u, ddfaults::Calls(TDDOp::DirectDrawRelease));
    EXPECT_EQ(0u, ddfaults::LiveSurfaces());
    EXPECT_EQ(0u, ddfaults::LiveDirectDraws());
    // No hook is left to call into the form that is gone.
    EXPECT_FALSE(App->OnMessage());
    EXPECT_FALSE(App->OnIdle());
    EXPECT_FALSE(App->OnException());
}

// ---- The hook switch ----------------------------------------------------------------------------
class TForeignHooks : public TObject {
public:
    void Message(TMsg&, bool&) {}
    void Idle(TObject*, bool&) {}
    void Install() {
        Application->SetOnMessage(TMessageEvent::Bind<&TForeignHooks::Message>(this));
        Application->SetOnIdle(TIdleEvent::Bind<&TForeignHooks::Idle>(this));
    }
};

TEST_F(SetupTest, SetActiveChangesTheHooksOnlyWhenTheValueChanges) {
    TTestHost* form = Make();
    TForeignHooks foreign;
    struct {
        bool Before;
        bool Value;
        bool Installed; // the foreign hooks are installed before the call
        const TObject* MessageOwner;
        const TObject* IdleOwner;
    } const cases[] = {
        {false, false, true, &foreign, &foreign}, // equal: nothing changes
        {true, true, true, &foreign, &foreign},   // equal: nothing changes
        {false, true, true, form, form},          // on: the form's hooks replace any others
        {true, false, true, nullptr, nullptr},    // off: no hook at all, whoever installed it
        {true, false, false, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.Before) + " -> " + std::to_string(c.Value));
        form->SetActive(c.Before);
        if (c.Installed)
            foreign.Install();
        form->SetActive(c.Value);
        EXPECT_EQ(c.Value, form->Active());
        EXPECT_EQ(c.MessageOwner, App->OnMessage().Data());
        EXPECT_EQ(c.IdleOwner, App->OnIdle().Data());
        EXPECT_EQ(c.MessageOwner != nullptr, static_cast<bool>(App->OnMessage()));
    }
    form->SetActive(false);
}

// ---- The error dialog -------------------------------------------------------------------------
TEST_F(SetupTest, TheErrorDialogRunsWithTheHooksOffAndRestoresWhatItFound) {
    TTestHost* form = Shown();
    for (const bool active : {true, false}) {
        SCOPED_TRACE(active);
        form->SetActive(active);
        Display.Dialogs.clear();
        Display.Beeps = 0;
        ddfaults::Reset();
        bool activeInDialog = true;
        bool hooksInDialog = true;
        Display.WhileDialog = [&](const std::string&) {
            activeInDialog = form->Active();
            hooksInDialog = static_cast<bool>(App->OnIdle()) || static_cast<bool>(App->OnMessage());
        };
        Exception e("disk on fire");
        App->HandleException(form, &e);
        EXPECT_EQ(std::vector<std::string>{"disk on fire"}, Display.Dialogs);
        EXPECT_EQ(1, Display.Beeps);
        EXPECT_EQ(1u, ddfaults::Calls(TDDOp::FlipToGDISurface));
        EXPECT_FALSE(activeInDialog);
        EXPECT_FALSE(hooksInDialog);
        EXPECT_EQ(active, form->Active());
        EXPECT_EQ(active ? form : nullptr, App->OnIdle().Data());
    }
}

TEST_F(SetupTest, AnExceptionWhileTheDialogIsUpShowsASecondDialogAndEachLevelRestores) {
    TTestHost* form = Shown();
    std::vector<bool> activeInDialogs;
    Display.WhileDialog = [&](const std::string& message) {
        activeInDialogs.push_back(form->Active());
        if (message == "outer") {
            try {
                throw Exception("inner");
            } catch (...) {
                App->HandleCurrentException(form);
            }
            // Back in the outer dialog: the inner level restored the value it found.
            activeInDialogs.push_back(form->Active());
        }
    };
    Exception e("outer");
    App->HandleException(form, &e);
    EXPECT_EQ((std::vector<std::string>{"outer", "inner"}), Display.Dialogs);
    EXPECT_EQ((std::vector<bool>{false, false, false}), activeInDialogs);
    EXPECT_EQ(2, Display.Beeps);
    EXPECT_TRUE(form->Active());
    EXPECT_EQ(form, App->OnMessage().Data());
}

} // namespace

} // namespace lumo
